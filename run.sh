#!/usr/bin/env bash
# Installs what is missing, builds Korvo (Release) and starts it. Arguments go to Korvo.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
korvo_install_packages
korvo_use_ccache

build=${KORVO_RUN_BUILD:-build-release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVO_TESTS=OFF -DKORVO_BENCH=OFF \
  "${korvo_cmake_launcher[@]}"
korvo_ccache_stats "before building $build"
cmake --build "$build" -j "$(nproc)"
korvo_ccache_stats "after building $build"

if [ -x "$build/foldertree/ferngate-register" ] && [ -f "$build/foldertree/libferngate.so" ]; then
  "$build/foldertree/ferngate-register" "$build/foldertree/libferngate.so"
fi
if [ ! -x "$build/program/korvo" ]; then
  echo "Korvo's main window is not built yet: the libraries build, but there is no program to start." >&2
  exit 1
fi
# Prefer X11 so that window positions apply.
if [ -z "${QT_QPA_PLATFORM:-}" ] && [ -n "${DISPLAY:-}" ]; then
  export QT_QPA_PLATFORM=xcb
fi
exec "$build/program/korvo" "$@"
