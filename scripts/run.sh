#!/usr/bin/env bash
# Builds the game (optimised, no sanitizers) and runs it headless on the
# stand-ins with the sample content. Extra arguments go to tamber4.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
echo "== configuring build/run"
cmake -S . -B build/run -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
echo "== building"
cmake --build build/run --target tamber4 tamber4_content
echo "== running tamber4"
exec build/run/tamber4 --content build/run/content "$@"
