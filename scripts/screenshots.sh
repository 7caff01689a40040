#!/usr/bin/env bash
# Remakes the README's picture (docs/screenshot.png) with the game's own --screenshot, offscreen.
# With a folder argument it also writes the look-review set there, at 1280 x 720 and 2400 x 1080:
# the start, a guard in view, a tower switched off, Game Over and the settings panel.
#   scripts/screenshots.sh [review-folder]
set -euo pipefail
cd "$(dirname "$0")/.."
game=build/fourtowers
[ -x "$game" ] || { echo "build first: cmake --build build" >&2; exit 1; }
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null
shot() { # file width height frames autopilot [more options]
    "$game" --screenshot "$1" --width "$2" --height "$3" --frames "$4" --autopilot "$5" "${@:6}" >/dev/null
}
# A phone's shape, small enough to keep in the repository: after the opening advert, the player
# on the way to the first tower.
shot docs/screenshot.png 720 324 1500 win
echo "docs/screenshot.png: $(stat -c %s docs/screenshot.png) bytes"
if [ $# -ge 1 ]; then
    mkdir -p "$1"
    for size in 1280x720 2400x1080; do
        w=${size%x*} h=${size#*x}
        shot "$1/start_$size.png" "$w" "$h" 400 win
        shot "$1/guard_$size.png" "$w" "$h" 1500 lose
        shot "$1/tower_off_$size.png" "$w" "$h" 3000 win
        shot "$1/game_over_$size.png" "$w" "$h" 3600 lose
        # The pause screen's settings panel, opened at start.
        "$game" --screenshot "$1/settings_$size.png" --width "$w" --height "$h" --frames 30 --menu settings >/dev/null
    done
    ls -l "$1"
fi
