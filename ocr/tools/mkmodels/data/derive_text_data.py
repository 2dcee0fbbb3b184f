#!/usr/bin/env python3
# Derives the text statistics that the model builder reads (character frequencies, the
# traditional-to-simplified character map and the two-character words) from Debian's jieba
# dictionary and OpenCC. The builder reads only the files written here, so it stays deterministic
# without these packages. Needs: python3-jieba opencc (scripts/install-deps.sh --models).
# Run from the repository root: python3 ocr/tools/mkmodels/data/derive_text_data.py
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
JIEBA_DICT = "/usr/lib/python3/dist-packages/jieba/dict.txt"
WORDS_KEPT = 40000  # two-character words written, most frequent first; the builder keeps what fits


def package_version(name):
    out = subprocess.run(["dpkg-query", "-W", "-f=${Version}", name], capture_output=True, text=True)
    return out.stdout.strip() if out.returncode == 0 else "unknown"


def is_cjk(ch):
    return 0x4E00 <= ord(ch) <= 0x9FFF


def opencc(config, lines):
    out = subprocess.run(["opencc", "-c", config], input="\n".join(lines) + "\n", capture_output=True,
                         text=True, check=True)
    result = out.stdout.split("\n")[: len(lines)]
    if len(result) != len(lines):
        sys.exit("opencc changed the number of lines")
    return result


def write(name, header, rows):
    path = os.path.join(HERE, name)
    with open(path + ".tmp", "w", encoding="utf-8", newline="\n") as f:
        for line in header:
            f.write("# " + line + "\n")
        for row in rows:
            f.write("\t".join(row) + "\n")
    os.replace(path + ".tmp", path)


def main():
    words, counts = [], []
    with open(JIEBA_DICT, encoding="utf-8") as f:
        for line in f:
            parts = line.split()
            # Entries tagged "zg" are single characters mostly of mis-decoded text: left out.
            if len(parts) >= 2 and parts[1].isdigit() and parts[2:3] != ["zg"]:
                words.append(parts[0])
                counts.append(int(parts[1]))
    traditional = opencc("s2tw.json", words)
    simp, trad = {}, {}
    for word, tword, n in zip(words, traditional, counts):
        for ch in word:
            if is_cjk(ch):
                simp[ch] = simp.get(ch, 0) + n
        for ch in tword:
            if is_cjk(ch):
                trad[ch] = trad.get(ch, 0) + n
    source = "python3-jieba %s dict.txt, opencc %s (s2tw.json, t2s.json)" % (
        package_version("python3-jieba"), package_version("opencc"))
    command = "made by: python3 ocr/tools/mkmodels/data/derive_text_data.py"
    chars = sorted(set(simp) | set(trad))
    write("char_frequency.tsv",
          ["Character frequencies: sum of the counts of the words holding the character, in the",
           "dictionary's simplified text and in its conversion to Taiwan traditional text.",
           "From " + source + "; " + command, "character\tsimplified\ttraditional"],
          [(ch, str(simp.get(ch, 0)), str(trad.get(ch, 0))) for ch in chars])

    every = [chr(c) for c in range(0x4E00, 0xA000)]
    folded = opencc("t2s.json", every)
    write("t2s_chars.tsv",
          ["Traditional character and its simplified form, one character at a time, where they differ.",
           "From " + source + "; " + command, "traditional\tsimplified"],
          [(t, s) for t, s in zip(every, folded) if len(s) == 1 and s != t])

    pairs = {}
    for word, n in zip(words, counts):
        if len(word) == 2 and is_cjk(word[0]) and is_cjk(word[1]):
            pairs[word] = pairs.get(word, 0) + n
    ranked = sorted(pairs.items(), key=lambda kv: (-kv[1], kv[0]))[:WORDS_KEPT]
    write("two_char_words.tsv",
          ["Two-character words of the dictionary, most frequent first (count, then code points).",
           "From " + source + "; " + command, "word\tcount"],
          [(w, str(n)) for w, n in ranked])


if __name__ == "__main__":
    main()
