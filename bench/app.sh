#!/bin/bash
# The client's figures: start to the first lobby frame, resident memory in the lobby and during a four-seat
# game against the computer, and the core's time per frame while dealing (offscreen); then the idle client's
# share of one core and its resident memory, in the lobby and at a table waiting for another player, offscreen
# and, where Xvfb is installed, on an X server (where the window renders through Mesa).
#   bench/app.sh [BUILD_DIR] [-- cardroom-app-bench options, e.g. --runs 10]
# BUILD_DIR (default build/release) holds a Release build with the app and the benchmarks
# (cmake -DCMAKE_BUILD_TYPE=Release -DCARDROOM_APP=ON -DCARDROOM_BENCH=ON).
# IDLE_ONLY=1 measures only the idle figures; CARDROOM_APP_BINARY names another cardroom program to measure
# (an older build, for a before-and-after).
set -euo pipefail

cd "$(dirname "$0")/.."
build=build/release
if [ $# -gt 0 ] && [ "$1" != "--" ]; then
    build=$1
    shift
fi
[ "${1:-}" = "--" ] && shift

bench=$build/bench/cardroom-app-bench
app=${CARDROOM_APP_BINARY:-$build/apps/cardroom/cardroom}
idle_seconds=${IDLE_SECONDS:-10}
if [ "${IDLE_ONLY:-0}" != 1 ]; then
    if [ ! -x "$bench" ]; then
        echo "missing $bench: cmake -S . -B $build -DCMAKE_BUILD_TYPE=Release -DCARDROOM_APP=ON -DCARDROOM_BENCH=ON" >&2
        exit 2
    fi
    QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$bench" "$@"
fi
if [ ! -x "$app" ]; then
    echo "missing $app" >&2
    exit 2
fi

scratch=$(mktemp -d)
xvfb_pid=
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR=$scratch/runtime XDG_CACHE_HOME=$scratch/cache XDG_CONFIG_HOME=$scratch/config
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
ticks=$(getconf CLK_TCK)

# User and system time of a process in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
resident_mb() { awk '/^VmRSS/ { printf "%.0f", $2 / 1024 }' "/proc/$1/status"; }
threads() { awk '/^Threads/ { print $2 }' "/proc/$1/status"; }

# One idle figure of the running app: its share of one core over idle_seconds, resident memory, threads.
idle_line() {
    local label=$1 pid=$2 before after
    sleep 2  # what the last command started (a flight, a fade) is over
    before=$(cpu_ticks "$pid")
    sleep "$idle_seconds"
    after=$(cpu_ticks "$pid")
    awk -v l="$label" -v t=$((after - before)) -v hz="$ticks" -v s="$idle_seconds" -v m="$(resident_mb "$pid")" \
        -v n="$(threads "$pid")" 'BEGIN { printf "%-44s %6.1f %% of a core  %5d MB resident  %3d threads\n", l, 100 * t / hz / s, m, n }'
}

# The app on one platform: idle in the lobby, then idle at a private table of four waiting for players.
measure_platform() {
    local platform=$1 dir
    dir=$(mktemp -d -p "$scratch")
    coproc APP { QT_QPA_PLATFORM=$platform exec "$app" --settings "$dir/settings.ini" --port 0 --automation 2>"$dir/log"; }
    local pid=$APP_PID
    ask() {
        local answer
        echo "$1" >&"${APP[1]}"
        read -r answer <&"${APP[0]}"
        [[ $answer == ok* ]] || { echo "$platform: $1 -> $answer" >&2; return 1; }
    }
    ask "wait CreateRoomButton"
    idle_line "idle lobby ($platform)" "$pid"
    ask "click CreateRoomButton"
    ask "type CreatePrivateRoomInputField idle-bench"
    ask "click CreateRoomButton2"
    ask "wait RoomText"
    idle_line "idle table waiting for players ($platform)" "$pid"
    echo quit >&"${APP[1]}"
    wait "$pid" 2>/dev/null || true
}

echo "idle client ($app, ${idle_seconds} s each)"
measure_platform offscreen
if command -v Xvfb >/dev/null; then
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$scratch/display" 2>/dev/null &
    xvfb_pid=$!
    for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.05; done
    DISPLAY=:$(cat "$scratch/display") measure_platform xcb
else
    echo "no Xvfb: the X figures need the bench packages (scripts/packages.sh BENCH_PACKAGES: xvfb xauth)"
fi
