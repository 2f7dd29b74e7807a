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

# Builds bench/<target> in Release under $build unless it is there.
build_bench() {
  [ -x "$build/bench/$1" ] && return 0
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVO_SANITIZE=OFF \
    -DKORVO_TESTS=OFF >/dev/null
  cmake --build "$build" --target "$1"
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

# Builds bench/<target> of an earlier commit in Release, from its sources unpacked under
# <folder>/src (kept, so a second run builds nothing), unless it is there, and prints the
# benchmark's path. The build folder sits one level inside the sources, as run.sh's does, so
# the compiler cache hands back what earlier builds compiled.
build_bench_at() {  # commit, folder, target
  local rev=$1 folder=$2 target=$3
  local binary=$folder/src/build-release/bench/$target
  if [ ! -x "$binary" ]; then
    if [ ! -d "$folder/src" ]; then
      mkdir -p "$folder/src"
      git -C "$root" archive "$rev" | tar -x -C "$folder/src"
    fi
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
