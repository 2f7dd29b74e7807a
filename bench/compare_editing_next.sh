#!/usr/bin/env bash
# Sets Next in the Wand, Retouch and Adjust windows (bench/editing_next_bench) beside djpeg of
# the same 24-megapixel file: the press until the next picture is painted, and until the whole
# picture is in the view (Adjust: until its first preview is painted); and prints the resident
# memory of each window with 12-megapixel pictures: opened, after Next through 2 pictures and
# through 20, and after closing. Medians in milliseconds, memory in MB; it neither passes nor
# fails. djpeg's times are whole processes writing PPM to /dev/null; the windows' are inside
# one process. Each memory figure comes from a process of its own. KORVO_BENCH_RUNS rounds
# (default 5).
#
# Builds bench/editing_next_bench in Release (KORVO_BENCH_BUILD, default build-bench) unless it
# is there, and installs djpeg (libjpeg-turbo-progs) with apt-get when missing.
# With KORVO_BENCH_BEFORE set to a commit, today's benchmark is built against that commit's
# code as well (under KORVO_BENCH_BEFORE_DIR, default build-before: the benchmark's source and
# bench/CMakeLists.txt are copied into its sources), run in the same way right after today's,
# and its figures are printed beside them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KORVO_BENCH_BUILD:-$root/build-bench}
runs=${KORVO_BENCH_RUNS:-5}
source "$root/bench/bench_tools.sh"
missing=()
command -v djpeg >/dev/null || missing+=(libjpeg-turbo-progs)
install_packages "${missing[@]}"
command -v djpeg >/dev/null || { echo "djpeg is not available; nothing to compare"; exit 0; }
build_bench editing_next_bench

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export KORVO_EDITING_NEXT_BENCH_DIR=$work/pictures
versions=(today)
declare -A binary=([today]="$build/bench/editing_next_bench")
if [ -n "${KORVO_BENCH_BEFORE:-}" ]; then
  binary[before]=$(build_today_bench_at "$KORVO_BENCH_BEFORE" \
    "${KORVO_BENCH_BEFORE_DIR:-$root/build-before}" editing_next_bench)
  versions+=(before)
fi

windows=(Wand Retouch Adjust)
# Round by round, each version's timed presses and then djpeg, so that a machine whose load
# changes meanwhile weighs on every column alike; the medians are taken over the rounds.
for round in $(seq "$runs"); do
  for version in "${versions[@]}"; do
    QT_QPA_PLATFORM=offscreen "${binary[$version]}" --benchmark_filter='/Next' \
      --benchmark_format=json >"$work/$version-next-$round.json" 2>/dev/null
  done
  file=$(find "$KORVO_EDITING_NEXT_BENCH_DIR" -name picture2.jpg | head -1)
  start=$(date +%s%N)
  djpeg -outfile /dev/null "$file"
  echo $((($(date +%s%N) - start) / 1000)) >>"$work/djpeg-us"
done
for version in "${versions[@]}"; do
  for window in "${windows[@]}"; do
    QT_QPA_PLATFORM=offscreen "${binary[$version]}" --benchmark_filter="^$window/Memory/" \
      --benchmark_format=json >"$work/$version-memory-$window.json" 2>/dev/null
  done
done

python3 - "$work" "$runs" "$(nproc)" "${versions[@]}" <<'PY'
import glob, json, os, statistics, sys
work, runs, cores, versions = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
windows = ["Wand", "Retouch", "Adjust"]

def medians(version):
    seen = {}
    for path in glob.glob(os.path.join(work, version + "-next-*.json")):
        with open(path) as f:
            for b in json.load(f)["benchmarks"]:
                name = b["run_name"].split("/iterations")[0]
                seen.setdefault(name, []).append(b["real_time"])
    return {name: statistics.median(times) for name, times in seen.items()}

def memory(version, window):
    path = os.path.join(work, "%s-memory-%s.json" % (version, window))
    try:
        with open(path) as f:
            return json.load(f)["benchmarks"][0]
    except (OSError, ValueError, IndexError, KeyError):
        return {}

with open(os.path.join(work, "djpeg-us")) as f:
    djpeg = statistics.median(int(line) for line in f) / 1000
times = {v: medians(v) for v in versions}
print("Next on a 24-megapixel JPEG, median of %s rounds (each press the median of 5), %s cores;"
      " djpeg of the same file %.1f ms" % (runs, cores, djpeg))
header = "%-34s" % "window"
for v in versions:
    header += " %10s %7s" % (v + " ms", "x djpeg")
print(header)
for window in windows:
    for case, label in (("Next", "painted"), ("Next/whole", "whole in")):
        row = "%-34s" % ("%s: Next until %s" % (window, label))
        for v in versions:
            ms = times[v].get("%s/%s" % (window, case))
            row += " %10s %7s" % (("%.1f" % ms, "%.2f" % (ms / djpeg)) if ms else ("-", "-"))
        print(row)
print()
print("Resident memory with 12-megapixel pictures (MB)")
fields = [("open_MB", "open"), ("next2_MB", "Next to 2"), ("next20_MB", "Next to 20"),
          ("closed_MB", "closed"), ("peak_MB", "peak")]
header = "%-10s" % "window"
for _, label in fields:
    for v in versions:
        header += " %17s" % ("%s %s" % (label, v) if len(versions) > 1 else label)
print(header)
for window in windows:
    row = "%-10s" % window
    figures = {v: memory(v, window) for v in versions}
    for key, _ in fields:
        for v in versions:
            value = figures[v].get(key)
            row += " %17s" % ("%.0f" % value if value is not None else "-")
    print(row)
PY
