#!/usr/bin/env bash
# Builds the game for the browser into build/web/: installs the Debian packages it needs,
# fetches the Debian source packages of Bullet and SDL2 through a private apt configuration
# (derived from the machine's own sources, which stay untouched), builds both with emscripten,
# then the game. Emscripten's shipped cache is read-only, so a private copy is used; no
# emscripten ports (they would download).
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
out=$root/build/web
jobs=${JOBS:-$(nproc)}
mkdir -p "$out"

# --- Debian packages -------------------------------------------------------------------
./tools/install-deps.sh emscripten cmake ninja-build python3 chromium fonts-dejavu-core \
  nlohmann-json3-dev libglm-dev libfmt-dev libcli11-dev libstb-dev

# Emscripten's JavaScript tools use Debian's node modules (node-acorn), which a Node.js from
# elsewhere does not look for.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# --- A private emscripten cache ---------------------------------------------------------
export EM_CACHE=$out/em-cache
if [ ! -f "$EM_CACHE/.copied" ]; then
  rm -rf "$EM_CACHE"
  cp -a /usr/share/emscripten/cache "$EM_CACHE"
  touch "$EM_CACHE/.copied"
fi

# --- Source packages through a private apt configuration --------------------------------
apt_dir=$out/apt
src_dir=$out/sources
fetch_source() { # $1: source package, $2: glob of its upstream tarball
  local tarball
  tarball=$(ls "$src_dir"/$2 2>/dev/null | head -1 || true)
  if [ -z "$tarball" ]; then
    if [ ! -f "$apt_dir/updated" ]; then
      rm -rf "$apt_dir"
      mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
      # The machine's own entries, as source entries.
      if [ -f /etc/apt/sources.list ]; then
        sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list >"$apt_dir/sources.list"
      else
        : >"$apt_dir/sources.list"
      fi
      for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] && sed 's/^Types:.*/Types: deb-src/' "$f" >"$apt_dir/sources.list.d/$(basename "$f")"
      done
      for f in /etc/apt/sources.list.d/*.list; do
        [ -f "$f" ] && sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >"$apt_dir/sources.list.d/$(basename "$f")"
      done
      apt_private update -qq
      touch "$apt_dir/updated"
    fi
    mkdir -p "$src_dir"
    (cd "$src_dir" && apt_private source --download-only -qq "$1")
    tarball=$(ls "$src_dir"/$2 | head -1)
  fi
  echo "$tarball"
}
apt_private() {
  apt-get -o Dir::Etc::SourceList="$apt_dir/sources.list" -o Dir::Etc::SourceParts="$apt_dir/sources.list.d" \
    -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache" \
    -o Debug::NoLocking=1 -o APT::Sandbox::User="$(id -un)" "$@"
}

unpack() { # $1: tarball, $2: folder
  if [ ! -d "$2" ]; then
    mkdir -p "$2.tmp"
    tar -xf "$1" -C "$2.tmp" --strip-components=1
    mv "$2.tmp" "$2"
  fi
}

prefix=$out/prefix
mkdir -p "$prefix"

if [ ! -f "$prefix/lib/libBulletDynamics.a" ]; then
  bullet_tar=$(fetch_source bullet 'bullet_*.orig.tar.*')
  unpack "$bullet_tar" "$out/bullet-src"
  emcmake cmake -S "$out/bullet-src" -B "$out/bullet-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_CXX_FLAGS="-ffp-contract=off" \
    -DBUILD_UNIT_TESTS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF \
    -DBUILD_EXTRAS=OFF -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON \
    -DBUILD_SHARED_LIBS=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF >"$out/bullet-configure.log"
  cmake --build "$out/bullet-build" -j "$jobs" >"$out/bullet-build.log"
  cmake --install "$out/bullet-build" >/dev/null
fi

if [ ! -f "$prefix/lib/libSDL2.a" ]; then
  sdl_tar=$(fetch_source libsdl2 'libsdl2_*.orig.tar.*')
  unpack "$sdl_tar" "$out/sdl2-src"
  emcmake cmake -S "$out/sdl2-src" -B "$out/sdl2-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF >"$out/sdl2-configure.log"
  cmake --build "$out/sdl2-build" -j "$jobs" >"$out/sdl2-build.log"
  cmake --install "$out/sdl2-build" >/dev/null
fi

# --- The game ---------------------------------------------------------------------------
emcmake cmake -S "$root" -B "$out/game" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCROWDGUARD_WEB_PREFIX="$prefix" -DCROWDGUARD_BUILD_TESTS=OFF -DCROWDGUARD_BUILD_BENCH=OFF >"$out/game-configure.log"
cmake --build "$out/game" -j "$jobs" --target crowdguard crowdguard_web_probe
for f in crowdguard.html crowdguard.js crowdguard.wasm crowdguard.data; do
  cp "$out/game/app/$f" "$out/$f"
done
# The web tests' page of the HTTP probe, kept apart from what a player downloads.
mkdir -p "$out/checks"
cp "$out/game/tests/web/probe/crowdguard_web_probe".{html,js,wasm} "$out/checks/"
echo "The page: $out/crowdguard.html"
ls -l "$out"/crowdguard.*
