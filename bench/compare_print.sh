#!/usr/bin/env bash
# Compares album printing and previewing with the tools that do their primitive steps:
#   - a 36-cell page of 24-megapixel JPEGs printed to the recording printer (bench/
#     page_print_bench, both ways of learning each picture's fetch divisor, with the resident
#     memory each adds), beside `vipsthumbnail` of the same 36 files to the size each picture
#     was printed at (decode at a reduction, then shrink: the decode-and-reduce primitive);
#   - one page of a 100-page album of such pictures drawn by the preview, beside `pdftoppm` of
#     the same album printed to "Korvo PDF", at the view's resolution. The view's surface is
#     the sheet in twips, 1440 pixels an inch (KORVO_PREVIEW_DPI changes it); at that size a
#     page is some 200 megapixels, so pdftoppm renders the first KORVO_PDFTOPPM_PAGES pages
#     (default 5) and its time is given per page;
#   - that album printed to "Korvo PDF", time and peak memory per picture, beside `img2pdf` of
#     the same JPEGs (a floor: it embeds them without decoding).
# Prints medians (the library's: the means of the benchmark's fixed iterations) and ratios
# (library / tool; below 1 means the library is faster). It reports and never fails.
#
# Builds bench/page_print_bench in Release (KORVO_BENCH_BUILD, default build-bench) unless it
# is there, and installs vipsthumbnail (libvips-tools), pdftoppm (poppler-utils), img2pdf and hyperfine
# with apt-get when missing. The tools' times are whole processes, start-up included. The
# pictures and the PDF stay in $KORVO_PRINT_BENCH_DIR (default /tmp/korvo-print-bench).
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KORVO_BENCH_BUILD:-$root/build-bench}
runs=${KORVO_BENCH_RUNS:-3}
dpi=${KORVO_PREVIEW_DPI:-1440}
pdf_pages=${KORVO_PDFTOPPM_PAGES:-5}
export KORVO_PRINT_BENCH_DIR=${KORVO_PRINT_BENCH_DIR:-/tmp/korvo-print-bench}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

source "$root/bench/bench_tools.sh"
missing=()
command -v vipsthumbnail >/dev/null || missing+=(libvips-tools)
command -v pdftoppm >/dev/null || missing+=(poppler-utils)
command -v hyperfine >/dev/null || missing+=(hyperfine)
command -v img2pdf >/dev/null || missing+=(img2pdf)
install_packages "${missing[@]}"
build_bench page_print_bench ||
  { echo "page_print_bench did not build; nothing to compare"; exit 0; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/out"

# The benchmark makes the files, the sizes they print at and the PDF.
"$build/bench/page_print_bench" --benchmark_format=csv >"$work/library.csv" 2>/dev/null ||
  echo "(page_print_bench stopped early)"
library() {  # a column of a benchmark's row: name, column header
  awk -F, -v name="$1" -v column="$2" '
    NR == 1 { for (i = 1; i <= NF; ++i) { gsub(/"/, "", $i); at[$i] = i } next }
    { n = $1; gsub(/"/, "", n) }
    n ~ ("^" name "(/|$)") && (column in at) { print $(at[column]); exit }' "$work/library.csv"
}


# Peak resident memory in MB of one run of a command, when GNU time is there.
peak_mb() {
  [ -x /usr/bin/time ] || return 0
  /usr/bin/time -f %M -o "$work/mem" "$@" >/dev/null 2>&1 &&
    awk '{ printf "%.0f", $1 / 1024 }' "$work/mem"
}

row() {  # label, library ms, library MB, tool ms, tool MB
  awk -v l="$1" -v a="$2" -v am="$3" -v b="$4" -v bm="$5" 'BEGIN {
    if (am != "") am = sprintf("%.0f", am)
    printf "%-34s %10.1f %8s %10.1f %8s %7.2f\n", l, a, am, b, bm, (b > 0 ? a / b : 0) }'
}

folder=$KORVO_PRINT_BENCH_DIR
photos=("$folder"/photo-*.jpg)
size=$(awk '$1 > w { w = $1 } $2 > h { h = $2 } END { if (w > 0) print w "x" h }' \
  "$folder/printed-sizes.txt" 2>/dev/null)
echo "${#photos[@]} 24-megapixel JPEGs printed at ${size:-?} printer pixels each; $(nproc) cores"
printf '%-34s %10s %8s %10s %8s %7s\n' "operation" "library ms" "lib MB" "tool ms" "tool MB" "ratio"
vips_ms="" vips_mb=""
if command -v vipsthumbnail >/dev/null && [ -n "$size" ]; then
  vips=(vipsthumbnail --size "$size" -o "$work/out/%s.v" "${photos[@]}")
  vips_ms=$(time_ms "${vips[@]}")
  vips_mb=$(peak_mb "${vips[@]}")
else
  echo "(vipsthumbnail or the printed sizes are missing: library only)"
fi
row "page, divisor from the file size" "$(library BM_PrintPage_FromSize real_time)" \
  "$(library BM_PrintPage_FromSize extra_MB)" "${vips_ms:-0}" "${vips_mb:--}"
row "page, full-size fetch first" "$(library BM_PrintPage_FullSize real_time)" \
  "$(library BM_PrintPage_FullSize extra_MB)" "${vips_ms:-0}" "${vips_mb:--}"

pdf=$(ls "$folder"/album-pdf/*.pdf 2>/dev/null | head -n 1)
echo
echo "100-page album: one preview page beside pdftoppm -r $dpi of one page of the printed PDF"
echo "(the album printed to the PDF printer in $(library BM_PrintAlbumToPdf real_time) ms)"
printf '%-34s %10s %8s %10s %8s %7s\n' "operation" "library ms" "" "tool ms" "tool MB" "ratio"
pdf_ms="" pdf_mb=""
if command -v pdftoppm >/dev/null && [ -n "$pdf" ]; then
  pdf_cmd=(pdftoppm -r "$dpi" -f 1 -l "$pdf_pages" "$pdf")
  pdf_ms=$(time_ms "${pdf_cmd[@]}" | awk -v n="$pdf_pages" '{ printf "%.1f", $1 / n }')
  pdf_mb=$(peak_mb "${pdf_cmd[@]}")
else
  echo "(pdftoppm or the album's PDF is missing: library only)"
fi
row "preview page" "$(library BM_PreviewPage real_time)" "" "${pdf_ms:-0}" "${pdf_mb:--}"

# A floor for printing the album: img2pdf embeds each JPEG in a PDF page without decoding it.
echo
echo "The album printed to the PDF printer (400 pictures), per picture, beside img2pdf of the"
echo "${#photos[@]} JPEGs, per picture"
printf '%-34s %10s %8s %10s %8s %7s\n' "operation" "library ms" "lib MB" "tool ms" "tool MB" "ratio"
img_ms="" img_mb=""
if command -v img2pdf >/dev/null; then
  img_cmd=(img2pdf -o "$work/out/floor.pdf" "${photos[@]}")
  img_ms=$(time_ms "${img_cmd[@]}" | awk -v n="${#photos[@]}" '{ printf "%.2f", $1 / n }')
  img_mb=$(peak_mb "${img_cmd[@]}")
else
  echo "(img2pdf is missing: library only)"
fi
album_ms=$(library BM_PrintAlbumToPdf real_time | awk '{ printf "%.2f", $1 / 400 }')
row "album to PDF, per picture" "$album_ms" "$(library BM_PrintAlbumToPdf extra_MB)" \
  "${img_ms:-0}" "${img_mb:--}"
exit 0
