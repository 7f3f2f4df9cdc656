# Sourced by ./run and ./test: installs the Debian packages the build needs when
# they are missing, then configures and builds into the given folder.
set -euo pipefail

QUILLDEX_PACKAGES=(cmake ninja-build g++ pkg-config googletest libgtest-dev libbenchmark-dev
  libsdl2-dev libpng-dev libzip-dev libcli11-dev nlohmann-json3-dev console-data console-setup-linux xvfb xauth)
# Only scripts/package installs these: dpkg-shlibdeps finds the package's dependencies.
QUILLDEX_PACKAGING_PACKAGES=(dpkg-dev)

# quilldex_install_missing [PACKAGE...]: the given packages (default: the build's) that are not
# installed yet.
quilldex_install_missing() {
  local wanted=("$@")
  [ ${#wanted[@]} -eq 0 ] && wanted=("${QUILLDEX_PACKAGES[@]}")
  local missing=()
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
}

# quilldex_build DIR [cmake options...]
quilldex_build() {
  local dir="$1"; shift
  cmake -S "$QUILLDEX_ROOT" -B "$QUILLDEX_ROOT/$dir" -G Ninja "$@" >/dev/null
  cmake --build "$QUILLDEX_ROOT/$dir" -j "$(nproc)"
}
