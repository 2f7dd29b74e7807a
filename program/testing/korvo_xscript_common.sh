# What the real-window scripts of Korvo share; sourced by them with BUILD_DIR and TOOL
# (korvo_start_xtool) as their first two arguments. It makes temporary HOME and XDG folders,
# registers Ferngate there with ferngate-register as ./run.sh does, and gives:
#   start_korvo            starts BUILD_DIR/program/korvo on xcb (its pid in korvo_pid,
#                          its output in $work/korvo.log) and waits for its window ($window)
#   wait_for CMD SECONDS   runs CMD again and again until it succeeds; false when it has not
#                          within that many seconds (or Korvo is gone)
#   window_geometry        the window's place and size as the X server has them now: wx, wy,
#                          width, height
#   shot NAME              a screenshot of the whole screen (an xwd dump) in $shots
#   fail MESSAGE           reports, with the end of what Korvo wrote, and exits 1
#   started_at_zoo         one look (for wait_for): Korvo, opened by prepare's settings, shows
#                          its splash text and Zoo selected in the tree with Pictures the row
#                          above; sets menu, panes_top, splash and selected (boxes as TOOL
#                          gives them)
#   pictures_listed        one look: the file grid lists pictures on its light cyan rows
# Korvo still running at the end is ended.
build=$1
tool=$2
work=$(mktemp -d)
korvo_pid=""
window=""
# The checks read the screenshots back, so each run makes them in a folder of its own, where
# another run of the same script (a second build's tests on the same machine) cannot replace
# them under it; at the end they are copied to the script's folder ($shots) for a person.
shot_folder=$shots
shots=$work/shots
mkdir -p "$shots"
cleanup() {
  if [ -n "$korvo_pid" ] && kill -0 "$korvo_pid" 2>/dev/null; then
    kill "$korvo_pid" 2>/dev/null || true
    wait "$korvo_pid" 2>/dev/null || true
  fi
  cp -f "$shots"/* "$shot_folder"/ 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAILED: $*" >&2
  if [ -s "$work/korvo.log" ]; then
    echo "--- what Korvo wrote:" >&2
    tail -n 60 "$work/korvo.log" >&2
  fi
  exit 1
}

export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
export XDG_CACHE_HOME=$work/cache XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=xcb
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
"$build/foldertree/ferngate-register" "$build/foldertree/libferngate.so" >/dev/null

shot() {
  xwd -root -silent >"$shots/$1.xwd"
  echo "$shots/$1.xwd"
}
wait_for() {
  local until=$((SECONDS + $2))
  while ! eval "$1"; do
    kill -0 "$korvo_pid" 2>/dev/null || fail "Korvo ended while the test waited for: $1"
    [ "$SECONDS" -lt "$until" ] || return 1
    sleep 0.1
  done
}
window_geometry() {
  local X Y WIDTH HEIGHT SCREEN
  eval "$(xdotool getwindowgeometry --shell "$window")"
  wx=$X wy=$Y width=$WIDTH height=$HEIGHT
}
start_korvo() {
  "$build/program/korvo" >"$work/korvo.log" 2>&1 &
  korvo_pid=$!
  wait_for 'window=$(xdotool search --onlyvisible --name "^Korvo v" 2>/dev/null | head -1); [ -n "$window" ]' 60 ||
    fail "no Korvo window was shown"
}
# The window's inside: the menu bar (18 pixels), the toolbar (42), then the panes. Each look
# takes the window's place from the X server first and trusts the screenshot only if the
# window stood there throughout.
menu=18
started_at_zoo() {
  local before after first
  window_geometry
  before="$wx $wy $width $height"
  first=$(shot start)
  window_geometry
  after="$wx $wy $width $height"
  [ "$before" = "$after" ] || return 1
  panes_top=$((wy + menu + 42))
  # The splash text: what differs in the right pane from its grey 192.
  splash=$("$tool" other "$first" $((wx + 260)) "$panes_top" $((width - 280)) 380 192,192,192)
  [ "$splash" != none ] || return 1
  # The tree's rows, down to its bottom edge: the selected folder is scrolled to the last
  # whole row, 228 pixels down with a horizontal scroll bar (long names beside it in /tmp) and
  # 246 without one. The scroll bars' greys are neither 191 nor the selection's blue.
  selected=$("$tool" band "$first" "$wx" "$panes_top" 200 250 12 191,191,191 10,36,106)
  [ "$selected" != none ]
}
pictures_listed() {
  local s
  s=$(shot listing)
  [ "$("$tool" count "$s" "$wx" "$panes_top" 230 480 192,255,255)" -gt 500 ]
}
