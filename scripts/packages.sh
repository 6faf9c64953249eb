# Debian packages the build needs, and a helper that installs the missing ones (as root, or with sudo).
# Sourced by ./run.sh and ./test.sh.

BUILD_PACKAGES=(build-essential cmake pkg-config libboost-dev nlohmann-json3-dev libssl-dev)
TEST_PACKAGES=("${BUILD_PACKAGES[@]}" libgtest-dev libgmock-dev libbenchmark-dev clang-format)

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

build_jobs() {
    local n
    n=$(nproc 2>/dev/null || echo 2)
    echo "$n"
}
