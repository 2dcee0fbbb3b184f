// Text setter over the model builder's renderer: the renderer cuts each glyph to its ink box, so the
// setter places glyphs in an em box by their kind (ideographs centred, low and high punctuation,
// Latin letters on a baseline found from the face's own x, H and p).
#include "text_setter.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <map>

#include "render.h"

namespace {

// Sets UTF-8 text as pixels and reports where each drawn character landed. TextSetter::Set decodes
// a string, places its glyphs along a pen in an upright line, then plots them with shear and
// underline into one grey image. SetBlockText runs it for several lines, thresholds them and
// stacks them into one ink map that also names the line owning each pixel. ChineseSentences
// supplies text from installed manual pages and the Debian reference; DecodeUtf8 refuses malformed
// input on both paths.
bool DecodeUtf8(const std::string& s, std::u32string* out) {
  out->clear();
  for (size_t i = 0; i < s.size();) {
    const uint8_t c = (uint8_t)s[i];
    // n is the number of bytes that follow the lead byte: 0xE4 has 14 in its top four bits, so n
    // is 2. A stray continuation byte such as 0x80 gives -1.
    const int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // Refuses a sequence cut off by the end of the string: a three-byte lead at index 0 of a
    // two-byte string needs index 2.
    if (n < 0 || i + (size_t)n >= s.size() + (n == 0 ? 1 : 0) || (n > 0 && i + (size_t)n > s.size() - 1)) return false;
    // Keeps the lead byte's payload bits. 0xE4 0xB8 0xAD gives 4, then 0x138, then 0x4E2D.
    uint32_t u = n == 0 ? c : (uint32_t)(c & (0x3F >> n));
    for (int k = 1; k <= n; ++k) {
      const uint8_t t = (uint8_t)s[i + k];
      if ((t & 0xC0) != 0x80) return false;
      u = (u << 6) | (t & 0x3F);
    }
    out->push_back(u);
    i += (size_t)n + 1;
  }
  return true;
}

bool Ideograph(uint32_t u) {
  return (u >= 0x3400 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF) || (u >= 0x20000 && u <= 0x2FFFF);
}
bool FullWidth(uint32_t u) { return Ideograph(u) || (u >= 0x3000 && u <= 0x303F) || (u >= 0xFF00 && u <= 0xFF60) || (u >= 0x2010 && u <= 0x2027) || (u >= 0x3200 && u <= 0x33FF); }
// Set asks LowMark and HighMark only after FullWidth has accepted the character in a horizontal
// line, so a code added to either must lie in the FullWidth ranges too.
bool LowMark(uint32_t u) { return u == 0x3001 || u == 0x3002 || u == 0xFF0C || u == 0xFF0E || u == 0x2026; }
bool HighMark(uint32_t u) { return u == 0x201C || u == 0x201D || u == 0x2018 || u == 0x2019 || u == 0x300E || u == 0x300F; }

struct Placed {
  mkmodels::Bitmap glyph;
  int x = 0, y = 0;  // top left in the unsheared line
  uint32_t unicode = 0;
  bool drawn = false;
};

}  // namespace

TextSetter::~TextSetter() = default;

std::unique_ptr<TextSetter> TextSetter::Open(const std::string& path, const std::string& family, std::string* error) {
  std::unique_ptr<TextSetter> s(new TextSetter());
  s->face_ = mkmodels::FontFace::Open(path, family, error);
  if (!s->face_) return nullptr;
  return s;
}

bool TextSetter::HasChar(uint32_t unicode) const { return face_->HasChar(unicode); }
const std::string& TextSetter::name() const { return face_->name(); }

// A stride wider than the line leaves zeros on the right; a narrower one cuts the line.
std::vector<uint8_t> SetLine::Ink(int stride) const {
  std::vector<uint8_t> ink((size_t)stride * height, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width && x < stride; ++x) ink[(size_t)y * stride + x] = grey[(size_t)y * width + x] >= 128;
  return ink;
}

bool TextSetter::Set(const std::string& utf8, const SetOptions& o, SetLine* out) const {
  *out = SetLine();
  std::u32string text;
  // out is already cleared, so a failed call leaves an empty line and not the previous one.
  if (!DecodeUtf8(utf8, &text) || o.pixels < 4) return false;
  const int P = o.pixels;
  const int margin = o.margin >= 0 ? o.margin : P / 4;
  const int bold = o.bold ? std::max(1, P / 24) : 0;
  // Latin metrics of this face: x-height, capital height and descender from x, H and p.
  mkmodels::Bitmap probe;
  const int xh = face_->RenderGrey('x', P, 0, &probe) ? probe.height : P / 2;
  const int capH = face_->RenderGrey('H', P, 0, &probe) ? probe.height : (7 * P) / 10;
  // The ink of p runs from the x-height down to the descender, so taking xh off leaves the part
  // below the baseline.
  const int desc = face_->RenderGrey('p', P, 0, &probe) ? std::max(0, probe.height - xh) : P / 5;
  const int baseline = (4 * P) / 5;  // inside the em box, from its top

  std::vector<Placed> placed;
  int pen = 0;
  for (uint32_t u : text) {
    Placed p;
    p.unicode = u;
    // Spaces only move the pen. They get no entry in chars, and a text of nothing else fails
    // below.
    if (u == ' ' || u == 0x3000) {
      pen += (u == ' ' ? P / 3 : P) + o.spacing;
      continue;
    }
    p.drawn = face_->RenderGrey(u, P, 0, &p.glyph);
    // A character the face cannot draw is dropped without moving the pen, so chars cannot be
    // matched to the text by index.
    if (!p.drawn) continue;
    mkmodels::Bitmap& g = p.glyph;
    if (bold) {
      mkmodels::Bitmap b;
      // Bold smears each pixel over itself and the next bold columns, keeping the darkest value:
      // at 48 pixels bold is 2 and a one-column stem becomes three wide.
      b.width = g.width + bold;
      b.height = g.height;
      b.pixels.assign((size_t)b.width * b.height, 0);
      for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
          for (int k = 0; k <= bold; ++k) {
            uint8_t& d = b.pixels[(size_t)y * b.width + x + k];
            d = std::max(d, g.at(x, y));
          }
      g = b;
    }
    const int w = g.width, h = g.height;
    if (o.vertical) {
      p.x = (P - w) / 2;
      p.y = pen + (P - h) / 2;
      pen += std::max(P, h + 1) + o.spacing;
    } else if (FullWidth(u)) {
      // A glyph wider than the em widens its own box: 42 columns at P = 40 advance 43, which keeps
      // one column blank before the next box.
      const int adv = std::max(P, w + 1);
      p.x = pen + (adv - w) / 2;
      if (LowMark(u)) {
        // At P = 40 a low mark starts 5 columns in, and its foot rests 36 rows down.
        p.x = pen + P / 8;
        p.y = (9 * P) / 10 - h;
      } else if (HighMark(u)) {
        p.y = P / 10;
      } else {
        p.y = (P - h) / 2;
      }
      pen += adv + o.spacing;
    } else {
      p.x = pen + P / 12;
      // strchr compares the code as a char, so without the u < 0x80 test a code such as 0x0167
      // would pass as g.
      if (strchr("gjpqy", (int)u) && u < 0x80) p.y = baseline - xh + (u == 'j' ? h - xh - desc : 0);
      else if (u == ',' || u == ';') p.y = baseline - h + h / 3;
      else if (u == '\'' || u == '"' || u == '`') p.y = baseline - capH;
      else if (u == '-' || u == '=' || u == '+' || u == '~' || u == '*') p.y = baseline - xh / 2 - h / 2;
      else if (u == '(' || u == ')' || u == '[' || u == ']' || u == '{' || u == '}' || u == '|')
        p.y = baseline - capH - (h - capH - desc) / 2;
      else p.y = baseline - h;
      // The dot of j rises above the x-height, so j is placed by its foot at the descender,
      // replacing the value set above.
      if (u == 'j') p.y = baseline + desc - h;
      // At P = 48 the ink starts 4 columns in and the pen moves w + 8, leaving 4 blank columns on
      // either side.
      pen += w + P / 6 + o.spacing;
    }
    placed.push_back(std::move(p));
  }
  if (placed.empty()) return false;

  int textW = 0, textH = 0;
  for (const Placed& p : placed) {
    textW = std::max(textW, p.x + p.glyph.width);
    textH = std::max(textH, p.y + p.glyph.height);
  }
  // The line is at least one em across, even when its glyphs are all small marks.
  if (!o.vertical) textH = std::max(textH, P);
  else textW = std::max(textW, P);
  int ruleGap = 0;
  if (o.underline > 0 && !o.vertical) ruleGap = std::max(1, P / 20);
  const int bodyH = textH + (o.underline > 0 && !o.vertical ? ruleGap + o.underline : 0);
  const double t = tan(o.shearDegrees * M_PI / 180.0);
  // Columns added at both ends for the sideways shift of the shear: a body of 40 rows at 10
  // degrees gives ceil(0.176 * 21) + 1 = 5.
  const int slack = (int)ceil(fabs(t) * (bodyH / 2.0 + 1)) + 1;
  out->width = textW + 2 * margin + 2 * slack;
  out->height = bodyH + 2 * margin;
  out->grey.assign((size_t)out->width * out->height, 0);
  const double yc = margin + textH / 2.0;
  // Rows above the middle of the text move right for a positive angle and rows below it move left;
  // the height does not change.
  auto shift = [&](int y) { return (int)lround((yc - y) * t); };
  auto plot = [&](int x, int y, uint8_t v) {
    const int X = x + shift(y);
    if (X < 0 || X >= out->width || y < 0 || y >= out->height) return;
    uint8_t& d = out->grey[(size_t)y * out->width + X];
    d = std::max(d, v);
  };
  for (const Placed& p : placed) {
    SetChar c;
    c.unicode = p.unicode;
    // The box starts inside out so that the first ink pixel sets all four sides. A glyph with no
    // pixel of 128 or more keeps right < left, the mark by which SetBlockText skips it.
    c.left = out->width;
    c.top = out->height;
    c.right = -1;
    c.bottom = -1;
    for (int y = 0; y < p.glyph.height; ++y)
      for (int x = 0; x < p.glyph.width; ++x) {
        const uint8_t v = p.glyph.at(x, y);
        if (!v) continue;
        const int X = margin + slack + p.x + x, Y = margin + p.y + y;
        plot(X, Y, v);
        // The box covers just the pixels that Ink would set, at their sheared columns.
        if (v >= 128) {
          const int sx = X + shift(Y);
          c.left = std::min(c.left, sx);
          c.right = std::max(c.right, sx);
          c.top = std::min(c.top, Y);
          c.bottom = std::max(c.bottom, Y);
        }
      }
    out->chars.push_back(c);
  }
  if (o.underline > 0 && !o.vertical) {
    out->underlineTop = margin + textH + ruleGap;
    // Both rows are inclusive: a rule of 2 starting at row 50 ends at row 51.
    out->underlineBottom = out->underlineTop + o.underline - 1;
    for (int y = out->underlineTop; y <= out->underlineBottom; ++y)
      for (int x = margin + slack; x < margin + slack + textW; ++x) plot(x, y, 255);
  }
  return true;
}

// Built once, on first use, without checking that the files exist. HanaMinA appears under both
// values of the flag.
const std::vector<TestFont>& HeldOutFonts() {
  static const std::vector<TestFont> fonts = {
      {"/usr/share/fonts/truetype/arphic/ukai.ttc", "AR PL UKai CN", false},
      {"/usr/share/fonts/truetype/arphic/uming.ttc", "AR PL UMing CN", false},
      {"/usr/share/fonts/truetype/hanazono/HanaMinA.ttf", "HanaMinA", false},
      {"/usr/share/fonts/truetype/arphic/ukai.ttc", "AR PL UKai TW", true},
      {"/usr/share/fonts/truetype/arphic/uming.ttc", "AR PL UMing TW", true},
      {"/usr/share/fonts/truetype/cwtex/cwming.ttf", "cwTeXMing", true},
      {"/usr/share/fonts/truetype/hanazono/HanaMinA.ttf", "HanaMinA", true},
  };
  return fonts;
}

std::string Utf8(const std::u32string& text) {
  std::string s;
  for (uint32_t u : text) {
    if (u < 0x80) {
      s += (char)u;
    } else if (u < 0x800) {
      s += (char)(0xC0 | (u >> 6));
      s += (char)(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
      s += (char)(0xE0 | (u >> 12));
      s += (char)(0x80 | ((u >> 6) & 0x3F));
      s += (char)(0x80 | (u & 0x3F));
    } else {
      s += (char)(0xF0 | (u >> 18));
      s += (char)(0x80 | ((u >> 12) & 0x3F));
      s += (char)(0x80 | ((u >> 6) & 0x3F));
      s += (char)(0x80 | (u & 0x3F));
    }
  }
  return s;
}

namespace {

// The exit status is not looked at: a command that fails gives whatever it printed, so a missing
// document merely adds no sentences.
std::string ReadCommand(const std::string& command) {
  std::string text;
  FILE* f = popen(command.c_str(), "r");
  if (f == nullptr) return text;
  char buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  pclose(f);
  return text;
}

bool SentenceEnd(uint32_t u) { return u == 0x3002 || u == 0xFF01 || u == 0xFF1F || u == 0xFF1B || u == '\n'; }

}  // namespace

std::vector<std::u32string> ChineseSentences(bool traditional, size_t count, size_t minChars, size_t maxChars,
                                             bool (*keep)(uint32_t)) {
  // Fixed lists: the manual pages in this order, then the Debian reference.
  static const char* const kPages[] = {"tar", "ls", "cp", "chmod", "find", "grep", "bash", "make", "cron", "ssh",
                                       "sed", "man", "passwd", "mount", "kill", "ps", "top", "rsync", "diff", "su"};
  const char* lang = traditional ? "zh_TW" : "zh_CN";
  std::vector<std::string> commands;
  for (const char* page : kPages) {
    // The first section that has the page wins; a page found in neither is passed over.
    for (const char* section : {"1", "8"}) {
      const std::string path = std::string("/usr/share/man/") + lang + "/man" + section + "/" + page + "." + section + ".gz";
      FILE* f = fopen(path.c_str(), "rb");
      if (f == nullptr) continue;
      fclose(f);
      // The options after -P go to groff's terminal driver and turn off escape sequences and
      // overstriking, which would otherwise end up among the characters.
      commands.push_back("zcat '" + path + "' | groff -Kutf8 -Tutf8 -man -P-cbou 2>/dev/null");
      break;
    }
  }
  commands.push_back(std::string("zcat /usr/share/debian-reference/debian-reference.") +
                     (traditional ? "zh-tw" : "zh-cn") + ".txt.gz 2>/dev/null");
  std::vector<std::u32string> out;
  for (const std::string& command : commands) {
    std::string raw = ReadCommand(command);
    // Wrapped lines of one paragraph join; blank lines end a paragraph.
    std::string joined;
    for (size_t i = 0; i < raw.size(); ++i) {
      // A newline goes when another character follows it and stays before a second newline or at
      // the end: "a\nb\n\nc" becomes "ab\nc". No space is put in at the join.
      if (raw[i] == '\n' && i + 1 < raw.size() && raw[i + 1] != '\n') continue;
      joined += raw[i];
    }
    std::u32string text;
    // Malformed bytes are dropped a line at a time.
    size_t start = 0;
    while (start < joined.size()) {
      size_t end = joined.find('\n', start);
      if (end == std::string::npos) end = joined.size();
      std::u32string line;
      if (DecodeUtf8(joined.substr(start, end - start), &line)) text += line;
      // The newline is added even when the line was refused, so the text on either side does not
      // run together.
      text += U'\n';
      start = end + 1;
    }
    std::u32string piece;
    for (uint32_t u : text) {
      if (keep(u)) piece += u;
      // The end test looks at u whether or not keep took it, so a rejected full stop still closes
      // the piece. With maxChars 20, a sentence of 45 kept characters gives 20, 20 and 5, the last
      // dropped if minChars is above 5.
      if (SentenceEnd(u) || piece.size() >= maxChars) {
        if (piece.size() >= minChars) {
          out.push_back(piece);
          if (out.size() >= count) return out;
        }
        piece.clear();
      }
    }
  }
  return out;
}

bool SetBlockText(const TextSetter& setter, const std::vector<std::string>& texts, const SetOptions& options,
                  double lineSpacing, SetBlock* out) {
  SetOptions o = options;
  // The lines carry no margin of their own; the block adds half an em all round instead.
  o.margin = 0;
  std::vector<SetLine> set(texts.size());
  for (size_t i = 0; i < texts.size(); ++i)
    if (!setter.Set(texts[i], o, &set[i])) return false;
  // At 40 pixels and a spacing of 1.5, lines start 60 pixels apart whatever their own thickness.
  const int pitch = (int)lround(o.pixels * lineSpacing), pad = o.pixels / 2;
  const int n = (int)texts.size();
  int along = 0, last = 0;
  for (const SetLine& l : set) along = std::max(along, o.vertical ? l.height : l.width);
  last = o.vertical ? set.back().width : set.back().height;
  // The thickest of all the lines is allowed for, not just the final one.
  for (const SetLine& l : set) last = std::max(last, o.vertical ? l.width : l.height);
  const int across = (n - 1) * pitch + last;
  out->width = 2 * pad + (o.vertical ? across : along);
  out->height = 2 * pad + (o.vertical ? along : across);
  out->ink.assign((size_t)out->width * out->height, 0);
  out->owner.assign((size_t)out->width * out->height, -1);
  out->lines.assign(set.size(), SetBlockLine());
  for (int i = 0; i < n; ++i) {
    const SetLine& l = set[i];
    const int x0 = o.vertical ? pad + (n - 1 - i) * pitch : pad, y0 = o.vertical ? pad : pad + i * pitch;
    const std::vector<uint8_t> ink = l.Ink(l.width);
    SetBlockLine& bl = out->lines[i];
    bl.left = out->width;
    bl.top = out->height;
    for (int y = 0; y < l.height; ++y)
      for (int x = 0; x < l.width; ++x) {
        if (!ink[(size_t)y * l.width + x]) continue;
        const int X = x0 + x, Y = y0 + y;
        if (X >= out->width || Y >= out->height) continue;
        out->ink[(size_t)Y * out->width + X] = 1;
        // Where a tight pitch makes lines overlap, the later line owns the pixel, though both
        // count it in their boxes.
        out->owner[(size_t)Y * out->width + X] = (int16_t)i;
        bl.left = std::min(bl.left, X);
        bl.right = std::max(bl.right, X);
        bl.top = std::min(bl.top, Y);
        bl.bottom = std::max(bl.bottom, Y);
      }
    for (SetChar c : l.chars) {
      if (c.right < c.left) continue;
      // Character boxes move from line to block coordinates by the same offset as the ink.
      c.left += x0;
      c.right += x0;
      c.top += y0;
      c.bottom += y0;
      bl.chars.push_back(c);
    }
  }
  return true;
}

// Packs the ink with the leftmost pixel in the high bit: x = 10 sets 0x20 in the row's second
// byte.
std::vector<uint8_t> SetBlock::Packed() const {
  const int bytes = (width + 7) / 8;
  std::vector<uint8_t> out((size_t)bytes * height, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (ink[(size_t)y * width + x]) out[(size_t)y * bytes + x / 8] |= (uint8_t)(0x80 >> (x & 7));
  return out;
}
