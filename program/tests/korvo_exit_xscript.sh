#!/usr/bin/env bash
# Korvo's File › Exit in a real window, chosen with real clicks sent to the X server. Run by
# ctest inside a virtual X server of its own (scripts/with-xvfb.sh):
#
#   korvo_exit_xscript.sh BUILD_DIR TOOL
#
# It starts BUILD_DIR/program/korvo as ./run.sh does, in temporary HOME and XDG folders
# whose stored settings open Korvo at Photos/Zoo (made by TOOL, korvo_start_xtool), clicks the
# File menu's title, then Exit, the menu's last item, and checks that Korvo ends by itself
# with status 0 and has written its settings at the end: the folder it showed, with the
# values only the shut-down writes (the slide interval, the printer) and the tree's aliases.
# The sanitizer fills what is freed, so that a menu freed while Qt still works in it brings the
# program down here as it does without the sanitizer, instead of going unseen. Screenshots
# (xwd dumps) go to $KORVO_SHOT_DIR (default /tmp/korvo-shots/korvo_exit). Exit status 0 when
# every check passed.
set -euo pipefail
shots=${KORVO_SHOT_DIR:-/tmp/korvo-shots/korvo_exit}
mkdir -p "$shots"
source "$(dirname "${BASH_SOURCE[0]}")/../testing/korvo_xscript_common.sh"
export ASAN_OPTIONS=detect_leaks=0:max_free_fill_size=1048576

"$tool" prepare "$work" 2
start_korvo
# Korvo has started when its splash text stands in the right pane, below the menu bar (18
# pixels) and the toolbar (42), in its grey 192.
started() {
  local s
  window_geometry
  s=$(shot start)
  [ "$("$tool" other "$s" $((wx + 260)) $((wy + 60)) $((width - 280)) 380 192,192,192)" != none ]
}
wait_for started 90 || fail "Korvo did not show its splash text"
# The title "File" at the menu bar's left end; the drop-down is the other window of Korvo's
# class that opens then.
popup=""
xdotool mousemove $((wx + 14)) $((wy + 9)) click 1
drop_down() {
  popup=$(xdotool search --onlyvisible --class korvo 2>/dev/null | grep -vx "$window" | tail -1)
  [ -n "$popup" ]
}
wait_for drop_down 60 || fail "the File menu did not open"
drop_down_geometry() {
  local X Y WIDTH HEIGHT SCREEN
  eval "$(xdotool getwindowgeometry --shell "$popup")"
  px=$X py=$Y pw=$WIDTH ph=$HEIGHT
}
drop_down_geometry
shot file_menu >/dev/null
# Exit is the last item: a row of some 20 pixels above the drop-down's bottom edge.
xdotool mousemove $((px + 30)) $((py + ph - 12)) click 1

status=""
for _ in $(seq 1 600); do
  if ! kill -0 "$korvo_pid" 2>/dev/null; then
    status=0
    wait "$korvo_pid" || status=$?
    korvo_pid=""
    break
  fi
  sleep 0.1
done
[ -n "$status" ] || fail "Korvo was still running a minute after File › Exit"
[ "$status" = 0 ] || fail "Korvo ended with status $status after File › Exit"

store=$XDG_CONFIG_HOME/Brasko/registry
settings=$(grep -i '^"Korvo"=' "$store" || true)
case "$settings" in
  *"DIR:'$work/Photos/Zoo'"*SDI:*) ;;
  *) fail "the settings written at the exit are not there: $settings" ;;
esac
grep -qi '^"Alias"=' "$store" || fail "the folder tree's aliases were not written"
echo "korvo ended by File › Exit with status 0 and wrote its settings"
