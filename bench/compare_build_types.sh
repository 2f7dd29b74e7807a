#!/usr/bin/env bash
# Times the image library built both ways a package may build it, Release (-O3) and
# RelWithDebInfo (-O2), beside libvips and ImageMagick, every call inside one process
# (bench/peer_operations). Two parts (KORVO_BENCH_PARTS, default "operations press"):
#
# operations: a 12-megapixel picture scaled to 25% with Lanczos3, blurred with 25 taps, unsharp
# masked with 13 taps and turned by 7 degrees. Each figure is the best of KORVO_BENCH_RUNS
# rounds (default 5) after a warm-up, in each of KORVO_BENCH_REPEATS processes (default 3), the
# builds taking turns, so that a moment when the machine is busy with something else spoils
# one process of each build at most. Prints a table per thread count: the library's
# milliseconds in each build, their ratio, the peers' milliseconds (measured in the same
# process as the Release build's), and each build's ratio to libvips (below 1 means the
# library is faster).
#
# press: the library's burn and dodge of a whole 24-megapixel picture beside libvips' maplut
# through the same curve's table, both writing into a destination made before the clock
# starts, in rounds that interleave the three in every process (peer_operations THREADS
# press). Each build of each commit runs KORVO_BENCH_REPEATS processes (default 3), the builds
# taking turns, of KORVO_BENCH_PRESS_ROUNDS rounds each (default 9). Prints, per thread count,
# each build's median milliseconds and maplut's in the same processes, and the median of every
# per-round ratio of all its processes with their range (below 1 means the library is faster).
# Beside them stand the instructions of one call of each, on every thread, counted by
# callgrind at one thread (KORVO_BENCH_COUNT=0 leaves them out): repeatable whatever else the
# machine is doing, unlike the times.
#
# Each thread count of KORVO_BENCH_THREADS (default "1 4") runs on as many cores (taskset),
# with the same number of threads on every side. The script neither passes nor fails.
#
#   bench/compare_build_types.sh [COMMIT...]
#
# The program is built from this checkout once per build type, in build-types/release and
# build-types/relwithdebinfo (KORVO_BENCH_BUILD sets the folder), with KORVO_BENCH_PEERS;
# libvips' and ImageMagick's development packages (and valgrind, for the counts) are installed
# with apt-get when missing. Each COMMIT adds rows of its own: its sources are unpacked under
# build-types/<commit>/src, its libpelorix.so is built the same two ways there, and the
# program runs with that library in place of this checkout's (LD_LIBRARY_PATH). Every image
# operation goes through that library's exports, so the rows compare the commits' libraries
# under one program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
folder=${KORVO_BENCH_BUILD:-$root/build-types}
runs=${KORVO_BENCH_RUNS:-5}
repeats=${KORVO_BENCH_REPEATS:-3}
threads_list=${KORVO_BENCH_THREADS:-1 4}
parts=${KORVO_BENCH_PARTS:-operations press}
press_rounds=${KORVO_BENCH_PRESS_ROUNDS:-9}
count=${KORVO_BENCH_COUNT:-1}
source "$root/bench/bench_tools.sh"
source "$root/scripts/deps.sh"
korvo_use_ccache

missing=()
pkg-config --exists vips || missing+=(libvips-dev)
pkg-config --exists MagickWand || missing+=(libmagickwand-6.q16-dev)
[ "$count" = 1 ] && ! command -v valgrind >/dev/null && missing+=(valgrind)
install_packages "${missing[@]}"

types=(Release RelWithDebInfo)
jobs=${KORVO_BUILD_JOBS:-3}

# Configures and builds targets of the sources in $1 into $2 in build type $3.
build_in() {  # sources, build folder, type, targets...
  local sources=$1 build=$2 type=$3
  shift 3
  cmake -S "$sources" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$type" -DKORVO_SANITIZE=OFF \
    -DKORVO_TESTS=OFF -DKORVO_BENCH=ON -DKORVO_BENCH_PEERS=ON "${korvo_cmake_launcher[@]}" \
    >/dev/null
  cmake --build "$build" -j "$jobs" --target "$@" >&2
}

for type in "${types[@]}"; do
  build_in "$root" "$folder/${type,,}" "$type" peer_operations
done

# Each commit's library, built from its own sources one level inside them (as run.sh builds),
# so that the compiler cache hands back what builds of other checkouts compiled.
commits=()
for rev in "$@"; do
  short=$(git -C "$root" rev-parse --short "$rev^{commit}")
  commits+=("$short")
  if [ ! -d "$folder/$short/src" ]; then
    mkdir -p "$folder/$short/src"
    git -C "$root" archive "$short" | tar -x -C "$folder/$short/src"
  fi
  for type in "${types[@]}"; do
    (cd "$folder/$short/src" && build_in . "build-${type,,}" "$type" pelorix)
  done
done

here=$(git -C "$root" rev-parse --short HEAD)
[ -n "$(git -C "$root" status --porcelain --untracked-files=no)" ] && here="$here+"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export KORVO_PEER_BENCH_FOLDER=$work
export QT_QPA_PLATFORM=offscreen
allowed=($(python3 -c 'import os; print(*sorted(os.sched_getaffinity(0)))'))

# The library folder of commit $1's build of type $2 (none for this checkout's), to be put in
# front of LD_LIBRARY_PATH.
library_of() {  # commit, type
  if [ -n "$1" ] && [ "$1" != "$here" ]; then
    echo "$folder/$1/src/build-${2,,}/imagelib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
  else
    echo "${LD_LIBRARY_PATH:-}"
  fi
}

# Runs the program of build type $2 at $1 threads on as many cores, with the library of commit
# $4 (none: this checkout's); $3 is what it times (all, library, press) and $5 its rounds.
# Prints its lines.
run() {  # threads, type, what, [commit], [rounds]
  local threads=$1 type=$2 what=$3 rev=${4:-} rounds=${5:-$runs}
  local cores
  cores=$(IFS=,; echo "${allowed[*]:0:$threads}")
  LD_LIBRARY_PATH=$(library_of "$rev" "$type") \
    taskset -c "$cores" "$folder/${type,,}/bench/peer_operations" "$threads" "$what" "$rounds"
}

# The instructions of one call of $3 (burn, dodge, maplut) at one thread, by the program of
# build type $1 with the library of commit $2. libvips' optional modules stay unloaded
# (VIPSHOME points nowhere): one of them brings a library whose start-up uses an instruction
# this machine's valgrind may not know, and maplut needs none of them.
instructions() {  # type, commit, operation
  LD_LIBRARY_PATH=$(library_of "$2" "$1") VIPSHOME=/nonexistent \
    valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$work/callgrind.out" \
    "$folder/${1,,}/bench/peer_operations" 1 count "$3" >/dev/null 2>&1 &&
    awk '/^totals:/ { print $2; exit }' "$work/callgrind.out"
}

label() {
  case $1 in
    scale) echo "scale to 25%, Lanczos3" ;;
    blur) echo "blur, 25 taps" ;;
    unsharp) echo "unsharp mask, 13 taps" ;;
    rotate) echo "rotate 7 degrees" ;;
  esac
}

# Keeps in file $1 the smaller figure of each column of each operation from $1 and $2, which
# have the program's lines ("-" for none).
keep_best() {  # kept, new
  if [ ! -s "$1" ]; then
    cp "$2" "$1"
    return
  fi
  awk -F'\t' -v OFS='\t' 'NR == FNR { for (i = 2; i <= NF; i++) best[$1, i] = $i; next }
    { for (i = 2; i <= NF; i++) {
        old = best[$1, i]
        if ($i != "-" && (old == "-" || $i + 0 < old + 0)) best[$1, i] = $i
        $i = best[$1, i]
      }
      print }' "$1" "$2" >"$work/best" && mv "$work/best" "$1"
}

operations_part() {
  for threads in $threads_list; do
    rm -f "$work"/*.Release "$work"/*.RelWithDebInfo "$work/peers"
    for _ in $(seq "$repeats"); do
      run "$threads" Release all >"$work/one"
      keep_best "$work/peers" "$work/one"
      run "$threads" RelWithDebInfo library >"$work/one"
      keep_best "$work/$here.RelWithDebInfo" "$work/one"
      for rev in "${commits[@]}"; do
        for type in "${types[@]}"; do
          run "$threads" "$type" library "$rev" >"$work/one"
          keep_best "$work/$rev.$type" "$work/one"
        done
      done
    done
    cp "$work/peers" "$work/$here.Release"

    cores=$((threads < ${#allowed[@]} ? threads : ${#allowed[@]}))
    echo
    echo "$threads thread(s) on $cores core(s), best of $runs rounds in each of $repeats processes," \
      "milliseconds"
    printf '%-28s %-9s %9s %9s %7s %9s %9s %8s %8s\n' operation commit Release RelWDI \
      RWDI/Rel libvips Magick Rel/vips RWDI/vips
    while IFS=$'\t' read -r op _ vips magick; do
      for rev in "$here" "${commits[@]}"; do
        release=$(awk -F'\t' -v op="$op" '$1 == op { print $2 }' "$work/$rev.Release")
        debug=$(awk -F'\t' -v op="$op" '$1 == op { print $2 }' "$work/$rev.RelWithDebInfo")
        awk -v l="$(label "$op")" -v c="$rev" -v a="$release" -v b="$debug" -v v="$vips" \
          -v m="$magick" 'function r(x, y) { return (x + 0 > 0 && y + 0 > 0) ? sprintf("%.2f", x / y) : "-" }
          BEGIN { printf "%-28s %-9s %9s %9s %7s %9s %9s %8s %8s\n", l, c, a, b, r(b, a), v, m,
                  r(a, v), r(b, v) }'
      done
    done <"$work/peers"
  done
}

# The press part. Per thread count, the program's press lines of every process of a build go
# to $work/press.<threads>.<commit>.<type>.
press_part() {
  local threads rev type op
  for threads in $threads_list; do
    for _ in $(seq "$repeats"); do
      for rev in "$here" "${commits[@]}"; do
        for type in "${types[@]}"; do
          run "$threads" "$type" press "$rev" "$press_rounds" >>"$work/press.$threads.$rev.$type"
        done
      done
    done
  done
  if [ "$count" = 1 ]; then
    instructions Release "$here" maplut >"$work/count.maplut"
    for rev in "$here" "${commits[@]}"; do
      for type in "${types[@]}"; do
        for op in burn dodge; do
          instructions "$type" "$rev" "$op" >"$work/count.$op.$rev.$type"
        done
      done
    done
  fi
  for threads in $threads_list; do
    cores=$((threads < ${#allowed[@]} ? threads : ${#allowed[@]}))
    echo
    echo "burn and dodge of 24 MP beside maplut, $threads thread(s) on $cores core(s)," \
      "$repeats processes of $press_rounds rounds per build; load average before: $load"
    echo "(ms: medians of all rounds; ratio: median of the per-round ratios, range in brackets;" \
      "instructions: one call at one thread, millions)"
    printf '%-6s %-9s %-15s %8s %8s %7s %-13s %9s %9s %7s\n' operation commit build ms maplut \
      ratio range instr maplut_i i_ratio
    for op in burn dodge; do
      for rev in "$here" "${commits[@]}"; do
        for type in "${types[@]}"; do
          local file=$work/press.$threads.$rev.$type mine=- theirs=-
          [ -s "$work/count.$op.$rev.$type" ] && mine=$(cat "$work/count.$op.$rev.$type")
          [ -s "$work/count.maplut" ] && theirs=$(cat "$work/count.maplut")
          awk -F'\t' -v op="$op" -v c="$rev" -v t="$type" -v mine="$mine" -v theirs="$theirs" '
            function median(a, n,   i, j, x) {
              for (i = 2; i <= n; i++) { x = a[i]; for (j = i - 1; j >= 1 && a[j] > x; j--) a[j + 1] = a[j]; a[j + 1] = x }
              return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
            }
            $1 == op {
              ms[++p] = $2; vips[p] = $3
              k = split($4, r, ",")
              for (i = 1; i <= k; i++) ratios[++n] = r[i] + 0
            }
            END {
              if (n == 0) exit
              m = median(ms, p); v = median(vips, p); q = median(ratios, n)
              lo = ratios[1]; hi = ratios[n]
              im = mine == "-" ? "-" : sprintf("%.0f", mine / 1e6)
              it = theirs == "-" ? "-" : sprintf("%.0f", theirs / 1e6)
              ir = (mine == "-" || theirs == "-") ? "-" : sprintf("%.2f", mine / theirs)
              printf "%-6s %-9s %-15s %8.1f %8.1f %7.2f %-13s %9s %9s %7s\n", op, c, t, m, v, q,
                     sprintf("[%.2f-%.2f]", lo, hi), im, it, ir
            }' "$file"
        done
      done
    done
  done
}

load=$(cut -d' ' -f1-3 /proc/loadavg)
for part in $parts; do
  case $part in
    operations) operations_part ;;
    press) press_part ;;
    *) echo "unknown part: $part" >&2 ;;
  esac
done
