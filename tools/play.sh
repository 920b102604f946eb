#!/usr/bin/env bash
# Runs the game in a window where a display exists, otherwise headless.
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
echo "No display found: running the game headless and printing what happens."
exec "$game" --headless --frames 1200 "$@"
