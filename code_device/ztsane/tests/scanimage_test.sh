#!/usr/bin/env bash
# Runs Debian's scanimage against the wexasane backend and checks what it wrote with pnmfile.
# Usage: scanimage_test.sh <lib dir> <work dir> <case>; cases: list, runpaths, options, synthetic, english, duplex, page,
# resolution, batch, lineart, locales, pagesnap, doublefeed, scripts.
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
    # Listing loads what listing needs: the document reader, with its PDF and OFD libraries, only
    # when documents are fed.
    loaded=$(LD_DEBUG=files scanimage -L 2>&1 >/dev/null | sed -n 's/.*file=\([^ ]*\).*generating link map.*/\1/p')
    if grep -E 'libWexaImgFmt|libofd|libqpdf|libboost' <<<"$loaded"; then
      fail "scanimage -L loads the document reader's libraries (above)"
    fi
    ;;
  runpaths)
    # An installed copy of a library looks beside itself and in the loader's folders, never into the
    # build folder: every run path of the build's libraries is relative to their own folder.
    for f in "$lib_dir"/*.so*; do
      [[ -L $f ]] && continue
      for entry in $(readelf -d "$f" | sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]/\2/p' | tr ':' ' '); do
        [[ $entry == '$ORIGIN'* ]] || fail "$f has the run path $entry"
      done
    done
    ;;
  options)
    out=$(scanimage -d "$device" -A)
    echo "$out"
    # Titles (the backend gives them as descriptions too), current values, groups, inactive options.
    # The mode's values are SANE's well-known names in every language; its title follows the language.
    for want in "--mode auto|Color|Gray|Lineart [Color]" "--resolution auto|100..600dpi (in steps of 1) [200]" \
                "颜色模式" "纸张尺寸" "基本设置:" "--paper auto|A3|" "[A4]" "--multiout-type" "[inactive]" \
                "--language 简体中文|繁體中文|English|Tiếng Việt [简体中文]"; do
      [[ $out == *"$want"* ]] || fail "'$want' missing from scanimage -A"
    done
    ;;
  synthetic)
    # Plain front ends see the page size and duplex options and scan an A5 page through them.
    out=$(scanimage -d "$device" -A)
    echo "$out"
    for want in "--page-width 105..297mm (in steps of 1) [210]" "--page-height 105..420mm (in steps of 1) [297]" \
                "--duplex[=(yes|no)] [yes]"; do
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
    [[ $out == *"颜色模式"* && $out == *"--mode auto|Color|Gray|Lineart"* ]] || fail "language option did not switch: $out"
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
    scanimage -d "$device" --mode Lineart --format=pnm -o page.pnm
    expect_page page.pnm "PBM raw" "$(pixels 210 200)" "$(pixels 297 200)"
    ;;
  batch)
    # Duplex: two pages per sheet; then simplex: one.
    scanimage -d "$device" --batch=dup%d.pnm --format=pnm || true
    n=$(ls dup*.pnm 2>/dev/null | wc -l)
    [[ $n -eq $((WEXA_SIM_SHEETS * 2)) ]] || fail "duplex batch gave $n pages for $WEXA_SIM_SHEETS sheets"
    for f in dup*.pnm; do expect_page "$f" "PPM raw" "$(pixels 210 200)" "$(pixels 297 200)"; done
    scanimage -d "$device" --page 单面 --mode Gray --batch=simp%d.pnm --format=pnm || true
    n=$(ls simp*.pnm 2>/dev/null | wc -l)
    [[ $n -eq $WEXA_SIM_SHEETS ]] || fail "simplex batch gave $n pages for $WEXA_SIM_SHEETS sheets"
    for f in simp*.pnm; do expect_page "$f" "PGM raw" "$(pixels 210 200)" "$(pixels 297 200)"; done
    ;;
  locales)
    # Every language scans the kind of page that SANE's well-known mode names ask for.
    for lang in zh_CN.UTF-8 zh_TW.UTF-8 vi_VN.UTF-8; do
      for m in "Gray:PGM raw" "Lineart:PBM raw" "Color:PPM raw"; do
        LANG=$lang scanimage -d "$device" --mode "${m%%:*}" --format=pnm -o page.pnm || fail "$lang --mode ${m%%:*}"
        expect_page page.pnm "${m#*:}" "$(pixels 210 200)" "$(pixels 297 200)"
      done
    done
    ;;
  pagesnap)
    # A page beyond the scanner is rounded to its largest paper, and scanimage is told so.
    out=$(scanimage -d "$device" --page-width 1000 --page-height 2000 -A 2>&1)
    echo "$out"
    [[ $out == *"rounded value of page-width"* && $out == *"rounded value of page-height from 2000 to 420"* ]] ||
      fail "no rounding reported"
    [[ $out == *"--page-width 105..297mm (in steps of 1) [297]"* && $out == *"[420]"* ]] || fail "not read back as A3"
    # No automatic value: scanimage refuses it before asking the backend.
    if scanimage -d "$device" --page-width=auto -n 2>err.txt; then fail "--page-width=auto was taken"; fi
    cat err.txt
    ;;
  doublefeed)
    # A double-fed sheet ends the batch as a jammed feeder, not as an unknown status, and no
    # handling loses a page the scanner hands over: checking keeps what stopping keeps.
    for handling in "Keep image and stop scanning:4" "Keep image and check:4" "Discard the image and stop:2"; do
      rm -f df*.pnm
      WEXA_SIM_SHEETS=5 WEXA_SIM_DOUBLE_FEED_AT=2 scanimage -d "$device" --double-feed "${handling%:*}" \
        --resolution 100 --batch=df%d.pnm --format=pnm 2>err.txt || true
      cat err.txt
      grep -q "Document feeder jammed" err.txt || fail "${handling%:*}: no jammed-feeder message"
      if grep -q "Unknown SANE status" err.txt; then fail "an unknown status reached scanimage"; fi
      n=$(ls df*.pnm 2>/dev/null | wc -l)
      [[ $n -eq ${handling#*:} ]] || fail "${handling%:*}: $n pages, expected ${handling#*:}"
    done
    ;;
  scripts)
    # A script carries over between languages: the same values and page sizes in each.
    for lang in zh_CN.UTF-8 zh_TW.UTF-8 vi_VN.UTF-8 en_US.UTF-8; do
      export LANG=$lang
      scanimage -d "$device" --resolution 100 --page-width 210 --format=pnm -o w.pnm || fail "$lang width alone"
      expect_page w.pnm "PPM raw" 827 1169
      scanimage -d "$device" --resolution 100 --page-width 216 --page-height 279 --format=pnm -o l.pnm ||
        fail "$lang letter"
      expect_page l.pnm "PPM raw" 850 1100
      out=$(scanimage -d "$device" --paper Letter -A)
      [[ $out == *"--page-width 105..297mm (in steps of 1) [216]"* && $out == *"--page-height 105..420mm (in steps of 1) [279]"* ]] ||
        fail "$lang: Letter does not read as 216 x 279: $out"
      out=$(scanimage -d "$device" --paper "Maximum scan size" -A)
      [[ $out == *"[297]"* && $out == *"--page-height 105..420mm (in steps of 1) [420]"* ]] ||
        fail "$lang: the largest paper reads outside the ranges: $out"
      scanimage -d "$device" --page Simplex --double-feed "Keep image and check" --mode Gray --resolution 100 \
        --format=pnm -o s.pnm || fail "$lang: English values refused"
      expect_page s.pnm "PGM raw" 827 1169
    done
    ;;
  *)
    fail "unknown case $case_name"
    ;;
esac
echo "PASS: $case_name"
