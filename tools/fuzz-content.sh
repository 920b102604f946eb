#!/usr/bin/env bash
# Builds the content loader's libFuzzer target with clang (ASan + UBSan) in its
# own build directory and runs it for a bounded time on a corpus seeded from the
# content test fixtures. Exits non-zero when the fuzzer finds a crash.
#   FUZZ_SECONDS   how long to run (default 60)
#   FUZZ_BUILD_DIR where to build (default build/fuzz-content)
#   FUZZ_SEED      the fuzzer's seed (default 1, so that CI runs are repeatable)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${FUZZ_BUILD_DIR:-build/fuzz-content}
seconds=${FUZZ_SECONDS:-60}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCROWDGUARD_FUZZ=ON -DCROWDGUARD_BUILD_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >"$build.configure.log" 2>&1 ||
  { cat "$build.configure.log"; exit 1; }
cmake --build "$build" --target fuzz_content_loader

# New inputs go to the build's own corpus; the fixtures only seed it.
mkdir -p "$build/corpus" "$build/artifacts"
"$build/tests/fuzz_content_loader" -seed="${FUZZ_SEED:-1}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -dict=tests/fuzz/content.dict -artifact_prefix="$build/artifacts/" -print_final_stats=1 \
  "$build/corpus" tests/content/fixtures
