// Chinese line benchmark: rendered lines of the held-out fonts (9, 10.5, 14 pt at 300 dpi, 10.5 pt at
// 200 dpi) read by the MP50 line recogniser from their true boxes, beside tesseract (chi_sim,
// chi_tra, one line per image, one thread) on the same images; tesseract also segments the line.
// Prints accuracy per font and size (line rules on, single-glyph classifier without them),
// characters per second on one core, the distances of whole characters, halves and merges, the
// common-width error, the typical-width estimate, and the half-width recogniser's hits.
// Then the word segmentation: the same fonts at 9 to 16 pt and 200 to 400 dpi, normal, tight and
// bold, cut by WordSeg and read, against the true boxes and beside tesseract; vertical, sheared,
// underlined and mixed lines; trial readings per character and the run limits.
// Run: OMP_THREAD_LIMIT=1 taskset -c 0 build/bench/bin/chinese_line_bench [lines per font and size | half |
//      seg [lines per setting]]
#include <leptonica/allheaders.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <tesseract/baseapi.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "chrec_cnrecog.h"
#include "chrec_ftr.h"
#include "cnrecog_linerec.h"
#include "exnewcut.h"
#include "page_reading.h"
#include "rendered_lines.h"

namespace {

// Reads processor time of the whole process, summed over its threads, so waiting on the disk or on
// other programs is left out and a library that starts extra threads is charged for them. Use
// differences of two readings.
double CpuSeconds() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

// Takes the vector by value, so the sort leaves the caller's order alone. The index is size * p /
// 100, capped at the last element: 200 values at p = 95 give index 190. An empty vector gives -1,
// which the report then prints as it is.
int Percentile(std::vector<int> v, int p) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, v.size() * (size_t)p / 100)];
}

// Turns UTF-8 into code points. The lead byte gives the number n of following bytes, and 0x3F >> n
// keeps its payload bits: E4 B8 AD has n = 2, and 4, 38 and 2D join to 0x4E2D. The test of *p in
// the inner loop stops a cut-off sequence at the terminator. Spaces and line ends are dropped so
// that tesseract's own spacing is not counted as edits.
std::u32string Decode(const char* s) {
  std::u32string out;
  for (const unsigned char* p = (const unsigned char*)s; *p;) {
    uint32_t u = *p;
    int n = u < 0x80 ? 0 : u < 0xE0 ? 1 : u < 0xF0 ? 2 : 3;
    u = n == 0 ? u : (u & (0x3F >> n));
    ++p;
    for (int k = 0; k < n && *p; ++k) u = (u << 6) | (*p++ & 0x3F);
    if (u != ' ' && u != '\n') out += u;
  }
  return out;
}



// The 32 x 32 sample of a box of a grey line, as WKRecognizeNC takes it.
void Sample(const SetLine& line, const SetChar& c, unsigned char* s) {
  // Box edges are inclusive, hence the + 1.
  const int w = c.right - c.left + 1, h = c.bottom - c.top + 1;
  // Takes the nearest source pixel by integer scaling: with h = 16, sample row 31 reads source row
  // 15. High grey is ink here, so from 128 up the sample is 1.
  for (int j = 0; j < 32; ++j)
    for (int i = 0; i < 32; ++i)
      s[j * 32 + i] = line.grey[(size_t)(c.top + j * h / 32) * line.width + std::min(c.left + i * w / 32, c.right)] >= 128;
}

// Half_Rec on the narrow characters it can return, in held-out Latin faces at 24 to 44 pixels, and on
// the left and right halves of held-out Chinese glyphs.
void HalfWidthReport() {
  struct Face {
    const char* path;
    const char* family;
  } faces[] = {{"/usr/share/fonts/truetype/arphic/uming.ttc", "AR PL UMing CN"},
               {"/usr/share/fonts/truetype/arphic/ukai.ttc", "AR PL UKai CN"},
               {"/usr/share/fonts/truetype/cwtex/cwming.ttf", ""},
               {"/usr/share/fonts/truetype/liberation/LiberationSansNarrow-Regular.ttf", ""}};
  const std::string returnable = "0123456789abcdeghilmnoqrstuvwxyzI!#%()[]:;<>,?/`{}";
  // One zeroed work record serves every Half_Rec call of the report and is freed at the end.
  __pGlobal_var* work = (__pGlobal_var*)calloc(1, sizeof(__pGlobal_var));
  printf("\nHalf_Rec | face | right codes | other codes | no code | on halves of Chinese glyphs\n");
  for (const Face& f : faces) {
    // A font that is not installed or cannot be opened is skipped, so the table holds just the
    // faces found on this machine.
    if (access(f.path, R_OK) != 0) continue;
    std::string error;
    std::unique_ptr<TextSetter> setter = TextSetter::Open(f.path, f.family, &error);
    if (!setter) continue;
    int tried = 0, right = 0, wrong = 0;
    std::map<char, int> misses;
    for (int px : {24, 29, 34, 39, 44})
      for (char ch : returnable) {
        SetOptions o;
        o.pixels = px;
        SetLine line;
        // The character is set after "Hg" because its place in the line matters as well as its
        // shape: H gives the line a capital's top and g a descender. Any result other than three
        // glyphs is skipped, as index 2 would not be the character under test.
        if (!setter->HasChar((uint8_t)ch) || !setter->Set(std::string("Hg") + ch, o, &line) || line.chars.size() != 3) continue;
        const SetChar& c = line.chars[2];
        // Line top and bottom come from the three glyphs together, and Half_Rec gets the
        // character's top and bottom as offsets from that top. Without them a comma and an
        // apostrophe of like shape could not be told apart by height.
        const int top = std::min({line.chars[0].top, line.chars[1].top, c.top});
        const int bottom = std::max({line.chars[0].bottom, line.chars[1].bottom, c.bottom});
        unsigned char s[1024];
        Sample(line, c, s);
        const int code = Half_Rec(s, c.right - c.left + 1, c.bottom - c.top + 1, c.top - top, c.bottom - top,
                                  bottom - top + 1, CN_MODE_HORIZONTAL, work);
        ++tried;
        // Code 0 means no answer and is kept apart from a wrong code, so right, wrong and none add
        // up to the tried characters. The misses map counts both kinds of failure.
        if (code == (uint8_t)ch) ++right;
        else if (code != 0) ++wrong;
        if (code != (uint8_t)ch) ++misses[ch];
      }
    // Halves of Chinese glyphs (every 7th character class), set at 44 pixels.
    int halves = 0, fires = 0;
    // Steps through classes 0, 7, 14 and so on to 6720, at most 961 glyphs with two halves each.
    for (int cls = 0; cls < 6722; cls += 7) {
      const uint32_t u = g_pwmp50ChnUni[cls];
      SetOptions o;
      o.pixels = 44;
      SetLine line;
      if (!setter->HasChar(u) || !setter->Set(Utf8(std::u32string(1, u)), o, &line) || line.chars.size() != 1) continue;
      const SetChar& c = line.chars[0];
      const int w = c.right - c.left + 1;
      // Below 8 columns a half would be under 4 columns wide.
      if (w < 8) continue;
      for (int side = 0; side < 2; ++side) {
        SetChar half = c;
        // The halves share no column: with w = 9 the left one takes 4 columns and the right one
        // the other 5.
        if (side == 0) half.right = c.left + w / 2 - 1;
        else half.left = c.left + w / 2;
        unsigned char s[1024];
        Sample(line, half, s);
        ++halves;
        // The half is passed as if it filled the line from top to bottom, so its position gives no
        // hint. A nonzero code counts as a false hit, whichever character it names.
        fires += Half_Rec(s, half.right - half.left + 1, c.bottom - c.top + 1, 0, c.bottom - c.top, c.bottom - c.top + 1,
                          CN_MODE_HORIZONTAL, work) != 0;
      }
    }
    std::string missed;
    // A character is tried at five sizes, so three misses mean that it fails at more than half of
    // them.
    for (const auto& e : misses)
      if (e.second >= 3) missed += e.first;
    printf("%s | %d | %.1f %% | %.1f %% | %.1f %% | %.1f %% of %d (missed in 3 sizes or more: %s)\n", setter->name().c_str(),
           tried, 100.0 * right / std::max(1, tried), 100.0 * wrong / std::max(1, tried),
           100.0 * (tried - right - wrong) / std::max(1, tried), 100.0 * fires / std::max(1, halves), halves,
           missed.c_str());
  }
  free(work);
}

// Counts for one font and size, or for one font. The three scores share total as their divisor, so
// a character that could not be scored still has to be added to total.
struct Tally {
  int total = 0, right = 0, strict = 0, single = 0;
};

// ---- word segmentation ----------------------------------------------------------------------

bool HalfWidthAscii(uint32_t u) { return u >= 0x21 && u <= 0x7E; }
// Accepts digits of both widths. The range check comes first because the code is used as an index
// into the class table.
bool DigitCode(int c) {
  if (c < 0 || c >= MP50_CLASS_COUNT) return false;
  const uint32_t u = g_pwmp50ChnUni[c];
  return (u >= '0' && u <= '9') || (u >= 0xFF10 && u <= 0xFF19);
}
// The measure is one-sided: a 10 x 20 mark wholly inside a 40 x 40 box gives 1.0, although it
// fills an eighth of that box. That is what the swallowed-character count needs. The right and
// bottom edges are exclusive here, unlike those of SetChar.
double Covered(const tagINDEX& part, const tagINDEX& by) {  // share of part's area inside by
  const int ix0 = std::max<int>(part.wLeft, by.wLeft), ix1 = std::min<int>(part.wLeft + part.sWidth, by.wLeft + by.sWidth);
  const int iy0 = std::max<int>(part.wTop, by.wTop), iy1 = std::min<int>(part.wTop + part.sHeight, by.wTop + by.sHeight);
  if (ix1 <= ix0 || iy1 <= iy0) return 0;
  return (double)(ix1 - ix0) * (iy1 - iy0) / ((double)part.sWidth * part.sHeight);
}
// Returns the index of the record that overlaps t most, or -1 when the best overlap is under 0.5.
// Callers must test for -1 before indexing. On equal overlaps the earlier record stays.
int BestRecord(const tagINDEX& t, const std::vector<tagINDEX>& got) {
  int best = -1;
  double v = 0;
  for (size_t i = 0; i < got.size(); ++i) {
    const double o = BoxOverlap(t, got[i]);
    if (o > v) v = o, best = (int)i;
  }
  return v >= 0.5 ? best : -1;
}

// Chinese sentences with dates, numbers, Latin words, brackets and marks of both widths set in.
std::u32string MixedText(const std::u32string& chinese, size_t i) {
  static const char* const tokens[] = {"2026年12月17日", "（第3版）", "Linux", "(v2.1)", "共128页，", "[OCR]", "3:45",
                                        "“scan”", "100%", "A4纸,", "No.7", "第9章："};
  // The first token goes into the middle of the sentence and a second one, five places on in the
  // table, to its end.
  const size_t cut = chinese.size() / 2;
  std::u32string out = chinese.substr(0, cut);
  // Same decoding as in Decode, but spaces would be kept, since this text is to be rendered and
  // not compared.
  for (const char* p = tokens[i % 12]; *p;) {  // UTF-8 to code points
    uint32_t u = (unsigned char)*p;
    int n = u < 0x80 ? 0 : u < 0xE0 ? 1 : u < 0xF0 ? 2 : 3;
    u = n == 0 ? u : (u & (0x3F >> n));
    ++p;
    for (int k = 0; k < n && *p; ++k) u = (u << 6) | (*p++ & 0x3F);
    out += u;
  }
  out += chinese.substr(cut);
  // Bytes from 0x80 up belong to multi-byte characters, so skipping them drops those characters
  // whole. For i = 4 the token is "A4纸," and "A4," is appended.
  for (const char* p = tokens[(i + 5) % 12]; *p; ++p)
    if ((unsigned char)*p < 0x80) out += (uint32_t)*p;
  return out;
}

// Adds up edits and characters over lines and divides once at the end, so a long line weighs more
// than a short one. Every rate is 0 while nothing has been added.
struct SegTally {
  int64_t chars = 0, segEdits = 0, boxEdits = 0, boxes = 0, matched = 0;
  // The codes of the cut line and the codes read at the true boxes are both measured against the
  // same truth, so the gap between Seg and Box shows what the segmentation costs. Because edits
  // include insertions, a rate may pass 100 %.
  void Add(const RenderedLine& r, const SegmentedLine& s, const std::vector<int>& atBoxes) {
    chars += (int64_t)r.truth.size();
    segEdits += ReadingEditDistance(s.codes, r.truth);
    boxEdits += ReadingEditDistance(atBoxes, r.truth);
    boxes += (int64_t)r.records.size();
    matched += BoxesMatched(r.records, s.records, 0.8);
  }
  double Seg() const { return chars ? 100.0 * segEdits / chars : 0; }
  double Box() const { return chars ? 100.0 * boxEdits / chars : 0; }
  double Match() const { return boxes ? 100.0 * matched / boxes : 0; }
};

// Returns the processor time of one reading and adds its edits to *edits. The caller adds the
// character count itself. The image is built before the clock starts, so the conversion is not
// charged to tesseract.
double TesseractSeconds(tesseract::TessBaseAPI* api, const RenderedLine& line, int64_t* edits) {
  PIX* pix = pixCreate(line.line.width, line.line.height, 8);
  for (int y = 0; y < line.line.height; ++y) {
    l_uint32* row = pixGetData(pix) + (size_t)y * pixGetWpl(pix);
    // The rendered grey has ink high, while tesseract is given dark ink on white paper, hence 255
    // minus the value.
    for (int x = 0; x < line.line.width; ++x) SET_DATA_BYTE(row, x, 255 - line.line.grey[(size_t)y * line.line.width + x]);
  }
  const double t0 = CpuSeconds();
  api->SetImage(pix);
  char* text = api->GetUTF8Text();
  const double t = CpuSeconds() - t0;
  std::u32string truth;
  for (const SetChar& c : line.line.chars) truth += c.unicode;
  // A null text counts as an empty reading, so every character is an error. Edits are capped at
  // the truth's length, which keeps one badly read line from pushing the accuracy below zero.
  const std::u32string read = text ? Decode(text) : std::u32string();
  *edits += (int64_t)std::min(EditDistance(read, truth), truth.size());
  // GetUTF8Text hands over an array that the caller must release with delete[].
  delete[] text;
  pixDestroy(&pix);
  return t;
}

// Goes through each font twice: first plain lines over all sizes, resolutions and styles, then
// column, sheared, underlined and mixed versions at one size. A null sim or tra skips the peer for
// that script, and our own figures are still gathered.
void SegmentationReport(tagocrhandle* engine, size_t perSetting, tesseract::TessBaseAPI* sim, tesseract::TessBaseAPI* tra) {
  static const double points[] = {9, 10.5, 12, 14, 16};
  static const int dpis[] = {200, 300, 400};
  static const char* const styles[] = {"normal", "tight -8%", "bold"};
  double oursSeconds = 0, peerSeconds = 0;
  int64_t oursChars = 0, peerChars = 0, peerEdits = 0;
  std::vector<double> callsPerChar;
  int lines = 0, runLimited = 0, narrowLimited = 0;
  SegTally plainAll, vertAll, shearAll, shearPlain, underAll, underPlain;
  int64_t digits = 0, digitsRead = 0, digitsBoxed = 0, digitsAtBoxes = 0, halfs = 0, swallowed = 0, latin = 0, latinRight = 0;
  printf("\nword segmentation | font | chars | CER segmented | CER at true boxes | boxes matched (IoU >= 0.8)\n");
  for (const TestFont& f : HeldOutFonts()) {
    if (access(f.path, R_OK) != 0) continue;
    std::string error;
    std::unique_ptr<TextSetter> setter = TextSetter::Open(f.path, f.family, &error);
    if (!setter) continue;
    // Five sizes, three resolutions and three styles: perSetting = 2 asks for 90 sentences, one
    // for each line.
    const size_t want = perSetting * 5 * 3 * 3;
    const std::vector<std::u32string> sentences = ChineseSentences(f.traditional, want, 12, 28, ChineseLineChar);
    if (sentences.empty()) continue;
    const std::string font = setter->name() + (f.traditional ? " (trad.)" : " (simp.)");
    SegTally t;
    size_t next = 0;
    for (double pt : points)
      for (int dpi : dpis)
        for (int style = 0; style < 3; ++style)
          for (size_t i = 0; i < perSetting; ++i) {
            SetOptions o;
            // Points to pixels, rounded: 10.5 pt at 300 dpi is 43.75 and becomes 44, the size used
            // for the special lines further down.
            o.pixels = (int)(pt * dpi / 72 + 0.5);
            // Integer division cuts the tight spacing towards zero: 44 pixels give -3.
            o.spacing = style == 1 ? -(8 * o.pixels) / 100 : 0;
            o.bold = style == 2;
            RenderedLine r;
            // The index wraps round when fewer sentences were found than asked for. A line that
            // fails to render still uses up its sentence.
            if (!RenderLine(*setter, sentences[next++ % sentences.size()], o, &r)) continue;
            {  // the run limits
              // The limits are probed on a work record of their own, before the clock starts, so
              // this extra pass does not enter the speed.
              __pGlobal_var* w = (__pGlobal_var*)calloc(1, sizeof(__pGlobal_var));
              std::vector<char> strip = PackedStrip(r);
              const int runs = PrepareLineRuns((unsigned char*)strip.data(), r.line.width, r.line.height, CN_MODE_HORIZONTAL, w);
              runLimited += runs >= CN_SEG_MAX_RUNS;
              if (runs >= 250 && CommWidthGet(runs, w) < 11) ++narrowLimited;
              // The image pointer lives inside the record, so it has to be freed before the
              // record.
              free(w->pLineImage);
              free(w);
            }
            // The timed span holds the segmentation call alone; rendering and the reading at the
            // true boxes are left out.
            const double t0 = CpuSeconds();
            const SegmentedLine s = SegmentRendered(engine, r);
            oursSeconds += CpuSeconds() - t0;
            oursChars += (int64_t)r.truth.size();
            ++lines;
            // A ratio per line, so in the mean a short line counts as much as a long one.
            callsPerChar.push_back((double)s.classifierCalls / std::max<size_t>(1, r.truth.size()));
            t.Add(r, s, ReadAtTrueBoxes(engine, r));
            tesseract::TessBaseAPI* api = f.traditional ? tra : sim;
            if (api != nullptr) {
              peerSeconds += TesseractSeconds(api, r, &peerEdits);
              peerChars += (int64_t)r.line.chars.size();
            }
          }
    printf("| %s | %lld | %.2f %% | %.2f %% | %.2f %%\n", font.c_str(), (long long)t.chars, t.Seg(), t.Box(), t.Match());
    // Just the counts behind Seg and Box are summed over the fonts. Match is printed per font, and
    // on plainAll it would return 0.
    plainAll.chars += t.chars, plainAll.segEdits += t.segEdits, plainAll.boxEdits += t.boxEdits;
    // Vertical columns, sheared and underlined lines, mixed lines: 10.5 pt at 300 dpi.
    for (size_t i = 0; i < std::min<size_t>(sentences.size(), 4 * perSetting + 4); ++i) {
      SetOptions o;
      o.pixels = 44;
      RenderedLine plain;
      if (!RenderLine(*setter, sentences[i], o, &plain)) continue;
      const SegmentedLine sp = SegmentRendered(engine, plain);
      // Also handed to the sheared and underlined tallies to fill the argument of Add; their Box
      // rate is not printed.
      const std::vector<int> bp = ReadAtTrueBoxes(engine, plain);
      SetOptions v = o;
      v.vertical = true;
      RenderedLine column;
      if (RenderLine(*setter, sentences[i], v, &column)) {
        // The column is turned into a row so that the same row-based calls can read it. The
        // vertical flag on the records and CN_MODE_VERTICAL tell them about the turn.
        const RenderedLine row = TurnColumnIntoRow(column);
        // The recogniser writes its codes into the records, so it works on a copy; row.records
        // stays as the truth for Add.
        std::vector<tagINDEX> rec = row.records;
        for (tagINDEX& x : rec) x.bFlags = CN_FLAG_VERTICAL;
        std::vector<int> at;
        const int n = MVMP50_CHAR_LINE_RECG_RowPntEx(engine, rec.data(), row.ink.data(), row.stride, row.line.height,
                                                     (int)rec.size(), 1, nullptr, 0, 0, nullptr);
        for (int k = 0; k < n; ++k) at.push_back(rec[k].code[0]);
        vertAll.Add(row, SegmentRendered(engine, row, CN_MODE_VERTICAL), at);
      }
      SetOptions sh = o;
      sh.shearDegrees = 12;
      RenderedLine sheared;
      if (RenderLine(*setter, sentences[i], sh, &sheared)) {
        // The plain reading of the same sentence is added only when the sheared one could be
        // rendered, so both rates rest on the same sentences. The underlined pair works the same
        // way.
        shearAll.Add(sheared, SegmentRendered(engine, sheared), bp);
        shearPlain.Add(plain, sp, bp);
      }
      SetOptions u = o;
      u.underline = 3;
      RenderedLine under;
      if (RenderLine(*setter, sentences[i], u, &under)) {
        underAll.Add(under, SegmentRendered(engine, under), bp);
        underPlain.Add(plain, sp, bp);
      }
      // Mixed line.
      std::u32string mixed;
      // The truth is held as class codes, so characters that have no class are taken out before
      // rendering.
      for (uint32_t c : MixedText(sentences[i], i))
        if (c == ' ' || ClassOfUnicode().count(c)) mixed += c;
      RenderedLine m;
      if (!RenderLine(*setter, mixed, o, &m)) continue;
      const SegmentedLine sm = SegmentRendered(engine, m);
      const std::vector<int> atBoxes = ReadAtTrueBoxes(engine, m);
      for (size_t k = 0; k < m.records.size(); ++k) {
        const uint32_t u = g_pwmp50ChnUni[m.truth[k]];
        // b is -1 when no cut box overlaps the true one by half. Such a character stays in the
        // divisor and counts as not read.
        const int b = BestRecord(m.records[k], sm.records);
        if (u >= '0' && u <= '9') {
          ++digits;
          // Any digit will do: a 3 read as 8 still counts, because the question is whether digits
          // stay digits. digitsBoxed asks for more, a cut that fits the true box at 0.8 or better.
          digitsRead += b >= 0 && DigitCode(sm.codes[b]);
          digitsBoxed += b >= 0 && BoxOverlap(m.records[k], sm.records[b]) >= 0.8;
          digitsAtBoxes += k < atBoxes.size() && DigitCode(atBoxes[k]);
        }
        // Setting bit 0x20 folds capitals onto small letters, so one range test covers both: 'A'
        // 0x41 becomes 0x61.
        if (((u | 0x20) >= 'a' && (u | 0x20) <= 'z')) {
          ++latin;
          latinRight += b >= 0 && SameCharacter(sm.codes[b], m.truth[k]);
        }
        if (HalfWidthAscii(u)) {
          ++halfs;
          // Swallowed means that a single cut box covers at least half of this character and also
          // matches a neighbouring true character from U+3400 up. Two half-width characters joined
          // in one box do not count.
          bool swallow = false;
          for (size_t j = 0; j < m.records.size() && !swallow; ++j) {
            if (j == k || g_pwmp50ChnUni[m.truth[j]] < 0x3400) continue;
            for (const tagINDEX& g : sm.records)
              if (Covered(m.records[k], g) >= 0.5 && BoxOverlap(m.records[j], g) >= 0.5) swallow = true;
          }
          swallowed += swallow;
        }
      }
    }
  }
  std::sort(callsPerChar.begin(), callsPerChar.end());
  double mean = 0;
  for (double c : callsPerChar) mean += c;
  mean /= std::max<size_t>(1, callsPerChar.size());
  // Needs the sorted order made above; 200 lines give index 190.
  const double p95 = callsPerChar.empty() ? 0 : callsPerChar[std::min(callsPerChar.size() - 1, callsPerChar.size() * 95 / 100)];
  printf("all fonts: CER segmented %.2f %%, at true boxes %.2f %% over %lld characters in %d lines (9-16 pt, 200-400 dpi,"
         " normal, tight, bold)\n", plainAll.Seg(), plainAll.Box(), (long long)plainAll.chars, lines);
  printf("trial readings of the segmentation per character: mean %.2f, 95th percentile %.2f (the line recogniser adds its own"
         " one or two per box)\n", mean, p95);
  printf("run limits: %d lines reached 251 runs, %d lines had 250 runs or more with a common width below 11\n", runLimited,
         narrowLimited);
  printf("10.5 pt/300: vertical CER %.2f %% (true boxes %.2f %%); sheared 12 degrees %.2f %% against plain %.2f %%;"
         " underlined %.2f %% against plain %.2f %%\n", vertAll.Seg(), vertAll.Box(), shearAll.Seg(), shearPlain.Seg(),
         underAll.Seg(), underPlain.Seg());
  printf("mixed lines: digits read as digits %.2f %% of %lld (at the true boxes %.2f %%; cut as boxes of their own %.2f %%);"
         " half-width characters swallowed by a Chinese box %.2f %% of %lld;"
         " Latin letters read right %.2f %% of %lld (letter error %.2f %%)\n", 100.0 * digitsRead / std::max<int64_t>(1, digits),
         (long long)digits, 100.0 * digitsAtBoxes / std::max<int64_t>(1, digits),
         100.0 * digitsBoxed / std::max<int64_t>(1, digits), 100.0 * swallowed / std::max<int64_t>(1, halfs), (long long)halfs,
         100.0 * latinRight / std::max<int64_t>(1, latin), (long long)latin, 100.0 - 100.0 * latinRight / std::max<int64_t>(1, latin));
  printf("speed (one core, process time): WordSeg with recognition %.0f characters/s (%lld in %.2f s); tesseract %.0f"
         " characters/s (%lld in %.2f s, accuracy %.2f %%); ratio %.1f\n", oursChars / std::max(1e-9, oursSeconds),
         (long long)oursChars, oursSeconds, peerChars / std::max(1e-9, peerSeconds), (long long)peerChars, peerSeconds,
         peerChars ? 100.0 - 100.0 * peerEdits / peerChars : 0.0,
         (oursChars / std::max(1e-9, oursSeconds)) / std::max(1e-9, peerChars / std::max(1e-9, peerSeconds)));
}

}  // namespace

int main(int argc, char** argv) {
  // Handled before the engine and tesseract are set up, because the half-width report uses
  // neither.
  if (argc > 1 && strcmp(argv[1], "half") == 0) {
    HalfWidthReport();
    return 0;
  }
  const bool segOnly = argc > 1 && strcmp(argv[1], "seg") == 0;
  const size_t perSize = argc > 1 && !segOnly ? (size_t)atoi(argv[1]) : 40;
  tagocrhandle* engine = ChineseEngine();
  if (engine == nullptr) return 1;
  setenv("OMP_THREAD_LIMIT", "1", 1);
  tesseract::TessBaseAPI sim, tra;
  // Init returns 0 on success. The two languages are independent: if one is missing, its fonts are
  // measured without the peer.
  const bool haveSim = sim.Init(nullptr, "chi_sim") == 0, haveTra = tra.Init(nullptr, "chi_tra") == 0;
  if (haveSim) sim.SetPageSegMode(tesseract::PSM_SINGLE_LINE);
  if (haveTra) tra.SetPageSegMode(tesseract::PSM_SINGLE_LINE);
  if (segOnly) {
    // The second argument is the number of lines per setting, 2 by default.
    SegmentationReport(engine, argc > 2 ? (size_t)atoi(argv[2]) : 2, haveSim ? &sim : nullptr, haveTra ? &tra : nullptr);
    // End is called just for the languages that were initialised, here and at the end of the full
    // run.
    if (haveSim) sim.End();
    if (haveTra) tra.End();
    free(engine);
    return 0;
  }

  double oursSeconds = 0, peerSeconds = 0;
  int64_t oursChars = 0, peerChars = 0, peerEdits = 0;
  std::vector<int> whole, halves, merges;
  int compared = 0, belowHalf = 0, belowMerge = 0;
  // Where a whole character does not score below its left half: equal distances, and halves lower
  // than a whole that the narrow-piece rule holds at 80 while the half is read as a symbol class.
  int halfTies = 0, halfTies80 = 0, halfLowerNarrow = 0, halfLowerSymbol = 0;
  std::map<int, int> halfLosers;  // by class
  int cwLines = 0, cwWithin = 0, cwWithinPlain = 0, lines255 = 0, longest = 0;
  double wErrChosen = 0, wErrWritten = 0;
  int wLines = 0;
  std::map<std::string, Tally> tally;
  printf("font | size | chars | line recogniser | (mark widths apart) | single glyph | tesseract\n");
  for (const TestFont& f : HeldOutFonts()) {
    if (access(f.path, R_OK) != 0) continue;
    std::string error;
    std::unique_ptr<TextSetter> setter = TextSetter::Open(f.path, f.family, &error);
    if (!setter) continue;
    const std::vector<std::u32string> sentences =
        ChineseSentences(f.traditional, perSize * AcceptanceSizes().size(), 12, 28, ChineseLineChar);
    const std::string font = setter->name() + (f.traditional ? " (trad.)" : " (simp.)");
    // Carries on from one size to the next, so no position in the sentence list is used twice
    // within a font.
    size_t next = 0;
    for (const LineSize& size : AcceptanceSizes()) {
      Tally t;
      int64_t pChars = 0, pEdits = 0;
      for (size_t i = 0; i < perSize && next < sentences.size(); ++i) {
        SetOptions o;
        o.pixels = size.pixels;
        RenderedLine line;
        if (!RenderLine(*setter, sentences[next++], o, &line)) continue;
        const int n = (int)line.records.size();
        longest = std::max(longest, n);
        lines255 += n > 255;
        // Reading fills in the records, and the true boxes are needed again below, so the call
        // gets a copy.
        std::vector<tagINDEX> rec = line.records;
        const double t0 = CpuSeconds();
        const int got = MVMP50_CHAR_LINE_RECG_RowPntEx(engine, rec.data(), line.ink.data(), line.stride,
                                                       line.line.height, n, 0, nullptr, 0, 0, nullptr);
        oursSeconds += CpuSeconds() - t0;
        oursChars += n;
        for (int k = 0; k < n; ++k) {
          ++t.total;
          // When the call returns another count than n, codes and truth cannot be paired, and the
          // whole line scores as wrong in both columns. The characters are still in total.
          t.right += got == n && SameCharacter(rec[k].code[0], line.truth[k]);
          t.strict += got == n && FoldedClass(rec[k].code[0]) == FoldedClass(line.truth[k]);
          // The classifier alone on the same cut.
          const tagINDEX& b = line.records[k];
          // Cuts the box out of the line into a tight array with no padding, since the normaliser
          // is given just width and height.
          std::vector<uint8_t> glyph((size_t)b.sWidth * b.sHeight);
          for (int y = 0; y < b.sHeight; ++y)
            for (int x = 0; x < b.sWidth; ++x)
              glyph[(size_t)y * b.sWidth + x] = line.ink[(size_t)(b.wTop + y) * line.stride + b.wLeft + x];
          uint8_t norm[64 * 64], feature[64];
          // The box goes through normalising to 64 x 64, a 64-byte feature and the classifier, and
          // the first candidate is judged. If normalising fails, the character counts as wrong,
          // because total has already been raised.
          if (MVMP30_Normal_64Ex(norm, glyph.data(), b.sWidth, b.sHeight) == 1) {
            MVMP30_EXTRACTFTR_CN(engine, norm, feature);
            MP30_CHAR_RESULT r;
            MVMP30_CHAR_RECG_64_EDOC(engine, feature, &r);
            t.single += SameCharacter(r.rawClass[0], line.truth[k]);
          }
        }
        // Measures on the same line.
        __pGlobal_var* w = LineWorkRecord(line);
        const int median = MedianChineseWidth(line);
        // The width from the true boxes goes in before the distance calls, so that CommWidthGet,
        // run later on the same record, has no part in them.
        w->nCommonWidth = median;
        // Stops one short because the merge needs a right neighbour. The last character is
        // therefore missing from the whole and half distances too, which keeps the three lists
        // paired.
        for (int k = 0; k + 1 < n; ++k) {
          const tagINDEX& a = line.records[k];
          const tagINDEX& b = line.records[k + 1];
          const int x0 = a.wLeft, x1 = a.wLeft + a.sWidth - 1;
          const int d = GetRecogDisEx(engine, 0, x0, x1, line.realTop, line.realBottom, w);
          // Columns are inclusive: a box at 100 with width 40 gives 100 to 139 for the whole and
          // 100 to 119 for the half.
          const int h = GetRecogDisEx(engine, 0, x0, x0 + a.sWidth / 2 - 1, line.realTop, line.realBottom, w);
          // Must be read before the merge call below, which gets the same record. 0xFFFF is ruled
          // out first because it would pass the >= test.
          const bool halfSymbol = w->wRecogArea[0] != 0xFFFF && w->wRecogArea[0] >= 0x256a;
          if (d == h) ++halfTies, halfTies80 += d == 80;
          // The two counts overlap: d = 80 with a lower half read as a symbol raises both, so they
          // need not add up to the number of lower halves.
          if (h < d) halfLowerNarrow += d == 80, halfLowerSymbol += halfSymbol;
          if (h <= d) ++halfLosers[line.truth[k]];
          // Spans from the start of this box to the end of the next one, with the gap between
          // them.
          const int m = GetRecogDisEx(engine, 0, x0, b.wLeft + b.sWidth - 1, line.realTop, line.realBottom, w);
          whole.push_back(d);
          halves.push_back(h);
          merges.push_back(m);
          ++compared;
          belowHalf += d < h;
          belowMerge += d < m;
        }
        // The relative errors divide by the median, so a line without one is left out.
        if (median > 0) {
          const int runs = ColumnRuns(w, line.line.width);
          const int cw = CommWidthGet(runs, w);
          // Second estimate from the same runs, with the check switched off by the 0, to show what
          // the half-width check changes.
          const int plain = CommWidthGetChecked(runs, 0, w);
          ++cwLines;
          // A tenth of the median, tested without fractions: at 40 an error of 4 passes and 5 does
          // not.
          cwWithin += std::abs(cw - median) * 10 <= median;
          cwWithinPlain += std::abs(plain - median) * 10 <= median;
          int W, H;
          WidthHeightGetIdx(line.records.data(), n, &W, &H);
          // As written every wider box raises the estimate: the widest box, at least 2/3 of the mean.
          int widest = 0;
          for (const tagINDEX& r : line.records) widest = std::max(widest, (int)r.sWidth);
          wErrChosen += std::abs(W - median) / (double)median;
          int written;
          {
            // Means over boxes taller than a third of the line, so that small marks do not pull
            // them down; a line of one or two boxes uses them all. Both means are rounded up.
            int64_t sw = 0, sh = 0, cnt = 0;
            for (const tagINDEX& r : line.records)
              if (n < 3 || 3 * r.sHeight > r.wLineHeight) sw += r.sWidth, sh += r.sHeight, ++cnt;
            const int avgW = cnt ? (int)((sw + cnt - 1) / cnt) : 0, avgH = cnt ? (int)((sh + cnt - 1) / cnt) : 0;
            // A quarter of the mean height, rounded up: 42 gives 11. A box whose width and height
            // differ by no more than this counts as square.
            const int q = (avgH + 3) / 4;
            int wmax = std::max((2 * avgW) / 3, widest);
            int64_t s2 = 0, c2 = 0;
            for (const tagINDEX& r : line.records)
              if (r.sWidth >= r.sHeight - q && r.sWidth <= r.sHeight + q && r.sWidth >= avgH - q) s2 += r.sWidth, ++c2;
            // From five square boxes on, the widest is taken from their sum, the mean width added,
            // and the result divided by one less than their number: six boxes of 40 with wmax = 40
            // and avgW = 38 give 238 / 5 = 47. With fewer, wmax itself is the estimate.
            written = c2 >= 5 ? (int)((s2 - wmax + avgW) / (c2 - 1)) : wmax;
            // An estimate outside 11 to 199 falls back to the H that WidthHeightGetIdx returned.
            if (written < 11 || written > 199) written = H;
          }
          wErrWritten += std::abs(written - median) / (double)median;
          ++wLines;
        }
        free(w);
        // The peer on the same image (paper white, ink black), one thread.
        tesseract::TessBaseAPI* api = f.traditional ? (haveTra ? &tra : nullptr) : (haveSim ? &sim : nullptr);
        if (api != nullptr) {
          peerSeconds += TesseractSeconds(api, line, &pEdits);
          pChars += (int64_t)line.line.chars.size();
          peerChars += (int64_t)line.line.chars.size();
        }
      }
      peerEdits += pEdits;
      // The last column is cut to five characters, 98.123456 to 98.12, and shows a dash when
      // tesseract read nothing at this size. The temporary string lives until printf returns, so
      // its c_str() must stay inside this call.
      printf("%s | %s | %d | %.2f %% | %.2f %% | %.2f %% | %s\n", font.c_str(), size.name, t.total,
             100.0 * t.right / std::max(1, t.total), 100.0 * t.strict / std::max(1, t.total),
             100.0 * t.single / std::max(1, t.total),
             pChars ? (std::to_string(100.0 - 100.0 * pEdits / pChars).substr(0, 5) + " %").c_str() : "-");
      // Adds the sizes up under the font's name; the map then prints the fonts in name order.
      Tally& all = tally[font];
      all.total += t.total;
      all.right += t.right;
      all.strict += t.strict;
      all.single += t.single;
    }
  }
  printf("\nper font | chars | line recogniser | (mark widths apart) | single glyph\n");
  for (const auto& e : tally)
    printf("%s | %d | %.2f %% | %.2f %% | %.2f %%\n", e.first.c_str(), e.second.total,
           100.0 * e.second.right / std::max(1, e.second.total), 100.0 * e.second.strict / std::max(1, e.second.total),
           100.0 * e.second.single / std::max(1, e.second.total));
  printf("\nspeed (one core, process time): line recogniser %.0f characters/s (%lld in %.2f s); tesseract %.0f characters/s"
         " (%lld in %.2f s, segments the line itself); ratio %.1f\n",
         oursChars / std::max(1e-9, oursSeconds), (long long)oursChars, oursSeconds, peerChars / std::max(1e-9, peerSeconds),
         (long long)peerChars, peerSeconds,
         (oursChars / std::max(1e-9, oursSeconds)) / std::max(1e-9, peerChars / std::max(1e-9, peerSeconds)));
  printf("tesseract character accuracy over all lines (1 - edits / characters): %.2f %%\n",
         peerChars ? 100.0 - 100.0 * peerEdits / peerChars : 0.0);
  printf("\nGetRecogDisEx over %d characters: whole median %d, 90th %d, 95th %d, 99th %d; left halves median %d, 5th %d;"
         " merges with the next median %d, 5th %d\n",
         compared, Percentile(whole, 50), Percentile(whole, 90), Percentile(whole, 95), Percentile(whole, 99),
         Percentile(halves, 50), Percentile(halves, 5), Percentile(merges, 50), Percentile(merges, 5));
  printf("whole below its left half: %.2f %%; whole below the merge with the next: %.2f %%\n",
         100.0 * belowHalf / std::max(1, compared), 100.0 * belowMerge / std::max(1, compared));
  // Lower, equal and higher halves make up all compared characters, so the number with the half
  // lower is what remains after the other two.
  printf("not below the left half: %d equal (%d of them both 80), %d with the half lower (whole held at 80: %d, half read"
         " as a symbol class: %d); most frequent characters:",
         halfTies, halfTies80, compared - belowHalf - halfTies,
         halfLowerNarrow, halfLowerSymbol);
  {
    std::vector<std::pair<int, int>> order;
    // Counts are negated so that a plain ascending sort puts the most frequent first and, at equal
    // counts, the lower class.
    for (const auto& e : halfLosers) order.push_back({-e.second, e.first});
    std::sort(order.begin(), order.end());
    for (size_t i = 0; i < order.size() && i < 12; ++i) {
      const int cls = order[i].second;
      // A class outside the table or without a code point is printed by its number.
      if (cls >= 0 && cls < MP50_CLASS_COUNT && g_pwmp50ChnUni[cls]) printf(" %s %d", Utf8(std::u32string(1, g_pwmp50ChnUni[cls])).c_str(), -order[i].first);
      else printf(" class %d: %d", cls, -order[i].first);
    }
    printf("\n");
  }
  std::map<int, int> histogram;
  // 87 falls in bin 8. Distances of 100 and more share bin 10, which is printed as 100-109.
  for (int d : whole) ++histogram[std::min(d / 10, 10)];
  printf("whole-character distances by tens:");
  for (const auto& e : histogram) printf(" %d-%d: %d", e.first * 10, e.first * 10 + 9, e.second);
  printf("\n\nCommWidthGet within 10 %% of the median Chinese box width: %.2f %% of %d lines (half-width check); %.2f %%"
         " when the narrower peak always replaces\n",
         100.0 * cwWithin / std::max(1, cwLines), cwLines, 100.0 * cwWithinPlain / std::max(1, cwLines));
  printf("WidthHeightGetIdx W against the median box width: mean error %.2f %% (boxes w < 3h/2 raise Wmax), %.2f %%"
         " (every wider box raises it)\n",
         100.0 * wErrChosen / std::max(1, wLines), 100.0 * wErrWritten / std::max(1, wLines));
  printf("record-count bound (255): lines over it %d; longest line %d characters\n", lines255, longest);
  HalfWidthReport();
  // Scales the second part with the first: the default of 40 lines gives 2 per setting, the same
  // as the seg mode, and small runs still get 1.
  SegmentationReport(engine, std::max<size_t>(1, perSize / 20), haveSim ? &sim : nullptr, haveTra ? &tra : nullptr);
  if (haveSim) sim.End();
  if (haveTra) tra.End();
  free(engine);
  return 0;
}
