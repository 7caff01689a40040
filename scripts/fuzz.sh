#!/usr/bin/env bash
# Builds the level-loader fuzzer with clang (libFuzzer + AddressSanitizer) in its own build folder
# and runs it for the given number of seconds (default 60), seeded with every level and template we ship.
# Usage: scripts/fuzz.sh [seconds] [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
build_dir="${2:-build-fuzz}"

# clang with its libFuzzer and sanitizer runtimes; installed only when a probe build fails.
probe='extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }'
probe_out="$(mktemp)"
if ! command -v clang++ >/dev/null || ! echo "$probe" | clang++ -x c++ -fsanitize=fuzzer,address - -o "$probe_out" 2>/dev/null; then
    echo "Installing clang and its libFuzzer runtime"
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    $SUDO apt-get update
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y clang libclang-rt-dev
fi
rm -f "$probe_out"

# A build folder already set up with the fuzzer (scripts/sanitize.sh makes one with clang) is used as it is.
if ! grep -q "^FUZZ:BOOL=ON" "$build_dir/CMakeCache.txt" 2>/dev/null; then
    CC=clang CXX=clang++ cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DFUZZ=ON -DGAME_TESTS=OFF -DGAME_BENCH=OFF
fi
cmake --build "$build_dir" -j"$(nproc)" --target level_fuzzer

corpus="$build_dir/level_corpus"
mkdir -p "$corpus"
export FOURTOWERS_ROOT="$PWD"
# New inputs go to the first folder; the shipped levels and templates, and the test levels (good and
# broken), are the seeds.
"$build_dir/tests/fuzz/level_fuzzer" "$corpus" levels levels/templates levels/bench levels/test levels/test/broken \
    levels/test/templates \
    -dict=tests/fuzz/level.dict -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 \
    -artifact_prefix="$build_dir/"
