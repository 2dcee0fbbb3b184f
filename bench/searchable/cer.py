#!/usr/bin/env python3
"""Character error rate of recognised text against the text set on the page.

Both texts lose their white space first (Chinese sets none between words, and line breaks are the
setter's), then the rate is the edit distance over the length of the page's text, in per cent.

  cer.py TRUTH_FILE TEXT_FILE
"""
import sys


def normal(text):
    return "".join(text.split())


def distance(a, b):
    previous = list(range(len(b) + 1))
    for i, ca in enumerate(a, 1):
        current = [i]
        for j, cb in enumerate(b, 1):
            current.append(min(previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (ca != cb)))
        previous = current
    return previous[-1]


def cer(truth, text):
    t, h = normal(truth), normal(text)
    return 100.0 * distance(t, h) / max(1, len(t))


if __name__ == "__main__":
    truth = open(sys.argv[1], encoding="utf-8").read()
    text = open(sys.argv[2], encoding="utf-8", errors="replace").read()
    print("%.2f" % cer(truth, text))
