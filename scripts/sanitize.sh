#!/usr/bin/env bash
# Builds the test suites with AddressSanitizer and UndefinedBehaviorSanitizer (leak checks on) in
# their own build folder and runs them. With clang the same build also holds the level fuzzer
# (scripts/fuzz.sh uses it), so CI compiles the instrumented game once.
# Usage: scripts/sanitize.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${1:-build-asan}"

extra=()
if command -v clang++ >/dev/null; then
    export CC=clang CXX=clang++
    extra+=(-DFUZZ=ON)
fi
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# Only the tests: benchmarks take build time and prove nothing here.
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGAME_SANITIZE=ON -DGAME_BENCH=OFF \
    "${launcher[@]}" "${extra[@]}"
cmake --build "$build_dir" -j"$(nproc)"

export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null
# Leaks fail the run; the suppressions name the Mesa driver only, none of ours. Mesa's software
# driver keeps its one-time set-up in statics and is unloaded before the leak check, which then sees
# that memory lost with no frames left to name it by: loaded for the whole run it stays reachable.
export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-mesa.supp:print_suppressions=0"
driver="$(find /usr/lib -name swrast_dri.so -print -quit 2>/dev/null || true)"
if [ -n "$driver" ]; then
    export LD_PRELOAD="$driver${LD_PRELOAD:+:$LD_PRELOAD}"
fi
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$build_dir" --output-on-failure -j"$(nproc)" --timeout 1800
