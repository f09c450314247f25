# Sourced by the scripts that make the test build (test.sh, ci_cost.sh,
# fuzz.sh --seeds): its packages and its CMake arguments, in one place.
#
# The test build is Debug with AddressSanitizer and UndefinedBehaviorSanitizer,
# compiled by clang: the same checks as g++'s (and float-to-integer overflow
# besides) in about half the compile time, which is what a 2-core CI machine
# pays most for. TOLVA_TEST_CXX=g++ (or another compiler) builds it with that
# instead; build/test is reconfigured when the compiler changes.
test_packages=(zstd openssl ffmpeg python3)
test_cxx="${TOLVA_TEST_CXX:-clang++}"
case "$test_cxx" in
  clang++*) test_packages+=(clang); test_cc="${test_cxx/clang++/clang}" ;;
  g++*) test_cc="${test_cxx/g++/gcc}" ;;
  *) test_cc="" ;;
esac
test_cmake_args=(-G Ninja -DCMAKE_BUILD_TYPE=Debug -DTOLVA_SANITIZE=ON
                 -DCMAKE_CXX_COMPILER="$test_cxx")
[ -n "$test_cc" ] && test_cmake_args+=(-DCMAKE_C_COMPILER="$test_cc")
