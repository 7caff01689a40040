#!/usr/bin/env bash
# Sets up the machine, builds, and runs every test (headless; picture tests use the offscreen driver).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null
ctest --test-dir build --output-on-failure -j"$(nproc)" --timeout 600
