#!/usr/bin/env python3
"""Renders the page corpus of libdocseg from its LaTeX sources in src/: the first page of every
document is set with xelatex and rendered with `pdftoppm -mono` at 200, 300 and 600 dpi into
NAME-DPIdpi.pbm.gz (PBM P4: rows most significant bit first, 1 = ink; gzip -9n), and its truth goes
to NAME-DPIdpi.truth: the text blocks and lines of `pdftotext -bbox-layout` and the boxes of the
position marks that the sources write around every heading, float, table, footnote and equation,
all in pixels of that page (left top right bottom, inclusive).

Needs the corpus packages (bash scripts/install-deps.sh --corpus). Deterministic for one set of
package versions, which the truth files record.

The text pages of one size (textsize-*) also get "metric NAME VALUE" lines: the font's x-height,
the nominal size (the body of a Chinese character) and the line pitch from the font's metrics, and
the white gap between the lines, measured on the rendered page as the median run of blank rows
between two inked ones; all in pixels.

Usage: python3 make_pages.py [--sources] [PREFIX...]   (--sources first rewrites src/ with
make_sources.py; PREFIX renders only the sources whose names begin with one of them)"""
import glob
import gzip
import html.parser
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
DPIS = (200, 300, 600)
# The two-column pages of one size are read at the resolutions of office scanners only.
DPIS_OF = {"columns-": (200, 300)}
PACKAGES = ("texlive-xetex", "texlive-lang-chinese", "poppler-utils", "fonts-noto-cjk", "fonts-lmodern",
            "base-files", "debian-reference-zh-cn", "debian-reference-zh-tw")


def versions():
    out = []
    for p in PACKAGES:
        r = subprocess.run(["dpkg-query", "-W", "-f=${Version}", p], capture_output=True, text=True)
        out.append("%s %s" % (p, r.stdout.strip() or "?"))
    return out


class BBoxes(html.parser.HTMLParser):
    """Blocks and lines of the first page of pdftotext -bbox-layout, in PDF points."""

    def __init__(self):
        super().__init__()
        self.page = 0
        self.size = None
        self.boxes = []

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag == "page":
            self.page += 1
            if self.page == 1:
                self.size = (float(a["width"]), float(a["height"]))
        elif tag in ("block", "line") and self.page == 1:
            self.boxes.append((tag, float(a["xmin"]), float(a["ymin"]), float(a["xmax"]), float(a["ymax"])))


def pixel_box(l, t, r, b, scale, w, h):
    """Inclusive pixel box of a box in points, clipped to the page; None when empty."""
    sx, sy = scale
    L, T = max(0, int(l * sx)), max(0, int(t * sy))
    R, B = min(w - 1, int(r * sx)), min(h - 1, int(b * sy))
    return (L, T, R, B) if L <= R and T <= B else None


def render(name, work, meta):
    tex = os.path.join(HERE, "src", name + ".tex")
    shutil.copy(tex, work)
    subprocess.run(["xelatex", "-interaction=nonstopmode", "-halt-on-error", name + ".tex"], cwd=work,
                   check=True, stdout=subprocess.DEVNULL)
    pdf = os.path.join(work, name + ".pdf")
    subprocess.run(["pdftotext", "-bbox-layout", "-f", "1", "-l", "1", pdf, name + ".html"], cwd=work, check=True)
    bb = BBoxes()
    with open(os.path.join(work, name + ".html"), encoding="utf-8") as f:
        bb.feed(f.read())
    page_w, page_h = bb.size  # PDF points
    marks, metrics = [], []
    with open(os.path.join(work, name + ".pos"), encoding="utf-8") as f:
        for line in f:
            if line.startswith("metric "):
                _, metric, value = line.split()
                metrics.append((metric, int(value)))
                continue
            kind, mark, page, x, y, wd, ht, dp = line.split()
            if page != "1":
                continue
            # sp from the lower left corner to PDF points from the upper left.
            k = 72.0 / 72.27 / 65536.0
            x, y, wd, ht, dp = (int(v) * k for v in (x, y, wd, ht, dp))
            marks.append((kind, mark, x, page_h - (y + ht), x + wd, page_h - (y - dp)))
    for dpi in next((d for p, d in DPIS_OF.items() if name.startswith(p)), DPIS):
        base = "%s-%ddpi" % (name, dpi)
        # A4 in whole pixels: 2480 x 3508 at 300 dpi.
        size = [str(round(page_w / 72.0 * dpi)), str(round(page_h / 72.0 * dpi))]
        subprocess.run(["pdftoppm", "-mono", "-r", str(dpi), "-scale-to-x", size[0], "-scale-to-y", size[1],
                        "-f", "1", "-l", "1", "-singlefile", pdf, base], cwd=work, check=True)
        with open(os.path.join(work, base + ".pbm"), "rb") as f:
            data = f.read()
        fields = data.split(maxsplit=3)
        assert fields[0] == b"P4"
        w, h = int(fields[1]), int(fields[2])
        with open(os.path.join(HERE, base + ".pbm.gz"), "wb") as out:
            with gzip.GzipFile(fileobj=out, mode="wb", compresslevel=9, mtime=0, filename="") as gz:
                gz.write(data)
        scale = (w / page_w, h / page_h)
        with open(os.path.join(HERE, base + ".truth"), "w", encoding="utf-8") as out:
            out.write("# %s.pbm.gz: first page of src/%s.tex, %d x %d pixels at %d dpi\n" % (base, name, w, h, dpi))
            out.write("# written by make_pages.py with %s\n" % ", ".join(meta))
            out.write("# kind [name] left top right bottom (pixels, inclusive)\n")
            for kind, mark, l, t, r, b in marks:
                box = pixel_box(l, t, r, b, scale, w, h)
                if box:
                    out.write("%s %s %d %d %d %d\n" % ((kind, mark) + box))
            for kind, l, t, r, b in bb.boxes:
                box = pixel_box(l, t, r, b, scale, w, h)
                if box:
                    out.write("%s %d %d %d %d\n" % ((kind,) + box))
            for metric, sp in metrics:
                out.write("metric %s %.2f\n" % (metric, sp / 65536.0 / 72.27 * dpi))
            if metrics:
                out.write("metric linegap %.1f\n" % line_gap(data, w, h))


def line_gap(pbm, w, h):
    """Median run of blank rows between two inked rows of a P4 page."""
    lb = (w + 7) // 8
    rows = pbm[len(pbm) - lb * h:]
    inked = [any(rows[y * lb:(y + 1) * lb]) for y in range(h)]
    gaps, run, seen = [], 0, False
    for ink in inked:
        if ink:
            if seen and run:
                gaps.append(run)
            seen, run = True, 0
        else:
            run += 1
    gaps.sort()
    return gaps[len(gaps) // 2] if gaps else 0.0


def main():
    if "--sources" in sys.argv:
        subprocess.run([sys.executable, os.path.join(HERE, "make_sources.py")], check=True)
    meta = versions()
    names = sorted(os.path.basename(p)[:-4] for p in glob.glob(os.path.join(HERE, "src", "*.tex")))
    prefixes = [a for a in sys.argv[1:] if not a.startswith("--")]
    if prefixes:
        names = [n for n in names if any(n.startswith(p) for p in prefixes)]
    with tempfile.TemporaryDirectory() as work:
        for name in names:
            render(name, work, meta)
            print("make_pages: %s" % name)


if __name__ == "__main__":
    main()
