# Shared by scripts/run and scripts/test: install what is missing, then configure and build.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# Where the default preset builds; the sanitizer preset builds into build-asan/.
BUILD="$ROOT/build"
# Where the fuzz targets build (fuzz/ is a project of its own, built with clang).
FUZZ_BUILD="$ROOT/build-fuzz"

# Debian packages the build and the tests need.
PACKAGES=(g++ cmake ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev libpng-dev
    qt6-base-dev desktop-file-utils shared-mime-info fonts-dejavu-core libcadical-dev)
# And those only scripts/test needs: the format check (Debian 12's clang-format is version 14)
# and the fuzz targets (clang 14 with libFuzzer and the sanitizer runtimes).
TEST_PACKAGES=(git clang-format clang-14 libclang-rt-14-dev)
# The SVG tests draw pictures with rsvg-convert and parse them with xmllint.
TEST_PACKAGES+=(librsvg2-bin libxml2-utils)
# The export tests compile and simulate the Verilog with iverilog and read it with yosys.
TEST_PACKAGES+=(iverilog yosys)

missing_packages() {
    local pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
            printf '%s\n' "$pkg"
        fi
    done
}

as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    elif command -v sudo >/dev/null 2>&1; then
        sudo "$@"
    else
        echo "error: installing packages needs root or sudo: $*" >&2
        exit 1
    fi
}

ensure_packages() {
    local missing
    mapfile -t missing < <(missing_packages "$@")
    [ "${#missing[@]}" -eq 0 ] && return 0
    echo "Installing missing packages: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    as_root apt-get update -q
    as_root apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# Configures and builds one preset of CMakePresets.json (default, release, asan). Chained with
# && because set -e does not reach into a function that is called as a condition.
build_preset() {
    (cd "$ROOT" && cmake --preset "$1" >/dev/null && cmake --build --preset "$1")
}
