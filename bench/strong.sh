#!/usr/bin/env bash
# The strong computer player against the classic one: plays GAMES games of each game through cardroom-sim,
# the strong side in alternating seats (and so with alternating first players, since every game is led by
# a seat that depends on the one before), and prints the strong side's share of the wins with a 95%
# confidence interval and the time each strong move took to choose, p50 and p99.
#   bench/strong.sh [--games N] [--jobs J] [--sim PATH] [--only tbl,sdm,tbl4,sdm4,cre,mau,rem]
# The move times are of the strong moves played through the human path (the seat the device's bot driver
# plays, when it is a strong one), taken on the thread that chose them. Tablanet and Sevens (tbl, sdm): two
# seats, one strong against one classic. tbl4 and sdm4: the same games at four seats, a strong team (two
# strong partners) against a classic team, the strong team at seats 0 and 2 or 1 and 3 by turns; a team's
# win counts at both partners, and its move times come from the runs with a strong seat 0. Crazy Eights and
# Mau-Mau: four seats, one strong against three classic (an even share is 25%). Runs are split into chunks
# of CHUNK games with seeds of their own, J at a time. A chunk that has not ended after CHUNK_SECONDS (a
# Crazy Eights game can circle for ever when the wild cards keep naming suits through a stock rebuilt
# without shuffling) is stopped and left out, and the figures say how many games were. Remi (rem): two
# seats, one strong against one classic.
set -euo pipefail
games=10000
jobs=4
sim=build/release/apps/sim/cardroom-sim
only="tbl,sdm,tbl4,sdm4,cre,mau,rem"
chunk=${CHUNK:-250}
chunk_seconds=${CHUNK_SECONDS:-900}
while [ $# -gt 0 ]; do
  case "$1" in
    --games) games=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --sim) sim=$2; shift 2 ;;
    --only) only=$2; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
[ -x "$sim" ] || { echo "no simulator at $sim (a Release build: cmake --build build/release --target cardroom-sim)" >&2; exit 2; }
out=$(mktemp -d); trap 'rm -rf "$out"' EXIT

levels_for() {  # game, rotation: the strong seat (or team) moves round the table run by run
  case "$1:$(( $2 % 2 ))" in
    tbl:0|sdm:0|rem:0) echo "2 strong,classic 0" ;;
    tbl:1|sdm:1|rem:1) echo "2 classic,strong 1" ;;
    tbl4:0|sdm4:0) echo "4 strong,classic,strong,classic 0" ;;
    tbl4:1|sdm4:1) echo "4 classic,strong,classic,strong 1" ;;
  esac
  case "$1:$(( $2 % 4 ))" in
    cre:0|mau:0) echo "4 strong,classic,classic,classic 0" ;;
    cre:1|mau:1) echo "4 classic,strong,classic,classic 1" ;;
    cre:2|mau:2) echo "4 classic,classic,strong,classic 2" ;;
    cre:3|mau:3) echo "4 classic,classic,classic,strong 3" ;;
  esac
}

for game in ${only//,/ }; do
  chunks=$(( (games + chunk - 1) / chunk ))
  for ((i = 0; i < chunks; i++)); do
    n=$(( i == chunks - 1 ? games - i * chunk : chunk ))
    read -r seats levels strong <<<"$(levels_for "$game" "$i")"
    echo "${game%4} $i $n $seats $levels $strong $game"  # tbl4 is the game tbl at four seats
  done
done | xargs -P "$jobs" -L 1 bash -c '
  game=$0 i=$1 n=$2 seats=$3 levels=$4 strong=$5 row=${6:-$0}
  timeout "'"$chunk_seconds"'" "'"$sim"'" play --game "$game" --seats "$seats" --games "$n" --seed $((9100 + i)) --levels "$levels" \
      --move-times "'"$out"'/$row-$i.times" | tail -1 | sed "s/^/$strong /" > "'"$out"'/$row-$i.json"'

for game in ${only//,/ }; do
  python3 - "$game" "$out" <<'PY'
import glob, json, math, sys
game, out = sys.argv[1], sys.argv[2]
played = won = stopped = 0
for path in glob.glob(f"{out}/{game}-*.json"):
    line = open(path).read().strip()
    if " " not in line:
        stopped += 1
        continue
    strong, summary = line.split(" ", 1)
    s = json.loads(summary)
    played += s["gamesCompleted"]
    won += s["wins"][int(strong)]
times = []
for path in glob.glob(f"{out}/{game}-*.times"):
    times += [int(t) for t in open(path).read().split()]
times.sort()
p = won / played if played else 0
half = 1.96 * math.sqrt(p * (1 - p) / played) if played else 0
pct = lambda q: times[min(len(times) - 1, int(q * len(times)))] / 1000 if times else float("nan")
side = "strong team" if game in ("tbl4", "sdm4") else "strong"  # a team's win is counted at each partner
print(f"{game}: {side} won {won}/{played} = {100*p:.1f}% (95% CI {100*(p-half):.1f}-{100*(p+half):.1f}%), "
      f"move time p50 {pct(0.5):.1f} ms p99 {pct(0.99):.1f} ms over {len(times)} moves"
      + (f"; {stopped} chunks stopped unfinished and left out" if stopped else ""))
PY
done
