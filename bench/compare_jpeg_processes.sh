#!/usr/bin/env bash
# Times the library's JPEG load in several separate processes beside libvips' jpegload and
# libjpeg's plain decode in the same processes, on a 12-megapixel and a 24-megapixel camera-like
# file, at full size and at an eighth. Each process warms up once and keeps the best of five
# rounds of each (bench/jpeg_load_processes); this prints every process's figures, then the
# median, the fastest and the slowest process, and djpeg's whole-process median beside them.
# It neither passes nor fails.
#
# Builds bench/jpeg_load_processes in Release (KORVO_BENCH_BUILD, default build-bench) unless
# it is there, and installs libvips (libvips-tools), djpeg (libjpeg-turbo-progs) and
# hyperfine with apt-get when missing. KORVO_BENCH_PROCESSES sets the number of processes
# (default 10). The files go to a temporary folder, removed at the end.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KORVO_BENCH_BUILD:-$root/build-bench}
processes=${KORVO_BENCH_PROCESSES:-10}

source "$root/bench/bench_tools.sh"
missing=()
command -v vips >/dev/null || missing+=(libvips-tools)
command -v djpeg >/dev/null || missing+=(libjpeg-turbo-progs)
command -v hyperfine >/dev/null || missing+=(hyperfine)
install_packages "${missing[@]}"
build_bench jpeg_load_processes
tool=$build/bench/jpeg_load_processes

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Median wall time in milliseconds of a djpeg run, or "-" without djpeg or hyperfine.
djpeg_ms() {  # file, reduction
  command -v djpeg >/dev/null && command -v hyperfine >/dev/null || { echo "-"; return; }
  local scale=()
  [ "$2" != 1 ] && scale=(-scale "1/$2")
  hyperfine -N --warmup 2 --runs 10 --export-json "$work/t.json" \
    "djpeg ${scale[*]} -outfile /dev/null $1" >/dev/null 2>&1 &&
    awk -F: '/"median"/ { gsub(/[ ,]/, "", $2); printf "%.1f", $2 * 1000; exit }' "$work/t.json"
}

# Median, fastest and slowest of the numbers on standard input.
summary() {
  sort -g | awk '{ a[NR] = $1 } END {
    if (NR == 0) { print "-"; exit }
    m = NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2
    printf "%8.1f %8.1f %8.1f", m, a[1], a[NR] }'
}

echo "JPEG loads in $processes processes, best of 5 rounds in each after a warm-up (ms)"
for picture in "12 4000 3000" "24 6000 4000"; do
  set -- $picture
  file=$work/photo-$1mp.jpg
  "$tool" make "$file" "$2" "$3"
  for reduction in 1 8; do
    echo
    echo "$1 megapixels ($2 x $3), reduction 1/$reduction"
    printf '%-10s %9s %9s %9s %9s\n' "process" "library" "vips" "decode" "lib/vips"
    : >"$work/runs"
    for p in $(seq "$processes"); do
      line=$("$tool" time "$file" "$reduction")
      echo "$line" >>"$work/runs"
      awk -v p="$p" '{ printf "%-10s %9.1f %9.1f %9.1f %9.2f\n", p, $2, $4, $6,
                       ($4 > 0 ? $2 / $4 : 0) }' <<<"$line"
    done
    printf '%-10s %8s %8s %8s\n' "" "median" "fastest" "slowest"
    printf '%-10s %s\n' "library" "$(awk '{ print $2 }' "$work/runs" | summary)"
    printf '%-10s %s\n' "vips" "$(awk '$4 >= 0 { print $4 }' "$work/runs" | summary)"
    printf '%-10s %s\n' "decode" "$(awk '{ print $6 }' "$work/runs" | summary)"
    awk '$4 >= 0 && $2 <= $4 { n++ } END { printf "processes at or below libvips: %d of %d\n", n, NR }' \
      "$work/runs"
    echo "djpeg whole process, median of 10: $(djpeg_ms "$file" "$reduction")"
  done
done
