#!/usr/bin/env bash
# Compares pictures produced for output and "Save Selected As..." with other tools over the same
# files (bench/save_selected_as_bench):
#   - Return_Picture_Adjusted of a 24-megapixel JPEG with the prepared script "People"
#     (contrast and unsharp mask) and a Text item, at divisors 1 and 4, beside vips sharpen of
#     the same file (decode, sharpen, encode) in one process;
#   - Save Selected As of 100 camera JPEGs of 12 megapixels as automatic copies, per picture,
#     beside djpeg | cjpeg of the same files, one process pair per file.
# Prints the times; it neither passes nor fails.
#
# Builds bench/save_selected_as_bench in Release (KORVO_BENCH_BUILD, default build-bench) unless
# it is there, and installs vips (libvips-tools), djpeg and cjpeg (libjpeg-turbo-progs) with
# apt-get when missing. The files stay in $KORVO_SAVE_AS_BENCH_DIR (default a temporary folder,
# removed at the end).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KORVO_BENCH_BUILD:-$root/build-bench}

source "$root/bench/bench_tools.sh"
missing=()
command -v vips >/dev/null || missing+=(libvips-tools)
for tool in djpeg cjpeg; do
  command -v "$tool" >/dev/null || missing+=(libjpeg-turbo-progs)
done
install_packages "${missing[@]}"
build_bench save_selected_as_bench

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export KORVO_SAVE_AS_BENCH_DIR=${KORVO_SAVE_AS_BENCH_DIR:-$work/pictures}

"$build/bench/save_selected_as_bench" --benchmark_format=json >"$work/bench.json" 2>/dev/null
read -r adjusted_1 adjusted_4 per_picture < <(python3 -c '
import json, sys
b = {x["name"]: x for x in json.load(open(sys.argv[1]))["benchmarks"]}
def ms(name): return "%.1f" % b[name]["real_time"]
print(ms("BM_ReturnPictureAdjusted24MpPeopleAndText/1/iterations:3/real_time"),
      ms("BM_ReturnPictureAdjusted24MpPeopleAndText/4/iterations:3/real_time"),
      "%.1f" % b["BM_SaveSelectedAs100CameraJpegsAsAutoCopies/iterations:2/real_time"]["per_picture_ms"])
' "$work/bench.json")

large="$KORVO_SAVE_AS_BENCH_DIR/large/photo-24mp.jpg"
start=$(date +%s%N)
for _ in 1 2 3; do vips sharpen "$large" "$work/sharpened.jpg" >/dev/null 2>&1; done
end=$(date +%s%N)
vips_ms=$(awk -v t="$((end - start))" 'BEGIN { printf "%.1f", t / 3 / 1000000 }')

files=("$KORVO_SAVE_AS_BENCH_DIR"/camera/photo-*.jpg)
count=${#files[@]}
mkdir -p "$work/out"
start=$(date +%s%N)
for in in "${files[@]}"; do
  djpeg "$in" | cjpeg -quality 90 >"$work/out/$(basename "$in")"
done
end=$(date +%s%N)
djpeg_cjpeg=$(awk -v t="$((end - start))" -v c="$count" 'BEGIN { printf "%.1f", t / c / 1000000 }')

echo "Adjusted picture of a 24-megapixel JPEG, People script and a Text item (ms per call)"
printf '  %-56s %8s\n' "Korvo Return_Picture_Adjusted, divisor 1" "$adjusted_1"
printf '  %-56s %8s\n' "Korvo Return_Picture_Adjusted, divisor 4" "$adjusted_4"
printf '  %-56s %8s\n' "vips sharpen (decode, sharpen, encode)" "$vips_ms"
echo "Save Selected As, $count camera JPEGs of 4000 x 3000 as automatic copies (ms per picture)"
printf '  %-56s %8s\n' "Korvo (decode, encode with the file's tables, rename)" "$per_picture"
printf '  %-56s %8s\n' "djpeg | cjpeg -quality 90" "$djpeg_cjpeg"
