#!/usr/bin/env bash
# write_gate_compile_test.sh <plants folder> <compiler> <compiler arguments...>
# The writers take their target as a platform::Write_Target, which only the write gate makes,
# so a write that skips the gate does not compile. Each .cpp file of the plants folder holds
# the writes of one writers' header, each write turned on by its macro PLANT_<writer>, and
# its target from planted_target.h. With PLANT_SKIPS_GATE the target is a plain path: each
# such write alone must be refused, by a message that names Write_Target. Without it every
# target passes the gate, and all the file's writes together must compile, so that a refusal
# is the target's, not a typo's or a missing include's. The compiles check syntax only and run
# side by side (a second or several each, mostly headers).
set -euo pipefail
plants=$1
shift
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

# start <log name> <compiler arguments...>: one compile in the background, its pid kept.
declare -A pids
start() {
  local name=$1
  shift
  "$@" -fsyntax-only >"$logs/$name" 2>&1 &
  pids[$name]=$!
}
# finished <log name>: whether the compile succeeded (waited for here, in this shell, whose
# child it is).
finished() {
  wait "${pids[$1]}"
}

declare -A writers_of
cases=()
for plant in "$plants"/*.cpp; do
  mapfile -t writers < <(grep -oE 'defined\(PLANT_[A-Za-z_]+\)' "$plant" |
                         sed -E 's/defined\(PLANT_(.*)\)/\1/' | grep -vx SKIPS_GATE | sort -u)
  if [ ${#writers[@]} -eq 0 ]; then
    echo "$plant plants no write: the check itself went wrong." >&2
    exit 1
  fi
  file=$(basename "$plant" .cpp)
  writers_of[$file]="${writers[*]}"
  all=()
  for writer in "${writers[@]}"; do
    all+=("-DPLANT_$writer")
    start "$writer" "$@" -DPLANT_SKIPS_GATE "-DPLANT_$writer" "$plant"
    cases+=("$writer")
  done
  start "$file" "$@" "${all[@]}" "$plant"
done
if [ ${#cases[@]} -eq 0 ]; then
  echo "No plant was found in $plants: the check itself went wrong." >&2
  exit 1
fi

failed=0
for file in "${!writers_of[@]}"; do
  if ! finished "$file"; then
    echo "$file: the writes whose targets pass the gate do not compile, so their refusals" \
      "prove nothing:"
    cat "$logs/$file"
    failed=1
  fi
done
for writer in "${cases[@]}"; do
  if finished "$writer"; then
    echo "$writer: a write whose target is a plain path compiles: it skips the write gate."
    failed=1
  elif ! grep -q 'Write_Target' "$logs/$writer"; then
    echo "$writer: the write that skips the gate is refused, but not for its target:"
    cat "$logs/$writer"
    failed=1
  else
    echo "$writer: a write that skips the gate does not compile."
  fi
done
exit "$failed"
