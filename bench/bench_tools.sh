# Sourced by the comparison scripts: installing the tools they compare with, and building the
# benchmark they run. The caller sets root and build.

# Installs the packages with apt-get (updating the package lists when the first try fails).
# A package that cannot be installed is passed over: the caller finds its command missing.
# KORVO_BENCH_NO_INSTALL=1 installs nothing, so a script compares with what is there.
install_packages() {
  [ $# -eq 0 ] && return 0
  if [ "${KORVO_BENCH_NO_INSTALL:-0}" = 1 ]; then
    echo "not installing $* (KORVO_BENCH_NO_INSTALL=1)"
    return 0
  fi
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  echo "installing $*"
  "${sudo[@]}" apt-get install -y "$@" >/dev/null ||
    { "${sudo[@]}" apt-get update >/dev/null && "${sudo[@]}" apt-get install -y "$@" >/dev/null; } ||
    true
}

# Builds bench/<target> in Release under $build unless it is there, on KORVO_BUILD_JOBS cores
# (3 unless set), as build_bench_at does.
build_bench() {
  [ -x "$build/bench/$1" ] && return 0
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVO_SANITIZE=OFF \
    -DKORVO_TESTS=OFF >/dev/null
  cmake --build "$build" -j "${KORVO_BUILD_JOBS:-3}" --target "$1"
}

# Median wall time in milliseconds of a command, optionally with environment assignments in
# front, over $runs runs (hyperfine when installed; its export goes to $work).
time_ms() {
  if command -v hyperfine >/dev/null; then
    hyperfine -N --warmup 1 --runs "$runs" --export-json "$work/t.json" "$*" >/dev/null 2>&1 &&
      awk -F: '/"median"/ { gsub(/[ ,]/, "", $2); printf "%.1f", $2 * 1000; exit }' "$work/t.json"
  else
    for _ in $(seq "$runs"); do
      local start end
      start=$(date +%s%N)
      env "$@" >/dev/null 2>&1
      end=$(date +%s%N)
      echo $(((end - start) / 1000))
    done | sort -n | awk '{ a[NR] = $1 } END { printf "%.1f", a[int((NR + 1) / 2)] / 1000 }'
  fi
}

# Unpacks an earlier commit's sources under <folder>/src unless that commit's are there (kept,
# so a second run builds nothing). <folder>/commit names the commit the sources hold; sources
# of another commit, or of none named, are replaced whole, their build with them: the unpacked
# files carry their commit's time, so a build would take older files for ones it has built.
unpack_commit() {  # commit, folder
  local id
  id=$(git -C "$root" rev-parse --verify --quiet "$1^{commit}") || {
    echo "no commit $1 in $root" >&2
    return 1
  }
  [ -d "$2/src" ] && [ "$(cat "$2/commit" 2>/dev/null)" = "$id" ] && return 0
  [ -d "$2/src" ] && echo "replacing the sources in $2/src with those of $id" >&2
  rm -rf "$2/src" "$2/commit"
  mkdir -p "$2/src"
  (set -o pipefail && git -C "$root" archive "$id" | tar -x -C "$2/src") || return 1
  echo "$id" >"$2/commit"
}

# Builds bench/<target> of an earlier commit in Release, from its sources unpacked under
# <folder>/src (unpack_commit: sources of another commit there are replaced), unless it is
# there, and prints the benchmark's path. The build folder sits one level inside the sources,
# as run.sh's does, so the compiler cache hands back what earlier builds compiled.
build_bench_at() {  # commit, folder, target
  local rev=$1 folder=$2 target=$3
  local binary=$folder/src/build-release/bench/$target
  unpack_commit "$rev" "$folder" || return 1
  if [ ! -x "$binary" ]; then
    (
      cd "$folder/src"
      source scripts/deps.sh
      korvo_use_ccache
      cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVO_SANITIZE=OFF \
        -DKORVO_TESTS=OFF -DKORVO_BENCH=ON "${korvo_cmake_launcher[@]}" >/dev/null
      cmake --build build-release -j "${KORVO_BUILD_JOBS:-3}" --target "$target" >&2
    ) || return 1
  fi
  echo "$binary"
}

# Builds today's bench/<target> against an earlier commit's code, as build_bench_at does, and
# prints its path: today's bench/<target>.cpp and bench/CMakeLists.txt are copied into that
# commit's sources first, and a benchmark copied anew is built anew. The copied list builds in
# sources that lack some of today's benchmark programs: those it leaves out.
build_today_bench_at() {  # commit, folder, target
  local rev=$1 folder=$2 target=$3 copied
  unpack_commit "$rev" "$folder" || return 1
  for copied in "$target.cpp" CMakeLists.txt; do
    if ! cmp -s "$root/bench/$copied" "$folder/src/bench/$copied"; then
      cp "$root/bench/$copied" "$folder/src/bench/"
      rm -f "$folder/src/build-release/bench/$target"
    fi
  done
  build_bench_at "$rev" "$folder" "$target"
}
