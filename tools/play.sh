#!/usr/bin/env bash
# Runs the game in a window where a display exists. Without one the reference bot plays the
# first levels headless and the story is printed; extra arguments go to the game either way.
# Without a display, `tools/play.sh --screenshot shot.png` still renders a picture (offscreen).
set -euo pipefail
cd "$(dirname "$0")/.."
game=build/release/app/crowdguard
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}${SDL_VIDEODRIVER:-}" ]; then
  exec "$game" "$@"
fi
for arg in "$@"; do
  [ "$arg" = "--screenshot" ] && exec "$game" "$@"
done
echo "No display found: the reference bot plays three levels headless; this is what happens."
exec "$game" --headless --autoplay --levels 3 "$@"
