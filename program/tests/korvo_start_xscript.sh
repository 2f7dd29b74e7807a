#!/usr/bin/env bash
# Korvo from its start to the thumbnails, in a real window driven only by real pointer events
# sent to the X server. Run by ctest inside a virtual X server of its own (scripts/with-xvfb.sh):
#
#   korvo_start_xscript.sh BUILD_DIR TOOL
#
# It starts BUILD_DIR/program/korvo as ./run.sh does (xcb, Ferngate registered with
# ferngate-register), in temporary HOME and XDG folders whose stored settings open Korvo at
# Photos/Zoo beside the picture folder Photos/Pictures that TOOL (korvo_start_xtool)
# generates, so Pictures is the row just above the selected folder in the tree. Then: a click on Pictures in the folder tree lists its files; a click on Pick with
# no row selected picks them all, with the progress and the Stop button shown over the
# toolbar meanwhile, and the one file there that holds no picture is told in a question at
# the pick's end; the thumbnails stand in grey 179 cells where the splash text stood; a
# click on the first thumbnail shows it enlarged below the tree. Screenshots (xwd dumps) go to
# $KORVO_SHOT_DIR (default /tmp/korvo-shots) for a person to look at. Exit status 0 when every
# check passed.
set -euo pipefail
shots=${KORVO_SHOT_DIR:-/tmp/korvo-shots/korvo_start}
mkdir -p "$shots"
source "$(dirname "${BASH_SOURCE[0]}")/../testing/korvo_xscript_common.sh"
# The leak checker would report the program it never let finish: it is ended, not closed.
export ASAN_OPTIONS=detect_leaks=0

"$tool" prepare "$work" 400
# A file named as a JPEG that holds no picture, which the pick cannot read.
printf 'no picture\n' >"$work/Photos/Pictures/unreadable.jpg"
start_korvo
splash=none selected=none
wait_for started_at_zoo 90 ||
  fail "Korvo did not start with its splash text and a folder selected in the tree (splash at $splash, selection at $selected)"
read -r sx sy sw sh <<<"$splash"
read -r tx ty tw th <<<"$selected"
xdotool mousemove $((tx + tw / 2)) $((ty - th / 2 - 1)) click 1
wait_for pictures_listed 60 || fail "the picture folder was not listed (selection at $selected)"

# Pick with no row selected: every file. Button 1 is 40 pixels square at the toolbar's corner.
# The file that holds no picture keeps the pick from ending: its question (whether to list the
# files that could not be read) waits for an answer with the progress and the Stop button still
# shown, a state that lasts until the test has seen it, however long the pick took.
xdotool mousemove $((wx + 21)) $((wy + menu + 21)) click 1
question=""
asked() {
  question=$(xdotool search --onlyvisible --name '^Korvo$' 2>/dev/null | head -1)
  [ -n "$question" ]
}
wait_for asked 180 || fail "the pick did not ask about the file it could not read"
stop_shown() {
  local s
  s=$(shot picking)
  [ "$("$tool" count "$s" "$wx" $((wy + menu)) 42 42 200,32,32)" -gt 20 ]
}
wait_for stop_shown 60 || fail "the Stop button was not shown while the pick waited for its question"
cp "$shots/picking.xwd" "$shots/pick_progress.xwd"
# Cancel: no list of the file. The question is given the keyboard first, as a window manager
# would.
xdotool windowfocus --sync "$question" key Escape
picked() {
  local s
  s=$(shot picked)
  [ "$("$tool" count "$s" "$wx" $((wy + menu)) 42 42 200,32,32)" -le 20 ] &&
    [ "$("$tool" count "$s" "$sx" "$sy" "$sw" "$sh" 179,179,179)" -gt 1000 ]
}
wait_for picked 180 || fail "the thumbnails did not appear where the splash text stood, or the Stop button stayed"
thumbs=$(shot thumbnails)

# A click on the first thumbnail shows it enlarged below the tree.
cells=$("$tool" box "$thumbs" $((wx + 240)) "$panes_top" $((width - 260)) 300 179,179,179)
read -r cx cy _ _ <<<"$cells"
xdotool mousemove $((cx + 30)) $((cy + 30)) click 1
# The pane below the tree: the lower half of the left pane.
below=$((panes_top + 260))
view=none
enlarged() {
  local s
  s=$(shot enlarged)
  # The view's grey 192 fills the pane below the tree; the picture stands in its middle.
  [ "$("$tool" count "$s" "$wx" "$below" 231 230 192,192,192)" -gt 2000 ] || return 1
  view=$("$tool" other "$s" "$wx" "$below" 231 230 192,192,192)
  [ "$view" != none ] || return 1
  read -r _ _ vw vh <<<"$view"
  # 1600 x 1200 pictures: four to three.
  [ $((vw * 3)) -ge $((vh * 4 - 12)) ] && [ $((vw * 3)) -le $((vh * 4 + 12)) ]
}
wait_for enlarged 60 || fail "no enlarged picture below the tree (the picture at $view)"
echo "korvo started, listed, picked and enlarged; screenshots in $shots"
