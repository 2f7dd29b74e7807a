#!/usr/bin/env bash
# Sets the Wand window's function set-ups (bench/wand_functions_bench: a press of the function's
# button until the preview of the whole 24-megapixel picture has repainted) beside libvips doing
# that function's operation on the same picture: contrast, saturation, burn and dodge beside
# `vips maplut` with the table the set-up sends (contrast 0, made by
# picture_ops/tests/contrast_curve_reference.py), the colour mix beside `vips recomb` with the
# neutral matrix it sends, sharpen beside `vips sharpen` and blur beside `vips gaussblur` with
# the set-up's radius (3 positions, 1.5 pixels). Masked paint, colour shift and noise reduction
# have no one libvips operation and show "-". Prints medians in milliseconds and the number of
# parameter sets each set-up sends; it neither passes nor fails. The window's times are inside
# one process on a picture in memory; libvips' are whole processes on a .v file, so `vips copy`
# of the picture is printed as the floor of a process that reads and writes it.
#
# Builds bench/wand_functions_bench in Release (KORVO_BENCH_BUILD, default build-bench) unless
# it is there, and installs libvips and hyperfine with apt-get when missing.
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
build_bench wand_functions_bench

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
QT_QPA_PLATFORM=offscreen "$build/bench/wand_functions_bench" --benchmark_repetitions="$runs" \
  --benchmark_report_aggregates_only=true --benchmark_format=csv >"$work/window.csv" 2>/dev/null
window_ms() {  # median in milliseconds of Wand/SetUp/<n>
  awk -F, -v name="\"Wand/SetUp/$1/real_time_median\"" '$1 == name { u = $5; t = $3 }
    END { gsub(/"/, "", u); printf "%.1f", u == "us" ? t / 1000 : t }' "$work/window.csv"
}
sets() {  # the parameter sets counter of Wand/SetUp/<n>
  awk -F, -v name="\"Wand/SetUp/$1/real_time_median\"" '
    NR == 1 { for (i = 1; i <= NF; i++) if ($i == "\"sets\"") column = i }
    $1 == name && column { printf "%d", $column }' "$work/window.csv"
}

picture=$work/picture.v
vips copy "$KORVO_WAND_BENCH_FILE" "$picture"
python3 - "$root/picture_ops/tests" >"$work/lut.mat" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
import contrast_curve_reference as r
print("256 1")
print(" ".join(str(v) for v in r.value_map(2, 0, 0)))
PY
vips matrixload "$work/lut.mat" "$work/lut_float.v"
vips cast "$work/lut_float.v" "$work/lut.v" uchar
printf '3 3 1 0\n1 0 0\n0 1 0\n0 0 1\n' >"$work/mix.mat"

maplut=$(time_ms vips maplut "$picture" "$work/out.v" "$work/lut.v")
row() { printf '%-22s %10s %6s %10s\n' "$1" "$2" "$3" "$4"; }

echo "24-megapixel picture ($KORVO_WAND_BENCH_FILE), median of $runs runs, $(nproc) cores"
row "function" "window ms" "sets" "vips ms"
row "1 masked paint" "$(window_ms 1)" "$(sets 1)" "-"
row "2 contrast / maplut" "$(window_ms 2)" "$(sets 2)" "$maplut"
row "3 saturate / maplut" "$(window_ms 3)" "$(sets 3)" "$maplut"
row "4 colour shift" "$(window_ms 4)" "$(sets 4)" "-"
row "5 noise reduction" "$(window_ms 5)" "$(sets 5)" "-"
row "6 colour mix / recomb" "$(window_ms 6)" "$(sets 6)" \
  "$(time_ms vips recomb "$picture" "$work/out.v" "$work/mix.mat")"
row "7 burn / maplut" "$(window_ms 7)" "$(sets 7)" "$maplut"
row "8 dodge / maplut" "$(window_ms 8)" "$(sets 8)" "$maplut"
row "9 sharpen" "$(window_ms 9)" "$(sets 9)" \
  "$(time_ms vips sharpen "$picture" "$work/out.v" --sigma 1.5)"
row "10 blur / gaussblur" "$(window_ms 10)" "$(sets 10)" \
  "$(time_ms vips gaussblur "$picture" "$work/out.v" 1.5)"
row "floor: vips copy" "-" "-" "$(time_ms vips copy "$picture" "$work/out.v")"
