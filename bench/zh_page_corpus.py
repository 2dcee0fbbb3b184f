#!/usr/bin/env python3
"""Chinese page corpus of the page benchmark (chinese_page_bench).

Text of the Chinese manual pages (manpages-zh, zh_CN and zh_TW through groff -Tutf8) and of the
Debian reference (debian-reference-zh-cn, -zh-tw), cut into page texts of a prose set (at most 5 %
ASCII) and a mixed set, set by pango-view on A4 at 300 dpi in the fonts that model training holds
out, in one column and in two (two renders side by side), and turned into ImageMagick variants:
Gaussian noise, blur, JPEG quality 75, +-2 degrees of skew (read with deskew) and turns of 90, 180
and 270 degrees (read with the orientation analysis). The truth of a page is its source text.

The faces come in the three sets of the model report: the training faces are never set here; the
validation faces (--split validation, the default) are those every choice of the model builder and
of the chain is made on; the test faces (--split test) are set in no model, test or choice and are
read once at the end. Beside the pango pages each split has pages of Debian's typeset manuals
(debian-reference PDFs through pdftoppm, truth from pdftotext), its own page numbers per split.

Scans: the "scan200", "scan300" and "scan400" variants take the clean 300 dpi render to 200, 300
or 400 dpi, turn it a little, blur it, add noise, lighten or darken the strokes (thin and bold
binarisations) and store it as JPEG, as a flatbed scanner and its driver would.

Fixed file lists and seeds: the same packages give the same corpus. Writes <out>/manifest.tsv and
<out>/versions.txt (the package versions the corpus was made from).

Run: python3 bench/zh_page_corpus.py <out-dir> [--pages N] [--split validation|test] [--variants LIST]
"""
import argparse
import gzip
import html.parser
import os
import random
import re
import subprocess
import sys

MAN_PAGES = ["tar", "ls", "cp", "chmod", "find", "grep", "make", "cron", "ssh", "sed", "man", "passwd",
             "mount", "kill", "ps", "top", "rsync", "diff", "su", "bash"]
REFERENCE_CHAPTERS = ["ch01", "ch02", "ch03", "ch04", "ch05", "ch06"]
# (font family as pango names it, short name, traditional, style)
FONTS = {
    "validation": [
        ("AR PL UKai CN", "ukai", False, "kai"),
        ("AR PL UMing CN", "uming", False, "song"),
        ("HanaMinA", "hanamin", False, "song"),
        ("AR PL UKai TW", "ukai", True, "kai"),
        ("AR PL UMing TW", "uming", True, "song"),
        ("cwTeXMing", "cwming", True, "song"),
    ],
    "test": [
        ("TW-Sung", "twsung", False, "song"),
        ("Droid Sans Fallback", "droid", False, "hei"),
        ("LXGW WenKai", "wenkai", False, "kai"),
        ("TW-Sung", "twsung", True, "song"),
        ("cwTeXHeiBold", "cwheib", True, "hei"),
        ("cwTeXKai", "cwkai", True, "kai"),
        ("cwTeXFangSong", "cwfs", True, "fangsong"),
    ],
}
# Page texts of each set the validation split may use before the test split's begin.
TEST_TEXT_SKIP = 8
# Prose pages of the typeset manuals (1-based PDF page numbers; pages of tables are left out, their
# text comes out of pdftotext column by column), apart per split.
MANUAL_PAGES = {"validation": [65, 90, 220], "test": [50, 80, 100]}
MANUAL_PDF = "/usr/share/doc/debian-reference-{0}/docs/debian-reference.{0}.pdf"
PACKAGES = ["manpages-zh", "debian-reference-zh-cn", "debian-reference-zh-tw", "fonts-arphic-ukai",
            "fonts-arphic-uming", "fonts-hanazono", "fonts-cwtex-ming", "pango1.0-tools", "imagemagick-6.q16",
            "groff-base", "tesseract-ocr", "tesseract-ocr-chi-sim", "tesseract-ocr-chi-tra", "fonts-cns11643-sung",
            "fonts-droid-fallback", "fonts-lxgw-wenkai", "fonts-cwtex-heib", "fonts-cwtex-kai", "fonts-cwtex-fs",
            "poppler-utils"]
# ImageMagick variants: name, arguments, how the page is read (deskew, orientation) and its turn.
VARIANTS = [
    ("clean", [], 0, 0),
    ("noise", ["-seed", "7", "-attenuate", "0.4", "+noise", "Gaussian"], 0, 0),
    ("blur", ["-blur", "0x1.2"], 0, 0),
    ("jpeg75", ["-quality", "75"], 0, 0),
    ("skew+2", ["-background", "white", "-rotate", "2"], 1, 0),
    ("skew-2", ["-background", "white", "-rotate", "-2"], 1, 0),
    ("rot90", ["-rotate", "90"], 0, 90),
    ("rot180", ["-rotate", "180"], 0, 180),
    ("rot270", ["-rotate", "270"], 0, 270),
    ("scan200", ["-resize", "66.667%", "-background", "white", "-rotate", "0.4", "-blur", "0x0.6", "-seed", "11",
                 "-attenuate", "0.3", "+noise", "Gaussian", "-level", "0%,88%", "-quality", "80"], 1, 0),
    ("scan300", ["-background", "white", "-rotate", "-0.6", "-blur", "0x0.9", "-seed", "12", "-attenuate", "0.3",
                 "+noise", "Gaussian", "-level", "12%,100%", "-quality", "80"], 1, 0),
    ("scan400", ["-resize", "133.333%", "-background", "white", "-rotate", "0.8", "-blur", "0x1.3", "-seed", "13",
                 "-attenuate", "0.3", "+noise", "Gaussian", "-gamma", "0.7", "-quality", "85"], 1, 0),
]
JPEG_VARIANTS = ("jpeg75", "scan200", "scan300", "scan400")
A4 = (2480, 3508)   # pixels at 300 dpi
MARGIN = 236        # 2 cm
POINT_SIZE = 10.5
PAGE_CHARS = 700    # characters of one page text (a third of a page: keeps the peer's runs short)


# ImageMagick draws its noise in as many streams as it runs threads: with -seed the image is the same only
# for the same thread count, so a corpus made on another number of cores had other scans (and other
# figures, peak memory among them). One thread makes it the same on every machine.
MAGICK_ENV = dict(os.environ, MAGICK_THREAD_LIMIT="1")


def run(cmd, **kw):
    return subprocess.run(cmd, check=True, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=MAGICK_ENV,
                          **kw).stdout


def man_text(lang, page):
    for section in ("1", "8"):
        path = f"/usr/share/man/{lang}/man{section}/{page}.{section}.gz"
        if os.path.exists(path):
            src = gzip.open(path).read()
            out = run(["groff", "-Kutf8", "-Tutf8", "-man", "-P-cbou"], input=src)
            return out.decode("utf-8", "replace")
    return ""


class _Text(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.parts, self.skip = [], 0

    def handle_starttag(self, tag, attrs):
        if tag in ("script", "style", "pre"):
            self.skip += 1
        if tag in ("p", "div", "li", "h1", "h2", "h3", "br", "tr"):
            self.parts.append("\n")

    def handle_endtag(self, tag):
        if tag in ("script", "style", "pre") and self.skip:
            self.skip -= 1

    def handle_data(self, data):
        if not self.skip:
            self.parts.append(data)


def reference_text(lang, chapter):
    path = f"/usr/share/doc/debian-reference-{lang}/docs/{chapter}.{lang}.html"
    if not os.path.exists(path):
        return ""
    p = _Text()
    p.feed(open(path, encoding="utf-8", errors="replace").read())
    return "".join(p.parts)


def paragraphs(text):
    """Paragraphs with their wrapped lines joined and runs of white space folded."""
    out = []
    for block in re.split(r"\n\s*\n", text):
        t = re.sub(r"\s+", " ", block).strip()
        if len(t) >= 20 and re.search(r"[\u4e00-\u9fff]", t):
            out.append(t)
    return out


def ascii_share(t):
    letters = [c for c in t if not c.isspace()]
    return sum(1 for c in letters if ord(c) < 128) / max(1, len(letters))


def page_texts(traditional, per_set, skip=0):
    """(set, text) pairs: prose pages (<= 5 % ASCII) and mixed pages, in source order, after the first
    skip pages of each set (the test split's texts are not the validation split's)."""
    per_set += skip
    man_lang, ref_lang = ("zh_TW", "zh-tw") if traditional else ("zh_CN", "zh-cn")
    paras = []
    for page in MAN_PAGES:
        paras += paragraphs(man_text(man_lang, page))
    for chapter in REFERENCE_CHAPTERS:
        paras += paragraphs(reference_text(ref_lang, chapter))
    sets = {"prose": [], "mixed": []}
    current = {"prose": [], "mixed": []}
    for p in paras:
        kind = "prose" if ascii_share(p) <= 0.05 else "mixed"
        if len(sets[kind]) >= per_set:
            continue
        current[kind].append(p)
        if sum(len(x) for x in current[kind]) >= PAGE_CHARS:
            sets[kind].append("\n".join(current[kind])[:PAGE_CHARS * 3 // 2])
            current[kind] = []
    return [(k, t) for k in ("prose", "mixed") for t in sets[k][skip:]]


def render_column(text, family, width_pt, path):
    src = path + ".txt"
    with open(src, "w", encoding="utf-8") as f:
        f.write(text)
    run(["pango-view", "-q", "--dpi=300", f"--font={family} {POINT_SIZE}", f"--width={width_pt}", "--margin=0",
         "--wrap=char", "--background=white", "--foreground=black", "-o", path, src])
    os.unlink(src)


def render_page(text, family, columns, path, tmp):
    width_pt = (A4[0] - 2 * MARGIN) * 72.0 / 300
    canvas = ["convert", "-size", f"{A4[0]}x{A4[1]}", "xc:white"]
    if columns == 1:
        render_column(text, family, round(width_pt), tmp + "-1.png")
        parts = [(tmp + "-1.png", MARGIN)]
    else:
        gap_pt = 24
        half = (width_pt - gap_pt) / 2
        cut = len(text) // 2
        render_column(text[:cut], family, round(half), tmp + "-1.png")
        render_column(text[cut:], family, round(half), tmp + "-2.png")
        parts = [(tmp + "-1.png", MARGIN), (tmp + "-2.png", MARGIN + round((half + gap_pt) * 300 / 72))]
    cmd = list(canvas)
    for part, x in parts:
        cmd += [part, "-geometry", f"+{x}+{MARGIN}", "-composite"]
    cmd += ["-colorspace", "Gray", "-depth", "8", path]
    run(cmd)
    for part, _ in parts:
        os.unlink(part)


def manual_pages(out, split, wanted, manifest):
    """Typeset manual pages at 300 dpi, clean and in the wanted scan variants."""
    for lang, doc in (("chs", "zh-cn"), ("cht", "zh-tw")):
        pdf = MANUAL_PDF.format(doc)
        if not os.path.exists(pdf):
            continue
        for page in MANUAL_PAGES[split]:
            base = f"{lang}-manual-p{page}"
            truth = os.path.join(out, base + ".txt")
            text = run(["pdftotext", "-f", str(page), "-l", str(page), "-enc", "UTF-8", pdf, "-"]).decode("utf-8")
            with open(truth, "w", encoding="utf-8") as f:
                f.write(text.replace("\f", ""))
            stem = os.path.join(out, base)
            run(["pdftoppm", "-f", str(page), "-l", str(page), "-r", "300", "-gray", "-png", "-singlefile", pdf, stem])
            clean = stem + ".png"
            for name, ops, deskew, turn in VARIANTS:
                if name not in wanted or not (name == "clean" or name.startswith("scan")):
                    continue
                image = clean if name == "clean" else f"{stem}-{name}.jpg"
                if name != "clean":
                    run(["convert", clean] + ops + ["-colorspace", "Gray", image])
                manifest.write(f"{os.path.basename(image)}\t{os.path.basename(truth)}\t{lang}\tmanual\tmanual\t1\t"
                               f"{name}\t{deskew}\t{turn}\tmanual\t{split}\n")
            manifest.flush()
            print(base, file=sys.stderr)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("out")
    ap.add_argument("--pages", type=int, default=2, help="page texts per set, script and font")
    ap.add_argument("--variants", default=",".join(v[0] for v in VARIANTS))
    ap.add_argument("--split", choices=sorted(FONTS), default="validation")
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    random.seed(54)
    wanted = set(args.variants.split(","))
    with open(os.path.join(args.out, "versions.txt"), "w") as f:
        for p in PACKAGES:
            v = subprocess.run(["dpkg-query", "-W", "-f=${Version}", p], stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL).stdout.decode()
            f.write(f"{p}\t{v or 'missing'}\n")
    skip = TEST_TEXT_SKIP if args.split == "test" else 0
    texts = {tr: page_texts(tr, args.pages, skip) for tr in (False, True)}
    manifest = open(os.path.join(args.out, "manifest.tsv"), "w", encoding="utf-8")
    manifest.write("image\ttruth\tlang\tfont\tset\tcolumns\tvariant\tdeskew\tturn\tstyle\tsplit\n")
    manual_pages(args.out, args.split, wanted, manifest)
    for family, short, traditional, style in FONTS[args.split]:
        lang = "cht" if traditional else "chs"
        for n, (kind, text) in enumerate(texts[traditional]):
            for columns in (1, 2):
                base = f"{lang}-{short}-{kind}{n}-c{columns}"
                truth = os.path.join(args.out, base + ".txt")
                with open(truth, "w", encoding="utf-8") as f:
                    f.write(text + "\n")
                clean = os.path.join(args.out, base + "-clean.png")
                render_page(text, family, columns, clean, os.path.join(args.out, base + "-part"))
                for name, ops, deskew, turn in VARIANTS:
                    if name not in wanted:
                        continue
                    # Turns and skews are taken on the one-column pages only.
                    if columns == 2 and (turn or deskew):
                        continue
                    ext = "jpg" if name in JPEG_VARIANTS else "png"
                    image = clean if name == "clean" else os.path.join(args.out, f"{base}-{name}.{ext}")
                    if name != "clean":
                        run(["convert", clean] + ops + ["-colorspace", "Gray", image])
                    manifest.write(f"{os.path.basename(image)}\t{os.path.basename(truth)}\t{lang}\t{short}\t{kind}\t"
                                   f"{columns}\t{name}\t{deskew}\t{turn}\t{style}\t{args.split}\n")
                manifest.flush()
                print(base, file=sys.stderr)
    manifest.close()


if __name__ == "__main__":
    main()
