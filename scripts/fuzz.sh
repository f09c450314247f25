#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang (-fsanitize=fuzzer,address,undefined)
# in build/fuzz and runs them on their checked-in corpora.
#
#   scripts/fuzz.sh                     every harness, 60 s each
#   scripts/fuzz.sh HARNESS [SECONDS]   one harness (name as in Tests/Fuzz/Fuzz_<name>.cpp)
#   scripts/fuzz.sh --list              the harness names
#   scripts/fuzz.sh --seeds             rewrites the seeds (seed_*, regress_*) with the engine's writers
#
# New inputs the fuzzer finds go to build/fuzz/corpus/<name> (not checked in);
# a crash, leak, time-out (1 s) or out-of-memory (2 GB) leaves its input in
# build/fuzz/artifacts/<name>/. Copy such an input to Tests/Fuzz/corpus/<name>/
# as regress_<what> once its fault is mended. FUZZ_JOBS (default 1) runs that
# many fuzzing processes per harness; extra libFuzzer flags go in FUZZ_FLAGS.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
corpus_root="$root/Tests/Fuzz/corpus"

if [ "${1:-}" = "--seeds" ]; then
  source scripts/test_config.sh
  bash scripts/setup.sh "${test_packages[@]}"
  cmake -S . -B build/test "${test_cmake_args[@]}" >/dev/null
  cmake --build build/test --target tolva_fuzz_seeds
  build/test/Tests/Fuzz/tolva_fuzz_seeds "$corpus_root"
  exit 0
fi

harnesses=()
for f in Tests/Fuzz/Fuzz_*.cpp; do
  n=$(basename "$f" .cpp); harnesses+=("${n#Fuzz_}")
done
if [ "${1:-}" = "--list" ]; then
  printf '%s\n' "${harnesses[@]}"
  exit 0
fi

# clang 14's libFuzzer runtime ships in the compiler-rt package.
clang_pkgs=(clang)
if ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
  clang_pkgs+=(libclang-rt-dev)
fi
bash scripts/setup.sh "${clang_pkgs[@]}"

selected=("${harnesses[@]}")
seconds=60
if [ $# -ge 1 ]; then
  selected=("$1")
  seconds=${2:-60}
  if [ ! -f "Tests/Fuzz/Fuzz_$1.cpp" ]; then
    echo "no harness named $1 (scripts/fuzz.sh --list)" >&2
    exit 2
  fi
fi

flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g -O1"
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  "-DCMAKE_C_FLAGS=$flags" "-DCMAKE_CXX_FLAGS=$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DTOLVA_FUZZ=ON -DTOLVA_SANITIZE=OFF >/dev/null
targets=()
for h in "${selected[@]}"; do targets+=("fuzz_$h"); done
cmake --build build/fuzz -j "$(nproc)" --target "${targets[@]}"

jobs=""
if [ "${FUZZ_JOBS:-1}" -gt 1 ]; then jobs="-jobs=$FUZZ_JOBS -workers=$FUZZ_JOBS"; fi
status=0
for h in "${selected[@]}"; do
  work="$root/build/fuzz/corpus/$h"
  artifacts="$root/build/fuzz/artifacts/$h"
  mkdir -p "$work" "$artifacts"
  echo "== fuzzing $h for ${seconds}s"
  # -rss_limit_mb: an input may not take the process above 2 GB;
  # -timeout: nor take longer than 1 s; -malloc_limit_mb: nor ask for more in one go.
  if ! (cd "$artifacts" && "$root/build/fuzz/Tests/Fuzz/fuzz_$h" \
        -max_total_time="$seconds" -timeout=1 -rss_limit_mb=2048 -malloc_limit_mb=2048 \
        $jobs -print_final_stats=1 \
        -artifact_prefix="$artifacts/" ${FUZZ_FLAGS:-} "$work" "$corpus_root/$h"); then
    echo "== $h: the fuzzer stopped on a fault; its input is in $artifacts" >&2
    status=1
  fi
done
exit $status
