#!/usr/bin/env bash
# Builds the Google Benchmark programs (optimised) and runs them.
# Usage: scripts/bench.sh [benchmark-program] [google-benchmark flags...]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh libtbb-dev libmimalloc-dev libembree-dev libbullet-dev librecast-dev libboost-graph-dev libcal3d12-dev libnanoflann-dev libglm-dev libprotobuf-dev protobuf-compiler libabsl-dev libsndfile1-dev nlohmann-json3-dev libnoise-dev
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOLVA_BUILD_BENCH=ON >/dev/null
cmake --build build/bench
if [ $# -gt 0 ]; then prog=$1; shift; exec "build/bench/Bench/$prog" "$@"; fi
for b in build/bench/Bench/bench_*; do [ -x "$b" ] && "$b"; done
