#!/usr/bin/env bash
# Benchmark: exec to the first mapped top-level window of WexaScan and of GNOME Document Scanner
# (simple-scan), both on the installed wexasane backend (a SANE configuration that names only it) under
# one Xvfb display, started in turn in one run; prints every start, the medians and their ratio.
#
# Usage: bench/startup_window_bench.sh [build dir]   (default build/release-bench, a Release build with
# WEXA_BENCH=ON; WexaScan and first_window_wait are built there). RUNS starts of each (default 10, after
# one start of each that is not counted), pinned with taskset to CPUS (default 0,1). BEFORE=<a WexaScan
# program> adds that one to each turn (an earlier build, for the change's own figure).
set -euo pipefail

# simple-scan, a GApplication, wants a session bus: one of its own for the whole run.
if [[ ${WEXA_IN_BUS:-} != 1 ]]; then
  WEXA_IN_BUS=1 exec dbus-run-session -- "$0" "$@"
fi

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release-bench}
runs=${RUNS:-10}
cpus=${CPUS:-0,1}

if [[ ! -f $build/build.ninja ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DWEXA_BENCH=ON -DWEXA_TESTS=OFF >/dev/null
fi
cmake --build "$build" --target WexaScan first_window_wait >/dev/null
wait_bin=$build/bin/first_window_wait
wexascan=$build/bin/WexaScan

work=$(mktemp -d)
# A display number no other server holds.
display=77
while [[ -e /tmp/.X11-unix/X$display || -e /tmp/.X$display-lock ]]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
export DISPLAY=":$display"
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done

# Both programs write their settings into a home of their own here, never into the user's.
mkdir -p "$work/home" "$work/sane.d" "$work/log"
echo wexasane >"$work/sane.d/dll.conf"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache"
export SANE_CONFIG_DIR="$work/sane.d" WEXA_LOG_DIR="$work/log" QT_QPA_PLATFORM=xcb
unset LANGUAGE LC_ALL LC_MESSAGES
export LANG=C.UTF-8

# start <name>: milliseconds from exec to the program's first mapped window.
start() {
  case $1 in
    WexaScan) taskset -c "$cpus" "$wait_bin" 30000 "$wexascan" -language=english ;;
    simple-scan) taskset -c "$cpus" "$wait_bin" 30000 simple-scan ;;
    before) taskset -c "$cpus" "$wait_bin" 30000 "$BEFORE" -language=english ;;
  esac 2>>"$work/log/stderr.txt"
}

programs=(WexaScan simple-scan)
[[ -n ${BEFORE:-} ]] && programs+=(before)
declare -A times
for p in "${programs[@]}"; do start "$p" >/dev/null; done
for i in $(seq "$runs"); do
  for p in "${programs[@]}"; do times[$p]+="$(start "$p") "; done
done

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
echo "exec to the first mapped window, ms (taskset -c $cpus, $runs starts each, load $(cut -d' ' -f1 /proc/loadavg))"
for p in "${programs[@]}"; do printf '%-12s %s\n' "$p:" "${times[$p]}"; done
printf '%-12s %8s\n' program "median ms"
for p in "${programs[@]}"; do
  # shellcheck disable=SC2086
  printf '%-12s %8.1f\n' "$p" "$(median ${times[$p]})"
done
# shellcheck disable=SC2086
w=$(median ${times[WexaScan]})
# shellcheck disable=SC2086
s=$(median ${times[simple-scan]})
echo "WexaScan / simple-scan: $(awk -v a="$w" -v b="$s" 'BEGIN { printf "%.2f", a / b }') (goal <= 1.0)"
