#!/usr/bin/env bash
# Compares paragraph layout with pango-view laying out the same text: 100 KB of words and line
# breaks in Liberation Sans at 24 pixels, wrapped at 1,500 pixels. Prints the library's layout
# of the styled text and the platform's DrawText (word break, measuring only) of the plain
# text, both in one process, and pango-view's whole process less its run on an empty text
# (start-up and font loading stay in both runs). pango-view writes no file here, but it still
# draws the laid-out text into a picture in memory, which the library's figures leave out. It
# neither passes nor fails.
#
# Builds bench/text_layout_bench in Release (KORVO_BENCH_BUILD, default build-bench) unless it
# is there, and installs pango1.0-tools and hyperfine with apt-get when missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KORVO_BENCH_BUILD:-$root/build-bench}
runs=${KORVO_BENCH_RUNS:-5}
source "$root/bench/bench_tools.sh"
missing=()
command -v pango-view >/dev/null || missing+=(pango1.0-tools)
command -v hyperfine >/dev/null || missing+=(hyperfine)
install_packages "${missing[@]}"
build_bench text_layout_bench

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export KORVO_TEXT_LAYOUT_BENCH_FILE=$work/text.txt
"$build/bench/text_layout_bench" --benchmark_repetitions="$runs" \
  --benchmark_report_aggregates_only=true --benchmark_format=json >"$work/library.json" 2>/dev/null
library() {  # median of a benchmark, in its own unit
  python3 -c 'import json, sys
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b["name"] == sys.argv[2] + "_median": print("%.3f" % b["real_time"])' "$work/library.json" "$1"
}
: >"$work/empty.txt"

# Median wall time in milliseconds of a command (its words quoted for hyperfine).
time_ms() {
  hyperfine -N --warmup 1 --runs "$runs" --export-json "$work/t.json" "$(printf '%q ' "$@")" \
    >/dev/null 2>&1
  awk -F: '/"median"/ { gsub(/[ ,]/, "", $2); printf "%.1f", $2 * 1000; exit }' "$work/t.json"
}
pango() {
  time_ms pango-view --no-display --pixels --font="Liberation Sans 24px" --width=1500 \
    --wrap=word "$1"
}

echo "layout, 300-character caption of three runs:  $(library BM_LayoutCaption300) us"
echo "layout, styled text 10 KB:                      $(library BM_LayoutStyledText/10000) ms"
echo "layout, styled text 100 KB:                     $(library BM_LayoutStyledText/100000) ms"
echo "platform DrawText, plain 10 KB:                 $(library BM_DrawTextWordBreak/10000) ms"
echo "platform DrawText, plain 100 KB:                $(library BM_DrawTextWordBreak/100000) ms"
if command -v pango-view >/dev/null; then
  full=$(pango "$work/text.txt")
  empty=$(pango "$work/empty.txt")
  awk -v f="$full" -v e="$empty" 'BEGIN {
    printf "pango-view, plain 100 KB, less its empty run:  %.1f ms (%.1f - %.1f)\n", f - e, f, e }'
else
  echo "(pango-view is not available)"
fi
