#!/usr/bin/env bash
# Compares a pick into the main window's picture list (bench/pick_bench: 1,000 camera JPEGs of
# 12 megapixels, then 10,000 small JPEGs, 128-pixel cells) with vipsthumbnail --size 128 over
# the same files on the same number of threads, and with djpeg -scale 1/8 (the decoder's
# floor). Prints the pick's time in all and per picture, its CPU time (every thread's), the
# longest stretch between two passes that let window messages through, the memory of the
# working bitmaps and the process's resident memory, the bare 1/8 decode of the same camera
# JPEGs on the same threads (the floor a pick is measured against) and the same decode holding
# its bitmaps as a pick does, each with the pick's CPU time over its own, and the tools'
# times; then how many pictures paging a screen forward, back and forward again after the camera
# pick read again from their files (0: served from memory), for screens of 9, 40 and 84 cells;
# it neither passes nor fails.
# KORVO_PICK_BENCH_LARGE=1 adds a pick of 10,000 camera JPEGs on every core (over 5 GB).
#
# The tools' times are whole processes over all files: vipsthumbnail with VIPS_CONCURRENCY=1
# in one process per core (as the pick reads one file per thread), djpeg in one process per
# file spread over the cores.
#
# Builds bench/pick_bench in Release (KORVO_BENCH_BUILD, default build-bench) unless it is
# there, and installs vipsthumbnail (libvips-tools) and djpeg (libjpeg-turbo-progs) with
# apt-get when missing (unless KORVO_BENCH_NO_INSTALL=1). The files stay in $KORVO_PICK_BENCH_DIR (default a temporary folder,
# removed at the end).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KORVO_BENCH_BUILD:-$root/build-bench}
# The pick (and the decode on "every core") starts one thread per online processor, also
# under taskset, where nproc counts only the processors allowed: count them the same way.
cores=$(getconf _NPROCESSORS_ONLN)

source "$root/bench/bench_tools.sh"
missing=()
command -v vipsthumbnail >/dev/null || missing+=(libvips-tools)
command -v djpeg >/dev/null || missing+=(libjpeg-turbo-progs)
install_packages "${missing[@]}"
build_bench pick_bench

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export KORVO_PICK_BENCH_DIR=${KORVO_PICK_BENCH_DIR:-$work/pictures}
mkdir -p "$work/out"

"$build/bench/pick_bench" --benchmark_format=json >"$work/pick.json" 2>/dev/null
column() {  # benchmark name, field (real_time or a counter)
  python3 -c '
import json, sys
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b["name"] == sys.argv[2]:
        print(b.get(sys.argv[3], 0))
' "$work/pick.json" "$1" "$2"
}

wall_ms() {  # wall time of a shell command line, in milliseconds
  local start end
  start=$(date +%s%N)
  bash -c "$1" >/dev/null 2>&1 || true
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}

report() {  # label, benchmark base name, folder, count, decode benchmark ("" none), tools (1/"")
  local label=$1 name=$2 folder=$3 count=$4 decode=$5 tools=$6
  echo "$label ($count files, $cores cores)"
  printf '  %-32s %10s %8s %12s %14s %12s %12s\n' "" "total ms" "CPU s" "per picture" \
    "longest stall" "bitmaps MB" "resident MB"
  for threads in 1 0; do
    local n="$name/threads:$threads/iterations:1/process_time/real_time"
    local total cpu per stall mb rss on
    total=$(column "$n" real_time)
    [ "$total" = 0 ] && continue
    cpu=$(column "$n" cpu_time)
    per=$(awk -v t="$total" -v c="$count" 'BEGIN { printf "%.3f", t / c }')
    stall=$(column "$n" longest_stall_ms)
    mb=$(column "$n" bitmaps_MB)
    rss=$(column "$n" resident_MB)
    on="$([ $threads = 1 ] && echo 1 || echo $cores) thread(s)"
    printf '  %-32s %10.0f %8.2f %12s %14.1f %12.1f %12.0f\n' "pick, $on" \
      "$total" "$(awk -v c="$cpu" 'BEGIN { print c / 1000 }')" "$per" "$stall" "$mb" "$rss"
    [ -n "$decode" ] || continue
    local yardstick wall time
    for yardstick in "bare 1/8 decode:$decode" "1/8 decode holding bitmaps:${decode/Decode/DecodeAndHold}"; do
      wall=$(column "${yardstick#*:}/threads:$threads/iterations:1/process_time/real_time" real_time)
      time=$(column "${yardstick#*:}/threads:$threads/iterations:1/process_time/real_time" cpu_time)
      printf '  %-32s %10.0f %8.2f %12s   pick CPU / its CPU %.2f\n' "${yardstick%%:*}, $on" \
        "$wall" "$(awk -v c="$time" 'BEGIN { print c / 1000 }')" \
        "$(awk -v t="$wall" -v c="$count" 'BEGIN { printf "%.3f", t / c }')" \
        "$(awk -v p="$cpu" -v d="$time" 'BEGIN { print (d > 0 ? p / d : 0) }')"
    done
  done
  [ -n "$tools" ] || return 0
  local per_process=$(((count + cores - 1) / cores))
  if command -v vipsthumbnail >/dev/null; then
    local v1 vn
    v1=$(wall_ms "find '$folder' -name '*.jpg' -print0 | VIPS_CONCURRENCY=1 xargs -0 -n 1000 vipsthumbnail --size 128 -o '$work/out/%s.v'")
    vn=$(wall_ms "find '$folder' -name '*.jpg' -print0 | VIPS_CONCURRENCY=1 xargs -0 -P $cores -n $per_process vipsthumbnail --size 128 -o '$work/out/%s.v'")
    printf '  %-32s %10s %12s\n' "vipsthumbnail, 1 thread" "$v1" \
      "$(awk -v t="$v1" -v c="$count" 'BEGIN { printf "%.3f", t / c }')"
    printf '  %-32s %10s %12s\n' "vipsthumbnail, $cores processes" "$vn" \
      "$(awk -v t="$vn" -v c="$count" 'BEGIN { printf "%.3f", t / c }')"
  fi
  if command -v djpeg >/dev/null; then
    local d
    d=$(wall_ms "find '$folder' -name '*.jpg' -print0 | xargs -0 -P $cores -I{} djpeg -scale 1/8 -outfile /dev/null {}")
    printf '  %-32s %10s %12s\n' "djpeg -scale 1/8, $cores processes" "$d" \
      "$(awk -v t="$d" -v c="$count" 'BEGIN { printf "%.3f", t / c }')"
  fi
}

report "Camera JPEGs of 12 megapixels" BM_Pick1000CameraJpegs "$KORVO_PICK_BENCH_DIR/camera" 1000 \
  BM_Decode1000CameraJpegsAtOneEighth 1
report "Small JPEGs" BM_Pick10000SmallJpegs "$KORVO_PICK_BENCH_DIR/small" 10000 "" 1
if [ "${KORVO_PICK_BENCH_LARGE:-0}" = 1 ]; then
  report "Camera JPEGs of 12 megapixels, hard links" BM_Pick10000CameraJpegs \
    "$KORVO_PICK_BENCH_DIR/camera-10000" 10000 "" ""
fi
for cells in 9 40 84; do
  echo "A screen of $cells cells forward, back and forward again after the camera pick: $(column \
    "BM_PageAScreenForwardAndBackAfterAPick/cells:$cells/iterations:1/real_time" read_back \
    | cut -d. -f1) pictures read again"
done
echo "10,000 key lookups in 10,000 pictures: $(column BM_KeyLookups10000In10000 real_time) ms"
