#!/usr/bin/env bash
# Runs bench/stroke_bench (the editing view's stroke engine on a 24-megapixel photo, each figure
# beside its floor or the library's calls alone) and puts vips gaussblur of the whole picture
# (radius 5: sigma 6 with a minimum amplitude that gives 25 taps, as bench/compare_blur.sh)
# beside the view's blur mask action through half the picture. Prints medians in milliseconds;
# it neither passes nor fails.
#
# Builds bench/stroke_bench in Release (KORVO_BENCH_BUILD, default build-bench) unless it is
# there, and installs libvips-tools and hyperfine with apt-get when missing. The vips time is a
# whole process (start-up, reading the picture, writing the result); its time for only reading
# the picture (vips avg) is printed beside it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KORVO_BENCH_BUILD:-$root/build-bench}
export KORVO_STROKE_BENCH_FILE=${KORVO_STROKE_BENCH_FILE:-/tmp/korvo-stroke-bench-24mp.ppm}
runs=${KORVO_BENCH_RUNS:-5}
source "$root/bench/bench_tools.sh"
missing=()
command -v vips >/dev/null || missing+=(libvips-tools)
command -v hyperfine >/dev/null || missing+=(hyperfine)
install_packages "${missing[@]}"
build_bench stroke_bench

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
QT_QPA_PLATFORM=offscreen "$build/bench/stroke_bench" --benchmark_repetitions="$runs" \
  --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
  awk -F, '$1 ~ /_median"$/ { name = $1; gsub(/"|\/real_time_median/, "", name);
                              printf "%-48s %10.3f ms\n", name, $3 }'

if command -v vips >/dev/null; then
  picture=$work/picture.v
  vips copy "$KORVO_STROKE_BENCH_FILE" "$picture"
  median_ms() {
    hyperfine -N --warmup 1 --runs "$runs" --export-json "$work/t.json" "$*" >/dev/null 2>&1 &&
      awk -F: '/"median"/ { gsub(/[ ,]/, "", $2); printf "%.1f", $2 * 1000; exit }' "$work/t.json"
  }
  printf '%-48s %10s ms\n' "vips gaussblur radius 5, whole picture" \
    "$(median_ms vips gaussblur "$picture" "$work/out.v" 6 --min-ampl 0.13)"
  printf '%-48s %10s ms\n' "vips avg (reading the picture only)" "$(median_ms vips avg "$picture")"
else
  echo "(vips is not available)"
fi
