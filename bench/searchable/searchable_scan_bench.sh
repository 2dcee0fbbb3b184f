#!/usr/bin/env bash
# Scan to folder with OCR->PDF on two cores against plain PDF, beside tesseract making a PDF of each
# page with one thread; the character error rates of both searchable PDFs through pdftotext.
#
#   bench/searchable/searchable_scan_bench.sh <release build dir with -DWEXA_BENCH=ON> [pages]
# Renders `pages` A4 pages at 300 dpi (default 20: half Chinese, half English) into a scratch folder.
set -euo pipefail
build=$1
count=${2:-20}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d /tmp/searchable-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT

python3 "$here/render_pages.py" "$work/pages" $((count / 2)) $((count - count / 2))
echo "== suite: scan to folder, plain PDF and OCR->PDF (taskset -c 0,1); load average: $(cut -d' ' -f1-3 /proc/loadavg)"
taskset -c 0,1 "$build/bin/searchable_scan_bench" "$work/pages" "$work/suite" | tee "$work/suite.txt"

echo "== tesseract PAGE out pdf, one thread, the same two cores"
start=$(date +%s.%N)
for page in "$work"/pages/*.png; do
  name=$(basename "$page" .png)
  case $name in *-zh) lang=chi_sim+eng ;; *) lang=eng ;; esac
  OMP_THREAD_LIMIT=1 taskset -c 0,1 tesseract "$page" "$work/tess-$name" -l "$lang" pdf >/dev/null 2>&1
done
end=$(date +%s.%N)
python3 - "$start" "$end" "$count" "$work/suite.txt" <<'PY'
import re, sys
start, end, count = float(sys.argv[1]), float(sys.argv[2]), int(sys.argv[3])
tesseract = 60 * count / (end - start)
print("tesseract: %.2f s a page, %.1f pages/min" % ((end - start) / count, tesseract))
suite = re.search(r"worker .* ([0-9.]+) pages/min", open(sys.argv[4]).read())
if suite:
    print("suite's recognition / tesseract's: %.1f x (goal: at least 5)" % (float(suite.group(1)) / tesseract))
PY
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"

echo "== character error rates (pdftotext of each searchable PDF against the text set on the page)"
i=1
for page in "$work"/pages/*.png; do
  name=$(basename "$page" .png)
  pdftotext "$work/suite/ocr$i.pdf" "$work/suite-$name.txt"
  pdftotext "$work/tess-$name.pdf" "$work/tess-$name.txt"
  echo "$name: suite $(python3 "$here/cer.py" "$work/pages/$name.txt" "$work/suite-$name.txt") %," \
       "tesseract $(python3 "$here/cer.py" "$work/pages/$name.txt" "$work/tess-$name.txt") %"
  i=$((i + 1))
done
ls -l "$work"/tess-*.pdf | awk '{s += $5} END {print "tesseract PDFs: " s " bytes"}'
