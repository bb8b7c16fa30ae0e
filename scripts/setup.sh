# Sourced by ./run and ./test: installs the Debian packages the build needs.
PACKAGES="g++ cmake ninja-build ccache pkg-config qt6-base-dev qt6-charts-dev qt6-svg-dev qt6-qpa-plugins
libgl-dev libqt6opengl6-dev libalglib-dev zlib1g-dev libgtest-dev libgmock-dev libbenchmark-dev libgoogle-perftools-dev libnanoflann-dev"

# varnel_install_packages [extra packages...]
varnel_install_packages() {
  local missing=""
  for p in $PACKAGES "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
  done
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" = 0 ]; then
    echo "Installing:$missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq && apt-get install -y -qq --no-install-recommends $missing
  elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    echo "Installing:$missing"
    sudo DEBIAN_FRONTEND=noninteractive apt-get update -qq &&
      sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
  else
    echo "These Debian packages are missing; install them as root, then run this again:" >&2
    echo "  apt-get install$missing" >&2
    return 1
  fi
}

# varnel_build <build-folder> [cmake options...]: configures, then builds
# every target (programs, tests and benchmarks). With VARNEL_TARGETS set to a
# list of targets, builds only those (and what they need).
varnel_build() {
  local dir="$1"; shift
  local targets=()
  for t in ${VARNEL_TARGETS:-}; do targets+=(--target "$t"); done
  cmake -S "$VARNEL_ROOT" -B "$VARNEL_ROOT/$dir" -G Ninja "$@" >/dev/null &&
    cmake --build "$VARNEL_ROOT/$dir" -j "${VARNEL_JOBS:-$(nproc)}" ${targets[@]+"${targets[@]}"}
}
