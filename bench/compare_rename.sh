#!/usr/bin/env bash
# Renames a folder of 10,000 small files (IMG_00001.jpg ... IMG_10000.jpg to Trip00001.jpg ...)
# as the rename dialog and the main window do it (bench/rename_engine_bench RenameFolder: the
# preview computed, checked, and the files renamed by File_Operations::Rename_Pictures), and
# does the same renames on a fresh copy of the folder with mmv (Debian package mmv) or, where
# mmv cannot be installed, with a shell loop of mv. Prints the medians in milliseconds, and
# the preview's own medians for 1,000 and 10,000 rows; it neither passes nor fails.
#
# Builds bench/rename_engine_bench in Release (KORVO_BENCH_BUILD, default build-bench) unless
# it is there, and installs mmv with apt-get when missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KORVO_BENCH_BUILD:-$root/build-bench}
runs=3

source "$root/bench/bench_tools.sh"
command -v mmv >/dev/null || install_packages mmv
build_bench rename_engine_bench

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

KORVO_RENAME_BENCH_DIR=$work/korvo "$build/bench/rename_engine_bench" --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true --benchmark_format=csv >"$work/bench.csv" 2>/dev/null
median() {  # benchmark name and its argument (any fixed iterations and repeats after it)
  awk -F, -v name="\"BM_$1/$2" '
    (index($1, name "_median\"") == 1 || index($1, name "/") == 1 && $1 ~ /_median"$/) {
      printf "%.2f", $3
    }' "$work/bench.csv"
}

make_folder() {
  rm -rf "$1"
  mkdir -p "$1"
  local i
  for i in $(seq -f %05g 1 10000); do echo "jpeg $i" >"$1/IMG_$i.jpg"; done
}
wall_ms() {  # folder, command run in it: the median over the runs, each on a fresh folder
  local folder=$1 command=$2 times=() start end
  for _ in $(seq "$runs"); do
    make_folder "$folder"
    start=$(date +%s%N)
    (cd "$folder" && bash -c "$command") >/dev/null 2>&1
    end=$(date +%s%N)
    [ -e "$folder/Trip10000.jpg" ] || { echo "failed"; return; }
    times+=($(((end - start) / 1000000)))
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p"
}

echo "Rename preview, milliseconds per recompute (median)"
printf '  %-34s %10s %10s\n' "" "1,000" "10,000"
printf '  %-34s %10s %10s\n' "no formula" "$(median Preview 1000)" "$(median Preview 10000)"
printf '  %-34s %10s %10s\n' "formula of a few string functions" "$(median PreviewFormula 1000)" \
  "$(median PreviewFormula 10000)"
printf '  %-34s %10s %10s\n' "duplicate check" "$(median Duplicates 1000)" "$(median Duplicates 10000)"
echo "Renaming 10,000 files, milliseconds (median of $runs)"
printf '  %-34s %10s\n' "engine and Rename_Pictures" "$(median RenameFolder 10000)"
if command -v mmv >/dev/null; then
  printf '  %-34s %10s\n' "mmv" "$(wall_ms "$work/mmv" "mmv 'IMG_*.jpg' 'Trip#1.jpg'")"
else
  printf '  %-34s %10s\n' "shell loop of mv (no mmv)" \
    "$(wall_ms "$work/mv" 'for f in IMG_*.jpg; do mv -- "$f" "Trip${f#IMG_}"; done')"
fi
