#!/usr/bin/env bash
# What a soldier costs a frame: the sample mission against the same level
# with a platoon of 48 soldiers more (samples/sample_level_48.tlx, which the
# content builder writes beside the sample level), on two cores, stage by
# stage, against the 33.3 ms of a 30 Hz frame.
#
# Each level plays the README run's mission as Bench/mission_frame.sh does
# (the touch script, fixed 1/30 s frames, two workers, held to BENCH_CPUS,
# default 0,1) BENCH_RUNS times (default 3). The engine's "framestages=30"
# prints every step's time in the run's heaviest frame and its mean over
# the measured frames; this script sums the steps into stages and prints
# each figure's median over the runs (each column's median on its own, so a
# column's stages need not add up to its total):
#
#   AI perception    the AI agents' jobs (vision, hearing, their caches) and
#                    the actors' tree they query
#   behaviour trees  the brains' threaded and main updates and their queued
#                    messages (the knowledge scheduler runs in the main one)
#   navigation       the navigation system and the deferred movement
#   ballistics       the bullet trails and projectiles (a fired shot's rays
#                    run in its shooter's update: see entities)
#   physics          the physics steps and the client bodies' poses
#   animation        the animation and layer updates
#   rendering        every drawing, culling, shadow and presenting step
#   entities         the entities' own updates (actors, weapons, players)
#   report           the run's per-second lines and world hashes
#   other            the rest
#
# The last column is the platoon level's mean less the sample's, over 48:
# the mean cost of one soldier, in microseconds.
#
#   bash scripts/run.sh --frames 1     # builds build/run once
#   bash Bench/mission_frame_soldiers.sh
set -euo pipefail
cd "$(dirname "$0")/.."
cpus="${BENCH_CPUS:-0,1}"
runs="${BENCH_RUNS:-3}"
soldiers=48
home="build/run/bench-soldiers-home"
work="$(mktemp -d)"
trap 'rm -rf "$work" "$home"' EXIT

# One run of a level: "stage heaviest mean" lines, then "total heaviest mean".
run_level() {
    rm -rf "$home"
    taskset -c "$cpus" build/run/tamber4 --content build/run/content --home "$home" --frames 300 --workers 2 \
        --hash-every 30 --random-seed 1 --touch-script scripts/sample_touch_script.txt \
        -- "level=$1" 'framestages=30' 2>&1 |
        awk '
        function stage(name) {
            if (name ~ /^(Kovo Caching|Kovo Wait For Agents|ZT Actor Tree)$/) return "perception"
            if (name ~ /^Kovo(Update|ThreadedUpdate|SendQueuedMessages)$/) return "trees"
            if (name ~ /^(AI Navigation System Update|Movement System Update)$/) return "navigation"
            if (name ~ /Bullet|Projectile/) return "ballistics"
            if (name ~ /^Physics Update|^ZT Object Poses$/) return "physics"
            if (name ~ /^Animation(Layer)?Update$|^Animation Update$/) return "animation"
            if (name ~ /^ZT World Report$/) return "report"
            if (name ~ /^(Begin Entity Update|Entity Threaded Update|Entity Threaded Update End|Update Entities|End Entity Update|ZT Players)$/) return "entities"
            if (name ~ /Render|GBuffer|Frame|CSM|Visibility|Present|SpecialFX|Skin|Shading|ToneMap|BVH|Decal|Skybox|Scope|Light|Ghost|Silhouette|Texture/) return "rendering"
            return "other"
        }
        /^Frame stages:/ { heaviest = $(NF-7); mean = $(NF-1) }
        /^Frame step:/ {
            line = $0
            sub(/^Frame step: /, "", line)
            n = split(line, w, " ")
            name = w[1]; for (i = 2; i <= n - 6; ++i) name = name " " w[i]
            s = stage(name); h[s] += w[n-4]; m[s] += w[n-1]
        }
        END {
            split("perception trees navigation ballistics physics animation rendering entities report other", order, " ")
            for (i = 1; i <= 10; ++i) printf "%s %.3f %.3f\n", order[i], h[order[i]], m[order[i]]
            printf "total %s %s\n", heaviest, mean
        }'
}

# Medians: "stage heaviest mean" lines from every run of a level.
median_of() {
    awk '{ key[NR] = $1; hv[$1] = hv[$1] " " $2; mv[$1] = mv[$1] " " $3; if (!seen[$1]++) keys[++k] = $1 }
        function med(list,   n, a, i, j, t) {
            n = split(list, a, " ")
            for (i = 1; i <= n; ++i) for (j = i + 1; j <= n; ++j) if (a[j] + 0 < a[i] + 0) { t = a[i]; a[i] = a[j]; a[j] = t }
            return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
        }
        END { for (i = 1; i <= k; ++i) printf "%s %.3f %.3f\n", keys[i], med(hv[keys[i]]), med(mv[keys[i]]) }' "$@"
}

for r in $(seq 1 "$runs"); do
    run_level 'Samples\sample_level.tlx' >"$work/sample.$r"
    run_level 'Samples\sample_level_48.tlx' >"$work/platoon.$r"
done
median_of "$work"/sample.* >"$work/sample"
median_of "$work"/platoon.* >"$work/platoon"

echo "Frame on cores $cpus, 2 workers, medians of $runs runs (ms; budget 33.3 ms a frame at 30 Hz)"
join <(awk '{print NR, $0}' "$work/sample" | sort -k2,2) <(sort -k1,1 "$work/platoon") -1 2 -2 1 | sort -k2,2n |
    awk -v soldiers="$soldiers" '
    BEGIN {
        name["perception"] = "AI perception"; name["trees"] = "behaviour trees"; name["total"] = "whole frame"
        printf "%-16s %17s %17s %17s %17s %14s\n", "stage", "heaviest sample", "heaviest +48", "mean sample", "mean +48", "us a soldier"
    }
    { label = ($1 in name) ? name[$1] : $1
      printf "%-16s %17.3f %17.3f %17.3f %17.3f %14.2f\n", label, $3, $5, $4, $6, 1000 * ($6 - $4) / soldiers }'
