#!/bin/bash
# The room server's load figures beside the bare echo server's, in one run on this machine:
#   bench/load.sh [BUILD_DIR] [--store redis] [-- cardroom-sim load options]
# BUILD_DIR (default build/release) holds a Release build with the benchmarks (cmake -DCARDROOM_BENCH=ON).
# Both servers get the same number of I/O threads (SERVER_THREADS, default 4); the room server also runs
# its room thread. The load client gets twice as many (CLIENT_THREADS, default 8): a client costs more CPU
# per message than either server, and the figures are to measure the servers, not the client (its "CPU per
# message" line says how busy it was). Examples:
#   bench/load.sh -- --rooms 1000 --seconds 10                  every client writing as fast as it can
#   bench/load.sh -- --rooms 1000 --seconds 10 --rate 10        10 writes a second per room
#   bench/load.sh -- --rooms 10 --seconds 3 --idle 20000        memory of idle connections
# With --store redis the same load runs, one after the other, on the in-memory node (beside the echo server),
# then on one, two and three nodes keeping their rooms in a standalone redis-server started here, and on one,
# two and three nodes on a Redis Cluster of three primaries started here (each room's members spread over the
# nodes, so that every write reaches members on another node).
set -euo pipefail

cd "$(dirname "$0")/.."
build=build/release
if [ $# -gt 0 ] && [ "$1" != "--" ]; then
    build=$1
    shift
fi
store=
if [ "${1:-}" = "--store" ]; then
    store=$2
    shift 2
    [ "$store" = redis ] || { echo "--store takes redis" >&2; exit 2; }
fi
[ "${1:-}" = "--" ] && shift
threads=${SERVER_THREADS:-4}
client_threads=${CLIENT_THREADS:-$((threads * 2))}

for program in apps/server/cardroomd bench/cardroom-echo apps/sim/cardroom-sim; do
    if [ ! -x "$build/$program" ]; then
        echo "missing $build/$program: cmake -S . -B $build -DCMAKE_BUILD_TYPE=Release -DCARDROOM_BENCH=ON" >&2
        exit 2
    fi
done

ulimit -n "$(ulimit -Hn)"
pids=()
trap 'kill -TERM "${pids[@]}" 2>/dev/null || true; wait 2>/dev/null || true' EXIT

# Starts a server whose first stdout line is "listening on URL"; sets url and pid.
start() {
    local out
    out=$(mktemp)
    "$@" >"$out" 2>/dev/null &
    pid=$!
    pids+=("$pid")
    for _ in $(seq 100); do
        url=$(sed -n 's/^listening on //p' "$out")
        [ -n "$url" ] && break
        sleep 0.1
    done
    rm -f "$out"
    [ -n "$url" ] || { echo "$1 did not start" >&2; exit 1; }
}

start "$build/bench/cardroom-echo" --port 0 --threads "$threads"
echo_url=$url echo_pid=$pid
# The clients of a load run write far faster than a player would: the rate limit is lifted. They all
# connect from one address, so the per-address shares are lifted too.
start "$build/apps/server/cardroomd" --port 0 --threads "$threads" --max-messages-per-second 1000000 \
    --max-errors-per-connection 1000000 --max-connections-per-address 1000000 \
    --max-rooms-per-address 1000000
server_url=$url server_pid=$pid

"$build/apps/sim/cardroom-sim" load --echo "$echo_url" --echo-pid "$echo_pid" --server "$server_url" \
    --server-pid "$server_pid" --threads "$client_threads" "$@"
[ -z "$store" ] && exit 0

# The Redis servers live in a scratch folder, without persistence (the figures are the protocol's and the
# scripts', not the disk's).
scratch=$(mktemp -d)
trap 'kill -TERM "${pids[@]}" 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$scratch"' EXIT

# Runs the load on 1, 2 and 3 nodes keeping their rooms in the store at $1 (redis://...), after $2 empties it.
on_store() {
    local store=$1 empty=$2 label=$3
    shift 3
    for nodes in 1 2 3; do
        eval "$empty"
        urls=()
        node_pids=()
        for _ in $(seq "$nodes"); do
            start "$build/apps/server/cardroomd" --port 0 --threads "$threads" --max-messages-per-second 1000000 \
                --max-errors-per-connection 1000000 --max-connections-per-address 1000000 \
                --max-rooms-per-address 1000000 --store "$store"
            urls+=("$url")
            node_pids+=("$pid")
        done
        echo
        echo "== $nodes node(s) on $label (the CPU and memory lines are the first node's)"
        "$build/apps/sim/cardroom-sim" load --server "$(IFS=,; echo "${urls[*]}")" --server-pid "${node_pids[0]}" \
            --threads "$client_threads" "$@"
        kill -TERM "${node_pids[@]}"
        wait "${node_pids[@]}" 2>/dev/null || true
    done
}

# A redis-server of its own in the scratch folder on a free port, with any further settings; sets
# redis_port.
start_redis() {
    local dir
    dir=$(mktemp -d -p "$scratch")
    for _ in $(seq 20); do
        redis_port=$((20000 + RANDOM % 35000))  # a cluster bus takes the port 10000 above
        (cd "$dir" && exec redis-server --port "$redis_port" --bind 127.0.0.1 --dir "$dir" --save "" \
            --appendonly no --logfile "$dir/redis.log" --daemonize no "$@") &
        local redis_pid=$!
        for _ in $(seq 50); do
            redis-cli -p "$redis_port" ping >/dev/null 2>&1 && break
            sleep 0.1
        done
        if redis-cli -p "$redis_port" ping >/dev/null 2>&1; then
            pids+=("$redis_pid")
            return
        fi
        kill "$redis_pid" 2>/dev/null || true
    done
    echo "redis-server did not start" >&2
    exit 1
}

start_redis
on_store "redis://127.0.0.1:$redis_port" "redis-cli -p $redis_port flushall >/dev/null" \
    "one standalone Redis" "$@"

# Three primaries, no replicas.
cluster=()
for _ in 1 2 3; do
    start_redis --cluster-enabled yes --cluster-config-file nodes.conf
    cluster+=("127.0.0.1:$redis_port")
done
redis-cli --cluster create "${cluster[@]}" --cluster-yes >/dev/null
for address in "${cluster[@]}"; do
    until redis-cli -h 127.0.0.1 -p "${address##*:}" cluster info | grep -q cluster_state:ok; do sleep 0.1; done
done
flush_cluster=""
for address in "${cluster[@]}"; do flush_cluster+="redis-cli -p ${address##*:} flushall >/dev/null; "; done
on_store "redis://$(IFS=,; echo "${cluster[*]}")" "$flush_cluster" "a Redis Cluster of three primaries" "$@"
