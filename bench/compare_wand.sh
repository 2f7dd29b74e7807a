#!/usr/bin/env bash
# Compares a wand click of the Wand window's editing view with ImageMagick on the same
# 24-megapixel picture: a click of the view's wand in the middle of the picture with tolerance
# 16 of 255, selecting adjacent pixels (beside ImageMagick's fuzzy flood fill from the same
# point, -fuzz 6.27% -draw "color x,y floodfill") and every matching pixel (beside -opaque of the
# colour there with the same fuzz), in RGB and HSV; the view's Undo and Redo of the selection;
# and a memcpy of the mask. Prints medians in milliseconds and the ratio library / tool (below
# 1 means the view is faster); it neither passes nor fails.
#
# Builds bench/wand_click_bench in Release (KORVO_BENCH_BUILD, default build-bench) unless it is
# there, and installs ImageMagick and hyperfine with apt-get when missing. The view's times
# are clicks inside one process on a picture in memory, until the view reports its selection
# changed; ImageMagick's are whole processes, so its time for only reading the picture is
# printed as "io" and "net" compares the view with the tool's time less that.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KORVO_BENCH_BUILD:-$root/build-bench}
export KORVO_WAND_BENCH_FILE=${KORVO_WAND_BENCH_FILE:-/tmp/korvo-wand-bench-24mp.ppm}
runs=${KORVO_BENCH_RUNS:-5}
picture=$KORVO_WAND_BENCH_FILE
source "$root/bench/bench_tools.sh"

is_imagemagick() { "$1" -version 2>/dev/null | grep -q ImageMagick; }
magick_cmd=
for candidate in magick convert-im6.q16 convert; do
  if command -v "$candidate" >/dev/null && is_imagemagick "$candidate"; then
    magick_cmd=$candidate
    break
  fi
done
missing=()
[ -n "$magick_cmd" ] || missing+=(imagemagick)
command -v hyperfine >/dev/null || missing+=(hyperfine)
install_packages "${missing[@]}"
if [ -z "$magick_cmd" ]; then
  for candidate in magick convert-im6.q16 convert; do
    command -v "$candidate" >/dev/null && is_imagemagick "$candidate" && magick_cmd=$candidate && break
  done
fi
build_bench wand_click_bench

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
QT_QPA_PLATFORM=offscreen "$build/bench/wand_click_bench" --benchmark_repetitions="$runs" \
  --benchmark_report_aggregates_only=true --benchmark_format=csv >"$work/view.csv" 2>/dev/null
view_ms() {  # the median, or the one run's time when only one was asked for
  awk -F, -v median="\"$1_median\"" -v one="\"$1\"" \
    '$1 == median { m = $3 } $1 == one { o = $3 } END { printf "%.1f", m != "" ? m : o }' \
    "$work/view.csv"
}

time_ms() {  # the command as words; hyperfine splits its one string by the shell's quoting
  hyperfine -N --warmup 1 --runs "$runs" --export-json "$work/t.json" "$(printf '%q ' "$@")" \
    >/dev/null 2>&1 &&
    awk -F: '/"median"/ { gsub(/[ ,]/, "", $2); printf "%.1f", $2 * 1000; exit }' "$work/t.json"
}
row() {  # label, view ms, tool ms, tool io ms
  awk -v l="$1" -v a="$2" -v b="$3" -v io="$4" 'BEGIN {
    net = b - io
    printf "%-36s %9.1f %9.1f %8.1f %7.2f %7.2f\n", l, a, b, io, (b > 0 ? a / b : 0),
           (net > 0 ? a / net : 0) }'
}

echo "6000 x 4000 RGB picture ($picture), median of $runs runs, $(nproc) cores"
printf '%-36s %9s %9s %8s %7s %7s\n' operation view tool io ratio net
x=3000 y=2000 fuzz=6.27%
if [ -n "$magick_cmd" ] && command -v hyperfine >/dev/null; then
  io=$(time_ms "$magick_cmd" "$picture" null:)
  fill=$(time_ms "$magick_cmd" "$picture" -fuzz "$fuzz" -fill red -draw "color $x,$y floodfill" null:)
  colour=$("$magick_cmd" "$picture" -format "%[pixel:p{$x,$y}]" info:)
  opaque=$(time_ms "$magick_cmd" "$picture" -fuzz "$fuzz" -fill red -opaque "$colour" null:)
else
  io=0 fill=0 opaque=0
  echo "(ImageMagick or hyperfine is not available: tool columns are 0)"
fi
row "wand click, RGB, adjacent" "$(view_ms BM_Wand_Click_RGB_Adjacent)" "$fill" "$io"
row "wand click, HSV, adjacent" "$(view_ms BM_Wand_Click_HSV_Adjacent)" "$fill" "$io"
row "wand click, RGB, every match" "$(view_ms BM_Wand_Click_RGB_Everywhere)" "$opaque" "$io"
row "wand click, HSV, every match" "$(view_ms BM_Wand_Click_HSV_Everywhere)" "$opaque" "$io"
printf '%-36s %9s\n' "selection undo and redo" "$(view_ms BM_Selection_Undo_Redo)"
printf '%-36s %9s\n' "memcpy of the mask (24 MB)" "$(view_ms BM_Mask_Memcpy)"
