#!/usr/bin/env bash
# with-xvfb.sh <command> [arguments...]
# Runs the command inside a virtual X server of its own (1280 x 1024, 24 bits, no TCP) and
# returns its exit status. Several run side by side: a display number that another server took
# first makes this server fail at once (the X server's lock file is created atomically), and
# the next number is tried, where a check-then-start would let two servers choose one display.
# Only clients holding the server's random cookie may connect.
set -euo pipefail

work=$(mktemp -d /tmp/korvo-xvfb-XXXXXX)
server=
cleanup() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

export XAUTHORITY=$work/Xauthority
: >"$XAUTHORITY"
cookie=$(mcookie)
for display in $(seq 100 499); do
  [ -e "/tmp/.X$display-lock" ] && continue
  xauth -q -f "$XAUTHORITY" add ":$display" . "$cookie"
  Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp -auth "$XAUTHORITY" \
    >"$work/server.log" 2>&1 &
  server=$!
  # Up when its socket answers; gone when another server holds the display.
  for _ in $(seq 1 600); do
    if ! kill -0 "$server" 2>/dev/null; then
      wait "$server" 2>/dev/null || true
      server=
      break
    fi
    if DISPLAY=":$display" xdpyinfo >/dev/null 2>&1; then
      break
    fi
    sleep 0.1
  done
  if [ -n "$server" ]; then
    if ! DISPLAY=":$display" xdpyinfo >/dev/null 2>&1; then
      echo "with-xvfb: the X server on :$display did not answer within 60 s" >&2
      cat "$work/server.log" >&2
      exit 1
    fi
    export DISPLAY=":$display"
    status=0
    "$@" || status=$?
    exit "$status"
  fi
done
echo "with-xvfb: no free display between :100 and :499" >&2
exit 1
