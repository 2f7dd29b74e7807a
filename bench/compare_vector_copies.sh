#!/usr/bin/env bash
# Times the library's operations with vector loops under each copy of those loops that this
# processor runs (plain, avx2, avx512, avx512vbmi; imagelib/vector_copies.h), each pinned in its
# own processes by PELORIX_VECTOR_COPY, and prints a Markdown table of operation x copy x
# thread count: each cell the median milliseconds of all rounds of that copy's processes, with
# the lowest and highest of its processes' own medians beside it.
#
# bench/copy_operations times the operations (blur, unsharp, their brushes, burn, dodge, the
# eight filters at 25%, 50%, 75% and 200%, distortion); it is run KORVO_BENCH_REPEATS times
# per copy (default 3), the copies taking turns in an order that turns from repeat to repeat,
# so that a moment when the machine is busy with something else spoils one process of each
# copy at most. Each process times KORVO_BENCH_RUNS rounds (default 3) after a warm-up. Each
# thread count of KORVO_BENCH_THREADS (default "1 4") runs on as many cores (taskset), chosen
# among those this script may use. KORVO_BENCH_OPERATIONS names the operations to time (as
# copy_operations prints them, separated by "|"; default all).
#
# A cell is marked "slower" where its copy's median lies above the median of the copy below
# it by more than the two cells' spreads allow: above the highest of the lower copy's process
# medians and with its own lowest process median above the lower copy's median. The script
# neither passes nor fails.
#
# The program is built in Release under KORVO_BENCH_BUILD (default build-bench) unless it is
# there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KORVO_BENCH_BUILD:-$root/build-bench}
repeats=${KORVO_BENCH_REPEATS:-3}
runs=${KORVO_BENCH_RUNS:-3}
threads_list=${KORVO_BENCH_THREADS:-1 4}
operations=${KORVO_BENCH_OPERATIONS:-}
source "$root/bench/bench_tools.sh"
build_bench copy_operations

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export KORVO_PEER_BENCH_FOLDER=$work
mkdir "$work/times"
allowed=($(python3 -c 'import os; print(*sorted(os.sched_getaffinity(0)))'))
copies=(plain avx2 avx512 avx512vbmi)
names=()
[ -n "$operations" ] && IFS='|' read -r -a names <<<"$operations"

echo "$(nproc) cores; load average $(cut -d' ' -f1-3 /proc/loadavg) at the start" >&2
for threads in $threads_list; do
  cores=$(IFS=,; echo "${allowed[*]:0:$threads}")
  for repeat in $(seq "$repeats"); do
    for k in "${!copies[@]}"; do
      copy=${copies[$(((k + repeat) % ${#copies[@]}))]}
      out=$work/times/$copy.$threads.$repeat
      # A copy the processor cannot run is refused by the library, which says so and runs its
      # own choice: those times are not kept.
      if ! PELORIX_VECTOR_COPY=$copy taskset -c "$cores" "$build/bench/copy_operations" \
        "$threads" "$runs" "${names[@]}" >"$out" 2>"$out.err"; then
        cat "$out.err" >&2
        exit 1
      fi
      if grep -q "cannot run" "$out.err"; then
        rm -f "$out"
      fi
    done
  done
done
echo "load average $(cut -d' ' -f1-3 /proc/loadavg) at the end" >&2

python3 - "$work" "$threads_list" "${copies[@]}" <<'EOF'
import glob, os, statistics, sys
work, threads_list, copies = sys.argv[1], sys.argv[2].split(), sys.argv[3:]
samples, process_medians, order = {}, {}, []
for path in sorted(glob.glob(os.path.join(work, "times", "*"))):
    if path.endswith(".err"):
        continue
    copy, threads, _ = os.path.basename(path).split(".")
    for line in open(path):
        name, times = line.rstrip("\n").split("\t")
        values = [float(t) for t in times.split(",")]
        if name not in order:
            order.append(name)
        key = (name, threads, copy)
        samples.setdefault(key, []).extend(values)
        process_medians.setdefault(key, []).append(statistics.median(values))
present = [c for c in copies if any(k[2] == c for k in samples)]
head = ["operation"] + [f"{c}, {t} thr." for t in threads_list for c in present]
print("| " + " | ".join(head) + " |")
print("|" + "---|" * len(head))
slower = []
for name in order:
    cells = [name]
    for t in threads_list:
        below = None
        for c in present:
            key = (name, t, c)
            if key not in samples:
                cells.append("-")
                continue
            median = statistics.median(samples[key])
            low, high = min(process_medians[key]), max(process_medians[key])
            mark = ""
            if below is not None:
                b_median, b_low, b_high = below
                if median > b_high and low > b_median:
                    mark = " **slower**"
                    slower.append(f"{name}, {c} at {t} threads")
            cells.append(f"{median:.1f} ({low:.1f}-{high:.1f}){mark}")
            below = (median, low, high)
    print("| " + " | ".join(cells) + " |")
print()
print("Slower than the copy below beyond the spread: " + ("; ".join(slower) if slower else "none"))
EOF
