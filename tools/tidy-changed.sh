#!/usr/bin/env bash
# clang-tidy (.clang-tidy) over the C++ files changed since a base, as CI runs it.
# The base is $TIDY_BASE, else where this branch left origin/main (or main); on main
# itself, the last commit. A changed header brings in the source of the same name.
# Needs build/release/compile_commands.json (made by `make test`). The whole tree
# takes about 40 minutes on two cores, so CI checks what a change touches.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/release
jobs=${JOBS:-$(nproc)}

upstream=origin/main
git rev-parse -q --verify "$upstream" >/dev/null || upstream=main
base=${TIDY_BASE:-$(git merge-base HEAD "$upstream")}
if [ -z "${TIDY_BASE:-}" ] && [ "$(git rev-parse HEAD)" = "$(git rev-parse "$base")" ]; then
  base=$(git rev-parse -q --verify HEAD~1 || git hash-object -t tree /dev/null)
fi

mapfile -t changed < <(git diff --name-only --diff-filter=d "$base" -- '*.cpp' '*.h')
declare -A sources=()
for f in "${changed[@]}"; do
  case "$f" in
    *.cpp) sources["$f"]=1 ;;
    *.h) [ -f "${f%.h}.cpp" ] && sources["${f%.h}.cpp"]=1 ;;
  esac
done
# Only what the build compiles (fuzz targets and the like are built elsewhere).
files=()
for f in "${!sources[@]}"; do
  grep -q "\"file\": \"$PWD/$f\"" "$build/compile_commands.json" && files+=("$PWD/$f")
done
if [ ${#files[@]} -eq 0 ]; then
  echo "clang-tidy: no C++ sources changed since $(git rev-parse --short "$base")"
  exit 0
fi
echo "clang-tidy: ${#files[@]} files changed since $(git rev-parse --short "$base")"
run-clang-tidy -p "$build" -j "$jobs" -quiet "${files[@]}"
