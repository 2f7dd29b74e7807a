#!/usr/bin/env bash
# Move Selected and Delete Selected of 1,000 small files with 0, 1 and 10 other pictures held by
# a window (bench/file_operations_bench, BM_MoveSelected and BM_DeleteSelected): the system calls
# each command makes per file, counted by strace -f -c over a run of the commands less a run of
# the same set-ups without them (BM_SelectedSetUpOnly), and the median wall time of a command in
# milliseconds over KORVO_BENCH_RUNS rounds (default 5).
# It neither passes nor fails.
#
# Builds bench/file_operations_bench in Release (KORVO_BENCH_BUILD, default build-bench) unless
# it is there, and installs strace with apt-get when missing. With KORVO_BENCH_BEFORE set to a
# commit, today's benchmark is built against that commit's code as well (under
# KORVO_BENCH_BEFORE_DIR, default build-before), counted and timed the same way, round by round
# beside today's, and its figures are printed beside them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KORVO_BENCH_BUILD:-$root/build-bench}
runs=${KORVO_BENCH_RUNS:-5}
source "$root/bench/bench_tools.sh"
command -v strace >/dev/null || install_packages strace
build_bench file_operations_bench

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
versions=(today)
declare -A binary=([today]="$build/bench/file_operations_bench")
if [ -n "${KORVO_BENCH_BEFORE:-}" ]; then
  binary[before]=$(build_today_bench_at "$KORVO_BENCH_BEFORE" \
    "${KORVO_BENCH_BEFORE_DIR:-$root/build-before}" file_operations_bench)
  versions+=(before)
fi
held_counts=(0 1 10)

calls() {  # version, benchmark name: the system calls of the whole process
  strace -f -c -o "$work/strace" "${binary[$1]}" --benchmark_filter="^$2\$" >/dev/null 2>&1
  awk '$NF == "total" { print $4 }' "$work/strace"
}

commands=(MoveSelected DeleteSelected)
for version in "${versions[@]}"; do
  for held in "${held_counts[@]}"; do
    set_up=$(calls "$version" "BM_SelectedSetUpOnly/$held/iterations:5")
    for command in "${commands[@]}"; do
      made=$(calls "$version" "BM_$command/$held/iterations:5")
      echo $(((made - set_up) / 5)) >"$work/$version-$command-calls-$held"
    done
  done
done
for round in $(seq "$runs"); do
  for version in "${versions[@]}"; do
    "${binary[$version]}" --benchmark_filter='^BM_(MoveSelected|DeleteSelected)/' \
      --benchmark_format=json >"$work/$version-time-$round.json" 2>/dev/null
  done
done

python3 - "$work" "$runs" "${versions[@]}" <<'PY'
import json, statistics, sys
work, runs, versions = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
for command, title in (("MoveSelected", "Move Selected"), ("DeleteSelected", "Delete Selected")):
    print(f"{title} of 1,000 small files; system calls per file, and the median wall time "
          f"of a command over {runs} rounds (ms)")
    print(f"  {'held pictures':<14}" + "".join(f"{v + ' calls':>16}{v + ' ms':>14}" for v in versions))
    for held in (0, 1, 10):
        row = f"  {held:<14}"
        for version in versions:
            calls = int(open(f"{work}/{version}-{command}-calls-{held}").read()) / 1000
            times = []
            for round in range(1, runs + 1):
                for b in json.load(open(f"{work}/{version}-time-{round}.json"))["benchmarks"]:
                    if b["name"] == f"BM_{command}/{held}/iterations:5":
                        times.append(b["real_time"])
            row += f"{calls:>16.1f}{statistics.median(times):>14.1f}"
        print(row)
PY
