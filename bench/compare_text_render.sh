#!/usr/bin/env bash
# Compares rendering text objects into a layer of a 6000 x 4000 picture (a two-line caption
# and a text box covering a quarter of the picture, smoothed by 4 and unsmoothed) with
# ImageMagick's -annotate of the same texts in Liberation Sans at the same size on the same
# picture, less ImageMagick's time to read and write the picture. Prints medians, smoothed by 4
# and 16 and unsmoothed, and the peak memory a rendering adds; it neither passes nor fails.
#
# Builds bench/text_render_bench in Release (KORVO_BENCH_BUILD, default build-bench) unless it
# is there, and installs ImageMagick and hyperfine with apt-get when missing. ImageMagick's
# text is always smoothed by its own rasteriser; its pointsize is the em, the library's size
# the cell (about 1.15 em for Liberation Sans).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KORVO_BENCH_BUILD:-$root/build-bench}
runs=${KORVO_BENCH_RUNS:-5}
source "$root/bench/bench_tools.sh"
missing=()
command -v convert >/dev/null || missing+=(imagemagick)
command -v hyperfine >/dev/null || missing+=(hyperfine)
install_packages "${missing[@]}"
build_bench text_render_bench

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export KORVO_TEXT_RENDER_BENCH_DIR=$work
"$build/bench/text_render_bench" --benchmark_repetitions="$runs" \
  --benchmark_report_aggregates_only=true --benchmark_format=json >"$work/library.json" 2>/dev/null
python3 - "$work/library.json" <<'PY'
import json, sys
names = {"0/4": "caption, smoothed by 4", "0/16": "caption, smoothed by 16",
         "0/1": "caption, unsmoothed", "1/4": "text box, smoothed by 4",
         "1/16": "text box, smoothed by 16", "1/1": "text box, unsmoothed"}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if not b["name"].endswith("_median"):
        continue
    args = b["name"].split("/", 1)[1].rsplit("/real_time", 1)[0]
    extra = "%.1f MB" % b["extra_MB"] if b["extra_MB"] >= 0 else "not measurable here"
    print("library, %-25s %8.1f ms  (box %d x %d, peak extra memory %s)" % (
        names.get(args, args), b["real_time"], b["box_w"], b["box_h"], extra))
PY

time_ms() {
  hyperfine -N --warmup 1 --runs "$runs" --export-json "$work/t.json" "$(printf '%q ' "$@")" \
    >/dev/null 2>&1
  awk -F: '/"median"/ { gsub(/[ ,]/, "", $2); printf "%.1f", $2 * 1000; exit }' "$work/t.json"
}
if command -v convert >/dev/null; then
  convert -size 6000x4000 'xc:rgb(200,200,200)' "$work/picture.ppm"
  io=$(time_ms convert "$work/picture.ppm" "$work/out.ppm")
  while read -r name pixels x y; do
    points=$(awk -v p="$pixels" 'BEGIN { printf "%.1f", p / 1.149 }')
    baseline=$(awk -v y="$y" -v p="$pixels" 'BEGIN { printf "%d", y + p * 0.905 / 1.149 }')
    full=$(time_ms convert "$work/picture.ppm" -font Liberation-Sans -pointsize "$points" \
      -fill black -annotate "+$x+$baseline" "$(cat "$work/$name.txt")" "$work/out.ppm")
    awk -v n="$name" -v f="$full" -v io="$io" \
      'BEGIN { printf "ImageMagick -annotate, %-10s %8.1f ms  (%.1f less %.1f to read and write)\n", n, f - io, f, io }'
  done <"$work/layout.txt"
else
  echo "(ImageMagick is not available)"
fi
