#!/usr/bin/env bash
# Sets the Wand window's parameter previews and outline measurements (bench/wand_parameters_bench)
# beside libvips doing the same work on the same 24-megapixel picture: the contrast preview
# beside `vips maplut` with the very value map the window sends (contrast 20, midtones, made by
# picture_ops/tests/contrast_curve_reference.py), the colour mix beside `vips recomb` with the
# same matrix, sharpen beside `vips sharpen`, and the two outline measurements beside
# `vips stats` of the left half cut from the picture (the one-pass primitive). Prints medians in
# milliseconds; it neither passes nor fails. The window's times are inside one process on a
# picture in memory, until the preview has repainted; libvips' are whole processes on a .v file,
# so `vips copy` of the picture is printed as the floor of a process that reads and writes it.
#
# Builds bench/wand_parameters_bench in Release (KORVO_BENCH_BUILD, default build-bench) unless
# it is there, and installs libvips and hyperfine with apt-get when missing. With
# KORVO_BENCH_BEFORE set to a commit, the same benchmark of that commit is built (under
# KORVO_BENCH_BEFORE_DIR, default build-before) and run back to back with today's, and its
# figures are printed beside them ("-" for a case it does not have).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KORVO_BENCH_BUILD:-$root/build-bench}
export KORVO_WAND_BENCH_FILE=${KORVO_WAND_BENCH_FILE:-/tmp/korvo-wand-bench-24mp.ppm}
runs=${KORVO_BENCH_RUNS:-5}
source "$root/bench/bench_tools.sh"
missing=()
command -v vips >/dev/null || missing+=(libvips-tools)
command -v hyperfine >/dev/null || missing+=(hyperfine)
install_packages "${missing[@]}"
build_bench wand_parameters_bench

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
QT_QPA_PLATFORM=offscreen "$build/bench/wand_parameters_bench" --benchmark_repetitions="$runs" \
  --benchmark_report_aggregates_only=true --benchmark_format=csv >"$work/window.csv" 2>/dev/null
if [ -n "${KORVO_BENCH_BEFORE:-}" ]; then
  before_bench=$(build_bench_at "$KORVO_BENCH_BEFORE" "${KORVO_BENCH_BEFORE_DIR:-$root/build-before}" \
    wand_parameters_bench)
  # One benchmark at a time: the CSV report of a version whose benchmarks carry different
  # counters stops at the first that lacks one. A benchmark that version lacks reports nothing.
  for name in ContrastTables ColorMix Sharpen PaintFromArea QualifyFromArea MeasureArea \
              PictureInformation; do
    QT_QPA_PLATFORM=offscreen "$before_bench" --benchmark_filter="^Wand/$name\$" \
      --benchmark_repetitions="$runs" --benchmark_report_aggregates_only=true \
      --benchmark_format=csv 2>/dev/null | grep "_median" >>"$work/before.csv" || true
  done
fi
median_ms() {  # median in milliseconds of a benchmark name in a CSV report, or "-"
  [ -f "$2" ] || { echo -; return; }
  awk -F, -v name="\"$1_median\"" '$1 == name { u = $5; t = $3; found = 1 }
    END { gsub(/"/, "", u); if (found) printf "%.3f", u == "us" ? t / 1000 : t; else printf "-" }' "$2"
}
window_ms() { median_ms "$1" "$work/window.csv"; }
before_ms() { median_ms "$1" "$work/before.csv"; }

picture=$work/picture.v
vips copy "$KORVO_WAND_BENCH_FILE" "$picture"
python3 - "$root/picture_ops/tests" >"$work/lut.mat" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
import contrast_curve_reference as r
print("256 1")
print(" ".join(str(v) for v in r.value_map(2, 20, 0)))
PY
vips matrixload "$work/lut.mat" "$work/lut_float.v"
vips cast "$work/lut_float.v" "$work/lut.v" uchar
# The mix the benchmark types: green contributes -30 % to red, the rest neutral.
printf '3 3 1 0\n1 -0.3 0\n0 1 0\n0 0 1\n' >"$work/mix.mat"
width=$(vipsheader -f width "$picture")
height=$(vipsheader -f height "$picture")
vips extract_area "$picture" "$work/half.v" 0 0 "$((width / 2))" "$height"

time_ms() {
  hyperfine -N --warmup 1 --runs "$runs" --export-json "$work/t.json" "$*" >/dev/null 2>&1 &&
    awk -F: '/"median"/ { gsub(/[ ,]/, "", $2); printf "%.1f", $2 * 1000; exit }' "$work/t.json"
}
row() {  # label, benchmark name (or -), vips ms
  local window=- before=-
  if [ "$2" != - ]; then
    window=$(window_ms "$2")
    before=$(before_ms "$2")
  fi
  printf '%-34s %10s %10s %10s\n' "$1" "$window" "$before" "$3"
}

echo "24-megapixel picture ($KORVO_WAND_BENCH_FILE), median of $runs runs, $(nproc) cores"
printf '%-34s %10s %10s %10s\n' "operation" "window ms" "before ms" "vips ms"
stats_ms=$(time_ms vips stats "$work/half.v" "$work/out.v")
row "contrast tables / maplut" Wand/ContrastTables \
  "$(time_ms vips maplut "$picture" "$work/out.v" "$work/lut.v")"
row "colour mix / recomb" Wand/ColorMix "$(time_ms vips recomb "$picture" "$work/out.v" "$work/mix.mat")"
row "sharpen / sharpen" Wand/Sharpen "$(time_ms vips sharpen "$picture" "$work/out.v")"
row "paint from outline / stats" Wand/PaintFromArea "$stats_ms"
row "qualify from outline / stats" Wand/QualifyFromArea "$stats_ms"
row "outline measurement alone / stats" Wand/MeasureArea "$stats_ms"
row "picture information 5 x 5" Wand/PictureInformation "-"
row "floor: vips copy" - "$(time_ms vips copy "$picture" "$work/out.v")"
