#!/usr/bin/env bash
# write_gate_compile_test.sh <plant.cpp> <compiler> <compiler arguments...>
# The writers take their target as a platform::Write_Target, which only the write gate makes,
# so a write that skips the gate does not compile. The plant holds one write to each writer,
# turned on by its macro PLANT_<writer> on the line before it. Two compiles, syntax only, side
# by side: with every write and PLANT_SKIPS_GATE, where each target is a plain path, each
# write's own line must be refused by an error that names Write_Target; and with every write
# through the gate, which must compile, so that a refusal is the target's, not a typo's or a
# missing include's.
set -euo pipefail
plant=$1
shift
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

# "<writer> <line of its write>" for each planted write.
mapfile -t writes < <(awk 'match($0, /^#if defined\(PLANT_[A-Za-z_]+\)/) {
                             name = substr($0, 19, RLENGTH - 19)
                             if (name != "SKIPS_GATE") print name, NR + 1 }' "$plant")
if [ ${#writes[@]} -eq 0 ]; then
  echo "$plant plants no write: the check itself went wrong." >&2
  exit 1
fi
defines=()
for write in "${writes[@]}"; do defines+=("-DPLANT_${write% *}"); done

"$@" -fsyntax-only "${defines[@]}" "$plant" >"$logs/through_gate" 2>&1 &
through_gate=$!
skipping_status=0
"$@" -fsyntax-only -DPLANT_SKIPS_GATE "${defines[@]}" "$plant" >"$logs/skipping" 2>&1 ||
  skipping_status=$?
failed=0
if ! wait "$through_gate"; then
  echo "The writes whose targets pass the gate do not compile, so their refusals prove nothing:"
  cat "$logs/through_gate"
  failed=1
fi
if [ "$skipping_status" = 0 ]; then
  echo "Every write whose target is a plain path compiles: none of the writers holds the gate."
  exit 1
fi
name=$(basename "$plant")
for write in "${writes[@]}"; do
  writer=${write% *}
  line=${write#* }
  # The error at the write's line, with the notes after it up to the next error.
  refusal=$(awk -v at="$name:$line:" '
    / error: / { inside = index($0, at) > 0 }
    inside' "$logs/skipping")
  if [ -z "$refusal" ]; then
    echo "$writer: a write whose target is a plain path compiles: it skips the write gate."
    failed=1
  elif ! grep -q 'Write_Target' <<<"$refusal"; then
    echo "$writer: the write that skips the gate is refused, but not for its target:"
    echo "$refusal"
    failed=1
  else
    echo "$writer: a write that skips the gate does not compile."
  fi
done
exit "$failed"
