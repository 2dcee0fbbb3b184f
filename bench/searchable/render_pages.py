#!/usr/bin/env python3
"""Renders A4 pages at 300 dpi from Debian texts, for the searchable-document checks and benchmark.

Chinese pages take the prose of manual pages from manpages-zh, English pages the licence texts in
/usr/share/common-licenses; both are set with pango-view in faces that the OCR models were not
trained on (AR PL UMing CN, AR PL UKai CN, Liberation Sans Narrow). Each page is written as
NN-<lang>.png (8-bit grey) with its text in NN-<lang>.txt, the text as set on the page.

  render_pages.py OUT_DIR CHINESE_PAGES ENGLISH_PAGES
"""
import gzip
import os
import re
import subprocess
import sys

DPI = 300
A4 = (2480, 3508)  # pixels at 300 dpi
MARGIN_PX = 240    # 0.8 inch on every side
TEXT_WIDTH_PT = (A4[0] - 2 * MARGIN_PX) * 72 / DPI

CHINESE_MANS = ["ls", "cp", "mv", "rm", "mkdir", "chmod", "chown", "find", "grep", "tar", "gzip", "ln", "du",
                "df", "ps", "kill", "cat", "sort", "uniq", "wc", "head", "tail", "date", "touch"]
CHINESE_FACES = ["AR PL UMing CN 12", "AR PL UKai CN 12"]
ENGLISH_LICENCES = ["GPL-3", "Apache-2.0", "Artistic", "LGPL-3", "MPL-2.0", "GFDL-1.3", "GPL-2", "LGPL-2.1"]
ENGLISH_FACES = ["Liberation Sans Narrow 12"]


def man_prose(name):
    """Chinese sentences of a manual page's source, its roff requests and escapes taken out."""
    for section in ("1", "8"):
        path = "/usr/share/man/zh_CN/man%s/%s.%s.gz" % (section, name, section)
        if os.path.exists(path):
            break
    else:
        return []
    text = gzip.open(path, "rt", encoding="utf-8", errors="replace").read()
    paragraphs, current = [], []
    for line in text.splitlines():
        if line.startswith((".", "'")):
            if current:
                paragraphs.append("".join(current))
                current = []
            continue
        line = re.sub(r"\\f[BIRP]|\\f\(..|\\\(..|\\[&\-,/%|^~ ]|\\e", "", line).strip()
        if line:
            current.append(line)
    if current:
        paragraphs.append("".join(current))
    # Paragraphs that are mostly Chinese prose.
    keep = []
    for p in paragraphs:
        han = sum(1 for c in p if "\u4e00" <= c <= "\u9fff")
        if len(p) >= 20 and han >= 0.6 * len(p):
            keep.append(p)
    return keep


def licence_prose(name):
    text = open("/usr/share/common-licenses/" + name, encoding="utf-8").read()
    paragraphs = [re.sub(r"\s+", " ", p).strip() for p in re.split(r"\n\s*\n", text)]
    return [p for p in paragraphs if len(p) > 200 and p.isascii()]


def render(text, face, png):
    """Sets the text on an A4 page; False when it does not fit."""
    raw = png + ".raw.png"
    subprocess.run(["pango-view", "-q", "--dpi=%d" % DPI, "--font=" + face, "--width=%d" % TEXT_WIDTH_PT,
                    "--wrap=word-char", "--margin=0", "--antialias=gray", "--hinting=none", "-o", raw,
                    "/dev/stdin"], input=text.encode("utf-8"), check=True)
    size = subprocess.run(["identify", "-format", "%w %h", raw], capture_output=True, text=True, check=True).stdout
    width, height = (int(v) for v in size.split())
    if height > A4[1] - 2 * MARGIN_PX or width > A4[0] - 2 * MARGIN_PX:
        os.remove(raw)
        return False
    subprocess.run(["convert", raw, "-colorspace", "Gray", "-background", "white", "-gravity", "NorthWest",
                    "-splice", "%dx%d" % (MARGIN_PX, MARGIN_PX), "-extent", "%dx%d" % A4, "-units",
                    "PixelsPerInch", "-density", str(DPI), "-depth", "8", "-type", "Grayscale", png], check=True)
    os.remove(raw)
    return True


def fill_page(paragraphs, face, png):
    """As many whole paragraphs as fit on the page (found by halving), set on it."""
    low, high = 0, min(len(paragraphs), 60)
    while low < high:
        middle = (low + high + 1) // 2
        if render("\n".join(paragraphs[:middle]), face, png):
            low = middle
        else:
            high = middle - 1
    if low == 0:
        raise SystemExit("no paragraph fits: " + png)
    render("\n".join(paragraphs[:low]), face, png)
    return "\n".join(paragraphs[:low]), low


def main():
    out, chinese, english = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    os.makedirs(out, exist_ok=True)
    zh = [p for name in CHINESE_MANS for p in man_prose(name)]
    en = [p for name in ENGLISH_LICENCES for p in licence_prose(name)]
    number = 1
    for prose, faces, count, tag in ((zh, CHINESE_FACES, chinese, "zh"), (en, ENGLISH_FACES, english, "en")):
        for i in range(count):
            png = os.path.join(out, "%02d-%s.png" % (number, tag))
            text, used = fill_page(prose, faces[i % len(faces)], png)
            prose = prose[used:]
            open(png[:-4] + ".txt", "w", encoding="utf-8").write(text + "\n")
            number += 1


if __name__ == "__main__":
    main()
