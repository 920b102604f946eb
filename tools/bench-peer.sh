#!/usr/bin/env bash
# The crowd scene on the peer engine (Godot 3.2.3 with its own Bullet, Debian's release runner,
# no rendering) and on ours (bench_physics: through the engine, and on bare Bullet), run
# interleaved round by round so that the machine's load hits every side alike. Prints the
# medians per N and the ratios.
#   tools/bench-peer.sh [ROUNDS]     (default 5 rounds; env NS="100 300 1000";
#                                     BENCH_ARGS="boxground" passes options to bench_physics)
# Needs the release build (make bench, or cmake --build --preset release). Installs the peer's
# Debian packages (godot3-runner, xvfb, xauth) when they are missing; the peer's runner needs an
# X display, so a private Xvfb runs for the length of the script.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-5}
ns=${NS:-100 300 1000}
bench=$repo/build/release/bench/bench_physics
peer=${PEER_DIR:-}
for candidate in "$peer" "$repo/../shared/peers/godot3-crowd" "$repo/../../shared/peers/godot3-crowd" /work/shared/peers/godot3-crowd; do
  if [ -n "$candidate" ] && [ -f "$candidate/bench/main.gd" ]; then peer=$candidate; break; fi
done
[ -f "$peer/bench/main.gd" ] || { echo "peer benchmark not found: set PEER_DIR" >&2; exit 1; }
[ -x "$bench" ] || { echo "$bench is missing: build the release preset first" >&2; exit 1; }

if ! command -v godot3-runner >/dev/null || ! command -v Xvfb >/dev/null; then
  sudo=""; [ "$(id -u)" = 0 ] || sudo=sudo
  $sudo apt-get -o DPkg::Lock::Timeout=900 install -y godot3-runner xvfb xauth
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/bench-peer.XXXXXX")
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# The peer's project, and its user data, settings and shader cache, stay in the work folder.
cp -r "$peer/bench" "$work/project"
chmod -R u+w "$work/project"
export XDG_DATA_HOME=$work/xdg/data XDG_CONFIG_HOME=$work/xdg/config XDG_CACHE_HOME=$work/xdg/cache LANG=C.UTF-8

display=""
for d in $(seq 60 120); do
  if [ ! -e "/tmp/.X11-unix/X$d" ] && [ ! -e "/tmp/.X$d-lock" ]; then display=$d; break; fi
done
[ -n "$display" ] || { echo "no free X display number" >&2; exit 1; }
Xvfb ":$display" -screen 0 640x480x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
export DISPLAY=":$display"

results=$work/results.txt
echo "load before: $(uptime)"
for round in $(seq "$rounds"); do
  for n in $ns; do
    out=$(BENCH_N=$n BENCH_FRAMES=1200 BENCH_VISUAL=0 timeout 900 godot3-runner --fixed-fps 60 --audio-driver Dummy \
      --video-driver GLES2 --resolution 64x64 --disable-render-loop --path "$work/project" 2>&1 || true)
    line=$(echo "$out" | grep -E '^RESULT' || true)
    [ -n "$line" ] || { echo "the peer failed at N=$n:"; echo "$out" | tail -20; exit 1; }
    ms=$(echo "$line" | sed -E 's/.*per_frame_ms=([0-9.]+).*/\1/')
    entered=$(echo "$line" | sed -E 's/.*entered=([0-9]+).*/\1/')
    echo "RESULT side=peer n=$n ms=$ms entries=$entered" >>"$results"
    # shellcheck disable=SC2086
    "$bench" raw runs=1 ${BENCH_ARGS:-} "$n" >>"$results"
  done
  echo "round $round of $rounds done (load $(cut -d' ' -f1-3 /proc/loadavg))"
done
echo "load after: $(uptime)"

python3 - "$results" <<'PY'
import re, statistics, sys, collections
runs = collections.defaultdict(list)
entries = {}
for line in open(sys.argv[1]):
    kv = dict(re.findall(r'(\w+)=(\S+)', line))
    if 'side' not in kv: continue
    key = (int(kv['n']), kv['side'])
    runs[key].append(float(kv['ms']))
    entries[key] = kv['entries']
ns = sorted({n for n, _ in runs})
print("ms per physics frame, median (min..max) of %d rounds, 1200 steps of 1/60 s" % len(runs[(ns[0], 'peer')]))
print("%6s %20s %20s %20s %11s %11s  %s" % ("N", "peer (Godot 3.2.3)", "engine", "bare Bullet", "peer/engine", "engine/bare", "entries peer/engine/bare"))
for n in ns:
    med = {s: statistics.median(runs[(n, s)]) for s in ('peer', 'engine', 'bare')}
    cell = lambda s: "%7.3f (%5.2f..%5.2f)" % (med[s], min(runs[(n, s)]), max(runs[(n, s)]))
    print("%6d %20s %20s %20s %10.2fx %10.2fx  %s/%s/%s" % (n, cell('peer'), cell('engine'), cell('bare'),
          med['peer'] / med['engine'], med['engine'] / med['bare'], entries[(n, 'peer')], entries[(n, 'engine')], entries[(n, 'bare')]))
PY
