#!/usr/bin/env bash
# Opening the Adjust window on 200 camera JPEGs of 12 megapixels (bench/adjust_open_bench,
# AdjustOpen/200): the bytes the process read per opening and the median wall time of an
# opening in milliseconds, over KORVO_BENCH_RUNS rounds (default 5) of five openings each. It
# neither passes nor fails.
#
# Builds bench/adjust_open_bench in Release (KORVO_BENCH_BUILD, default build-bench) unless it
# is there. With KORVO_BENCH_BEFORE set to one or more commits (separated by blanks), today's
# benchmark is built against each commit's code as well (under KORVO_BENCH_BEFORE_DIR, default
# build-before, one folder per commit), run round by round beside today's, and its figures are
# printed beside them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KORVO_BENCH_BUILD:-$root/build-bench}
runs=${KORVO_BENCH_RUNS:-5}
source "$root/bench/bench_tools.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVO_SANITIZE=OFF \
  -DKORVO_TESTS=OFF -DKORVO_BENCH=ON >/dev/null
cmake --build "$build" -j "${KORVO_BUILD_JOBS:-3}" --target adjust_open_bench

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
versions=(today)
declare -A binary=([today]="$build/bench/adjust_open_bench")
for commit in ${KORVO_BENCH_BEFORE:-}; do
  binary[$commit]=$(build_today_bench_at "$commit" \
    "${KORVO_BENCH_BEFORE_DIR:-$root/build-before}-$commit" adjust_open_bench)
  versions+=("$commit")
done

for round in $(seq "$runs"); do
  for version in "${versions[@]}"; do
    "${binary[$version]}" --benchmark_format=json >"$work/$version-$round.json" 2>/dev/null
  done
done

python3 - "$work" "$runs" "${versions[@]}" <<'PY'
import json, statistics, sys
work, runs, versions = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
print(f"Adjust opened on 200 pictures of 12 MP; per opening, median over {runs} rounds")
print(f"  {'code':<12}{'MB read':>10}{'ms':>10}")
for version in versions:
    reads, times = [], []
    for round in range(1, runs + 1):
        for b in json.load(open(f"{work}/{version}-{round}.json"))["benchmarks"]:
            if b["name"].startswith("AdjustOpen/200"):
                reads.append(b["read_MB"])
                times.append(b["real_time"])
    print(f"  {version:<12}{statistics.median(reads):>10.1f}{statistics.median(times):>10.1f}")
PY
