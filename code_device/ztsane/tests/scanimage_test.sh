#!/usr/bin/env bash
# Runs Debian's scanimage against the wexasane backend and checks what it wrote with pnmfile.
# Usage: scanimage_test.sh <lib dir> <work dir> <case>; cases: list, options, synthetic, english, duplex, page,
# resolution, batch, lineart.
set -euo pipefail

lib_dir=$1
work=$2
case_name=$3

rm -rf "$work"
mkdir -p "$work/sane.d" "$work/log"
echo wexasane > "$work/sane.d/dll.conf"
export SANE_CONFIG_DIR="$work/sane.d"
export LD_LIBRARY_PATH="$lib_dir${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
export WEXA_LOG_DIR="$work/log"
unset WEXA_SIM_CATALOGUE WEXA_SIM_PAPER_JAM_AT WEXA_SIM_DOUBLE_FEED_AT WEXA_SIM_COVER_OPEN
export WEXA_SIM_SHEETS=${WEXA_SIM_SHEETS:-2}
# The language pack follows the locale; the cases below read the default language's texts unless
# they pick another locale.
unset LANGUAGE LC_ALL LC_MESSAGES
export LANG=zh_CN.UTF-8
device="wexasane:WexaScan WS-7160"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Pixels of a side: round(mm * dpi / 25.4), as the simulated scanner computes them.
pixels() { awk -v mm="$1" -v dpi="$2" 'BEGIN { printf "%d", mm * dpi / 25.4 + 0.5 }'; }

# pnmfile's report of a page: "<kind>, <w> by <h>".
expect_page() {
  local file=$1 kind=$2 w=$3 h=$4
  local got
  got=$(pnmfile "$file")
  echo "$got"
  [[ $got == *"$kind, $w by $h"* ]] || fail "$file: expected $kind $w x $h, pnmfile says: $got"
}

cd "$work"
case $case_name in
  list)
    out=$(scanimage -L)
    echo "$out"
    [[ $out == *"device \`$device'"* ]] || fail "device not listed"
    [[ $out == *"Wexa"* ]] || fail "vendor not listed"
    ;;
  options)
    out=$(scanimage -d "$device" -A)
    echo "$out"
    # Titles (the backend gives them as descriptions too), current values, groups, inactive options.
    for want in "--mode auto|24位彩色|256级灰度|黑白 [24位彩色]" "--resolution auto|100..600dpi (in steps of 1) [200]" \
                "颜色模式" "纸张尺寸" "基本设置:" "--paper auto|A3|" "[A4]" "--multiout-type" "[inactive]" \
                "--language 简体中文|繁體中文|English|Tiếng Việt [简体中文]"; do
      [[ $out == *"$want"* ]] || fail "'$want' missing from scanimage -A"
    done
    ;;
  synthetic)
    # Plain front ends see the page size and duplex options and scan an A5 page through them.
    out=$(scanimage -d "$device" -A)
    echo "$out"
    for want in "--page-width auto|<int> [210]" "--page-height auto|<int> [297]" "--duplex[=(auto|yes|no)] [yes]"; do
      [[ $out == *"$want"* ]] || fail "'$want' missing from scanimage -A"
    done
    out=$(scanimage -d "$device" --page-width 148 --page-height 210 -A)
    [[ $out == *"--paper auto|"*"[A5]"* ]] || fail "148 x 210 mm did not choose A5: $out"
    scanimage -d "$device" --page-width 148 --page-height 210 --format=pnm -o a5.pnm
    expect_page a5.pnm "PPM raw" "$(pixels 148 200)" "$(pixels 210 200)"
    ;;
  english)
    # An English locale shows English texts and SANE's well-known mode names.
    out=$(LANG=en_US.UTF-8 scanimage -d "$device" -A)
    echo "$out"
    for want in "--mode auto|Color|Gray|Lineart [Color]" "Color mode" "Paper size" "Basic settings:" \
                "--language 简体中文|繁體中文|English|Tiếng Việt [English]"; do
      [[ $out == *"$want"* ]] || fail "'$want' missing from scanimage -A under en_US"
    done
    LANG=en_US.UTF-8 scanimage -d "$device" --mode Gray --format=pnm -o grey.pnm
    expect_page grey.pnm "PGM raw" "$(pixels 210 200)" "$(pixels 297 200)"
    # The language option switches the texts of the running front end.
    out=$(LANG=en_US.UTF-8 scanimage -d "$device" --language 简体中文 -A)
    [[ $out == *"颜色模式"* && $out == *"--mode auto|24位彩色|256级灰度|黑白"* ]] || fail "language option did not switch: $out"
    ;;
  duplex)
    # Single-sided through the synthetic duplex option makes the two-sided options inactive.
    out=$(scanimage -d "$device" --duplex=no -A)
    echo "$out"
    for name in is-exchange is-rotate-bkg-180; do
      line=$(grep -A1 -e "--$name" <<<"$out" | tr '\n' ' ')
      [[ $line == *"[inactive]"* ]] || fail "$name not inactive after --duplex=no: $line"
    done
    out=$(scanimage -d "$device" --duplex=yes -A)
    line=$(grep -e "--is-exchange" <<<"$out")
    [[ $line != *"[inactive]"* ]] || fail "is-exchange inactive after --duplex=yes: $line"
    # An inactive option refuses a value instead of dropping it.
    if scanimage -d "$device" --binary-threshold 100 -n 2>err.txt; then fail "a set of an inactive option succeeded"; fi
    cat err.txt
    ;;
  page)
    scanimage -d "$device" --format=pnm -o page.pnm
    expect_page page.pnm "PPM raw" "$(pixels 210 200)" "$(pixels 297 200)"
    ;;
  resolution)
    scanimage -d "$device" --resolution 300 --format=pnm -o page.pnm
    expect_page page.pnm "PPM raw" "$(pixels 210 300)" "$(pixels 297 300)"
    ;;
  lineart)
    scanimage -d "$device" --mode 黑白 --format=pnm -o page.pnm
    expect_page page.pnm "PBM raw" "$(pixels 210 200)" "$(pixels 297 200)"
    ;;
  batch)
    # Duplex: two pages per sheet; then simplex: one.
    scanimage -d "$device" --batch=dup%d.pnm --format=pnm || true
    n=$(ls dup*.pnm 2>/dev/null | wc -l)
    [[ $n -eq $((WEXA_SIM_SHEETS * 2)) ]] || fail "duplex batch gave $n pages for $WEXA_SIM_SHEETS sheets"
    for f in dup*.pnm; do expect_page "$f" "PPM raw" "$(pixels 210 200)" "$(pixels 297 200)"; done
    scanimage -d "$device" --page 单面 --mode 256级灰度 --batch=simp%d.pnm --format=pnm || true
    n=$(ls simp*.pnm 2>/dev/null | wc -l)
    [[ $n -eq $WEXA_SIM_SHEETS ]] || fail "simplex batch gave $n pages for $WEXA_SIM_SHEETS sheets"
    for f in simp*.pnm; do expect_page "$f" "PGM raw" "$(pixels 210 200)" "$(pixels 297 200)"; done
    ;;
  *)
    fail "unknown case $case_name"
    ;;
esac
echo "PASS: $case_name"
