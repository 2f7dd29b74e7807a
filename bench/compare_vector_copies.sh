#!/usr/bin/env bash
# Times the library's operations with vector loops under each copy of those loops that this
# processor runs (plain, avx2, avx512, avx512vbmi; imagelib/vector_copies.h), each pinned in its
# own processes by PELORIX_VECTOR_COPY, in each build type of KORVO_BENCH_TYPES (default
# "Release RelWithDebInfo": -O3, and -O2 -g as distributions build), and prints a Markdown
# table of operation x copy x build type for each thread count: each cell the median
# milliseconds of all rounds of that copy's processes in that build, with the lowest and
# highest of its processes' own medians beside it, the build types of a copy side by side.
#
# bench/copy_operations times the operations (blur, unsharp, their brushes, burn, dodge, the
# eight filters at 25%, 50%, 75% and 200%, distortion); it is run KORVO_BENCH_REPEATS times
# per copy and build (default 3), the copies and builds taking turns in an order that turns
# from repeat to repeat, so that a moment when the machine is busy with something else spoils
# one process of each at most. Each process times KORVO_BENCH_RUNS rounds (default 3) after a
# warm-up. Each thread count of KORVO_BENCH_THREADS (default "1 4") runs on as many cores
# (taskset), chosen among those this script may use. KORVO_BENCH_OPERATIONS names the
# operations to time (as copy_operations prints them, separated by "|"; default all).
#
# With KORVO_BENCH_PEER_SCALE=1 a second table follows: the reduction to 25% with Lanczos3
# beside libvips' in the same process (bench/peer_operations THREADS scale), in each build
# type, under the copy the library chooses for this processor and under the avx2 copy,
# KORVO_BENCH_REPEATS processes each, all four taking turns, of KORVO_BENCH_PEER_ROUNDS rounds
# (default 9): each row the medians of the library's and libvips' milliseconds and the median
# of every round's ratio (below 1 means the library is faster), with the lowest and highest of
# the processes' median ratios. That part builds bench/peer_operations with KORVO_BENCH_PEERS,
# installing libvips' and ImageMagick's development packages with apt-get when missing.
#
# A cell is marked "slower" where its copy's median lies above the median of the copy below
# it in the same build by more than the two cells' spreads allow: above the highest of the
# lower copy's process medians and with its own lowest process median above the lower copy's
# median. The script neither passes nor fails.
#
# The programs are built in KORVO_BENCH_BUILD/<build type in lower case> (default
# build-types/, the folders bench/compare_build_types.sh builds in), through the compiler
# cache, on KORVO_BUILD_JOBS cores (3 unless set).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
folder=${KORVO_BENCH_BUILD:-$root/build-types}
repeats=${KORVO_BENCH_REPEATS:-3}
runs=${KORVO_BENCH_RUNS:-3}
threads_list=${KORVO_BENCH_THREADS:-1 4}
read -r -a types <<<"${KORVO_BENCH_TYPES:-Release RelWithDebInfo}"
operations=${KORVO_BENCH_OPERATIONS:-}
peer_scale=${KORVO_BENCH_PEER_SCALE:-0}
source "$root/bench/bench_tools.sh"
source "$root/scripts/deps.sh"
korvo_use_ccache

targets=(copy_operations)
peers=()
if [ "$peer_scale" = 1 ]; then
  missing=()
  pkg-config --exists vips || missing+=(libvips-dev)
  pkg-config --exists MagickWand || missing+=(libmagickwand-6.q16-dev)
  install_packages "${missing[@]}"
  targets+=(peer_operations)
  peers=(-DKORVO_BENCH_PEERS=ON)
fi
for type in "${types[@]}"; do
  cmake -S "$root" -B "$folder/${type,,}" -G Ninja -DCMAKE_BUILD_TYPE="$type" -DKORVO_SANITIZE=OFF \
    -DKORVO_TESTS=OFF -DKORVO_BENCH=ON "${peers[@]}" "${korvo_cmake_launcher[@]}" >/dev/null
  cmake --build "$folder/${type,,}" -j "${KORVO_BUILD_JOBS:-3}" --target "${targets[@]}" >&2
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export KORVO_PEER_BENCH_FOLDER=$work
mkdir "$work/times"
allowed=($(python3 -c 'import os; print(*sorted(os.sched_getaffinity(0)))'))
copies=(plain avx2 avx512 avx512vbmi)
names=()
[ -n "$operations" ] && IFS='|' read -r -a names <<<"$operations"

# Every copy in every build, the builds of a copy next to each other: the order the processes
# take turns in.
runners=()
for copy in "${copies[@]}"; do
  for type in "${types[@]}"; do runners+=("$type $copy"); done
done

echo "$(nproc) cores; load average $(cut -d' ' -f1-3 /proc/loadavg) at the start" >&2
for threads in $threads_list; do
  cores=$(IFS=,; echo "${allowed[*]:0:$threads}")
  for repeat in $(seq "$repeats"); do
    for k in "${!runners[@]}"; do
      read -r type copy <<<"${runners[$(((k + repeat) % ${#runners[@]}))]}"
      out=$work/times/$type.$copy.$threads.$repeat
      # A copy the processor cannot run is refused by the library, which says so and runs its
      # own choice: those times are not kept.
      if ! PELORIX_VECTOR_COPY=$copy taskset -c "$cores" "$folder/${type,,}/bench/copy_operations" \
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

if [ "$peer_scale" = 1 ]; then
  mkdir "$work/peers"
  # The library's own choice (no setting) and the avx2 copy, in each build, taking turns.
  peer_runners=()
  for type in "${types[@]}"; do peer_runners+=("$type chosen" "$type avx2"); done
  for threads in $threads_list; do
    cores=$(IFS=,; echo "${allowed[*]:0:$threads}")
    for repeat in $(seq "$repeats"); do
      for k in "${!peer_runners[@]}"; do
        read -r type copy <<<"${peer_runners[$(((k + repeat) % ${#peer_runners[@]}))]}"
        setting=
        [ "$copy" = avx2 ] && setting=avx2
        PELORIX_VECTOR_COPY=$setting taskset -c "$cores" \
          "$folder/${type,,}/bench/peer_operations" "$threads" scale \
          "${KORVO_BENCH_PEER_ROUNDS:-9}" >"$work/peers/$type.$copy.$threads.$repeat"
      done
    done
  done
fi
echo "load average $(cut -d' ' -f1-3 /proc/loadavg) at the end" >&2

python3 - "$work" "$threads_list" "${types[*]}" "${copies[@]}" <<'EOF'
import glob, os, statistics, sys
work, threads_list, types = sys.argv[1], sys.argv[2].split(), sys.argv[3].split()
copies = sys.argv[4:]
samples, process_medians, order = {}, {}, []
for path in sorted(glob.glob(os.path.join(work, "times", "*"))):
    if path.endswith(".err"):
        continue
    build, copy, threads, _ = os.path.basename(path).split(".")
    for line in open(path):
        name, times = line.rstrip("\n").split("\t")
        values = [float(t) for t in times.split(",")]
        if name not in order:
            order.append(name)
        key = (name, threads, build, copy)
        samples.setdefault(key, []).extend(values)
        process_medians.setdefault(key, []).append(statistics.median(values))
present = [c for c in copies if any(k[3] == c for k in samples)]
slower = []
for t in threads_list:
    head = [f"operation, {t} thr."] + [f"{c} {b}" for c in present for b in types]
    print("| " + " | ".join(head) + " |")
    print("|" + "---|" * len(head))
    for name in order:
        cells = {}
        for b in types:
            below = None
            for c in present:
                key = (name, t, b, c)
                if key not in samples:
                    cells[(c, b)] = "-"
                    continue
                median = statistics.median(samples[key])
                low, high = min(process_medians[key]), max(process_medians[key])
                mark = ""
                if below is not None:
                    b_median, b_low, b_high = below
                    if median > b_high and low > b_median:
                        mark = " **slower**"
                        slower.append(f"{name}, {c} in {b} at {t} threads")
                cells[(c, b)] = f"{median:.1f} ({low:.1f}-{high:.1f}){mark}"
                below = (median, low, high)
        print("| " + " | ".join([name] + [cells[(c, b)] for c in present for b in types]) + " |")
    print()
print("Slower than the copy below beyond the spread: " + ("; ".join(slower) if slower else "none"))

peers = sorted(glob.glob(os.path.join(work, "peers", "*")))
if peers:
    rows = {}
    for path in peers:
        build, copy, threads, _ = os.path.basename(path).split(".")
        for line in open(path):
            _, mine, theirs, ratios = line.rstrip("\n").split("\t")
            row = rows.setdefault((threads, build, copy),
                                  {"mine": [], "theirs": [], "ratios": [], "medians": []})
            values = [float(r) for r in ratios.split(",")]
            row["mine"].append(float(mine))
            row["theirs"].append(float(theirs))
            row["ratios"].extend(values)
            row["medians"].append(statistics.median(values))
    print()
    print("| 25% Lanczos3 scale | library ms | libvips ms | ratio to libvips |")
    print("|---|---|---|---|")
    for t in threads_list:
        for b in types:
            for copy in ("chosen", "avx2"):
                row = rows.get((t, b, copy))
                if row is None:
                    continue
                print(f"| {b}, {copy} copy, {t} thr. | {statistics.median(row['mine']):.1f} | "
                      f"{statistics.median(row['theirs']):.1f} | "
                      f"{statistics.median(row['ratios']):.3f} "
                      f"({min(row['medians']):.3f}-{max(row['medians']):.3f}) |")
EOF
