#!/usr/bin/env bash
# Sets the Wand window's Next on 24-megapixel JPEGs (bench/wand_next_bench: the next picture
# fetched from the main window, handed to the view, fitted and painted; and until the whole
# picture is in the view, where a reduced read is painted first) beside djpeg decoding the same
# file at full size. Prints medians in milliseconds; it neither passes nor fails.
# djpeg's times are whole processes writing PPM to /dev/null; the window's are inside one
# process.
#
# Builds bench/wand_next_bench in Release (KORVO_BENCH_BUILD, default build-bench) unless it is
# there, and installs djpeg (libjpeg-turbo-progs) and hyperfine with apt-get when missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KORVO_BENCH_BUILD:-$root/build-bench}
runs=${KORVO_BENCH_RUNS:-5}
source "$root/bench/bench_tools.sh"
missing=()
command -v djpeg >/dev/null || missing+=(libjpeg-turbo-progs)
command -v hyperfine >/dev/null || missing+=(hyperfine)
install_packages "${missing[@]}"
build_bench wand_next_bench

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export KORVO_WAND_NEXT_BENCH_DIR=$work/pictures
QT_QPA_PLATFORM=offscreen "$build/bench/wand_next_bench" --benchmark_repetitions="$runs" \
  --benchmark_report_aggregates_only=true --benchmark_format=csv >"$work/window.csv" 2>/dev/null
median_ms() {
  awk -F, -v name="\"$1/iterations:5/real_time_median\"" '$1 == name { printf "%.1f", $3 }' \
    "$work/window.csv"
}
window_ms=$(median_ms Wand/Next)
whole_ms=$(median_ms Wand/Next/whole)
file=$(find "$KORVO_WAND_NEXT_BENCH_DIR" -name second.jpg | head -1)

echo "24-megapixel JPEG, median of $runs runs, $(nproc) cores"
printf '%-40s %10s\n' "Wand window: Next (fetch, view, fit, paint)" "$window_ms"
printf '%-40s %10s\n' "Wand window: Next until the whole picture" "$whole_ms"
printf '%-40s %10s\n' "djpeg of the same file" "$(time_ms djpeg -outfile /dev/null "$file")"
