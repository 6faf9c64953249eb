#!/usr/bin/env bash
# Sets up what the tests need and runs every test: the core, the tools and the server, built with warnings
# as errors and with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
ensure_packages "${TEST_PACKAGES[@]}" "${APP_PACKAGES[@]}"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export XDG_RUNTIME_DIR="$scratch/runtime" XDG_CACHE_HOME="$scratch/cache"
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CACHE_HOME"
chmod 700 "$XDG_RUNTIME_DIR"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

jobs=$(build_jobs)
configure_build build/test -DCMAKE_BUILD_TYPE=Debug -DCARDROOM_SANITIZE=ON -DCARDROOM_BENCH=OFF -DCARDROOM_APP=ON
cmake --build build/test -j"$jobs"
ctest --test-dir build/test --output-on-failure -j"$jobs" "$@"
