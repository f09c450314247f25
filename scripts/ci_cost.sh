#!/usr/bin/env bash
# Measures what CI pays on a small machine: a fresh clone of HEAD, the
# README's test build (Debug, ASan + UBSan) built cold (ccache off) and
# tested, pinned to the first N cores (default 2). Prints the seconds of
# each stage, the heaviest compiles and links from the build log, and the
# slowest test processes; with PARTS=n also the seconds per built Part.
# CPUS=a-b pins to other cores (two runs side by side on 0-1 and 2-3).
# Usage: scripts/ci_cost.sh [cores] [work-folder]
set -euo pipefail
cd "$(dirname "$0")/.."
cores="${1:-2}"
work="${2:-$(mktemp -d /tmp/ci_cost.XXXXXX)}"
cpus="${CPUS:-0-$((cores - 1))}"
now() { date +%s.%N; }
secs() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", b - a }'; }
source scripts/test_config.sh
bash scripts/setup.sh "${test_packages[@]}" >/dev/null
rm -rf "$work/src"
git clone -q . "$work/src"
cd "$work/src"
export CCACHE_DISABLE=1
t0=$(now)
taskset -c "$cpus" cmake -S . -B build/test "${test_cmake_args[@]}" >/dev/null
t1=$(now)
taskset -c "$cpus" cmake --build build/test -j "$cores" >"$work/build.log" 2>&1
t2=$(now)
status=0
(cd build/test && GTEST_RANDOM_SEED=1 taskset -c "$cpus" ctest -j "$cores" --timeout 600 >"$work/ctest.log" 2>&1) || status=$?
t3=$(now)
configure=$(secs "$t0" "$t1"); build=$(secs "$t1" "$t2"); tests=$(secs "$t2" "$t3")
echo "== cold run on $cores cores ($cpus), clone in $work/src"
echo "configure ${configure} s, build ${build} s, tests ${tests} s, total $(secs "$t0" "$t3") s (ctest exit $status)"
if [ -n "${PARTS:-}" ]; then
  awk -v t="$(secs "$t0" "$t3")" -v p="$PARTS" 'BEGIN { printf "%.2f s per built Part (%d Parts)\n", t / p, p }'
fi
# .ninja_log: start and end in ms, then the output; the heaviest outputs.
echo "== heaviest build steps (s, output)"
awk 'NR > 1 { printf "%8.1f  %s\n", ($2 - $1) / 1000, $4 }' build/test/.ninja_log | sort -rn | head -25
echo "== links (s, output)"
awk 'NR > 1 && $4 !~ /\.o$/ { printf "%8.1f  %s\n", ($2 - $1) / 1000, $4 }' build/test/.ninja_log | sort -rn | head -12
echo "== slowest test processes"
grep -E "Test +#" "$work/ctest.log" | sed -E 's/.* Test +#[0-9]+: ([^ ]+) .* ([0-9.]+) sec/\2 \1/' | sort -rn | head -12
tail -3 "$work/ctest.log"
exit "$status"
