#!/usr/bin/env bash
# The host's frame in a match of two players on the local network, and the
# bytes per second each machine sends, against the link's budget.
#
# Plays the two-process match of scripts/run_match.sh on the release tree
# build/run that scripts/run.sh builds: the host on two processors
# (BENCH_CPUS, default 0,1) with two workers, the joiner on two others
# (BENCH_JOIN_CPUS, default 2,3), both at the display's pace (the network's
# rates are per second of real time). The host's "framestages=600" times
# every frame step from frame 600 on, when the joiner is long in the match,
# and prints the heaviest frame and the mean. Near its end each machine
# prints the network's figures ("Network.Stats.ShowSummmaryInConsole": the
# send and receive rates of the last 5 s and their peaks). The budget is the
# link's upload rate while it has measured nothing: 131072 bits, 16384 bytes
# a second (Tolva_Lobby_HostScoreCalculator_Item_QoS::kuDefaultRate); one
# datagram carries at most 1500 checksummed bytes.
#
# The baseline is the same host with nobody joining. BENCH_RUNS matches
# (default 3) and baselines are played; each run's figures are printed, then
# their medians.
#
#   bash scripts/run.sh --frames 1     # builds build/run once
#   bash Bench/lan_match.sh [port]
set -euo pipefail
cd "$(dirname "$0")/.."
host_cpus="${BENCH_CPUS:-0,1}"
join_cpus="${BENCH_JOIN_CPUS:-2,3}"
runs="${BENCH_RUNS:-3}"
budget=16384
program=build/run/tamber4
[ -x "$program" ] || { echo "lan_match: build/run/tamber4 is missing (bash scripts/run.sh --frames 1 builds it)"; exit 1; }

# One match; its host's and joiner's consoles in $1.host.log and $1.joiner.log
# (with a third argument "alone" nobody joins).
lan_match_play() {
    local stem="$1" port="$2" alone="${3:-}"
    local common=(--content build/run/content --paced --hash-every 1000000 --lan-port "$port" --workers 2 --dev-console)
    rm -rf "$stem.host_home" "$stem.joiner_home"
    taskset -c "$host_cpus" "$program" "${common[@]}" --home "$stem.host_home" --frames 1200 --host-match \
        --console '1100:Network.Stats.ShowSummmaryInConsole' \
        -- 'level=Samples\sample_level.tlx' 'framestages=600' >"$stem.host.log" 2>&1 &
    local host=$!
    if [ "$alone" = alone ]; then
        wait "$host" || true
        return
    fi
    # The joiner looks for the host for up to 30 s of its frames.
    taskset -c "$join_cpus" "$program" "${common[@]}" --home "$stem.joiner_home" --frames 1300 --join-match \
        --console '1000:Network.Stats.ShowSummmaryInConsole' \
        -- 'level=Samples\sample_level.tlx' >"$stem.joiner.log" 2>&1 || true
    wait "$host" || true
}

# The first number after the label on the log's line ("Sending", "Receiving").
lan_match_rate() { sed -n "s/^- $2 *: \([0-9]*\) (max \([0-9]*\)).*/\1 \2/p" "$1" | tail -1; }

median() { sort -n | awk '{ a[NR] = $1 } END { if (NR) print (NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2) }'; }

stem=build/run/bench-lan-match
: >"$stem.figures"
for run in $(seq 1 "$runs"); do
    port="${1:-$((40000 + RANDOM % 20000))}"
    lan_match_play "$stem" "$port"
    echo "== run $run (port $port)"
    grep -E '^Match: (player [0-9]+ joined|in the match)|^Frame stages:|ran [0-9]+ frames' "$stem.host.log" "$stem.joiner.log" |
        sed 's|^build/run/bench-lan-match\.||' || true
    frame=$(sed -n 's/^Frame stages: .*, \([0-9.]*\) ms against .*(mean \([0-9.]*\) ms)/\1 \2/p' "$stem.host.log")
    read -r host_send host_peak <<<"$(lan_match_rate "$stem.host.log" Sending)"
    read -r join_send join_peak <<<"$(lan_match_rate "$stem.joiner.log" Sending)"
    echo "host frame (heaviest, mean ms): ${frame:-none}"
    echo "host sends ${host_send:-?} B/s (peak ${host_peak:-?}), joiner sends ${join_send:-?} B/s (peak ${join_peak:-?}); budget $budget B/s"
    lan_match_play "$stem.alone" "$port" alone
    alone=$(sed -n 's/^Frame stages: .*, \([0-9.]*\) ms against .*(mean \([0-9.]*\) ms)/\1 \2/p' "$stem.alone.host.log")
    echo "baseline, the host alone (heaviest, mean ms): ${alone:-none}"
    echo "${frame:-0 0} ${host_send:-0} ${host_peak:-0} ${join_send:-0} ${join_peak:-0} ${alone:-0 0}" >>"$stem.figures"
done
echo "== medians of $runs"
col() { awk -v c="$1" '{ print $c }' "$stem.figures" | median; }
echo "host frame: heaviest $(col 1) ms, mean $(col 2) ms (against 33.3 ms); the host alone: heaviest $(col 7) ms, mean $(col 8) ms"
echo "host sends $(col 3) B/s (peak $(col 4)), joiner sends $(col 5) B/s (peak $(col 6)): $(awk -v h="$(col 3)" -v j="$(col 5)" -v b="$budget" 'BEGIN { printf "%.1f%% and %.1f%%", 100 * h / b, 100 * j / b }') of the $budget B/s budget"
