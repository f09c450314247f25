#!/usr/bin/env bash
# The sample level's steady frame on one worker, on the program's own pool,
# and its floor: the least those frames could take with any number of
# workers.
#
# Plays the sample mission (the touch script; fixed 1/30 s frames, so the
# same frames every run) on the release tree build/run that scripts/run.sh
# builds (TAMBER4: another build of the program on that tree's content, for
# a baseline; one without the floor line prints no floor), held to the processors BENCH_CPUS (default 0-3), RUNS times each
# (default 3, one-worker and default runs taken in turn). The engine's
# "framestages=150" times frames 150 to 300 (the level loaded and the pile
# settled under the player's walk) and prints their mean ("Frame stages:")
# and their floor ("Frame floor:"): the main thread's own steps (all but its
# wait for the physics step, and without a physics update run on that
# thread), the physics step's serial part and its largest island's set-up
# and solve, the steps between the physics step's start and its wait taken
# as running beside it. Prints each run's figures and the medians.
#
#   bash scripts/run.sh --frames 1     # builds build/run once
#   bash Bench/sample_frame_floor.sh
set -euo pipefail
cd "$(dirname "$0")/.."
cpus="${BENCH_CPUS:-0-3}"
runs="${RUNS:-3}"
program="${TAMBER4:-build/run/tamber4}"
home="build/run/bench-floor-home"

run_once() {
    rm -rf "$home"
    taskset -c "$cpus" "$program" --content build/run/content --home "$home" --frames 300 "$@" \
        --hash-every 30 --random-seed 1 --touch-script scripts/sample_touch_script.txt \
        -- 'level=Samples\sample_level.tlx' 'framestages=150' 2>&1 |
        grep -E '^(Frame stages:|Frame floor:|Frame physics:)' || true
}

median() { sort -g | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }

one=() default=() floor=() floorone=()
for ((i = 1; i <= runs; ++i)); do
    out1=$(run_once --workers 1)
    outd=$(run_once)
    m1=$(sed -n 's/^Frame stages:.*(mean \([0-9.]*\) ms).*/\1/p' <<<"$out1")
    md=$(sed -n 's/^Frame stages:.*(mean \([0-9.]*\) ms).*/\1/p' <<<"$outd")
    f1=$(sed -n 's/^Frame floor: \([0-9.]*\) ms.*/\1/p' <<<"$out1")
    fd=$(sed -n 's/^Frame floor: \([0-9.]*\) ms.*/\1/p' <<<"$outd")
    echo "run $i: one worker $m1 ms, default workers $md ms, floor $fd ms (from the one-worker run $f1 ms)"
    echo "  one worker:      $(grep '^Frame floor:' <<<"$out1")"
    echo "                   $(grep '^Frame physics:' <<<"$out1")"
    echo "  default workers: $(grep '^Frame floor:' <<<"$outd")"
    echo "                   $(grep '^Frame physics:' <<<"$outd")"
    one+=("$m1") default+=("$md") floor+=("$fd") floorone+=("$f1")
done
m1=$(printf '%s\n' "${one[@]}" | median)
md=$(printf '%s\n' "${default[@]}" | median)
fd=$(printf '%s\n' "${floor[@]}" | median)
f1=$(printf '%s\n' "${floorone[@]}" | median)
floorpart="no floor line"
if [ -n "$fd" ]; then
    floorpart="floor $fd ms ($(awk -v a="$fd" -v b="$m1" 'BEGIN { printf "%.2f", a / b }')x; from the one-worker runs $f1 ms)"
fi
echo "medians of $runs: one worker $m1 ms, default workers $md ms ($(awk -v a="$md" -v b="$m1" 'BEGIN { printf "%.2f", a / b }')x)," \
    "$floorpart, load $(cut -d' ' -f1 /proc/loadavg)"
