#!/usr/bin/env bash
# Runs the game in a window where a display exists, otherwise headless.
set -euo pipefail
cd "$(dirname "$0")/.."
game=build/release/app/crowdguard
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$game" "$@"
fi
echo "No display found: running the game headless and printing what happens."
exec "$game" --headless --frames 1200 "$@"
