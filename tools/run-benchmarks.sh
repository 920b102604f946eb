#!/usr/bin/env bash
# Runs every benchmark executable of the release build, one after another.
set -euo pipefail
cd "$(dirname "$0")/.."
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
found=0
for bench in build/release/bench/bench_*; do
  [ -x "$bench" ] || continue
  found=1
  echo "== $(basename "$bench")"
  "$bench"
done
[ "$found" = 1 ] || { echo "no benchmarks built: run make bench" >&2; exit 1; }
