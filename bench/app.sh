#!/bin/bash
# The client's figures on the offscreen platform: start to the first lobby frame, resident memory in the
# lobby and during a four-seat game against the computer, and the core's time per frame while dealing.
#   bench/app.sh [BUILD_DIR] [-- cardroom-app-bench options, e.g. --runs 10]
# BUILD_DIR (default build/release) holds a Release build with the app and the benchmarks
# (cmake -DCMAKE_BUILD_TYPE=Release -DCARDROOM_APP=ON -DCARDROOM_BENCH=ON).
set -euo pipefail

cd "$(dirname "$0")/.."
build=build/release
if [ $# -gt 0 ] && [ "$1" != "--" ]; then
    build=$1
    shift
fi
[ "${1:-}" = "--" ] && shift

bench=$build/bench/cardroom-app-bench
if [ ! -x "$bench" ]; then
    echo "missing $bench: cmake -S . -B $build -DCMAKE_BUILD_TYPE=Release -DCARDROOM_APP=ON -DCARDROOM_BENCH=ON" >&2
    exit 2
fi
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
exec "$bench" "$@"
