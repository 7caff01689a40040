#!/usr/bin/env bash
# Sets up the machine, builds, and plays: a window where there is a display, otherwise the
# headless autopilot run that prints the on-screen messages.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec build/fourtowers "$@"
fi
echo "No display found: playing headless with the autopilot (the messages appear as the game shows them)."
exec build/fourtowers --headless --autopilot win --seconds 900 "$@"
