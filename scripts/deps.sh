# Sourced by run.sh and test.sh: the Debian 12 packages Korvo builds, runs and tests with,
# installed only where missing.

KORVO_PACKAGES=(
  # build
  cmake g++ make ninja-build pkg-config
  libjpeg62-turbo-dev libfontconfig-dev libfreetype-dev libicu-dev qt6-base-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  # fonts
  fontconfig fonts-liberation2 fonts-dejavu-core
  # tools the tests call
  libxml2-utils libjpeg-turbo-progs libtiff-tools poppler-utils xvfb xauth xdotool x11-apps libxcb1-dev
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
