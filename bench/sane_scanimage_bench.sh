#!/usr/bin/env bash
# Benchmark: Debian's scanimage reading 300 dpi colour pages from the wexasane backend and from Debian's
# "test" backend at the same pixel geometry into files (--batch), in one run; prints MB/s of both,
# their ratio and the ratio to memcpy (as measured by bench/sane_frontend_bench when it is built).
#
# Usage: bench/sane_scanimage_bench.sh [build dir]   (default build/bench-sane, a Release build made here)
# Pages per run: PAGES (default 10); each figure is the median of three runs, each run limited to
# TIMEOUT seconds (default 300; a run that hangs ends the benchmark with a message). Figures: whole runs
# (start-up included) and the marginal rate between a run of PAGES pages and one of PAGES/2, which
# leaves out each backend's fixed start-up (wexasane's sane_init waits 0.5 s for the driver).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/bench-sane}
pages=${PAGES:-10}
half=$((pages / 2))

if [[ ! -f $build/build.ninja ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DWEXA_TESTS=OFF >/dev/null
fi
cmake --build "$build" --target wexasane >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# One SANE configuration per backend: each scanimage loads only the backend it measures.
mkdir -p "$work/wexa.d" "$work/test.d" "$work/log"
echo wexasane >"$work/wexa.d/dll.conf"
echo test >"$work/test.d/dll.conf"
export LD_LIBRARY_PATH="$build/lib" WEXA_LOG_DIR="$work/log"
# The language pack follows the locale: English texts for the option values below.
unset LANGUAGE LC_ALL LC_MESSAGES
export LANG=C.UTF-8
timeout_s=${TIMEOUT:-300}

# A4 at 300 dpi is 2480 x 3508 pixels. The test backend stops at 200 mm, so it gets nearly the
# same pixels from 141 x 200 mm at 446 dpi (2476 x 3512).
wexa_args=(-d "wexasane:WexaScan WS-7160" --mode Color --resolution 300 --paper A4 --page Simplex)
test_args=(-d test --mode Color --depth 8 --resolution 446 -l 0 -t 0 -x 141 -y 200
           --source Flatbed --test-picture "Color pattern")

# once <name> <pages> <args...>: prints "<seconds> <bytes>" of one scanimage run writing <pages> pages.
once() {
  local name=$1 n=$2
  shift 2
  local out="$work/$name"
  rm -rf "$out"
  mkdir -p "$out"
  local t0 t1
  t0=$(date +%s.%N)
  local rc=0
  SANE_CONFIG_DIR="$work/${name%%-*}.d" WEXA_SIM_SHEETS=$n timeout "$timeout_s" scanimage "$@" --format=pnm --batch="$out/p%d.pnm" --batch-count="$n" \
    >/dev/null 2>&1 || rc=$?
  t1=$(date +%s.%N)
  if [[ $rc -eq 124 ]]; then
    echo "$name: scanimage gave no result within $timeout_s s; the benchmark stops here" >&2
    exit 1
  fi
  local count bytes
  count=$(ls "$out" | wc -l)
  [[ $count -eq $n ]] || { echo "$name: $count pages instead of $n" >&2; exit 1; }
  bytes=$(cat "$out"/*.pnm | wc -c)
  rm -rf "$out"
  echo "$(awk -v a="$t1" -v b="$t0" 'BEGIN { printf "%.3f", a - b }') $bytes"
}

# run: the median of three runs (by time), so that a busy machine disturbs the figures less.
run() {
  local lines=() line
  for _ in 1 2 3; do
    line=$(once "$@") || exit 1
    lines+=("$line")
  done
  printf '%s\n' "${lines[@]}" | sort -n -k1,1 | sed -n 2p
}

mbps() { awk -v t="$1" -v b="$2" 'BEGIN { printf "%.1f", b / 1048576 / t }'; }
minus() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a - b }'; }

read -r w_t w_b < <(run wexa "$pages" "${wexa_args[@]}")
read -r w_th w_bh < <(run wexa-half "$half" "${wexa_args[@]}")
read -r s_t s_b < <(run test "$pages" "${test_args[@]}")
read -r s_th s_bh < <(run test-half "$half" "${test_args[@]}")

w_marg=$(mbps "$(minus "$w_t" "$w_th")" "$((w_b - w_bh))")
s_marg=$(mbps "$(minus "$s_t" "$s_th")" "$((s_b - s_bh))")
printf '%-10s %6s %12s %10s %14s\n' backend pages bytes "run MB/s" "marginal MB/s"
printf '%-10s %6d %12d %10s %14s\n' wexasane "$pages" "$w_b" "$(mbps "$w_t" "$w_b")" \
  "$(mbps "$(minus "$w_t" "$w_th")" "$((w_b - w_bh))")"
printf '%-10s %6d %12d %10s %14s\n' test "$pages" "$s_b" "$(mbps "$s_t" "$s_b")" \
  "$(mbps "$(minus "$s_t" "$s_th")" "$((s_b - s_bh))")"
echo "wexasane / test marginal rate: $(awk -v a="$w_marg" -v b="$s_marg" 'BEGIN { printf "%.2f", a / b }') (goal >= 2)"
