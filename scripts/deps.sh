# Sourced by run.sh and test.sh: the Debian 12 packages Korvo builds, runs and tests with,
# installed only where missing.

KORVO_PACKAGES=(
  # build (ccache keeps compiled objects between builds and clones; mold links fast)
  cmake g++ make ninja-build pkg-config ccache mold
  libjpeg62-turbo-dev libfontconfig-dev libfreetype-dev libicu-dev qt6-base-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  # fonts
  fontconfig fonts-liberation2 fonts-dejavu-core
  # tools the tests call
  libxml2-utils libjpeg-turbo-progs libtiff-tools poppler-utils xvfb xauth x11-utils xdotool x11-apps libxcb1-dev
  # a print server of its own for the printer test (started by the test, never as a service)
  cups
)

korvo_install_packages() {
  local missing=()
  local pkg
  for pkg in "${KORVO_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0

  echo "Installing: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      sudo=(sudo)
    else
      echo "These packages are missing and this user cannot install them: ${missing[*]}" >&2
      return 1
    fi
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq || return 1
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null || return 1
}

# Every build run.sh and test.sh make compiles through ccache when it is installed. Paths under
# the source root are hashed relative to it and the working folder is not hashed, so a clean
# clone in another folder takes what earlier builds on this machine put in the cache; the cache
# is compressed and large enough for the test, ThreadSanitizer, fuzz and release builds
# together. Sets korvo_cmake_launcher to the CMake arguments that name the launcher (or clear
# it, so a build folder configured with ccache still builds once it is gone).
korvo_use_ccache() {
  if command -v ccache >/dev/null 2>&1; then
    export CCACHE_BASEDIR="$PWD"
    export CCACHE_NOHASHDIR=true
    export CCACHE_COMPRESS=true
    export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-8G}"
    korvo_cmake_launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  else
    korvo_cmake_launcher=(-DCMAKE_C_COMPILER_LAUNCHER= -DCMAKE_CXX_COMPILER_LAUNCHER=)
  fi
}

# ccache's statistics, for the log before and after a build.
korvo_ccache_stats() {
  command -v ccache >/dev/null 2>&1 || return 0
  echo "ccache statistics ($1):"
  ccache -s | sed 's/^/  /'
}
