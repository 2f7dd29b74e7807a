#!/usr/bin/env bash
# The program's own pick before and after a change, timed from outside: the built program
# (Release) started as ./run.sh starts it, in a real window under a virtual X server of its
# own, a click on the picture folder in its tree, a click on Pick with no row selected, and
# the time until the Stop button has gone and the thumbnails stand in the right pane. The
# folder holds bench/pick_bench's 1,000 camera JPEGs of 12 megapixels (hard links), or with
# KORVO_PROGRAM_PICK_PHOTOS=small 1,000 camera JPEGs of 1600 x 1200 made by the window helper;
# the program reads ahead on every core, as it does for a person.
#
#   compare_program_pick.sh [BEFORE [AFTER]]
#
# BEFORE and AFTER are commits (default: e0ca458, the last one whose pick read at most three
# pictures ahead per thread and decoded small pictures twice, and HEAD). Each is exported
# with git archive and built in Release in a folder of its own under $KORVO_PROGRAM_PICK_BUILDS
# (default a temporary folder removed at the end; a given folder is kept and its builds
# reused). AFTER's build also makes the window helper that reads the screenshots
# (program/tests/korvo_start_xtool) and bench/pick_bench, which makes the photos in
# $KORVO_PICK_BENCH_DIR/camera (default /tmp/korvo-pick-bench, left there) and times the bare
# 1/8 decode of them, the floor the pick is measured against.
#
# Each of $runs rounds (KORVO_PROGRAM_PICK_RUNS, default 3) starts BEFORE's and AFTER's
# program afresh in turn and then times the bare decode on every core, so that all three meet
# the same load. A pick prints its wall time as two bounds (the last look that still saw it
# running and the first that saw it done; a look is one screenshot and its reading), the
# program's CPU time over the pick (every thread, from /proc) and its resident memory at the
# end; the decode its wall and CPU time. On a shared machine the CPU times are the steadier
# figures. Last, the same decode on every core holding its bitmaps, as a pick holds its
# working bitmaps (no pick that keeps them is cheaper), the bare decode on one thread, and
# vipsthumbnail --size 128 of the same files on one thread and in one process per core.
# With KORVO_PROGRAM_PICK_PHOTOS=camera-10000 the folder holds 10,000 names instead, hard links
# to the same 1,000 photos (made in $KORVO_PICK_BENCH_DIR/camera-10000 unless there).
#
# Each round also opens gThumb on the same folder (installed with apt-get when missing;
# KORVO_PROGRAM_PICK_GTHUMB=0 leaves it out), in a virtual X server of its own with new home
# and cache folders, so that it makes its thumbnails anew, and prints its resident memory once
# it has gone quiet (under a tenth of a core over two seconds, three times in a row: it never
# idles wholly) and how long that took.
# Nothing passes or fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

if [ "${1:-}" = --inside ]; then
  # One pick, inside the virtual X server: --inside BUILD TOOL PHOTOS LABEL
  build=$2 tool=$3 photos=$4 label=$5
  shots=$(mktemp -d)
  source "$root/program/testing/korvo_xscript_common.sh" "$build" "$tool"
  trap 'cleanup; rm -rf "$shots"' EXIT
  "$tool" prepare "$work" 0 >/dev/null
  rmdir "$work/Photos/Pictures"
  cp -al "$photos" "$work/Photos/Pictures" 2>/dev/null || cp -as "$photos" "$work/Photos/Pictures"
  start_korvo
  wait_for started_at_zoo 120 || fail "$label: Korvo did not start"
  read -r sx sy sw sh <<<"$splash"
  read -r tx ty tw th <<<"$selected"
  xdotool mousemove $((tx + tw / 2)) $((ty - th / 2 - 1)) click 1
  wait_for pictures_listed 120 || fail "$label: the picture folder was not listed"
  cpu() { awk '{ print $14 + $15 }' "/proc/$korvo_pid/stat"; }
  ticks=$(getconf CLK_TCK)
  cpu_before=$(cpu)
  xdotool mousemove $((wx + 21)) $((wy + menu + 21))
  clicked=$(date +%s%N)
  xdotool click 1
  running_at=$clicked seen_stop=0
  while :; do
    look=$(date +%s%N)
    s=$(shot picking)
    if [ "$("$tool" count "$s" "$wx" $((wy + menu)) 42 42 200,32,32)" -gt 20 ]; then
      seen_stop=1
    elif [ "$("$tool" count "$s" "$sx" "$sy" "$sw" "$sh" 179,179,179)" -gt 1000 ]; then
      break
    fi
    running_at=$look
    kill -0 "$korvo_pid" 2>/dev/null || fail "$label: Korvo ended during the pick"
    [ $(((look - clicked) / 1000000000)) -lt 600 ] || fail "$label: the pick did not end"
  done
  cpu_after=$(cpu)
  [ -z "${KORVO_PROGRAM_PICK_SHOTS:-}" ] || cp "$s" "$KORVO_PROGRAM_PICK_SHOTS/$label-picked.xwd"
  rss=$(awk '/^VmRSS/ { print int($2 / 1024) }' "/proc/$korvo_pid/status")
  [ "$seen_stop" = 1 ] || echo "  ($label: the Stop button was never seen; the pick may have ended before the first look)"
  printf '  %-8s %7d .. %5d ms %10.2f s CPU %8d MB resident\n' "$label" \
    $(((running_at - clicked) / 1000000)) $(((look - clicked) / 1000000)) \
    "$(awk -v c=$((cpu_after - cpu_before)) -v t="$ticks" 'BEGIN { print c / t }')" "$rss"
  exit 0
fi

if [ "${1:-}" = --gthumb ]; then
  # gThumb on a folder, inside the virtual X server: --gthumb PHOTOS
  photos=$2
  home=$(mktemp -d)
  pid=""
  trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null; rm -rf "$home"' EXIT
  mkdir -p "$home/runtime"
  chmod 700 "$home/runtime"
  started=$(date +%s%N)
  HOME=$home XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache XDG_DATA_HOME=$home/data \
    XDG_RUNTIME_DIR=$home/runtime GDK_BACKEND=x11 NO_AT_BRIDGE=1 \
    gthumb "$photos" >"$home/gthumb.log" 2>&1 &
  pid=$!
  cpu() { awk '{ print $14 + $15 }' "/proc/$pid/stat" 2>/dev/null; }
  ticks=$(getconf CLK_TCK)
  last=0 quiet=0
  while [ "$quiet" -lt 3 ]; do
    kill -0 "$pid" 2>/dev/null || { echo "  gThumb ended:"; tail -n 5 "$home/gthumb.log"; exit 0; }
    [ $((($(date +%s%N) - started) / 1000000000)) -lt 900 ] || break
    sleep 2
    now=$(cpu)
    if [ $(((now - last) * 10)) -le $((2 * ticks)) ]; then quiet=$((quiet + 1)); else quiet=0; fi
    last=$now
  done
  quiet_at=$(($(date +%s%N) - 6000000000))
  rss=$(awk '/^VmRSS/ { print int($2 / 1024) }' "/proc/$pid/status")
  printf '  %-8s %7s    %5d ms %10.2f s CPU %8d MB resident\n' gThumb "quiet" \
    $(((quiet_at - started) / 1000000)) "$(awk -v c="$last" -v t="$ticks" \
    'BEGIN { print c / t }')" "$rss"
  exit 0
fi

before_rev=${1:-e0ca458}
after_rev=${2:-HEAD}
runs=${KORVO_PROGRAM_PICK_RUNS:-3}
# The pick (and the decode on "every core") starts one thread per online processor, also
# under taskset, where nproc counts only the processors allowed: count them the same way.
cores=$(getconf _NPROCESSORS_ONLN)
builds=${KORVO_PROGRAM_PICK_BUILDS:-}
keep=1
if [ -z "$builds" ]; then
  builds=$(mktemp -d)
  keep=0
fi
work=$(mktemp -d)
trap '[ $keep = 1 ] || rm -rf "$builds"; rm -rf "$work"' EXIT
export KORVO_PICK_BENCH_DIR=${KORVO_PICK_BENCH_DIR:-/tmp/korvo-pick-bench}

source "$root/bench/bench_tools.sh"
source "$root/scripts/deps.sh"
command -v vipsthumbnail >/dev/null || install_packages libvips-tools
[ "${KORVO_PROGRAM_PICK_GTHUMB:-1}" = 0 ] || command -v gthumb >/dev/null ||
  install_packages gthumb

build_side() {  # label, commit, extra targets...
  local label=$1 rev=$2
  shift 2
  # The build folder sits one level inside the sources, as run.sh's does, so that the
  # compiler cache meets the same relative paths and hands back what earlier builds compiled.
  local side=$builds/$label
  if [ ! -d "$side/src" ]; then
    mkdir -p "$side/src"
    git -C "$root" archive "$rev" | tar -x -C "$side/src"
  fi
  (
    cd "$side/src"
    korvo_use_ccache
    cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVO_SANITIZE=OFF \
      -DKORVO_TESTS=ON -DKORVO_BENCH=ON "${korvo_cmake_launcher[@]}" >/dev/null
    cmake --build build-release -j "${KORVO_BUILD_JOBS:-3}" --target korvo ferngate \
      ferngate-register "$@" >"$side/build.log" || { tail -n 30 "$side/build.log" >&2; exit 1; }
  )
}
echo "building $before_rev and $after_rev in Release under $builds"
build_side before "$before_rev"
build_side after "$after_rev" korvo_start_xtool pick_bench
tool=$builds/after/src/build-release/program/korvo_start_xtool

photos=$KORVO_PICK_BENCH_DIR/camera
# The bare 1/8 decode of the photos (made by the first call) on the given threads (0 every
# core), or with a second argument Hold the same decode holding its bitmaps as a pick holds
# its working bitmaps: "wall_ms cpu_s".
bare_decode() {
  "$builds/after/src/build-release/bench/pick_bench" \
    --benchmark_filter="BM_Decode${2:-}1000CameraJpegsAtOneEighth/threads:$1/" \
    --benchmark_format=json >"$work/decode.json" 2>/dev/null
  python3 -c '
import json, sys
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    print("%.0f %.2f" % (b["real_time"], b["cpu_time"] / 1000))
' "$work/decode.json"
}
# Wall and CPU time of a shell command line and every process it starts: "wall_ms cpu_s".
tool_times() {
  /usr/bin/time -f '%e %U %S' -o "$work/time" bash -c "$1" >/dev/null 2>&1 || true
  awk '{ printf "%.0f %.2f\n", $1 * 1000, $2 + $3 }' "$work/time"
}

title="1,000 camera JPEGs of 12 megapixels"
if [ "${KORVO_PROGRAM_PICK_PHOTOS:-}" = small ]; then
  title="1,000 camera JPEGs of 1600 x 1200"
  # The helper also stores settings: in folders of its own, never the person's.
  [ -d "$builds/small/Photos/Pictures" ] ||
    HOME=$work/prepare XDG_CONFIG_HOME=$work/prepare/config XDG_DATA_HOME=$work/prepare/data \
      "$tool" prepare "$builds/small" 1000 >/dev/null
  photos=$builds/small/Photos/Pictures
  # pick_bench decodes the files it finds under the names it gives its own photos.
  export KORVO_PICK_BENCH_DIR=$builds/small-decode
  mkdir -p "$KORVO_PICK_BENCH_DIR/camera"
  for i in $(seq 0 999); do
    ln -f "$photos/$(printf 'photo-%05d.jpg' "$i")" \
      "$KORVO_PICK_BENCH_DIR/camera/$(printf 'photo-%04d.jpg' "$i")"
  done
fi
bare_decode 0 >/dev/null  # makes the photos, and reads them into the page cache
if [ "${KORVO_PROGRAM_PICK_PHOTOS:-}" = camera-10000 ]; then
  title="10,000 camera JPEGs of 12 megapixels (hard links to 1,000)"
  mkdir -p "$KORVO_PICK_BENCH_DIR/camera-10000"
  python3 - "$photos" "$KORVO_PICK_BENCH_DIR/camera-10000" <<'PY'
import os, sys
photos, folder = sys.argv[1:]
for i in range(10000):
    link = os.path.join(folder, "photo-%05d.jpg" % i)
    if not os.path.exists(link):
        os.link(os.path.join(photos, "photo-%04d.jpg" % (i % 1000)), link)
PY
  photos=$KORVO_PICK_BENCH_DIR/camera-10000
fi
echo "The program's pick of $title ($cores cores, load $(cut -d' ' -f1-3 /proc/loadavg))"
printf '  %-8s %19s %14s %19s\n' "" "wall (bounds)" "CPU" "resident at end"
for round in $(seq "$runs"); do
  for label in before after; do
    "$root/scripts/with-xvfb.sh" bash "$0" --inside "$builds/$label/src/build-release" "$tool" \
      "$photos" "$label"
  done
  if [ "${KORVO_PROGRAM_PICK_GTHUMB:-1}" != 0 ] && command -v gthumb >/dev/null; then
    "$root/scripts/with-xvfb.sh" bash "$0" --gthumb "$photos"
  fi
  read -r wall cpu <<<"$(bare_decode 0)"
  printf '  %-26s %8d ms %10.2f s CPU   (bare 1/8 decode, %d threads; load %s)\n' "" "$wall" \
    "$cpu" "$cores" "$(cut -d' ' -f1 /proc/loadavg)"
done
read -r wall cpu <<<"$(bare_decode 0 AndHold)"
echo "  1/8 decode holding its bitmaps, $cores threads: $wall ms, $cpu s CPU"
read -r wall cpu <<<"$(bare_decode 1)"
echo "  bare 1/8 decode on 1 thread: $wall ms, $cpu s CPU"
if command -v vipsthumbnail >/dev/null; then
  mkdir -p "$work/out"
  read -r wall cpu <<<"$(tool_times "find '$photos' -name '*.jpg' -print0 | VIPS_CONCURRENCY=1 xargs -0 -n 1000 vipsthumbnail --size 128 -o '$work/out/%s.v'")"
  echo "  vipsthumbnail --size 128, 1 thread: $wall ms, $cpu s CPU"
  read -r wall cpu <<<"$(tool_times "find '$photos' -name '*.jpg' -print0 | VIPS_CONCURRENCY=1 xargs -0 -P $cores -n $(((1000 + cores - 1) / cores)) vipsthumbnail --size 128 -o '$work/out/%s.v'")"
  echo "  vipsthumbnail --size 128, $cores processes: $wall ms, $cpu s CPU"
fi
echo "load at the end $(cut -d' ' -f1-3 /proc/loadavg)"
