#!/usr/bin/env bash
# Benchmark: exec to the first mapped top-level window of WexaScan and of GNOME Document Scanner
# (simple-scan), both on the installed wexasane backend (a SANE configuration that names only it), under
# one Xvfb display and one session bus, started in turn in one run (wexascan_startup_bench with
# simple-scan as its peer); prints every start, the medians and their ratio.
#
# Usage: bench/startup_window_bench.sh [build dir]   (default build/release-bench, a Release build with
# WEXA_BENCH=ON). RUNS starts of each (default 10, after one start of each that is not counted), pinned
# with taskset to CPUS (default 0,1). BEFORE=<a WexaScan program> times that one too in each turn.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release-bench}
runs=${RUNS:-10}
cpus=${CPUS:-0,1}

if [[ ! -f $build/build.ninja ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DWEXA_BENCH=ON -DWEXA_TESTS=OFF >/dev/null
fi
cmake --build "$build" --target wexascan_startup_bench >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Every program here writes its settings into a home of its own, never into the user's.
mkdir -p "$work/home" "$work/sane.d" "$work/log"
echo wexasane >"$work/sane.d/dll.conf"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache"
export SANE_CONFIG_DIR="$work/sane.d" WEXA_LOG_DIR="$work/log" QT_QPA_PLATFORM=xcb
unset LANGUAGE LC_ALL LC_MESSAGES
export LANG=C.UTF-8

args=("$runs" --peer simple-scan)
[[ -n ${BEFORE:-} ]] && args+=(--before "$BEFORE")
# simple-scan, a GApplication, wants a session bus.
dbus-run-session -- xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" \
  taskset -c "$cpus" "$build/bin/wexascan_startup_bench" "${args[@]}" 2>"$work/log/stderr.txt" ||
  { tail -20 "$work/log/stderr.txt" >&2; exit 1; }
