#!/usr/bin/env bash
# Compares "Save All Rotations/Flips" over 20 camera JPEGs of 12 megapixels turned by 90
# (bench/save_rotations_bench: decode, turn, encode with the file's own tables, rename) with
# djpeg | cjpeg -quality 90 of the same files (a decode and an encode, no turn) and, for
# reference only, jpegtran -rotate 90 -copy all (a lossless turn that decodes nothing; Korvo
# re-encodes, as the program it stands for does). Each tool runs one file after another in one
# process per file, as the window writes one picture after another. Prints the time per
# picture of each; it neither passes nor fails.
#
# Builds bench/save_rotations_bench in Release (KORVO_BENCH_BUILD, default build-bench) unless
# it is there, and installs djpeg, cjpeg and jpegtran (libjpeg-turbo-progs) with apt-get when
# missing. The files stay in $KORVO_SAVE_BENCH_DIR (default a temporary folder, removed at the
# end).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KORVO_BENCH_BUILD:-$root/build-bench}

source "$root/bench/bench_tools.sh"
missing=()
for tool in djpeg cjpeg jpegtran; do
  command -v "$tool" >/dev/null || missing+=(libjpeg-turbo-progs)
done
install_packages "${missing[@]}"
build_bench save_rotations_bench

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export KORVO_SAVE_BENCH_DIR=${KORVO_SAVE_BENCH_DIR:-$work/pictures}

"$build/bench/save_rotations_bench" --benchmark_format=json >"$work/save.json" 2>/dev/null
per_picture=$(python3 -c '
import json, sys
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    print("%.1f" % b["per_picture_ms"])
' "$work/save.json")

files=("$KORVO_SAVE_BENCH_DIR"/camera/photo-*.jpg)
count=${#files[@]}
mkdir -p "$work/out"
per_file_ms() {  # a command line with $in and $out, run over every file; milliseconds per file
  local start end
  start=$(date +%s%N)
  for in in "${files[@]}"; do
    out="$work/out/$(basename "$in")"
    in=$in out=$out bash -c "$1" >/dev/null 2>&1
  done
  end=$(date +%s%N)
  awk -v t="$((end - start))" -v c="$count" 'BEGIN { printf "%.1f", t / c / 1000000 }'
}
djpeg_cjpeg=$(per_file_ms 'djpeg "$in" | cjpeg -quality 90 > "$out"')
jpegtran=$(per_file_ms 'jpegtran -rotate 90 -copy all "$in" > "$out"')

echo "Save All Rotations/Flips, $count camera JPEGs of 4000 x 3000, turned by 90 (ms per picture)"
printf '  %-52s %8s\n' "Korvo (decode, turn, encode with the file's tables, rename)" "$per_picture"
printf '  %-52s %8s\n' "djpeg | cjpeg -quality 90 (no turn)" "$djpeg_cjpeg"
printf '  %-52s %8s\n' "jpegtran -rotate 90 -copy all (lossless, reference)" "$jpegtran"
