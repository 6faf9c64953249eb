#!/usr/bin/env bash
# Sets up what Cardroom needs, builds it for release and starts the game.
#   ./run.sh [cardroom options]   the Qt client (--server ws://host:port, --size 450x800 ...)
#   ./run.sh sim [arguments]      the headless tool instead (cardroom-sim watch by default)
# Without a display (no DISPLAY or WAYLAND_DISPLAY and no QT_QPA_PLATFORM chosen) a window could not be
# seen, so the script says so and lets computer players play one game of each on two simulated devices,
# told move by move; QT_QPA_PLATFORM=offscreen forces the client.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${APP_PACKAGES[@]}"

jobs=$(build_jobs)
configure_build build/release -DCMAKE_BUILD_TYPE=Release -DCARDROOM_TESTS=OFF -DCARDROOM_BENCH=OFF -DCARDROOM_APP=ON
cmake --build build/release -j"$jobs"

sim=build/release/apps/sim/cardroom-sim
if [ "${1:-}" = "sim" ]; then
    shift
    [ $# -eq 0 ] && set -- watch
    exec "$sim" "$@"
fi
if [ -z "${QT_QPA_PLATFORM:-}" ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display to show the Cardroom window on (DISPLAY and WAYLAND_DISPLAY are unset)." >&2
    echo "Computer players play one game of each on two simulated devices instead; start the client with a" >&2
    echo "display, under xvfb-run, or with QT_QPA_PLATFORM=offscreen ./run.sh --screenshot lobby.png to save" >&2
    echo "a picture of it." >&2
    exec "$sim" watch
fi
exec build/release/apps/cardroom/cardroom "$@"
