#!/usr/bin/env bash
# Compares the Zoom View's Commit of ten one-line text objects on a 6000 x 4000 picture, from
# the click to the repainted view, with ImageMagick's -annotate of the same ten texts in
# Liberation Sans at the same places and size on a picture of that size, less ImageMagick's
# time to read and write the picture; and prints the time to show the picture again with 50
# stored text objects beside showing it without them. Prints medians; it neither passes nor
# fails.
#
# Builds bench/zoom_view_text_tool_bench in Release (KORVO_BENCH_BUILD, default build-bench)
# unless it is there, and installs ImageMagick and hyperfine with apt-get when missing. The
# library's size is the text's cell (about 1.15 em for Liberation Sans), ImageMagick's
# pointsize its em.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KORVO_BENCH_BUILD:-$root/build-bench}
runs=${KORVO_BENCH_RUNS:-5}
source "$root/bench/bench_tools.sh"
missing=()
command -v convert >/dev/null || missing+=(imagemagick)
command -v hyperfine >/dev/null || missing+=(hyperfine)
install_packages "${missing[@]}"
build_bench zoom_view_text_tool_bench

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export KORVO_TEXT_TOOL_BENCH_LAYOUT=$work/layout.txt
"$build/bench/zoom_view_text_tool_bench" --benchmark_repetitions="$runs" \
  --benchmark_report_aggregates_only=true --benchmark_format=json >"$work/library.json" 2>/dev/null
python3 - "$work/library.json" <<'PY'
import json, sys
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b["name"].endswith("_median"):
        print("Korvo %-28s %8.1f ms  (%s)" % (b["run_name"], b["real_time"], b.get("label", "")))
PY

if command -v convert >/dev/null; then
  convert -size 6000x4000 'xc:rgb(200,200,200)' "$work/picture.ppm"
  # Both commands run from a script of their own, so the texts' blanks survive the timing and
  # the shell's start cancels out.
  printf 'convert %q %q\n' "$work/picture.ppm" "$work/out.ppm" >"$work/io.sh"
  {
    printf 'convert %q -font Liberation-Sans -fill black' "$work/picture.ppm"
    while read -r x y pixels text; do
      points=$(awk -v p="$pixels" 'BEGIN { printf "%.1f", p / 1.149 }')
      baseline=$(awk -v y="$y" -v p="$pixels" 'BEGIN { printf "%d", y + p * 0.905 / 1.149 }')
      printf ' -pointsize %s -annotate +%s+%s %q' "$points" "${x%.*}" "$baseline" "$text"
    done <"$work/layout.txt"
    printf ' %q\n' "$work/out.ppm"
  } >"$work/annotate.sh"
  io=$(time_ms sh "$work/io.sh")
  full=$(time_ms sh "$work/annotate.sh")
  awk -v f="$full" -v io="$io" \
    'BEGIN { printf "ImageMagick -annotate of the ten texts  %8.1f ms  (%.1f less %.1f to read and write)\n", f - io, f, io }'
else
  echo "(ImageMagick is not available)"
fi
