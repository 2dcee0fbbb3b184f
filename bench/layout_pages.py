#!/usr/bin/python3
# Page set of the real-page layout benchmark (bench/layout_pages_bench.cpp): the real scans and printouts
# of ../shared/corpus/real, body pages of Debian's typeset manual (English, simplified and traditional
# Chinese) rendered by pdftoppm at several resolutions in grey, colour and 1-bit with pdftotext's words as
# truth, and scanned copies of some of them made here (turn, blur, noise, JPEG, dark border, photograph or
# shaded box pasted in, punch holes, shifted page, landscape spread of two pages; photographs by more
# seeds on pages of every language).
# Run: /usr/bin/python3 bench/layout_pages.py OUTDIR [REALDIR]        (the development set)
#      /usr/bin/python3 bench/layout_pages.py --test OUTDIR              (the held-out test set: other
#      pages of the manuals, other scan seeds, no real pages; measured once, never used to choose)
# Writes OUTDIR/pages.tsv, one page a line: name, kind, language, image file, truth file ("-" when the
# page has none: the bench then takes tesseract's sure words as the reference) and the source.
# A truth file holds one word a line in reading order: left top right bottom (pixels of the image) word.
# Everything is deterministic: fixed seeds, the manual's page numbers listed below.
import math
import os
import random
import re
import subprocess
import sys
from html import unescape
from statistics import NormalDist

from PIL import Image, ImageDraw, ImageFilter

MANUALS = "/usr/share/debian-reference/debian-reference.%s.pdf"
# Pages of each manual: prose with boxes and a small table, a full-page ruled table, list pages.
BODY_PAGES = {"en": [33, 53, 15], "zh-cn": [30, 50, 76], "zh-tw": [30, 76]}
KIND_OF = {("en", 53): "table", ("zh-cn", 76): "table", ("zh-tw", 76): "table"}
# The held-out pages; their kind is read from their text (a table caption makes a table page).
TEST_PAGES = {"en": [62, 120, 199], "zh-cn": [100, 151], "zh-tw": [100, 151]}
TEST_SPREADS = (("en", (62, 120)), ("zh-tw", (100, 151)))
DEV_SPREADS = (("en", (33, 15)), ("zh-cn", (30, 50)), ("en", (53, 15)), ("zh-cn", (76, 30)), ("zh-cn", (50, 76)),
               ("zh-tw", (30, 76)))
DPIS = [150, 200, 300, 400]
# Pages that get four more photograph copies in the development set.
PHOTO_PAGES = [("en", 33), ("en", 53), ("en", 15), ("zh-cn", 30), ("zh-cn", 76), ("zh-tw", 30)]
# Real pages: kind, language, the file the benchmark reads (PDFs give their one image at 300 dpi).
REAL = [("linn.png", "multi-column", "en"), ("c02-22.pdf", "single", "en"), ("typewriter.png", "single", "en"),
        ("baiona.png", "map", "eu"), ("epson.pdf", "single", "en"), ("masks.pdf", "single", "de"),
        ("francais.pdf", "single", "fr"), ("crom.png", "single", "en")]


def run(*args):
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL)


def is_cjk(ch):
    return ord(ch) >= 0x2E80


def truth_words(pdf, page, dpi):
    """pdftotext's words of one page in pixels at dpi; a run of Chinese characters becomes one word per
    character with the run's box cut evenly, so that Chinese is counted character by character."""
    html = subprocess.run(["pdftotext", "-f", str(page), "-l", str(page), "-bbox", pdf, "-"], check=True,
                          capture_output=True, text=True).stdout
    s = dpi / 72.0
    out = []
    for m in re.finditer(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">(.*?)</word>', html):
        x0, y0, x1, y1 = (float(v) * s for v in m.groups()[:4])
        w = unescape(m.group(5))
        if any(is_cjk(c) for c in w):
            step = (x1 - x0) / len(w)
            for i, c in enumerate(w):
                out.append([x0 + i * step, y0, x0 + (i + 1) * step, y1, c])
        else:
            out.append([x0, y0, x1, y1, w])
    return out


def write_truth(path, words):
    with open(path, "w", encoding="utf-8") as f:
        for x0, y0, x1, y1, w in words:
            f.write("%d %d %d %d %s\n" % (round(x0), round(y0), round(x1), round(y1), w))


def noise(w, h, sigma, rng):
    """Grey grain of the given spread about 128, drawn from rng (PIL's own noise has a seed of its own)."""
    normal = NormalDist(128, sigma)
    table = [max(0, min(255, round(normal.inv_cdf((i + 0.5) / 256)))) for i in range(256)]
    return Image.frombytes("L", (w, h), rng.randbytes(w * h)).point(table)


def photo(w, h, rng):
    """A photograph-like patch: smooth shapes in mid greys with grain, no straight text-like strokes."""
    img = Image.new("L", (w, h), rng.randint(90, 170))
    d = ImageDraw.Draw(img)
    for _ in range(40):
        cx, cy, r = rng.randint(0, w), rng.randint(0, h), rng.randint(w // 20 + 1, w // 3 + 2)
        d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=rng.randint(10, 240))
    img = img.filter(ImageFilter.GaussianBlur(max(2, w // 80)))
    grain = noise(w, h, 30, rng)
    return Image.blend(img, grain, 0.25)


def turn_words(words, angle_deg, cx, cy, ncx, ncy):
    """Word boxes of a page turned by PIL's rotate(angle, expand=True) about its centre."""
    a = math.radians(angle_deg)
    c, s = math.cos(a), math.sin(a)
    out = []
    for x0, y0, x1, y1, w in words:
        mx, my = (x0 + x1) / 2 - cx, (y0 + y1) / 2 - cy
        nx, ny = ncx + mx * c + my * s, ncy - mx * s + my * c
        hw, hh = (x1 - x0) / 2, (y1 - y0) / 2
        out.append([nx - hw, ny - hh, nx + hw, ny + hh, w])
    return out


def degrade(img, words, variant, rng):
    """One scanned copy of a grey page; returns the image and its words moved with it."""
    w, h = img.size
    if variant == "turn":
        angle = rng.choice([-2.0, -1.3, 1.1, 2.0])
        out = img.rotate(angle, resample=Image.BICUBIC, expand=True, fillcolor=255)
        return out, turn_words(words, angle, w / 2, h / 2, out.size[0] / 2, out.size[1] / 2)
    if variant == "blur-noise-jpeg":
        out = img.filter(ImageFilter.GaussianBlur(1.2))
        out = Image.blend(out, noise(w, h, 40, rng).point(lambda v: min(255, v + 100)), 0.12)
        return out, words
    if variant == "dark-border":
        out = img.copy()
        d = ImageDraw.Draw(out)
        bw = w // 25
        d.rectangle([0, 0, bw, h], fill=20)
        d.rectangle([0, h - h // 40, w, h], fill=35)
        return out, words
    if variant == "photo":
        # A photograph pasted over the lower right of the page: the words under it are gone from the truth.
        out = img.copy()
        pw, ph = w * 2 // 5, h // 4
        px, py = w - pw - w // 12, h // 2
        out.paste(photo(pw, ph, rng), (px, py))
        kept = [t for t in words if t[2] < px or t[0] > px + pw or t[3] < py or t[1] > py + ph]
        return out, kept
    if variant == "shaded-box":
        out = img.copy()
        bx0, by0, bx1, by1 = w // 12, h // 3, w * 11 // 12, h // 2
        box = out.crop((bx0, by0, bx1, by1)).point(lambda v: v * 185 // 255 + 20)
        out.paste(box, (bx0, by0))
        return out, words
    if variant == "punch-shift":
        dx, dy = w // 14, -h // 30
        out = Image.new("L", (w, h), 255)
        out.paste(img, (dx, dy))
        d = ImageDraw.Draw(out)
        r = w // 60
        for fy in (0.25, 0.5, 0.75):
            cy = int(h * fy)
            d.ellipse([w // 40 - r, cy - r, w // 40 + r, cy + r], fill=15)
        moved = [[x0 + dx, y0 + dy, x1 + dx, y1 + dy, t] for x0, y0, x1, y1, t in words
                 if 0 <= x0 + dx and x1 + dx < w and 0 <= y0 + dy and y1 + dy < h]
        return out, moved
    raise ValueError(variant)


def page_kind(pdf, page):
    text = subprocess.run(["pdftotext", "-f", str(page), "-l", str(page), pdf, "-"], check=True,
                          capture_output=True, text=True).stdout
    return "table" if re.search(r"Table \d+\.\d+", text) else "single"


def main():
    test = sys.argv[1] == "--test"
    args = sys.argv[2:] if test else sys.argv[1:]
    outdir = args[0]
    realdir = args[1] if len(args) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "shared", "corpus",
                                                         "real")
    os.makedirs(outdir, exist_ok=True)
    rows = []
    rng = random.Random(86 if test else 85)
    body = TEST_PAGES if test else BODY_PAGES
    spreads = TEST_SPREADS if test else DEV_SPREADS

    for name, kind, lang in [] if test else REAL:
        src = os.path.join(realdir, name)
        base = os.path.splitext(name)[0]
        img = os.path.join(outdir, "real-%s.png" % base)
        if name.endswith(".pdf"):
            run("pdftoppm", "-r", "300", "-gray", "-png", "-singlefile", src, img[:-4])
        else:
            Image.open(src).convert("L").save(img)
        truth = "-"
        if os.path.exists(os.path.join(realdir, base + ".txt")):
            # A transcription without positions: words carry no box (the bench counts them read or not).
            truth = os.path.join(outdir, "real-%s.truth" % base)
            with open(os.path.join(realdir, base + ".txt"), encoding="utf-8") as f:
                write_truth(truth, [[-1, -1, -1, -1, t] for t in f.read().split()])
        rows.append(("real-" + base, kind, lang, img, truth, "real"))

    for lang, pages in body.items():
        pdf = MANUALS % lang
        for page in pages:
            kind = page_kind(pdf, page) if test else KIND_OF.get((lang, page), "single")
            for dpi in DPIS:
                modes = ["grey"] + (["colour", "mono"] if dpi in (200, 300) else [])
                for mode in modes:
                    stem = os.path.join(outdir, "%s-p%d-%d-%s" % (lang, page, dpi, mode))
                    flag = {"grey": ["-gray", "-png"], "colour": ["-png"], "mono": ["-mono"]}[mode]
                    run("pdftoppm", "-f", str(page), "-l", str(page), "-r", str(dpi), *flag, "-singlefile", pdf, stem)
                    img = stem + ".png"
                    if mode == "mono":
                        Image.open(stem + ".pbm").save(img)
                        os.remove(stem + ".pbm")
                    words = truth_words(pdf, page, dpi)
                    write_truth(stem + ".truth", words)
                    rows.append((os.path.basename(stem), kind, lang, img, stem + ".truth", "render"))

            # Scanned copies of the 300 dpi grey render.
            base = os.path.join(outdir, "%s-p%d-300-grey" % (lang, page))
            clean = Image.open(base + ".png").convert("L")
            words = truth_words(pdf, page, 300)
            variants = ["turn", "blur-noise-jpeg", "dark-border", "photo", "shaded-box", "punch-shift"]
            if lang != "en":
                variants = variants[:3]
            for v in variants:
                out, moved = degrade(clean, words, v, rng)
                stem = "%s-p%d-scan-%s" % (lang, page, v)
                path = os.path.join(outdir, stem + (".jpg" if v == "blur-noise-jpeg" else ".png"))
                out.save(path, quality=55) if path.endswith(".jpg") else out.save(path)
                write_truth(os.path.join(outdir, stem + ".truth"), moved)
                rows.append((stem, kind + "-scan", lang, path, os.path.join(outdir, stem + ".truth"), "scan"))

    # More photographs pasted in, by seeds of their own, on pages of every language (the development set
    # only): where a photograph falls decides which text touches it.
    for lang, page in [] if test else PHOTO_PAGES:
        pdf = MANUALS % lang
        clean = Image.open(os.path.join(outdir, "%s-p%d-300-grey.png" % (lang, page))).convert("L")
        words = truth_words(pdf, page, 300)
        kind = KIND_OF.get((lang, page), "single")
        for seed in range(4):
            out, moved = degrade(clean, words, "photo", random.Random(1000 + seed))
            stem = "%s-p%d-scan-photo-s%d" % (lang, page, seed)
            out.save(os.path.join(outdir, stem + ".png"))
            write_truth(os.path.join(outdir, stem + ".truth"), moved)
            rows.append((stem, kind + "-scan", lang, os.path.join(outdir, stem + ".png"),
                         os.path.join(outdir, stem + ".truth"), "scan"))

    # Landscape spreads: two body pages side by side at 200 dpi, a column each, read left page first.
    for lang, (a, b) in spreads:
        left = Image.open(os.path.join(outdir, "%s-p%d-200-grey.png" % (lang, a))).convert("L")
        right = Image.open(os.path.join(outdir, "%s-p%d-200-grey.png" % (lang, b))).convert("L")
        spread = Image.new("L", (left.size[0] + right.size[0], max(left.size[1], right.size[1])), 255)
        spread.paste(left, (0, 0))
        spread.paste(right, (left.size[0], 0))
        words = truth_words(MANUALS % lang, a, 200) + [
            [x0 + left.size[0], y0, x1 + left.size[0], y1, t] for x0, y0, x1, y1, t in truth_words(MANUALS % lang, b, 200)]
        stem = "%s-spread-%d-%d" % (lang, a, b)
        spread.save(os.path.join(outdir, stem + ".png"))
        write_truth(os.path.join(outdir, stem + ".truth"), words)
        rows.append((stem, "multi-column-scan", lang, os.path.join(outdir, stem + ".png"),
                     os.path.join(outdir, stem + ".truth"), "scan"))

    with open(os.path.join(outdir, "pages.tsv"), "w", encoding="utf-8") as f:
        for r in rows:
            f.write("\t".join(r) + "\n")
    print("%d pages in %s" % (len(rows), outdir))


if __name__ == "__main__":
    main()
