# Sourced by run.sh and test.sh: the Debian 12 packages Korvo builds, runs and tests with,
# installed only where missing.

KORVO_PACKAGES=(
  # build (ccache keeps compiled objects between builds and clones; mold and lld link fast)
  cmake g++ make ninja-build pkg-config ccache mold lld
  libjpeg62-turbo-dev libfontconfig-dev libfreetype-dev libicu-dev libxxhash-dev qt6-base-dev libxcb1-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  # fonts
  fontconfig fonts-liberation2 fonts-dejavu-core
  # tools the tests call
  libxml2-utils libjpeg-turbo-progs libtiff-tools poppler-utils xvfb xauth x11-utils xdotool x11-apps
  # a window manager for the real-X tests of which window stays in front (started by the test)
  openbox
  # the CPU load scripts/xtests_under_load_check.sh runs the real-X tests under
  stress-ng
  # a print server of its own for the printer test (started by the test, never as a service:
  # see korvo_install_packages)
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
  korvo_apt_get "${sudo[@]}" -- update -qq || return 1
  local new_cups=0 own_policy=0 status=0
  for pkg in "${missing[@]}"; do [ "$pkg" = cups ] && new_cups=1; done
  # Debian's print server package starts its service and enables it at boot. The printer test
  # starts a server of its own, so while apt-get runs, a policy (unless the machine has one)
  # keeps the service from starting, and afterwards the start links the install set are
  # removed. A print server that was installed before is left as its owner set it.
  local policy=/usr/sbin/policy-rc.d
  if [ "$new_cups" = 1 ] && [ ! -e "$policy" ]; then
    printf '%s\n' '#!/bin/sh' '# Korvo'"'"'s install: no print server service while apt-get runs.' \
      'while [ "${1#-}" != "$1" ]; do shift; done' \
      'case "$1" in cups | cups.*) exit 101 ;; esac' 'exit 0' |
      "${sudo[@]}" tee "$policy" >/dev/null && "${sudo[@]}" chmod 755 "$policy" && own_policy=1
  fi
  korvo_apt_get "${sudo[@]}" -- install -y -qq --no-install-recommends "${missing[@]}" \
    </dev/null || status=$?
  [ "$own_policy" = 1 ] && "${sudo[@]}" rm -f "$policy"
  [ "$status" = 0 ] || return 1
  [ "$new_cups" = 1 ] && korvo_keep_print_service_off "${sudo[@]}"
  return 0
}

# How long apt-get waits for another package manager (a new machine's own install, an
# unattended upgrade) to let go of its locks, in seconds, and how often it looks again.
KORVO_APT_LOCK_TIMEOUT=${KORVO_APT_LOCK_TIMEOUT:-600}
KORVO_APT_LOCK_POLL=${KORVO_APT_LOCK_POLL:-5}

# korvo_apt_get [sudo] -- <apt-get arguments>: apt-get that waits while another package
# manager holds the package lists' or dpkg's lock, saying so once, and gives up with apt-get's
# own message after KORVO_APT_LOCK_TIMEOUT seconds. apt-get's own lock timeout covers dpkg's
# lock during an install; its update never waits for the lists' lock, so both are retried here.
korvo_apt_get() {
  local sudo=()
  while [ "$1" != -- ]; do sudo+=("$1"); shift; done
  shift
  local deadline=$((SECONDS + KORVO_APT_LOCK_TIMEOUT)) said=0 status errors
  errors=$(mktemp)
  while :; do
    status=0
    "${sudo[@]}" apt-get -o DPkg::Lock::Timeout="$KORVO_APT_LOCK_POLL" "$@" 2>"$errors" || status=$?
    if [ "$status" = 0 ] || ! grep -qiE 'could not get lock|unable to (lock|acquire)' "$errors" ||
      [ "$SECONDS" -ge "$deadline" ]; then
      cat "$errors" >&2
      rm -f "$errors"
      return "$status"
    fi
    if [ "$said" = 0 ]; then
      echo "Another package manager holds its lock; waiting up to ${KORVO_APT_LOCK_TIMEOUT} s for it to finish." >&2
      said=1
    fi
    sleep "$KORVO_APT_LOCK_POLL"
  done
}

# korvo_keep_print_service_off [sudo]: stops the print server service that an install just set
# up and removes its start at boot, for systemd and for init scripts. The package's upgrades
# then keep it off too: they enable it again only where its links are all there.
korvo_keep_print_service_off() {
  local units=(cups.service cups.socket cups.path)
  if [ -d /run/systemd/system ]; then
    "$@" systemctl stop "${units[@]}" >/dev/null 2>&1 || true
  fi
  if command -v systemctl >/dev/null 2>&1; then
    "$@" systemctl disable "${units[@]}" >/dev/null 2>&1 || true
  fi
  # Without systemd installed the package still sets its units' links, for a systemd to come.
  local link
  for link in /etc/systemd/system/*.wants/cups.service /etc/systemd/system/*.wants/cups.socket \
    /etc/systemd/system/*.wants/cups.path; do
    if [ -L "$link" ]; then "$@" rm -f "$link"; fi
  done
  if [ -x /etc/init.d/cups ] && command -v update-rc.d >/dev/null 2>&1; then
    "$@" update-rc.d cups disable >/dev/null 2>&1 || true
  fi
}

# Every build run.sh and test.sh make compiles through ccache when it is installed. Paths under
# the source root are hashed relative to it and the working folder is not hashed, so a clean
# clone in another folder takes what earlier builds on this machine put in the cache; the cache
# is compressed and large enough for the test, ThreadSanitizer, fuzz and release builds
# together. The precompiled headers (cmake/KorvoTargets.cmake) need its sloppinesses: it
# cannot see the macros a file defines before a precompiled header nor whether the header uses
# __TIME__ (the project's never do), and a precompiled header the build has just written is
# always newer than the compile that reads it. A precompiled header holds its build folder's
# paths, so ccache hashes the digest written beside it of what it was made from
# (scripts/precompiled-header-compile.sh) instead of its bytes. It takes the files a compile
# read from the compiler's own list of them (depend mode) instead of running the preprocessor
# once more for every object it has not seen. Sets korvo_cmake_launcher to the CMake arguments that name the
# launcher (or clear it, so a build folder configured with ccache still builds once it is
# gone).
korvo_use_ccache() {
  if command -v ccache >/dev/null 2>&1; then
    export CCACHE_BASEDIR="$PWD"
    export CCACHE_NOHASHDIR=true
    export CCACHE_COMPRESS=true
    export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-8G}"
    export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
    export CCACHE_DEPEND=true
    export CCACHE_PCH_EXTSUM=true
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
