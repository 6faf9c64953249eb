# Debian packages the build needs, and a helper that installs the missing ones (as root, or with sudo).
# Sourced by ./run.sh and ./test.sh.

BUILD_PACKAGES=(build-essential cmake ninja-build pkg-config libboost-dev nlohmann-json3-dev libssl-dev libhiredis-dev)
# The Redis tests start their own redis-server processes.
TEST_PACKAGES=("${BUILD_PACKAGES[@]}" libgtest-dev libgmock-dev libbenchmark-dev clang-format redis-server redis-tools)
# The Qt client. qt6-declarative-dev brings no QML modules, so each module the QML imports is listed; the
# SVG image plugin draws the card and avatar pictures, Mesa the OpenGL backend, the emoji font the flags and
# gifts (it is bundled into the app at build time), the private headers the automation's application states.
APP_PACKAGES=(qt6-base-dev qt6-base-private-dev qt6-declarative-dev qt6-multimedia-dev qt6-websockets-dev qt6-svg-dev libqt6svg6
              qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-templates
              qml6-module-qtquick-window qml6-module-qtquick-layouts qml6-module-qtquick-shapes
              qml6-module-qtqml-workerscript qml6-module-qtmultimedia fonts-noto-color-emoji libgl1-mesa-dri)
# bench/app.sh measures the idle client on an X server as well as offscreen: rendering through Mesa there
# costs what offscreen rendering does not.
BENCH_PACKAGES=(xvfb xauth)

ensure_packages() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local apt=(apt-get install -y --no-install-recommends "${missing[@]}")
    if [ "$(id -u)" -eq 0 ]; then
        DEBIAN_FRONTEND=noninteractive apt-get update -qq || true
        DEBIAN_FRONTEND=noninteractive "${apt[@]}"
    elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
        sudo DEBIAN_FRONTEND=noninteractive apt-get update -qq || true
        sudo DEBIAN_FRONTEND=noninteractive "${apt[@]}"
    else
        echo "These Debian packages are missing; install them as root with:" >&2
        echo "  apt-get install ${missing[*]}" >&2
        return 1
    fi
}

# Configures the build folder $1 with the remaining arguments. A new folder is built with Ninja when it is
# installed (it starts a target's compiles before the libraries the target links are finished, where make
# waits for them); a folder configured before keeps its generator, which CMake cannot change in place, and so
# does a generator chosen in CMAKE_GENERATOR.
configure_build() {
    local dir=$1
    shift
    local generator=()
    if [ ! -f "$dir/CMakeCache.txt" ] && [ -z "${CMAKE_GENERATOR:-}" ] && command -v ninja >/dev/null; then
        generator=(-G Ninja)
    fi
    cmake -S . -B "$dir" "${generator[@]}" "$@"
}

build_jobs() {
    local n
    n=$(nproc 2>/dev/null || echo 2)
    echo "$n"
}
