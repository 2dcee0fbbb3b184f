#!/usr/bin/env bash
# Searchable documents through WexaScan as a new user makes them, under Xvfb: six pages of Debian
# texts in the simulated scanner's feeder, 300 dpi set in the settings dialog, scan to folder with
# "OCR->PDF" and then "OCR->OFD", Export of the scanned pages to "OCR->RTF"; then the documents are
# checked (qpdf, pdffonts, pdfimages, pdftotext, unzip, xmllint, LibreOffice) and their text set
# against the engine's own reading of the same scanned pages.
#
#   searchable_scan_acceptance.sh BUILD_DIR [WORK_DIR]
# BUILD_DIR: a release build with -DWEXA_BENCH=ON and the targets WexaScan and searchable_page_text.
# WORK_DIR (default: a new folder under /tmp) keeps the documents, the texts and the screenshots
# (shots/*.png: look at them). PAGES_DIR=<folder of NN-<lang>.png/.txt pages> skips the rendering.
#
# Not a CTest test: it needs the installed release backend (wexasane with the simulated scanner,
# whose feeder WEXA_SIM_DOCUMENTS fills), Xvfb, xdotool, ImageMagick's import, poppler-utils, qpdf,
# libxml2-utils, unzip and LibreOffice (scripts/install-deps.sh --acceptance). The program runs with its
# configuration in WORK_DIR (first.cfg beside the program, removed again at the end), so that the
# user's own settings stay as they are.
#
# The dialogs are driven by keyboard where Qt allows it (menus, combo box lists, message boxes) and
# otherwise by clicks at offsets inside the dialog found by its title; the dialog sizes are checked
# first, so that a changed layout stops the script instead of clicking beside the controls. The
# titles are those of a first start, which is in Simplified Chinese.
set -euo pipefail

build=$(cd "$1" && pwd)
work=${2:-$(mktemp -d /tmp/searchable-acceptance.XXXXXX)}
mkdir -p "$work"
work=$(cd "$work" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source_root=$(cd "$here/../../../../.." && pwd)
bench=$source_root/bench/searchable
program=$build/bin/WexaScan
page_text=$build/bin/searchable_page_text

for tool in Xvfb xdpyinfo xdotool import qpdf pdftotext pdffonts pdfimages unzip xmllint soffice python3; do
  command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 2; }
done
[ -x "$program" ] && [ -x "$page_text" ] || { echo "build WexaScan and searchable_page_text in $build" >&2; exit 2; }
[ -e "$build/bin/first.cfg" ] && { echo "$build/bin/first.cfg exists already; not touching it" >&2; exit 2; }

shots=$work/shots
out=$work/out
mkdir -p "$shots" "$out/pdf" "$out/ofd" "$out/rtf" "$work/feeder" "$work/data/Cfg" "$work/docs/Cache" "$work/check"

# --- the pages -----------------------------------------------------------------------------------
pages=${PAGES_DIR:-$work/pages}
if [ -z "${PAGES_DIR:-}" ]; then
  echo "== rendering 3 Chinese and 3 English pages at 300 dpi"
  python3 "$bench/render_pages.py" "$pages" 3 3
fi
cp "$pages"/*.png "$work/feeder/"
names=($(cd "$pages" && ls *.png | sed 's/\.png$//'))
[ ${#names[@]} -eq 6 ] || { echo "expected 6 pages in $pages" >&2; exit 2; }

# --- the program under a frame buffer ------------------------------------------------------------
printf '[constraints]\nlocal_data_path=%s/data\n' "$work" >"$build/bin/first.cfg"
printf '[save]\ncachePath=%s/docs/Cache/\n' "$work" >"$work/data/Cfg/config.ini"
xvfb_pid=
program_pid=
finish() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -f "$build/bin/first.cfg"
}
trap finish EXIT

display=90
while [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1600x1000x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=:$display
for _ in $(seq 1 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.2; done

win() { { xdotool search --name "$1" 2>/dev/null || true; } | head -1; }
wait_win() {
  local w
  for _ in $(seq 1 "$((${2:-30} * 2))"); do
    w=$(win "$1")
    if [ -n "$w" ]; then echo "$w"; return 0; fi
    sleep 0.5
  done
  echo "no window '$1' after ${2:-30} s" >&2
  return 1
}
wait_gone() {
  for _ in $(seq 1 "$((${2:-30} * 2))"); do
    [ -z "$(win "$1")" ] && return 0
    sleep 0.5
  done
  echo "window '$1' still there after ${2:-30} s" >&2
  return 1
}
shot() { import -window root "$shots/$1.png"; }
# Stops unless the window has about the size the click offsets were measured on: the machine's fonts
# move a dialog's sides by a few pixels (742x572 against 749x571 with another set of CJK faces), a changed
# layout by far more.
expect_size() {
  local size
  size=$(xdotool getwindowgeometry "$1" | awk '/Geometry/ {print $2}')
  local w=${size%x*} h=${size#*x} ew=${2%x*} eh=${2#*x}
  if [ -z "$size" ] || [ $(( w > ew ? w - ew : ew - w )) -gt 16 ] || [ $(( h > eh ? h - eh : eh - h )) -gt 16 ]; then
    echo "window $1 is $size, not about $2: the dialog's layout changed" >&2; shot layout-changed; exit 1
  fi
}
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; sleep 0.5; }
main_title='^扫描软件$'
# Menu `menu` of the menu bar (0 = File), its item `item` (1 = first), by keyboard.
menu() {
  xdotool windowfocus --sync "$(win "$main_title")"
  xdotool key alt
  sleep 0.4
  for _ in $(seq 1 "$1"); do xdotool key Right; done
  xdotool key Down
  sleep 0.5
  for _ in $(seq 2 "$2"); do xdotool key Down; done
  sleep 0.3
  xdotool key Return
}
# Answers the end-of-scan question ("continue scanning?") with No.
answer_no() {
  local box
  box=$(wait_win '^提示$' "${1:-120}")
  xdotool windowfocus --sync "$box"
  xdotool key alt+n
  wait_gone '^提示$' 10
}

(cd "$work" && HOME="$work/home" WEXA_SIM_DOCUMENTS="$work/feeder" LANG=C.UTF-8 exec "$program" >"$work/wexascan.log" 2>&1) &
program_pid=$!
wait_win "$main_title" 60 >/dev/null
sleep 3
shot 01-started

# --- 300 dpi in the settings dialog ("Scan" menu, "Scan settings") --------------------------------
menu 1 2
settings=$(wait_win '^WexaScan  ' 30)
sleep 1
expect_size "$settings" 749x571
click "$settings" 628 445  # the resolution's spin box
xdotool key ctrl+a
xdotool type --delay 60 300
xdotool key Tab
sleep 1
shot 02-settings-300dpi
xdotool key Return
wait_gone '^WexaScan  ' 20

# --- scan to folder ("Scan" menu, "Scan to...") ---------------------------------------------------
scan_to_folder() {  # folder, how many times End then Up in the format list, screenshot name
  local dialog browse
  dialog=$(wait_win '^批量扫描$' 30)
  sleep 1
  expect_size "$dialog" 773x389
  click "$dialog" 747 23  # "..." beside the folder
  browse=$(wait_win '^浏览目录$' 20)
  sleep 1
  xdotool type --delay 20 "$1/"
  xdotool key Return
  wait_gone '^浏览目录$' 10
  click "$dialog" 481 302  # the format's list
  xdotool key End
  for _ in $(seq 1 "$2"); do xdotool key Up; done
  sleep 0.3
  xdotool key Return
  sleep 0.5
  shot "$3"
  click "$dialog" 635 365  # "OK and scan"
}
count_files() { find "$1" -maxdepth 1 -name "*.$2" | wc -l; }
wait_documents() {  # folder, suffix: until six documents are there and the OCR worker is done
  for _ in $(seq 1 300); do
    [ "$(count_files "$1" "$2")" -ge 6 ] && [ -z "$(win 'OCR')" ] && return 0
    sleep 1
  done
  echo "the scan to $1 did not finish" >&2
  return 1
}

echo "== scan to folder with OCR->PDF"
menu 1 5
scan_to_folder "$out/pdf" 1 03-format-ocr-pdf
sleep 2
shot 04-scanning
wait_documents "$out/pdf" pdf
answer_no 300
shot 05-pdf-scan-done

# The feeder is empty now; choosing the device again opens it with the documents put back.
menu 1 1
chooser=$(wait_win '^选择设备$' 20)
xdotool windowfocus --sync "$chooser"
xdotool key Return
wait_gone '^选择设备$' 20
sleep 3

echo "== scan to folder with OCR->OFD"
menu 1 5
question=$(wait_win '^询问$' 20)  # pages in the list: "Clear, then start scan"
xdotool windowfocus --sync "$question"
xdotool key space
scan_to_folder "$out/ofd" 0 06-format-ocr-ofd
sleep 2
shot 07-ofd-ocr-running
wait_documents "$out/ofd" ofd
answer_no 300
shot 08-ofd-scan-done

echo "== Export of the scanned pages to OCR->RTF"
menu 0 5  # "File" menu, "Export..."
export_dialog=$(wait_win '^导出$' 20)
sleep 1
expect_size "$export_dialog" 760x560
click "$export_dialog" 381 391  # file type
xdotool key End Return
sleep 0.5
click "$export_dialog" 509 463  # "All Pages"
click "$export_dialog" 17 535   # "Save as multipages"
# The name field takes no '/': the folders are entered one by one from the program's folder.
click "$export_dialog" 381 360
for part in out rtf; do
  xdotool key ctrl+a
  xdotool type --delay 20 "$part"
  xdotool key Return
  sleep 0.7
done
xdotool key ctrl+a
xdotool type --delay 20 pages
sleep 0.3
shot 09-export-rtf
xdotool key Return
done_box=$(wait_win '^提示$' 300)
shot 10-export-done
xdotool windowfocus --sync "$done_box"
xdotool key Return
sleep 1
shot 11-finished

# --- the documents -------------------------------------------------------------------------------
echo "== checks"
cer() { python3 "$bench/cer.py" "$1" "$2"; }
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
check=$work/check
pdfs=($(ls "$out"/pdf/*.pdf))
ofds=($(ls "$out"/ofd/*.ofd))
[ ${#pdfs[@]} -eq 6 ] || fail "${#pdfs[@]} PDF files"
[ ${#ofds[@]} -eq 6 ] || fail "${#ofds[@]} OFD files"
for i in 0 1 2 3 4 5; do
  name=${names[$i]}
  pdf=${pdfs[$i]}
  ofd=${ofds[$i]}
  qpdf --check "$pdf" >"$check/qpdf-$name.txt" 2>&1 || fail "qpdf --check $pdf"
  fonts=$(pdffonts "$pdf" | tail -n +3)
  [ "$(echo "$fonts" | wc -l)" -eq 1 ] && echo "$fonts" | grep -q '^GlyphLessFont .* yes ' ||
    fail "$pdf fonts: $fonts"
  pdfimages -list "$pdf" | tail -n +3 | awk '{print $4 "x" $5, $13 "x" $14 " dpi"}' >"$check/image-$name.txt"
  grep -q "^2480x3508 300x300 dpi$" "$check/image-$name.txt" || fail "$pdf image: $(cat "$check/image-$name.txt")"
  pdfimages -png "$pdf" "$check/scan-$name"
  "$page_text" "$check/scan-$name-000.png" >"$check/engine-$name.txt"
  pdftotext "$pdf" "$check/pdf-$name.txt"
  unzip -tq "$ofd" >/dev/null || fail "unzip -t $ofd"
  for part in $(unzip -Z1 "$ofd" | grep '\.xml$'); do
    unzip -p "$ofd" "$part" | xmllint --noout - || fail "xmllint $ofd $part"
  done
  unzip -p "$ofd" $(unzip -Z1 "$ofd" | grep 'Content\.xml$') |
    python3 -c 'import html, re, sys; print("\n".join(html.unescape(t) for t in re.findall(r"<ofd:TextCode[^>]*>(.*?)</ofd:TextCode>", sys.stdin.read(), re.S)))' \
      >"$check/ofd-$name.txt"
  engine=$(cer "$pages/$name.txt" "$check/engine-$name.txt")
  text=$(cer "$pages/$name.txt" "$check/pdf-$name.txt")
  runs=$(cer "$pages/$name.txt" "$check/ofd-$name.txt")
  echo "$name: CER engine $engine %, pdftotext $text %, OFD runs $runs %"
  python3 -c "import sys; sys.exit(abs($text - $engine) > 1 or abs($runs - $engine) > 1)" ||
    fail "$name: the documents' text is more than a point from the engine's"
done

rtf=$out/rtf/pages.rtf
if [ -s "$rtf" ]; then
  soffice -env:UserInstallation="file://$work/lo-profile" --headless --convert-to "txt:Text (encoded):UTF8" \
    "$rtf" --outdir "$check" >/dev/null 2>&1 || fail "LibreOffice does not convert $rtf"
  # Export read the pages in the list, which are the OFD documents' JPEG page images: the engine's
  # own reading of those, one page after the other, against what LibreOffice reads from the RTF.
  # Compared are the characters (white space left out) that a diff of the two adds or removes, in per
  # cent of the engine's characters (a whole-text edit distance in Python would take minutes here).
  for i in 0 1 2 3 4 5; do
    image=$(unzip -Z1 "${ofds[$i]}" | grep -E '^Doc_0/Res/.*\.(jpg|png)$' | head -1)
    unzip -p "${ofds[$i]}" "$image" >"$check/ofd-image-${names[$i]}.${image##*.}"
    "$page_text" "$check/ofd-image-${names[$i]}.${image##*.}"
  done >"$check/engine-listed-pages.txt"
  chars() { python3 -c 'import sys; print("\n".join("".join(open(sys.argv[1], encoding="utf-8-sig").read().split())))' "$1"; }
  chars "$check/engine-listed-pages.txt" >"$check/engine-all.chars"
  chars "$check/pages.txt" >"$check/rtf-all.chars"
  changed=$({ diff "$check/engine-all.chars" "$check/rtf-all.chars" || true; } | grep -c '^[<>]' || true)
  total=$(wc -l <"$check/engine-all.chars")
  share=$(python3 -c "print('%.2f' % (100.0 * $changed / max(1, $total)))")
  echo "RTF through LibreOffice: $changed of $total characters differ from the engine's reading of the exported pages ($share %)"
  python3 -c "import sys; sys.exit($share > 1)" || fail "the RTF's text is more than a point from the engine's"
else
  fail "no $rtf"
fi

echo "documents in $out, texts in $check, screenshots in $shots"
[ "$failures" -eq 0 ] && echo "all checks passed" || { echo "$failures checks failed"; exit 1; }
