#!/usr/bin/env bash
# Builds the optimised tree (build/run, as scripts/run.sh configures it, with
# the test programs) and runs every GoogleTest program under a number of
# shuffle seeds: for each seed, each program whole in one process
# (TOLVA_TEST_SHARD_SIZE=100000), its tests in the order that seed gives. A
# test that passes under seed 1 with the sanitizers but fails here depends on
# what other tests left behind (in the process or on the heap). Ends with the
# tests that failed and the seeds that failed them; non-zero when any did.
#
# Usage: scripts/shuffle_seeds.sh [seeds] [first-seed]
#   seeds       how many seeds to run (default 10)
#   first-seed  the first of them (default 1); seeds run from there up
# JOBS=N sets the build and ctest jobs (default 6). A seed's output is kept in
# build/run/shuffle_seeds/seed_N.log; GTEST_RANDOM_SEED=N ctest -R <program>
# with TOLVA_TEST_SHARD_SIZE=100000 in build/run repeats one.
set -euo pipefail
cd "$(dirname "$0")/.."
seeds=${1:-10}
first=${2:-1}
jobs=${JOBS:-6}
if ! [[ "$seeds" =~ ^[1-9][0-9]*$ && "$first" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: scripts/shuffle_seeds.sh [seeds] [first-seed]" >&2
  exit 2
fi
# GoogleTest's seeds run from 1 to 99999.
if (( first + seeds - 1 > 99999 )); then
  echo "shuffle_seeds: seeds run from 1 to 99999" >&2
  exit 2
fi
bash scripts/setup.sh
echo "== configuring build/run"
cmake -S . -B build/run -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLVA_BUILD_TESTS=ON >/dev/null
echo "== building ($jobs jobs)"
cmake --build build/run -j "$jobs"
logs=build/run/shuffle_seeds
mkdir -p "$logs"
failed_seeds=()
declare -A failures=()
for (( seed = first; seed < first + seeds; ++seed )); do
  log="$logs/seed_$seed.log"
  status=0
  # Only the GoogleTest programs shuffle: the fuzz replays, the end-to-end
  # runs and the content check do the same under every seed.
  (cd build/run && TOLVA_TEST_SHARD_SIZE=100000 GTEST_RANDOM_SEED=$seed \
     ctest --output-on-failure -j "$jobs" --timeout 900 -R '_tests\.') >"$log" 2>&1 || status=$?
  if [ "$status" -eq 0 ]; then
    echo "== seed $seed: passed"
    continue
  fi
  failed_seeds+=("$seed")
  # GoogleTest's closing list names each failed test once per process.
  tests=$(grep -E '^\[  FAILED  \] [A-Za-z0-9_/]+\.[A-Za-z0-9_/]+$' "$log" | sed 's/^\[  FAILED  \] //' | sort -u || true)
  if [ -z "$tests" ]; then
    # A crash or a time-out ends a process before its list: name the program.
    tests=$(grep -E '^ *[0-9]+ - .*\((Failed|Timeout|SEGFAULT|Child aborted|Exception)' "$log" |
            sed -E 's/^ *[0-9]+ - ([^ ]+).*/\1 (no list: crashed or timed out)/' || true)
  fi
  echo "== seed $seed: FAILED ($log)"
  while IFS= read -r test; do
    [ -n "$test" ] || continue
    echo "   $test"
    failures["$test"]+=" $seed"
  done <<<"$tests"
done
echo "== $seeds seeds from $first: ${#failed_seeds[@]} failed"
for test in "${!failures[@]}"; do
  echo "   $test: seeds${failures[$test]}"
done | sort
[ "${#failed_seeds[@]}" -eq 0 ]
