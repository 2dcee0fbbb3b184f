// Latin-run benchmark: blocks of rendered lines (held-out Chinese fonts at 10.5 pt / 300 dpi; English
// words from the GPL text of Debian's common licences, set in the same font or in DejaVu Sans;
// numbers and dates inside Chinese prose) read by the line finder and the word segmentation. For
// every read line: the line class of the statistics against the share of Latin letters in the
// source, the Latin words (two letters or more) that the blocks cover to 90 % of their width, the
// Chinese characters that fall inside a block, the digits the Chinese reading gets right, and the
// time of the pass (records to region, statistics, detection, the Western reading and the merges, back
// to records) beside the Chinese recognition of the same lines, and the digits right after the pass.
// Tesseract (chi_sim / chi_tra with eng) reads the same lines as the peer: its share of the Latin words
// read exactly. Last, Chinese lines set with wide letter spacing: the pieces the re-reading of split
// characters joins and the CER with and without it.
// Run: OMP_THREAD_LIMIT=1 taskset -c 0 build/rel/bin/chinese_latin_bench [lines per font]
#include <leptonica/allheaders.h>
#include <stdio.h>
#include <stdlib.h>
#include <tesseract/baseapi.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "latin_pass.h"
#include "mixed_lines.h"

namespace {

double CpuSeconds() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

// English words of the GPL, letters only, in file order.
std::vector<std::string> EnglishWords() {
  std::vector<std::string> out;
  std::ifstream f("/usr/share/common-licenses/GPL-3");
  std::string w;
  while (f >> w) {
    std::string k;
    for (char c : w)
      if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) k += c;
    if (k.size() >= 2) out.push_back(k);
  }
  return out;
}

std::string Phrase(const std::vector<std::string>& words, size_t* next, size_t minLetters, size_t maxWords) {
  std::string s;
  size_t letters = 0, n = 0;
  while ((letters < minLetters || n == 0) && n < maxWords) {
    const std::string& w = words[(*next)++ % words.size()];
    if (!s.empty()) s += ' ';
    s += w;
    letters += w.size();
    ++n;
  }
  return s;
}

enum Kind { kChinese, kLatin, kMixed, kNumbers, kKinds };
const char* const kKindNames[] = {"Chinese without Latin", "all Latin (11+ letters)", "mixed (Latin words in Chinese)",
                                  "Chinese with numbers and dates only"};

struct Truth {
  Kind kind;
  std::vector<int> words;  // word number per character
  bool latinFace;
};

bool IsLetter(uint32_t u) { return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z'); }
bool IsDigit(uint32_t u) { return u >= '0' && u <= '9'; }
bool IsHan(uint32_t u) { return u >= 0x3400 && u <= 0x9FFF; }

struct Tally {
  long cls[kKinds][4] = {};
  long words = 0, covered = 0, wordsAll = 0, coveredAll = 0;
  long han = 0, hanInside = 0, dateHan = 0, dateHanInside = 0;
  long numbers = 0, numbersCovered = 0, digits = 0, digitsRight = 0, digitsRightPass = 0;
  long peerWords = 0, peerRight = 0;
  long missSegmentation = 0, missThreshold = 0;
  void Add(const Tally& t) {
    for (int k = 0; k < kKinds; ++k)
      for (int c = 0; c < 4; ++c) cls[k][c] += t.cls[k][c];
    words += t.words, covered += t.covered, wordsAll += t.wordsAll, coveredAll += t.coveredAll;
    han += t.han, hanInside += t.hanInside, dateHan += t.dateHan, dateHanInside += t.dateHanInside;
    numbers += t.numbers, numbersCovered += t.numbersCovered, digits += t.digits, digitsRight += t.digitsRight;
    digitsRightPass += t.digitsRightPass;
    peerWords += t.peerWords, peerRight += t.peerRight;
    missSegmentation += t.missSegmentation, missThreshold += t.missThreshold;
  }
};

double Pct(long a, long b) { return b ? 100.0 * a / b : 0; }
long LatinLines(const Tally& t) { return t.cls[kLatin][0] + t.cls[kLatin][1] + t.cls[kLatin][2] + t.cls[kLatin][3]; }

// The record whose box overlaps the true character most (strip coordinates); -1 for none.
int BestBox(const PassView& v, int64_t l, int64_t t, int64_t r, int64_t b) {
  int best = -1;
  int64_t bestArea = 0;
  for (size_t i = 0; i < v.boxes.size(); ++i) {
    const int64_t w = std::min(r, v.boxes[i].right) - std::max(l, v.boxes[i].left) + 1;
    const int64_t h = std::min(b, v.boxes[i].bottom) - std::max(t, v.boxes[i].top) + 1;
    if (w > 0 && h > 0 && w * h > bestArea) bestArea = w * h, best = (int)i;
  }
  return best;
}

// The Latin words of the line that the peer reads exactly (as whole words of its text).
void PeerWords(tesseract::TessBaseAPI* api, const SetBlock& b, int line, const std::vector<std::string>& truthWords,
               Tally* t) {
  const SetBlockLine& l = b.lines[line];
  const int pad = 4;
  const int x0 = std::max(0, l.left - pad), y0 = std::max(0, l.top - pad);
  const int x1 = std::min(b.width - 1, l.right + pad), y1 = std::min(b.height - 1, l.bottom + pad);
  PIX* pix = pixCreate(x1 - x0 + 1, y1 - y0 + 1, 8);
  for (int y = y0; y <= y1; ++y) {
    l_uint32* row = pixGetData(pix) + (size_t)(y - y0) * pixGetWpl(pix);
    for (int x = x0; x <= x1; ++x) SET_DATA_BYTE(row, x - x0, b.ink[(size_t)y * b.width + x] ? 0 : 255);
  }
  api->SetImage(pix);
  char* text = api->GetUTF8Text();
  std::string ascii;
  if (text)
    for (const char* c = text; *c; ++c) ascii += IsLetter((unsigned char)*c) ? *c : ' ';  // UTF-8: ASCII bytes are letters
  delete[] text;
  pixDestroy(&pix);
  std::istringstream in(ascii);
  std::map<std::string, int> read;
  std::string w;
  while (in >> w) ++read[w];
  for (const std::string& tw : truthWords) {
    ++t->peerWords;
    if (read[tw] > 0) {
      --read[tw];
      ++t->peerRight;
    }
  }
}

// The class a record's code stands for: a single-byte Western code as its ASCII class.
int RecordClass(uint16_t code) {
  if (code >= CN_SINGLE_BYTE + 33 && code <= CN_SINGLE_BYTE + 126) return CN_ASCII_FIRST + (code - CN_SINGLE_BYTE - 33);
  return code;
}

std::vector<int> RecordClasses(const INDEX* records, int count) {
  std::vector<int> out;
  for (int i = 0; i < count; ++i) out.push_back(RecordClass(records[i].code[0]));
  return out;
}

// Chinese lines set with wide letter spacing (+30 % of the em), where the segmentation cuts
// left-right characters into half-width pieces: the pieces the re-reading joins back, and the CER of
// the lines as the Chinese recogniser reads them, after the re-reading alone and after the whole pass.
void WideSpacing(tagocrhandle* engine, int perFont) {
  long chars = 0, editsRead = 0, editsReread = 0, editsPass = 0, joined = 0, lines = 0;
  for (const TestFont& f : HeldOutFonts()) {
    if (access(f.path, R_OK) != 0) continue;
    std::string error;
    std::unique_ptr<TextSetter> setter = TextSetter::Open(f.path, f.family, &error);
    if (!setter) continue;
    const std::vector<std::u32string> s = ChineseSentences(f.traditional, (size_t)perFont, 12, 24, ChineseLineChar);
    if (s.empty()) continue;
    std::vector<std::string> texts;
    for (const std::u32string& t : s) texts.push_back(Utf8(t));
    SetOptions o;
    o.pixels = 44;
    o.spacing = 30 * o.pixels / 100;
    SetBlock block;
    if (!SetBlockText(*setter, texts, o, 1.5, &block)) continue;
    std::vector<PassLine> read = ReadBlockLines(engine, block);
    std::vector<bool> seen(s.size(), false);
    for (PassLine& p : read) {
      if (p.trueLine < 0 || p.trueLine >= (int)s.size() || seen[(size_t)p.trueLine]) continue;
      seen[(size_t)p.trueLine] = true;
      std::vector<int> truth;
      for (char32_t u : s[(size_t)p.trueLine]) {
        auto it = ClassOfUnicode().find(u);
        truth.push_back(it == ClassOfUnicode().end() ? -1 : it->second);
      }
      __pGlobal_var* work = (__pGlobal_var*)calloc(1, sizeof(__pGlobal_var));
      if (!work) return;
      work->nMode = CN_MODE_HORIZONTAL;
      const int n = (int)p.records.size();
      const tagRECT all = {0, 0, p.width - 1, p.height - 1};
      // The re-reading alone, on the Chinese reading.
      std::copy(p.records.begin(), p.records.end(), work->chars);
      int count = n;
      ReRecgIdx(engine, p.strip.data(), p.width, p.height, all, work->chars, &count, work);
      const std::vector<int> reread = RecordClasses(work->chars, count);
      joined += n - count;
      // The whole pass, which re-reads after the Latin runs are merged.
      std::copy(p.records.begin(), p.records.end(), work->chars);
      count = n;
      RecgEngInLine(engine, p.strip.data(), p.width, p.height, all, work->chars, &count, work);
      const std::vector<int> passed = RecordClasses(work->chars, count);
      free(work);
      chars += (long)truth.size();
      editsRead += ReadingEditDistance(RecordClasses(p.records.data(), n), truth);
      editsReread += ReadingEditDistance(reread, truth);
      editsPass += ReadingEditDistance(passed, truth);
      ++lines;
    }
  }
  printf("\nwide letter spacing (+30 %%, 10.5 pt at 300 dpi): %ld lines, %ld characters; pieces joined by the"
         " re-reading %ld; CER Chinese reading %.2f %%, after the re-reading alone %.2f %%, after the whole pass %.2f %%\n",
         lines, chars, joined, Pct(editsRead, chars), Pct(editsReread, chars), Pct(editsPass, chars));
}

}  // namespace

int main(int argc, char** argv) {
  const int perFont = argc > 1 ? atoi(argv[1]) : 48;
  setenv("OMP_THREAD_LIMIT", "1", 1);
  tagocrhandle* engine = ChineseEngine();
  if (!engine) return 1;
  // The pass reads its blocks with the Western engine (English), as the interface starts it.
  if (MV_ENG20_Init(&engine->pWesternEngine, ENG20LangList{{0, 0, 0}, 0}) != 0) {
    printf("the Western engine does not start\n");
    free(engine);
    return 1;
  }
  engine->nWesternLanguage = OCR_LANG_ENGLISH;
  const std::vector<std::string> english = EnglishWords();
  if (english.empty()) {
    printf("no English text (/usr/share/common-licenses/GPL-3)\n");
    return 1;
  }
  std::string error;
  std::unique_ptr<TextSetter> dejavu = TextSetter::Open(LatinFacePath(), "", &error);
  tesseract::TessBaseAPI sim, tra;
  const bool haveSim = sim.Init(nullptr, "chi_sim+eng") == 0, haveTra = tra.Init(nullptr, "chi_tra+eng") == 0;
  if (haveSim) sim.SetPageSegMode(tesseract::PSM_SINGLE_LINE);
  if (haveTra) tra.SetPageSegMode(tesseract::PSM_SINGLE_LINE);
  static const char32_t* const numbers[] = {U"2026年12月17日", U"128", U"3.5", U"1024", U"2019年3月", U"45", U"07", U"12月5日"};
  const int pixels = 44;  // 10.5 pt at 300 dpi
  Tally total;
  double readSec = 0, passSec = 0;
  long passLines = 0, passChars = 0;
  printf("font | Latin face | lines read | Latin words covered (class 1-3 lines) | all Latin words (class 0 lines read whole) |"
         " Chinese characters inside blocks | date characters inside | numbers sent to the Western engine | digits read right |"
         " all-Latin lines of class 0 | peer Latin words\n");
  size_t nextWord = 0;
  for (const TestFont& f : HeldOutFonts()) {
    if (access(f.path, R_OK) != 0) continue;
    std::unique_ptr<TextSetter> setter = TextSetter::Open(f.path, f.family, &error);
    if (!setter) continue;
    const std::vector<std::u32string> s = ChineseSentences(f.traditional, (size_t)perFont, 16, 28, ChineseLineChar);
    if (s.empty()) continue;
    tesseract::TessBaseAPI* peer = f.traditional ? (haveTra ? &tra : nullptr) : (haveSim ? &sim : nullptr);
    for (int face = 0; face < 2; ++face) {
      const TextSetter* latin = face ? dejavu.get() : nullptr;
      if (face && !latin) continue;
      Tally t;
      long linesRead = 0;
      for (int base = 0; base < perFont; base += 8) {
        std::vector<SetLine> lines;
        std::vector<Truth> truths;
        std::vector<std::vector<std::string>> latinWords;
        for (int i = base; i < base + 8 && i < perFont; ++i) {
          const std::u32string& zh = s[(size_t)i % s.size()];
          const Kind kind = (Kind)(i % kKinds);
          std::vector<MixedPiece> pieces;
          std::vector<std::string> lw;
          if (kind == kChinese) {
            pieces.push_back({zh, false});
          } else if (kind == kLatin) {
            const std::string p = Phrase(english, &nextWord, 11, 6);
            pieces.push_back({U32(p), true});
          } else if (kind == kMixed) {
            const std::string p = Phrase(english, &nextWord, 2 + i % 7, 2);
            const size_t cut = zh.size() / 2;
            pieces.push_back({zh.substr(0, cut), false});
            pieces.push_back({U32(i % 3 == 0 ? p : " " + p + " "), true});
            pieces.push_back({zh.substr(cut), false});
          } else {
            const size_t cut = zh.size() / 3;
            // The digits of a number or date in the Latin face, its 年, 月 and 日 in the Chinese one.
            const std::u32string n = numbers[i % 8];
            pieces.push_back({zh.substr(0, cut), false});
            for (size_t a = 0; a < n.size();) {
              size_t e = a;
              while (e < n.size() && IsHan(n[e]) == IsHan(n[a])) ++e;
              pieces.push_back({n.substr(a, e - a), !IsHan(n[a])});
              a = e;
            }
            pieces.push_back({zh.substr(cut), false});
          }
          SetLine l;
          std::vector<int> words;
          if (!ComposeLine(*setter, latin, pieces, pixels, &l, &words)) continue;
          lines.push_back(l);
          truths.push_back({kind, words, latin != nullptr});
          // The true Latin words (letters only) for the peer.
          std::map<int, std::string> byWord;
          for (size_t k = 0; k < l.chars.size(); ++k)
            if (IsLetter(l.chars[k].unicode) && words[k] >= 0) byWord[words[k]] += (char)l.chars[k].unicode;
          for (auto& kv : byWord)
            if (kv.second.size() >= 2) lw.push_back(kv.second);
          latinWords.push_back(lw);
        }
        if (lines.empty()) continue;
        const SetBlock block = StackLines(lines, pixels);
        std::vector<PassLine> read = ReadBlockLines(engine, block, &readSec);
        std::vector<bool> seen(lines.size(), false);
        for (PassLine& p : read) {
          if (p.trueLine < 0 || seen[(size_t)p.trueLine]) continue;
          seen[(size_t)p.trueLine] = true;
          ++linesRead;
          const Truth& tr = truths[(size_t)p.trueLine];
          const SetBlockLine& bl = block.lines[(size_t)p.trueLine];
          // The pass itself on a copy of the records, timed; its result as a view for the digit count.
          PassView after;
          {
            __pGlobal_var* work = (__pGlobal_var*)calloc(1, sizeof(__pGlobal_var));
            work->nMode = CN_MODE_HORIZONTAL;
            int count = (int)p.records.size();
            std::copy(p.records.begin(), p.records.end(), work->chars);
            const double t0 = CpuSeconds();
            RecgEngInLine(engine, p.strip.data(), p.width, p.height, tagRECT{0, 0, p.width - 1, p.height - 1},
                          work->chars, &count, work);
            passSec += CpuSeconds() - t0;
            ++passLines;
            passChars += count;
            for (int i = 0; i < count; ++i) {
              const INDEX& x = work->chars[i];
              after.codes.push_back(x.code[0]);
              after.boxes.push_back(tagRECT{x.wLeft, x.wTop, x.wLeft + x.sWidth - 1, x.wTop + x.sHeight - 1});
            }
            free(work);
          }
          const PassView v = ViewPass(p);
          if (v.lineClass >= 0) ++t.cls[tr.kind][v.lineClass];
          if (tr.kind == kLatin && v.lineClass != 0) {
            // The cause of a miss: records that are no letter box (segmentation) or letters read as
            // Chinese classes beyond the tenth that class 0 allows (the thresholds).
            int letters = 0, chinese = 0;
            for (const SetChar& c : bl.chars) letters += c.right >= c.left;
            for (uint16_t code : v.codes) chinese += code < CN_ASCII_FIRST;
            ++(letters == (int)v.codes.size() ? t.missThreshold : t.missSegmentation);
            if (getenv("LATIN_BENCH_SHOW"))
              fprintf(stderr, "latin miss: %s class %d letters %d records %d read as Chinese %d\n", setter->name().c_str(),
                      v.lineClass, letters, (int)v.codes.size(), chinese);
          }
          const int64_t dx = p.onPage.left, dy = p.onPage.top;
          // Latin words of two letters or more: covered when the blocks hold 90 % of their width.
          std::map<int, std::pair<int64_t, int64_t>> wordSpan;
          std::map<int, int> wordLetters;
          std::map<int, bool> wordDigits;
          for (size_t k = 0; k < bl.chars.size(); ++k) {
            const SetChar& c = bl.chars[k];
            if (c.right < c.left || tr.words[k] < 0) continue;
            const int w = tr.words[k];
            if (IsLetter(c.unicode) || IsDigit(c.unicode)) {
              auto it = wordSpan.find(w);
              if (it == wordSpan.end()) wordSpan[w] = {c.left - dx, c.right - dx};
              else it->second = {std::min(it->second.first, c.left - dx), std::max(it->second.second, c.right - dx)};
              wordLetters[w] += IsLetter(c.unicode);
              if (IsDigit(c.unicode)) wordDigits[w] = true;
            }
            if (IsDigit(c.unicode)) {
              ++t.digits;
              const int b = BestBox(v, c.left - dx, c.top - dy, c.right - dx, c.bottom - dy);
              const uint16_t code = b >= 0 ? v.codes[(size_t)b] : 0;
              t.digitsRight += code == 9593 + (c.unicode - '0') || code == 0x8000 + c.unicode;
              const int a = BestBox(after, c.left - dx, c.top - dy, c.right - dx, c.bottom - dy);
              const uint16_t passed = a >= 0 ? after.codes[(size_t)a] : 0;
              t.digitsRightPass += passed == 9593 + (c.unicode - '0') || passed == 0x8000 + c.unicode;
            }
            if (IsHan(c.unicode) && v.lineClass != 0) {
              const bool inside = 2 * CoveredColumns(v.blocks, c.left - dx, c.right - dx) > c.right - c.left + 1;
              const bool dateChar = tr.kind == kNumbers && (c.unicode == 0x5E74 || c.unicode == 0x6708 || c.unicode == 0x65E5) &&
                                    k > 0 && IsDigit(bl.chars[k - 1].unicode);
              if (dateChar) ++t.dateHan, t.dateHanInside += inside;
              else ++t.han, t.hanInside += inside;
              if (inside && getenv("LATIN_BENCH_SHOW")) {
                const int b = BestBox(v, c.left - dx, c.top - dy, c.right - dx, c.bottom - dy);
                fprintf(stderr, "inside: %s kind %d class %d U+%04X read %d dist %d box %ld..%ld blocks", setter->name().c_str(),
                        tr.kind, v.lineClass, c.unicode, b >= 0 ? v.codes[(size_t)b] : -1,
                        b >= 0 ? p.records[(size_t)b].dist[0] : -1, (long)(c.left - dx), (long)(c.right - dx));
                for (const tagRECT& r : v.blocks) fprintf(stderr, " [%ld..%ld]", (long)r.left, (long)r.right);
                fprintf(stderr, "\n");
              }
            }
          }
          for (auto& kv : wordSpan) {
            const int64_t width = kv.second.second - kv.second.first + 1;
            const bool cov = 10 * CoveredColumns(v.blocks, kv.second.first, kv.second.second) >= 9 * width;
            if (wordDigits[kv.first] && wordLetters[kv.first] == 0) {
              if (width > 0 && kv.second.second - kv.second.first > pixels / 4) {  // two digits or more
                ++t.numbers;
                t.numbersCovered += cov;
              }
              continue;
            }
            if (wordLetters[kv.first] < 2) continue;
            ++t.wordsAll;
            t.coveredAll += v.lineClass == 0 || cov;
            if (v.lineClass != 0) ++t.words, t.covered += cov;
            if (v.lineClass != 0 && !cov && getenv("LATIN_BENCH_SHOW")) {
              fprintf(stderr, "word missed: %s %s columns %ld..%ld covered %d, reading", setter->name().c_str(),
                      latin ? "DejaVu" : "same", (long)kv.second.first, (long)kv.second.second,
                      CoveredColumns(v.blocks, kv.second.first, kv.second.second));
              for (size_t r = 0; r < v.boxes.size(); ++r)
                if (v.boxes[r].right >= kv.second.first && v.boxes[r].left <= kv.second.second)
                  fprintf(stderr, " %d/%d", v.codes[r], p.records[r].dist[0]);
              fprintf(stderr, "\n");
            }
          }
          if (peer && !latinWords[(size_t)p.trueLine].empty())
            PeerWords(peer, block, p.trueLine, latinWords[(size_t)p.trueLine], &t);
        }
      }
      printf("| %s%s | %s | %ld | %.1f %% of %ld | %.1f %% of %ld | %.2f %% of %ld | %.1f %% of %ld | %.1f %% of %ld |"
             " %.1f %% of %ld | %.1f %% of %ld | %.1f %% of %ld\n",
             setter->name().c_str(), f.traditional ? " (trad.)" : "", latin ? "DejaVu Sans" : "same font", linesRead,
             Pct(t.covered, t.words), t.words, Pct(t.coveredAll, t.wordsAll), t.wordsAll, Pct(t.hanInside, t.han), t.han,
             Pct(t.dateHanInside, t.dateHan), t.dateHan, Pct(t.numbersCovered, t.numbers), t.numbers,
             Pct(t.digitsRight, t.digits), t.digits, Pct(t.cls[kLatin][0], LatinLines(t)), LatinLines(t),
             Pct(t.peerRight, t.peerWords), t.peerWords);
      total.Add(t);
    }
  }
  // Whole pages through the Chinese driver, with the pass and without: the readings must not differ
  // while the later steps stand in; the difference in time is the pass's share of a page.
  {
    LatinPassTally pass;
    size_t nextPageWord = 0;
    for (const TestFont& f : HeldOutFonts()) {
      if (access(f.path, R_OK) != 0) continue;
      std::unique_ptr<TextSetter> setter = TextSetter::Open(f.path, f.family, &error);
      const std::vector<std::u32string> s = ChineseSentences(f.traditional, 24, 16, 28, ChineseLineChar);
      if (!setter || s.empty()) continue;
      for (int vertical = 0; vertical < 2; ++vertical) {
        std::vector<std::string> text;
        for (size_t i = 0; i < 24; ++i) {
          const std::u32string& zh = s[i % s.size()];
          const std::string en = Phrase(english, &nextPageWord, 3 + i % 6, 2);
          text.push_back(i % 4 == 1 ? en + " " + Phrase(english, &nextPageWord, 8, 4)
                                    : Utf8(zh.substr(0, zh.size() / 2)) + " " + en + " " + Utf8(zh.substr(zh.size() / 2)));
        }
        SetOptions o;
        o.pixels = pixels;
        o.vertical = vertical != 0;
        SetBlock b;
        if (!SetBlockText(*setter, text, o, 1.3, &b)) continue;
        std::vector<uint8_t> page = b.Packed();
        _cinnerblockinfo block = {};
        block.iRect = {0, 0, b.width - 1, b.height - 1};
        block.nLayoutType = vertical;
        CompareLatinPass(engine, page.data(), b.width, b.height, {block}, &pass);
      }
    }
    printf("\n");
    PrintLatinPass(pass, "set pages of 24 mixed lines, rows and columns");
  }
  printf("\nline class against the source (all fonts and faces):\n| source | class 0 | class 1 | class 2 | class 3 |\n");
  for (int k = 0; k < kKinds; ++k) {
    long n = 0;
    for (int c = 0; c < 4; ++c) n += total.cls[k][c];
    printf("| %s (%ld) | %.1f %% | %.1f %% | %.1f %% | %.1f %% |\n", kKindNames[k], n, Pct(total.cls[k][0], n),
           Pct(total.cls[k][1], n), Pct(total.cls[k][2], n), Pct(total.cls[k][3], n));
  }
  printf("all-Latin lines not of class 0: %ld with as many records as letters (letters read as Chinese classes, over"
         " the share the class 0 rules allow), %ld cut into more or fewer records than letters (segmentation)\n",
         total.missThreshold, total.missSegmentation);
  printf("\nall: Latin words covered %.1f %% of %ld (goal >= 90 %%), with class 0 lines %.1f %% of %ld;"
         " Chinese characters inside blocks %.2f %% of %ld (goal <= 3 %%); digits read right by the Chinese reading"
         " %.1f %% of %ld, after the pass %.1f %%; peer reads %.1f %% of %ld Latin words exactly\n",
         Pct(total.covered, total.words), total.words, Pct(total.coveredAll, total.wordsAll), total.wordsAll,
         Pct(total.hanInside, total.han), total.han, Pct(total.digitsRight, total.digits), total.digits,
         Pct(total.digitsRightPass, total.digits), Pct(total.peerRight, total.peerWords), total.peerWords);
  printf("pass (records to region, statistics, blocks, Western reading and merges, back): %.3f ms per line over %ld lines"
         " (%ld characters), %.2f %% of the Chinese recognition of the same lines (%.1f ms per line; goal < 5 %%)\n",
         1000.0 * passSec / std::max(1L, passLines), passLines, passChars, Pct((long)(passSec * 1e6), (long)(readSec * 1e6)),
         1000.0 * readSec / std::max(1L, passLines));
  WideSpacing(engine, perFont);
  MV_ENG20_Term(engine->pWesternEngine);
  free(engine);
  return 0;
}
