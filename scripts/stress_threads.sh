#!/usr/bin/env bash
# Runs the thread and task tests many times in a row, shuffled, under
# AddressSanitizer+UndefinedBehaviorSanitizer (build/test) and under
# ThreadSanitizer (build/tsan, -DTOLVA_TSAN=ON). Not part of the CI run.
#
#   scripts/stress_threads.sh                 100 ASan rounds, 50 TSan rounds
#   scripts/stress_threads.sh ASAN_N TSAN_N   other round counts (0 skips one)
#
# Exits non-zero on the first failing round; its output is kept in
# build/stress-<kind>.log.
set -euo pipefail
cd "$(dirname "$0")/.."
asan_rounds=${1:-100}
tsan_rounds=${2:-50}
filter='Tolva_Task_SystemTest.*:PriorityPipe.*:Tolva_MemoryManagement_System.*:Tolva_Mutex.*'
filter+=':Tolva_ProducerConsumerQueue.*:Tolva_Semaphore.*:Tolva_Thread_System.*:Tolva_Physics_SystemThreads.*'
jobs=$(nproc)

run() {   # kind build-dir rounds cmake-flags...
  local kind=$1 dir=$2 rounds=$3
  shift 3
  [ "$rounds" -gt 0 ] || return 0
  echo "== $kind: building $dir"
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug "$@" >/dev/null
  cmake --build "$dir" -j "$jobs" --target tolva_tests
  echo "== $kind: $rounds rounds"
  local log="build/stress-$kind.log"
  for ((i = 1; i <= rounds; ++i)); do
    if ! "$dir/Tests/tolva_tests" --gtest_filter="$filter" --gtest_shuffle --gtest_random_seed="$i" >"$log" 2>&1 \
       || grep -q "WARNING: ThreadSanitizer" "$log"; then
      echo "== $kind: round $i failed (seed $i), see $log"
      exit 1
    fi
  done
  echo "== $kind: $rounds rounds clean"
}

run asan build/test "$asan_rounds" -DTOLVA_SANITIZE=ON
run tsan build/tsan "$tsan_rounds" -DTOLVA_TSAN=ON
