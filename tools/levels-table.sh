#!/usr/bin/env bash
# Writes docs/levels.md: every level played by the reference bot and by no one.
set -euo pipefail
cd "$(dirname "$0")/.."
{
  cat <<'HEAD'
# Levels

Written by `tools/levels-table.sh` (`crowdguard-content levels`) from the levels in the build list.
Each level is played from its start by the reference bot (`--autoplay`) at 1/60 s a frame, and
again at 1/30 and 1/120 s, and by a player who only touches the screen to start it ("idle").
Health is the VIP's left at the end (of 3); time runs from the first touch to the level's end.
Fans count the waiting fans and the spawn triggers (each releases one). The levels are ordered by
the bot's health left, so the curve shows in the bot columns; the level files are in
`tools/levels/` (see `content/README.md`).

HEAD
  build/release/app/crowdguard-content levels content
} > docs/levels.md
