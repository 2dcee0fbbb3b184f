#!/usr/bin/env python3
"""Writes the LaTeX sources of the page corpus (src/*.tex) from texts that Debian ships: the
common licence texts of base-files and the Chinese Debian reference (debian-reference-zh-cn,
debian-reference-zh-tw). Every heading, float, table, footnote and displayed equation is wrapped in
a position mark (\\markbox) that writes its box to the job's .pos file, from which make-pages.sh
writes the truth. Deterministic: the same Debian files give the same sources.

Usage: python3 make_sources.py [output folder, default src]"""
import gzip
import os
import re
import sys

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "src")

PREAMBLE = r"""%% Written by make_sources.py from %(origin)s; do not edit.
\documentclass[%(options)s]{article}
\usepackage[a4paper,margin=%(margin)s]{geometry}
\usepackage{fontspec}
%(cjk)s
\pagestyle{empty}
\setlength{\parskip}{0.4em}
%% Position marks: kind, name, content. The box's reference point, width, height and depth go to
%% \jobname.pos at shipout (page, x and y in sp from the lower left corner of the paper).
\newwrite\posfile
\immediate\openout\posfile=\jobname.pos
\newcommand\markbox[3]{\leavevmode\sbox0{#3}%%
  \edef\markdims{\number\dimexpr\wd0\relax\space\number\dimexpr\ht0\relax\space\number\dimexpr\dp0\relax}%%
  \pdfsavepos\expandafter\writemark\expandafter{\markdims}{#1}{#2}\usebox0}
\newcommand\writemark[3]{\write\posfile{#2 #3 \thepage\space\the\pdflastxpos\space\the\pdflastypos\space #1}}
\newcommand\heading[2]{\par\medskip\noindent\markbox{heading}{#1}{\large\bfseries #2}\par\smallskip}
\begin{document}
"""


def tex_escape(s):
    repl = {"\\": r"\textbackslash{}", "{": r"\{", "}": r"\}", "$": r"\$", "&": r"\&", "#": r"\#",
            "^": r"\^{}", "_": r"\_", "%": r"\%", "~": r"\~{}", "<": r"\textless{}", ">": r"\textgreater{}",
            "|": r"\textbar{}"}
    return "".join(repl.get(c, c) for c in s)


def paragraphs(text):
    out, cur = [], []
    for line in text.splitlines():
        if line.strip():
            cur.append(line.strip())
        elif cur:
            out.append(" ".join(cur))
            cur = []
    if cur:
        out.append(" ".join(cur))
    return out


def licence(name):
    with open("/usr/share/common-licenses/" + name, encoding="utf-8") as f:
        paras = [p for p in paragraphs(f.read()) if len(p) > 150]
    return [tex_escape(re.sub(r"\s+", " ", p)) for p in paras]


def cjk_share(s):
    return sum(1 for c in s if "\u4e00" <= c <= "\u9fff") / max(1, len(s))


def reference(lang):
    with gzip.open("/usr/share/debian-reference/debian-reference.%s.txt.gz" % lang, "rt", encoding="utf-8") as f:
        text = f.read()
    # Lines of the text file break inside sentences: join them, dropping the breaks between two
    # Chinese characters and keeping one space elsewhere.
    paras = [re.sub(r"(?<=[\u3000-\u9fff\uff00-\uffef]) (?=[\u3000-\u9fff\uff00-\uffef])", "",
                    re.sub(r"\s+", " ", p)) for p in paragraphs(text)]
    return [tex_escape(p) for p in paras if len(p) >= 90 and cjk_share(p) > 0.6]


def figure(name, caption, wide=False):
    # A bar chart of rules inside a frame: large ink components beside small ones.
    heights = [18, 32, 25, 40, 12, 28, 36]
    bars = r"\hspace{0.6em}".join(r"\rule{1.2em}{%dmm}" % (h // 2) for h in heights)
    env = "figure*" if wide else "figure"
    return (r"\begin{%s}[t]\centering\markbox{figure}{%s}{\fbox{\parbox[b]{%s}{\centering\vspace{2mm}%s\\[1mm]"
            r"\rule{0.9\linewidth}{0.6pt}}}}\par\small %s\end{%s}" % (env, name, r"0.8\linewidth", bars, caption, env))


def table(name, rows, ruled):
    cols = len(rows[0])
    columns = ("|" + "|".join(["l"] + ["r"] * (cols - 1)) + "|") if ruled else ("l" + "r" * (cols - 1))
    body = []
    for i, r in enumerate(rows):
        body.append(" & ".join(r) + r" \\" + (r" \hline" if ruled else ""))
        if not ruled and i == 0:
            body[-1] += r"[2pt]"
    head = r"\hline " if ruled else ""
    return (r"\begin{table}[h]\centering\markbox{table}{%s}{\begin{tabular}{%s}%s%s\end{tabular}}\end{table}"
            % (name, columns, head, "\n".join(body)))


def equation(name, body):
    return r"\begin{center}\markbox{equation}{%s}{$\displaystyle %s$}\end{center}" % (name, body)


def footnote(name, text):
    return r"\footnote{\markbox{footnote}{%s}{%s}}" % (name, text)


# Text pages of one size: the font's metrics go to the .pos file as "metric NAME sp" lines (the
# x-height of the Latin font, the nominal size that is the body of a Chinese character, the line
# pitch), from which make_pages.py writes them into the truth in pixels.
METRICS = (r"\makeatletter\immediate\write\posfile{metric xheight \number\fontdimen5\font}"
           r"\immediate\write\posfile{metric body \number\dimexpr\f@size pt\relax}"
           r"\immediate\write\posfile{metric pitch \number\baselineskip}\makeatother")


def columns_page(name, pt, paras):
    """A two-column page of one size for the text-line clustering: paragraphs of different lengths set
    apart by a blank line's worth of space, long dashes inside lines, displayed fractions whose
    numerator and denominator are about as wide as their bar, and a ruled table with its caption
    line right above it."""
    def dash(n):
        return r"\markbox{dash}{d%d}{\rule[0.6ex]{2.5cm}{0.5pt}}" % n

    def fraction(n, top, bottom):
        return equation("e%d" % n, r"\frac{%s}{%s}" % (top, bottom))

    def cut(p, words):
        return " ".join(p.split()[:words]) + "."

    rows = [["Part", "Lines", "Blocks", "Share"], ["Text", "120", "14", "62\\%"], ["Titles", "8", "4", "9\\%"],
            ["Tables", "24", "2", "17\\%"], ["Notes", "6", "3", "12\\%"]]
    caption = (r"\begin{center}\setlength{\parskip}{0pt}\markbox{note}{c1}{\small Table 1: Lines and blocks of one "
               r"page by kind}\par\nointerlineskip\vspace{3pt}\markbox{table}{t1}{\begin{tabular}{|l|r|r|r|}\hline " +
               "\n".join(" & ".join(r) + r" \\ \hline" for r in rows) + r"\end{tabular}}\end{center}")
    # Each paragraph is set in a box of the column's width, so that it never breaks across columns
    # and its mark is the paragraph's box.
    texts = [paras[0], cut(paras[1], 40), paras[2].replace(". ", ". " + dash(1) + " ", 1), cut(paras[3], 18),
             paras[4], cut(paras[5], 60), paras[6].replace(". ", ". " + dash(2) + " ", 1), cut(paras[7], 25),
             paras[8], cut(paras[9], 50), paras[10], cut(paras[11], 30), paras[12], paras[13]]
    par = [r"\markbox{paragraph}{p%d}{\parbox[t]{\linewidth}{%s}}" % (i + 1, t) for i, t in enumerate(texts)]
    body = [r"\fontsize{%s}{%s}\selectfont\setlength{\parskip}{1.1\baselineskip}\setlength{\parindent}{0pt}"
            % (pt, round(pt * 1.2, 2)),
            par[0], par[1], par[2], fraction(1, r"a_1 + a_2 + \cdots + a_n", r"b_1 + b_2 + \cdots + b_n"), par[3],
            caption, par[4], par[5], par[6], fraction(2, r"x_1 y_1 + x_2 y_2 + x_3 y_3", r"u_1 v_1 + u_2 v_2 + u_3 v_3"),
            par[7], par[8], par[9], par[10], par[11], par[12], par[13]]
    write(name, "base-files: /usr/share/common-licenses/GPL-3, Apache-2.0 and LGPL-2.1", "10pt,twocolumn", "15mm",
          "", "\n\n".join(body))


def sized_text(name, origin, pt, paras, cjk):
    body = [r"\fontsize{%s}{%s}\selectfont" % (pt, round(pt * 1.25, 2)), METRICS] + paras
    write(name, origin, "10pt", "20mm", cjk, "\n\n".join(body))


def write(name, origin, options, margin, cjk, body):
    with open(os.path.join(OUT, name + ".tex"), "w", encoding="utf-8") as f:
        f.write(PREAMBLE % {"origin": origin, "options": options, "margin": margin, "cjk": cjk})
        f.write(body)
        f.write("\n\\end{document}\n")


def main():
    os.makedirs(OUT, exist_ok=True)
    gpl = licence("GPL-3")
    apache = licence("Apache-2.0")
    lgpl = licence("LGPL-2.1")
    zhcn = reference("zh-cn")
    zhtw = reference("zh-tw")

    numbers = [["Item", "Count", "Share"], ["Pages", "120", "40\\%"], ["Tables", "36", "12\\%"],
               ["Figures", "54", "18\\%"], ["Text areas", "90", "30\\%"]]
    body = [r"\begin{center}\markbox{heading}{title}{\LARGE\bfseries GNU General Public License}\end{center}",
            r"\heading{s1}{1 Preamble}", gpl[0], gpl[1] + footnote("n1", "The text is that of the common licences of Debian."),
            equation("e1", r"S = \sum_{i=1}^{n} \frac{w_i h_i}{W H} \leq 1"),
            table("t1", numbers, ruled=True), r"\heading{s2}{2 Terms}", gpl[2], gpl[3],
            figure("f1", "Figure 1: Bars of different heights in a frame."), gpl[4], gpl[5]]
    write("onecol-en", "base-files: /usr/share/common-licenses/GPL-3", "11pt", "25mm", "", "\n\n".join(body))

    body = [r"\begin{center}\markbox{heading}{title}{\LARGE\bfseries Apache License, Version 2.0}\end{center}",
            r"\heading{s1}{1 Definitions}", apache[0], apache[1], apache[2],
            table("t1", [["Kind", "Rows", "Columns"], ["Ruled", "5", "3"], ["Unruled", "4", "3"], ["Form", "12", "6"]],
                  ruled=False),
            apache[3] + footnote("n1", "Set in two columns."), r"\heading{s2}{2 Grant of Copyright}", apache[4],
            figure("f1", "Figure 1: A framed chart."), apache[5], apache[6],
            equation("e1", r"a^2 + b^2 = c^2"), apache[7], r"\heading{s3}{3 Redistribution}", apache[8], apache[9],
            lgpl[0], lgpl[1]]
    write("twocol-en", "base-files: /usr/share/common-licenses/Apache-2.0 and LGPL-2.1", "10pt,twocolumn", "18mm", "",
          "\n\n".join(body))

    cjk_sc = r"\usepackage{xeCJK}\setCJKmainfont{Noto Serif CJK SC}\setCJKsansfont{Noto Sans CJK SC}"
    body = [r"\begin{center}\markbox{heading}{title}{\LARGE\bfseries Debian 参考手册}\end{center}",
            r"\heading{s1}{1 概述}", zhcn[0], zhcn[1] + footnote("n1", "摘自 Debian 参考手册。"),
            table("t1", [["项目", "数量", "比例"], ["文本", "90", "30\\%"], ["表格", "36", "12\\%"], ["图片", "54", "18\\%"]],
                  ruled=True),
            r"\heading{s2}{2 系统}", zhcn[2], zhcn[3], equation("e1", r"x = \frac{-b \pm \sqrt{b^2-4ac}}{2a}"),
            zhcn[4], zhcn[5], figure("f1", "图 1：框中的条形图。"), zhcn[6], zhcn[7]]
    write("onecol-zhcn", "debian-reference-zh-cn: debian-reference.zh-cn.txt.gz", "11pt", "25mm", cjk_sc,
          "\n\n".join(body))

    cjk_tc = r"\usepackage{xeCJK}\setCJKmainfont{Noto Serif CJK TC}\setCJKsansfont{Noto Sans CJK TC}"
    body = [r"\begin{center}\markbox{heading}{title}{\LARGE\bfseries Debian 參考手冊}\end{center}",
            r"\heading{s1}{1 教學}", zhtw[0], zhtw[1],
            table("t1", [["項目", "數量"], ["文字", "90"], ["表格", "36"], ["圖片", "54"]], ruled=False),
            zhtw[2] + footnote("n1", "分兩欄排版。"), r"\heading{s2}{2 套件管理}", zhtw[3], zhtw[4],
            figure("f1", "圖 1：框中的長條圖。"), zhtw[5], zhtw[6], zhtw[7], zhtw[8], zhtw[9], zhtw[10],
            r"\heading{s3}{3 系統初始化}", zhtw[11], zhtw[12], zhtw[13], zhtw[14], zhtw[15]]
    write("twocol-zhtw", "debian-reference-zh-tw: debian-reference.zh-tw.txt.gz", "10pt,twocolumn", "18mm", cjk_tc,
          "\n\n".join(body))

    # Tables of every kind on one page: ruled tables whose rules are about 1, 2 and 3 pixels thick at
    # 200 dpi (more at 300), booktabs tables with a middle rule and with top and bottom rules only,
    # underlined words and plain text blocks between them.
    rows = [["Package", "Section", "Size"], ["base-files", "admin", "344"], ["coreutils", "utils", "18062"],
            ["grep", "utils", "1627"], ["sed", "utils", "1038"]]
    def ruled(name, width):
        t = table(name, rows, ruled=True).replace(r"\begin{table}[h]\centering", r"\begin{center}")
        return r"{\setlength{\arrayrulewidth}{%s}%s}" % (width, t.replace(r"\end{table}", r"\end{center}"))
    def booktabs(name, middle):
        body = [" & ".join(rows[0]) + r" \\" + (r" \midrule" if middle else "")]
        body += [" & ".join(r) + r" \\" for r in rows[1:]]
        return (r"\begin{center}\markbox{table}{%s}{\begin{tabular}{lrr}\toprule %s \bottomrule"
                r"\end{tabular}}\end{center}" % (name, "\n".join(body)))
    underlined = " ".join(r"\underline{%s}" % w if i % 3 == 0 else w for i, w in enumerate(gpl[7].split()[:60]))
    body = [r"\begin{center}\markbox{heading}{title}{\LARGE\bfseries Package Tables}\end{center}",
            ruled("r1", "0.36pt"), gpl[6], booktabs("b1", True), underlined, ruled("r2", "0.72pt"),
            booktabs("b2", False), gpl[8], ruled("r3", "1.08pt")]
    write("tables-en", "base-files: /usr/share/common-licenses/GPL-3", "10pt", "20mm", r"\usepackage{booktabs}",
          "\n\n".join(body))

    mixed = [p for pair in zip(gpl[30:], apache[10:], lgpl[2:]) for p in pair][:14]
    for pt in (9, 12):
        columns_page("columns-en-%dpt" % pt, pt, mixed)

    for pt in (9, 11, 14):
        sized_text("textsize-en-%dpt" % pt, "base-files: /usr/share/common-licenses/GPL-3", pt, gpl[6:30], "")
    for pt in (10, 14):
        sized_text("textsize-zhcn-%dpt" % pt, "debian-reference-zh-cn: debian-reference.zh-cn.txt.gz", pt,
                   zhcn[8:40], cjk_sc)


if __name__ == "__main__":
    main()
