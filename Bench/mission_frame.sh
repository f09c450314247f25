#!/usr/bin/env bash
# The sample mission's heaviest frame, stage by stage, and the run's peak
# resident memory, on two cores, against the 33.3 ms of a 30 Hz frame.
#
# Plays the README run's mission (the touch script; fixed 1/30 s frames, so
# the same frames every run) on the release tree build/run that
# scripts/run.sh builds, held to two processors (BENCH_CPUS, default 0,1)
# and two workers. The engine's "framestages=30" times every frame step
# after the first 30 frames (start-up and the level's load) and prints the
# heaviest frame's steps at the end ("Frame stages:" and "Frame stage:").
# Bench/mission_frame_soldiers.sh sets this mission beside the same level
# with 48 soldiers more, stage by stage, for the cost of a soldier.
#
#   bash scripts/run.sh --frames 1     # builds build/run once
#   bash Bench/mission_frame.sh
set -euo pipefail
cd "$(dirname "$0")/.."
cpus="${BENCH_CPUS:-0,1}"
home="build/run/bench-mission-home"
rm -rf "$home"
taskset -c "$cpus" build/run/tamber4 --content build/run/content --home "$home" --frames 300 --workers 2 \
    --hash-every 30 --random-seed 1 --touch-script scripts/sample_touch_script.txt \
    -- 'level=Samples\sample_level.tlx' 'framestages=30' 2>&1 |
    grep -E '^(Frame stages?:|Objective [0-9]+: completed|Mission: |tamber4: (peak resident memory|ran))'
