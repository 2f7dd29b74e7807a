#!/usr/bin/env bash
# gdi-oracle.sh [--build DIR] [TEXT]
# Checks the drawing layer (platform/gdi) against a Windows-compatible implementation of the
# same calls, run as a black box: the drawing cases of platform/gdi/oracle are built once with
# a Windows cross compiler and run under Wine, and once natively against platform/gdi, and
# the two sets of pixels are compared case by case (only the cases whose name holds TEXT,
# when given). Prints "same" or the number of differing pixels with a map for each case, then
# a summary line; exits 0 when every case is the same, 1 when some differ.
#
# Runs by hand, not in ./test.sh: the cross compiler and Wine are large. Installs them with
# apt-get when missing. The native side builds in DIR (default: build/ when it exists, else a
# release build in build-oracle/). Wine keeps its settings in $KORVO_WINEPREFIX (default:
# ~/.cache/korvo-gdi-oracle/wine).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=
if [ "${1:-}" = "--build" ]; then
  build=$2
  shift 2
fi
only=${1:-}

wine=
find_wine() {
  wine=$(command -v wine64 || true)
  [ -z "$wine" ] && [ -x /usr/lib/wine/wine64 ] && wine=/usr/lib/wine/wine64
  [ -n "$wine" ]
}

missing=()
command -v x86_64-w64-mingw32-g++ >/dev/null 2>&1 || missing+=(g++-mingw-w64-x86-64)
find_wine || missing+=(wine64)
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
  find_wine
fi

cd "$root"
# shellcheck source=deps.sh
source scripts/deps.sh
korvo_use_ccache
if [ -z "$build" ]; then
  build=build
  [ -f build/build.ninja ] || build=build-oracle
fi
if [ ! -f "$build/build.ninja" ]; then
  korvo_install_packages
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVO_TESTS=OFF \
    "${korvo_cmake_launcher[@]}" >/dev/null
fi
cmake --build "$build" --target gdi_oracle_cases >/dev/null

work=$(mktemp -d /tmp/korvo-gdi-oracle-XXXXXX)
trap 'rm -rf "$work"' EXIT
x86_64-w64-mingw32-g++ -std=c++20 -O1 -static -I"$root" \
  platform/gdi/oracle/drawing_cases.cpp platform/gdi/oracle/oracle_main.cpp \
  -o "$work/cases.exe" -lgdi32

export WINEPREFIX=${KORVO_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/korvo-gdi-oracle/wine}
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$WINEPREFIX"
# No display: the cases draw into memory sections only.
(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY "$wine" cases.exe --write oracle.txt) \
  >"$work/wine.log" 2>&1 || { cat "$work/wine.log" >&2; exit 2; }

if [ -n "$only" ]; then
  "$build/platform/gdi_oracle_cases" --compare "$work/oracle.txt" "$only"
else
  "$build/platform/gdi_oracle_cases" --compare "$work/oracle.txt"
fi
