#!/usr/bin/env bash
# Sets up what Cardroom needs, builds it for release and starts it.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${APP_PACKAGES[@]}"

jobs=$(build_jobs)
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DCARDROOM_TESTS=OFF -DCARDROOM_BENCH=OFF -DCARDROOM_APP=ON
cmake --build build/release -j"$jobs"
exec build/release/apps/sim/cardroom-sim demo "$@"
