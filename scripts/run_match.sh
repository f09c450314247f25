#!/usr/bin/env bash
# Builds the game as scripts/run.sh does and plays a multiplayer match of the
# sample level between two tamber4 processes on this machine's local network
# (the loopback interface): the first hosts it (--host-match), the second
# finds it with the LAN finder and joins (--join-match). Each has its own
# home folder. Their consoles are written to build/run/match_host.log and
# build/run/match_joiner.log; the match's own lines ("Match: ...") of both
# are printed at the end. The first argument, when given, is the local
# network's port (else one of 40000-59999 is picked).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
echo "== configuring build/run"
cmake -S . -B build/run -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
echo "== building"
cmake --build build/run --target tamber4 tamber4_content
port="${1:-$((40000 + RANDOM % 20000))}"
common=(--content build/run/content --paced --hash-every 1000000 --lan-port "$port")
common+=(--dev-console)
# The host's score limit, set before it hosts: the joiner plays to the
# settings the host's answer to its search carries. The joiner's player
# shoots the host's twice.
host_settings=(--console "1:ZT.Settings.ScoreLimit 50")
# The match is a versus game: the shots wait until the host's player, as the
# joiner sees it, is past its spawn protection (3 s), so that they land.
shots=(--console "10:Match.Shoot 1000 25 sample_bullet_damage" --console "11:Match.Shoot 1000 25 sample_bullet_damage")
rm -rf build/run/match_host_home build/run/match_joiner_home
echo "== hosting the match on port $port"
build/run/tamber4 "${common[@]}" "${host_settings[@]}" --home build/run/match_host_home --frames 1200 --host-match \
    -- 'level=Samples\sample_level.tlx' >build/run/match_host.log 2>&1 &
host=$!
# The joiner looks for the host for up to 30 s of its frames, so it may
# start before the host is up.
echo "== joining it"
build/run/tamber4 "${common[@]}" "${shots[@]}" --home build/run/match_joiner_home --frames 900 --join-match \
    -- 'level=Samples\sample_level.tlx' >build/run/match_joiner.log 2>&1 || true
wait "$host" || true
echo "== host"
grep -E '^Match: |ran [0-9]+ frames' build/run/match_host.log || true
echo "== joiner"
grep -E '^Match: |ran [0-9]+ frames' build/run/match_joiner.log || true
