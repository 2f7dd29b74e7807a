#!/usr/bin/env bash
# Compares the Adjust window's tone previews with libvips and ImageMagick on the same 6000 x 4000
# picture: a gamma and levels preview (tables, mapping and both histograms) beside vips maplut
# through the same table plus vips hist_find of the picture, and a contrast optimise preview
# beside ImageMagick's -contrast-stretch 0.5%x0.5%, a saturation and value preview beside
# -modulate, the sharpen and blur commands at their defaults beside vips sharpen and
# vips gaussblur of a like radius, and the colour balance grid redrawn (a reduced copy, nine
# mapped cells and the full-resolution result) beside vips shrink by 8 plus vips maplut of the
# picture through a table, and redrawn with nothing changed. Prints medians in milliseconds and the
# ratio window / tool (below 1 means the window is faster); it neither passes nor fails.
#
# Builds bench/adjust_tones_bench in Release (KORVO_BENCH_BUILD, default build-bench) unless it
# is there, and installs libvips, ImageMagick and hyperfine with apt-get when missing. The
# window's times are previews inside one process on a picture in memory; the tools' are whole
# processes, so each tool's time for only reading the picture is printed as "io" and "net"
# compares the window with the tool's time less that.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KORVO_BENCH_BUILD:-$root/build-bench}
export KORVO_ADJUST_TONES_BENCH_FILE=${KORVO_ADJUST_TONES_BENCH_FILE:-/tmp/korvo-adjust-tones-24mp.ppm}
runs=${KORVO_BENCH_RUNS:-5}
picture=$KORVO_ADJUST_TONES_BENCH_FILE
source "$root/bench/bench_tools.sh"

is_imagemagick() { "$1" -version 2>/dev/null | grep -q ImageMagick; }
find_imagemagick() {
  local candidate
  for candidate in magick convert-im6.q16 convert; do
    command -v "$candidate" >/dev/null && is_imagemagick "$candidate" && echo "$candidate" && return
  done
  return 0
}
missing=()
[ -n "$(find_imagemagick)" ] || missing+=(imagemagick)
command -v vips >/dev/null || missing+=(libvips-tools)
command -v hyperfine >/dev/null || missing+=(hyperfine)
install_packages "${missing[@]}"
magick_cmd=$(find_imagemagick)
build_bench adjust_tones_bench

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
QT_QPA_PLATFORM=offscreen "$build/bench/adjust_tones_bench" --benchmark_repetitions="$runs" \
  --benchmark_report_aggregates_only=true --benchmark_format=csv >"$work/window.csv" 2>/dev/null
window_ms() {
  awk -F, -v name="\"$1/iterations:3/real_time_median\"" '$1 == name { printf "%.1f", $3 }' \
    "$work/window.csv"
}
time_ms() {  # the command as words
  hyperfine -N --warmup 1 --runs "$runs" --export-json "$work/t.json" "$(printf '%q ' "$@")" \
    >/dev/null 2>&1 &&
    awk -F: '/"median"/ { gsub(/[ ,]/, "", $2); printf "%.1f", $2 * 1000; exit }' "$work/t.json"
}
row() {  # label, window ms, tool ms, tool io ms
  awk -v l="$1" -v a="$2" -v b="$3" -v io="$4" 'BEGIN {
    net = b - io
    printf "%-44s %9.1f %9.1f %8.1f %7.2f %7.2f\n", l, a, b, io, (b > 0 ? a / b : 0),
           (net > 0 ? a / net : 0) }'
}

echo "6000 x 4000 RGB picture ($picture), median of $runs runs, $(nproc) cores"
printf '%-44s %9s %9s %8s %7s %7s\n' operation window tool io ratio net
vips copy "$picture" "$work/picture.v"
vips copy "$picture.lut.ppm" "$work/lut.v"
vips_io=$(time_ms vips copy "$work/picture.v" "$work/out.v")
maplut=$(time_ms vips maplut "$work/picture.v" "$work/out.v" "$work/lut.v")
hist=$(time_ms vips hist_find "$work/picture.v" "$work/hist.v")
row "gamma preview / vips maplut + hist_find" "$(window_ms BM_Gamma_Preview)" \
  "$(awk -v a="$maplut" -v b="$hist" 'BEGIN { printf "%.1f", a + b }')" \
  "$(awk -v a="$vips_io" 'BEGIN { printf "%.1f", 2 * a }')"
if [ -n "$magick_cmd" ]; then
  magick_io=$(time_ms "$magick_cmd" "$picture" null:)
  stretch=$(time_ms "$magick_cmd" "$picture" -contrast-stretch 0.5%x0.5% null:)
  row "contrast preview / -contrast-stretch 0.5%" "$(window_ms BM_Contrast_Preview)" "$stretch" \
    "$magick_io"
  modulate=$(time_ms "$magick_cmd" "$picture" -modulate 110,130 null:)
  row "saturation and value / -modulate" "$(window_ms BM_Saturation_Value_Preview)" "$modulate" \
    "$magick_io"
fi
sharpen=$(time_ms vips sharpen "$work/picture.v" "$work/out.v" --sigma 0.75)
row "sharpen command / vips sharpen" "$(window_ms BM_Sharpen_Command)" "$sharpen" "$vips_io"
blur=$(time_ms vips gaussblur "$work/picture.v" "$work/out.v" 0.75)
row "blur command / vips gaussblur" "$(window_ms BM_Blur_Command)" "$blur" "$vips_io"
shrink=$(time_ms vips shrink "$work/picture.v" "$work/small.v" 8 8)
row "colour balance redraw / vips shrink 8 + maplut" "$(window_ms BM_Color_Balance_Redraw)" \
  "$(awk -v a="$shrink" -v b="$maplut" 'BEGIN { printf "%.1f", a + b }')" \
  "$(awk -v a="$vips_io" 'BEGIN { printf "%.1f", 2 * a }')"
row "colour balance, nothing changed / the same" "$(window_ms BM_Color_Balance_Unchanged)" \
  "$(awk -v a="$shrink" -v b="$maplut" 'BEGIN { printf "%.1f", a + b }')" \
  "$(awk -v a="$vips_io" 'BEGIN { printf "%.1f", 2 * a }')"
