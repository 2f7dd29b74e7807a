#!/usr/bin/env bash
# with-xvfb.sh <command> [arguments...]
# Runs the command inside a virtual X server of its own (1280 x 1024, 24 bits, no TCP) and
# returns its exit status. Several run side by side, also from different roots:
# - the server chooses its display itself (-displayfd), taking the first number whose
#   sockets it can bind. The socket's abstract name is shared by every root of this machine,
#   while a lock file in /tmp is seen only by its own root, so a number chosen here from lock
#   files could collide with another root's server.
# - the server does not reset when its last client leaves (-noreset): while it resets it
#   refuses connections, so a check that it answers followed by the command's own connection
#   could meet a refusal.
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

# The server accepts every cookie of its authority file, whatever display an entry names; the
# clients' file gets the cookie under the display once the server has chosen it.
cookie=$(mcookie)
: >"$work/server-authority"
xauth -q -f "$work/server-authority" add :0 . "$cookie"
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset -auth "$work/server-authority" \
  3>"$work/display" >"$work/server.log" 2>&1 &
server=$!

# The server writes its display number once it accepts connections; a server that fails
# closes the pipe without writing, and the read ends at once.
display=
read -r -t 60 display <"$work/display" || true
if [[ ! "$display" =~ ^[0-9]+$ ]]; then
  echo "with-xvfb: the X server did not start within 60 s" >&2
  cat "$work/server.log" >&2
  exit 1
fi

export XAUTHORITY=$work/Xauthority
: >"$XAUTHORITY"
xauth -q -f "$XAUTHORITY" add ":$display" . "$cookie"
export DISPLAY=":$display"
if ! xdpyinfo >/dev/null 2>&1; then
  echo "with-xvfb: the X server on $DISPLAY does not answer" >&2
  cat "$work/server.log" >&2
  exit 1
fi
status=0
"$@" || status=$?
exit "$status"
