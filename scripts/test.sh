#!/usr/bin/env bash
# Sets up the machine, builds, and runs every test (headless; picture tests use the offscreen driver).
# The browser build (scripts/web.sh) is built too and played by the `web` tests; WEB=0 leaves it out.
# It about doubles the build time, so on a machine with fewer than 4 cores it is left out unless
# WEB=1 asks for it (the `web` tests then show as skipped).
set -euo pipefail
cd "$(dirname "$0")/.."
t0=$(date +%s)
scripts/setup.sh build
t1=$(date +%s)
echo "== test: desktop build took $((t1 - t0)) s"
web="${WEB:-auto}"
if [ "$web" = auto ]; then
    if [ "$(nproc)" -ge 4 ]; then web=1; else web=0; fi
fi
if [ "$web" != "0" ]; then
    scripts/web.sh
    echo "== test: web build took $(( $(date +%s) - t1 )) s"
else
    echo "== test: web build left out (WEB=${WEB:-auto}, $(nproc) cores; WEB=1 builds it)"
fi
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null
t2=$(date +%s)
ctest --test-dir build --output-on-failure -j"$(nproc)" --timeout 600
echo "== test: tests took $(( $(date +%s) - t2 )) s"
