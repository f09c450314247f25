#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test through ctest. Exits non-zero on any failure. Prints how long
# the build and the tests took at the end. ccache is used when present.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)
now() { date +%s.%N; }
secs() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f s", b - a }'; }
echo "== configuring build/test"
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTOLVA_SANITIZE=ON >/dev/null
echo "== building ($jobs jobs)"
build_start=$(now)
cmake --build build/test -j "$jobs"
build_end=$(now)
echo "== testing"
status=0
(cd build/test && ctest --output-on-failure -j "$jobs" --timeout 300 "$@") || status=$?
test_end=$(now)
echo "== build $(secs "$build_start" "$build_end"), tests $(secs "$build_end" "$test_end") ($jobs jobs)"
exit "$status"
