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
# With KORVO_BENCH_PEER_SCALE=1 a second table follows: the reduction to 25% with Lanczos3
# beside libvips' in the same process (bench/peer_operations THREADS scale), under the copy the
# library chooses for this processor and under the avx2 copy, KORVO_BENCH_REPEATS processes
# each, taking turns, of KORVO_BENCH_PEER_ROUNDS rounds (default 9): each row the medians of
# the library's and libvips' milliseconds and the median of every round's ratio (below 1 means
# the library is faster), with the lowest and highest of the processes' median ratios. That
# part builds bench/peer_operations with KORVO_BENCH_PEERS, installing libvips' and
# ImageMagick's development packages with apt-get when missing.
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

if [ "${KORVO_BENCH_PEER_SCALE:-0}" = 1 ]; then
  missing=()
  pkg-config --exists vips || missing+=(libvips-dev)
  pkg-config --exists MagickWand || missing+=(libmagickwand-6.q16-dev)
  install_packages "${missing[@]}"
  cmake -S "$root" -B "$build" -DKORVO_BENCH=ON -DKORVO_BENCH_PEERS=ON >/dev/null
  cmake --build "$build" -j "${KORVO_BUILD_JOBS:-3}" --target peer_operations >&2
  mkdir "$work/peers"
  for threads in $threads_list; do
    cores=$(IFS=,; echo "${allowed[*]:0:$threads}")
    for repeat in $(seq "$repeats"); do
      # The library's own choice (no setting) and the avx2 copy, taking turns.
      for k in 0 1; do
        if [ $(((k + repeat) % 2)) = 0 ]; then copy=chosen setting=; else copy=avx2 setting=avx2; fi
        PELORIX_VECTOR_COPY=$setting taskset -c "$cores" "$build/bench/peer_operations" \
          "$threads" scale "${KORVO_BENCH_PEER_ROUNDS:-9}" >"$work/peers/$copy.$threads.$repeat"
      done
    done
  done
fi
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

peers = sorted(glob.glob(os.path.join(work, "peers", "*")))
if peers:
    rows = {}
    for path in peers:
        copy, threads, _ = os.path.basename(path).split(".")
        for line in open(path):
            _, mine, theirs, ratios = line.rstrip("\n").split("\t")
            row = rows.setdefault((threads, copy), {"mine": [], "theirs": [], "ratios": [], "medians": []})
            values = [float(r) for r in ratios.split(",")]
            row["mine"].append(float(mine))
            row["theirs"].append(float(theirs))
            row["ratios"].extend(values)
            row["medians"].append(statistics.median(values))
    print()
    print("| 25% Lanczos3 scale | library ms | libvips ms | ratio to libvips |")
    print("|---|---|---|---|")
    for t in threads_list:
        for copy in ("chosen", "avx2"):
            row = rows.get((t, copy))
            if row is None:
                continue
            print(f"| {copy} copy, {t} thr. | {statistics.median(row['mine']):.1f} | "
                  f"{statistics.median(row['theirs']):.1f} | {statistics.median(row['ratios']):.3f} "
                  f"({min(row['medians']):.3f}-{max(row['medians']):.3f}) |")
EOF
