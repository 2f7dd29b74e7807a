#!/usr/bin/env bash
# xvfb_starts_check.sh [starts] [side by side] [--two-roots]
# Starts the real-X tests' virtual X server (with-xvfb.sh) many times, side by side and with
# every core kept busy, and counts the starts whose command could not connect twice in a row
# (the tests' own pattern: the start's check, then the test's connection). With --two-roots
# (as root) it runs the same in two mount namespaces with a /tmp of their own each, as two
# clones tested in separate roots of one machine, and also checks that no display was taken
# by two servers at once. KORVO_WITH_XVFB names another start script to check the same way.
# Not a ctest: it takes minutes and wants a machine under load.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
starts=${1:-300}
side_by_side=${2:-8}
two_roots=0
xvfb=${KORVO_WITH_XVFB:-$root/scripts/with-xvfb.sh}
[ "${3:-}" = --two-roots ] && two_roots=1

# With --two-roots each namespace mounts a fresh /tmp over the system's, which hides what lay
# under it there: the records are kept outside it, and the start script is copied out of it
# before the mounts when the checkout lies there, so both roots run it.
if [ "$two_roots" = 1 ]; then
  work=$(mktemp -d /run/korvo-xvfb-check-XXXXXX 2>/dev/null ||
         mktemp -d /var/tmp/korvo-xvfb-check-XXXXXX)
else
  work=$(mktemp -d /run/korvo-xvfb-check-XXXXXX 2>/dev/null || mktemp -d)
fi
if [ "$two_roots" = 1 ]; then
  case "$(realpath "$xvfb")/" in
    /tmp/*)
      cp "$xvfb" "$work/start-xvfb.sh"
      xvfb=$work/start-xvfb.sh
      ;;
  esac
fi
load=()
cleanup() {
  [ ${#load[@]} -eq 0 ] || kill "${load[@]}" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# One root's run: its starts, side by side; each start records its display and whether both
# connections were accepted, while holding the display a moment so starts overlap.
one_root() {
  local tag=$1
  seq 1 "$starts" | xargs -P "$side_by_side" -I{} "$xvfb" bash -c \
    'xdpyinfo >/dev/null && xdpyinfo >/dev/null && r=ok || r=refused
     echo "$DISPLAY $r $(date +%s.%N) $(sleep 0.2; date +%s.%N)" >"$0/$1-$2"' \
    "$work" "$tag" {} 2>"$work/$tag.errors" || true
}
export -f one_root
export xvfb starts side_by_side work

for _ in $(seq 1 "$(nproc)"); do
  (while :; do :; done) &
  load+=($!)
done

if [ "$two_roots" = 1 ]; then
  roots=()
  for tag in a b; do
    unshare -m --propagation private bash -c 'mount -t tmpfs tmpfs /tmp && one_root "$0"' "$tag" &
    roots+=($!)
  done
  wait "${roots[@]}"
else
  one_root a
fi
kill "${load[@]}" 2>/dev/null || true
load=()

records=("$work"/[ab]-*)
if [ ! -e "${records[0]}" ]; then
  # Not one start recorded: the starts never ran, and their errors say why.
  echo "No start was recorded: the starts did not run. What they printed:" >&2
  cat "$work"/*.errors 2>/dev/null | sort | uniq -c | sed 's/^/  /' >&2
  exit 1
fi
recorded=$(cat "${records[@]}" | wc -l)
refused=$(cat "${records[@]}" | grep -c ' refused ' || true)
expected=$((starts * (two_roots + 1)))
echo "starts: $expected, recorded: $recorded, refused: $refused"
cat "$work"/*.errors 2>/dev/null | sort | uniq -c | sed 's/^/  /'
status=0
[ "$recorded" = "$expected" ] && [ "$refused" = 0 ] || status=1
if [ "$two_roots" = 1 ]; then
  # A display held by two servers at once: two of its holding times overlap.
  overlaps=$(cat "${records[@]}" | sort -k1,1 -k3,3n | awk '
      $1 == display && $3 < until { clash++ }
      { if ($1 != display || $4 > until) until = $4; display = $1 }
      END { print clash + 0 }')
  echo "displays taken by two servers at once: $overlaps"
  [ "$overlaps" = 0 ] || status=1
fi
exit "$status"
