#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test through ctest. Exits non-zero on any failure. Prints how long
# the build and the tests took at the end. ccache is used when present.
#
# Each test program runs in shards of 25 to 100 tests (more on fewer cores:
# TOLVA_TEST_SHARD_SIZE), one process per shard,
# each in shuffled order. One seed serves the whole run and is printed: 1
# unless GTEST_RANDOM_SEED=N names another, so a tree always runs its tests in
# the same orders (CI never fails by the luck of a seed) and another seed tries
# other orders. TOLVA_TEST_ISOLATED=1 runs
# every test in a process of its own instead. Arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
# The tools some tests use as independent judges (the zstd tools, openssl,
# ffmpeg, python3) are installed too, so those tests run instead of skipping;
# the compiler and the build's arguments come from scripts/test_config.sh.
source scripts/test_config.sh
bash scripts/setup.sh "${test_packages[@]}"
jobs=$(nproc)
now() { date +%s.%N; }
secs() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f s", b - a }'; }
echo "== configuring build/test"
cmake -S . -B build/test "${test_cmake_args[@]}" >/dev/null
echo "== building ($jobs jobs)"
build_start=$(now)
cmake --build build/test -j "$jobs"
build_end=$(now)
# A returned call's stack frame stays poisoned for a while, so an object a
# test left registered past its scope (a neighbour, a listener) fails where
# it is used instead of reading a dead frame that happens to hold it still.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_stack_use_after_return=1"
# GoogleTest's seeds run from 1 to 99999.
export GTEST_RANDOM_SEED="${GTEST_RANDOM_SEED:-1}"
if [ -n "${TOLVA_TEST_ISOLATED:-}" ]; then
  echo "== testing (one process per test)"
else
  echo "== testing (shuffled with seed $GTEST_RANDOM_SEED; GTEST_RANDOM_SEED=$GTEST_RANDOM_SEED repeats the orders)"
fi
status=0
(cd build/test && ctest --output-on-failure -j "$jobs" --timeout 300 "$@") || status=$?
test_end=$(now)
echo "== build $(secs "$build_start" "$build_end"), tests $(secs "$build_end" "$test_end") ($jobs jobs, seed $GTEST_RANDOM_SEED)"
exit "$status"
