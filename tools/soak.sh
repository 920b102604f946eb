#!/bin/sh
# Soak: plays the real game headless, level after level, with a simple bot, and prints the
# resident memory and frame times of every level. Fails when memory grows by more than
# 1 MB after the warm-up (every level of the build list played once, and 10 more).
#   tools/soak.sh [LEVELS] [more crowdguard_soak options]   (default 1000 levels)
# Needs the release build (cmake --preset release && cmake --build --preset release).
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
soak="$here/build/release/bench/crowdguard_soak"
if [ ! -x "$soak" ]; then
  echo "build it first: cmake --build --preset release --target crowdguard_soak" >&2
  exit 2
fi
levels=${1:-1000}
[ $# -gt 0 ] && shift
exec "$soak" --levels "$levels" --max-growth-kb 1024 --content "$here/content" "$@"
