// Class list from GB 2312 and Big5 through iconv (no locale involved), with the anchor checks.
#include "class_list.h"

#include <iconv.h>
#include <stdio.h>

#include <set>

namespace mkmodels {

// 41 level-2 glyphs that are strokes or radical forms (丨 丿 before 夭, 34 before 昊, 7 after it);
// 弋 and 攵 stay, as they are characters of their own.
const char32_t kLevel2Components[] = {
    U'丨', U'丿', U'丶', U'匚', U'刂', U'冂', U'亻', U'勹', U'亠', U'冫', U'冖', U'讠', U'卩', U'阝',
    U'廴', U'凵', U'厶', U'艹', U'廾', U'尢', U'扌', U'彳', U'彡', U'犭', U'夂', U'饣', U'忄', U'氵',
    U'宀', U'辶', U'彐', U'屮', U'纟', U'巛', U'灬', U'礻', U'肀', U'钅', U'疒', U'衤', U'虍', 0};

namespace {

// Converts between a code page and UTF-32 one character at a time.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  bool ok() const { return cd_ != (iconv_t)-1; }
  // Bytes in, bytes out; false when the input is no whole character.
  bool Run(const std::string& in, std::string* out) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char buf[16];
    char* ip = const_cast<char*>(in.data());
    size_t inLeft = in.size();
    char* op = buf;
    size_t outLeft = sizeof buf;
    if (iconv(cd_, &ip, &inLeft, &op, &outLeft) == (size_t)-1 || inLeft != 0) return false;
    out->assign(buf, sizeof buf - outLeft);
    return true;
  }

 private:
  iconv_t cd_;
};

bool Decode(Converter& c, uint8_t lead, uint8_t trail, uint32_t* unicode) {
  std::string out;
  if (!c.Run(std::string{(char)lead, (char)trail}, &out) || out.size() != 4) return false;
  *unicode = (uint8_t)out[0] | (uint8_t)out[1] << 8 | (uint8_t)out[2] << 16 | (uint32_t)(uint8_t)out[3] << 24;
  return true;
}

// The engine's form of a code: lead byte low; a one-byte code in both bytes.
uint16_t Encode(Converter& c, uint32_t unicode) {
  std::string in(4, '\0'), out;
  for (int k = 0; k < 4; ++k) in[k] = (char)(unicode >> (8 * k));
  if (!c.Run(in, &out)) return 0;
  if (out.size() == 1) return (uint16_t)((uint8_t)out[0] * 0x101);
  if (out.size() == 2) return (uint16_t)((uint8_t)out[0] | (uint8_t)out[1] << 8);
  return 0;
}

}  // namespace

bool BuildClassList(std::vector<ClassEntry>* classes, std::string* error) {
  Converter fromGb("UTF-32LE", "GB2312"), fromBig5("UTF-32LE", "BIG5");
  Converter toGbk("CP936", "UTF-32LE"), toBig5("CP950", "UTF-32LE");
  if (!fromGb.ok() || !fromBig5.ok() || !toGbk.ok() || !toBig5.ok()) {
    *error = "iconv lacks GB2312, BIG5, CP936 or CP950";
    return false;
  }
  classes->assign(kClassCount, ClassEntry());
  std::set<char32_t> components;
  for (const char32_t* c = kLevel2Components; *c; ++c) components.insert(*c);

  std::set<uint32_t> inGb2312;
  std::vector<uint32_t> order;
  for (int lead = 0xB0; lead <= 0xF7; ++lead)
    for (int trail = 0xA1; trail <= 0xFE; ++trail) {
      uint32_t u;
      if (!Decode(fromGb, (uint8_t)lead, (uint8_t)trail, &u)) continue;
      inGb2312.insert(u);
      if (lead >= 0xD8 && components.count((char32_t)u)) continue;
      order.push_back(u);
    }
  if (order.size() != (size_t)(kBig5First - kLevel1First)) {
    *error = "GB 2312 gives " + std::to_string(order.size()) + " classes, not 6722";
    return false;
  }
  // Big5 level 1: lead bytes A4..C6 (C6 up to 7E), trail bytes 40..7E and A1..FE.
  for (int lead = 0xA4; lead <= 0xC6; ++lead)
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      if ((trail > 0x7E && trail < 0xA1) || (lead == 0xC6 && trail > 0x7E)) continue;
      uint32_t u;
      if (!Decode(fromBig5, (uint8_t)lead, (uint8_t)trail, &u) || inGb2312.count(u)) continue;
      order.push_back(u);
    }
  if (order.size() != (size_t)kFurtherFirst) {
    *error = "Big5 level 1 outside GB 2312 ends at " + std::to_string(order.size()) + ", not 8795";
    return false;
  }
  for (size_t i = 0; i < order.size(); ++i) (*classes)[i].unicode = order[i];
  for (int c = 0; c < 94; ++c) (*classes)[kAsciiFirst + c].unicode = (uint32_t)('!' + c);
  for (ClassEntry& e : *classes) {
    if (e.unicode == 0) continue;
    e.gbk = Encode(toGbk, e.unicode);
    e.big5 = Encode(toBig5, e.unicode);
  }
  return true;
}

std::vector<std::string> CheckAnchors(const std::vector<ClassEntry>& classes) {
  // Class indices the recogniser's rules name, with the character each rule means.
  static const struct {
    int index;
    char32_t ch;
  } anchors[] = {
      {42, U'八'},   {657, U'二'},  {857, U'宫'},  {902, U'官'},  {1153, U'己'}, {1340, U'竟'}, {1341, U'竞'},
      {1708, U'卤'}, {1937, U'内'}, {2168, U'千'}, {2298, U'人'}, {2308, U'日'}, {2330, U'入'}, {2457, U'十'},
      {2474, U'士'}, {2577, U'巳'}, {2758, U'土'}, {2885, U'吴'}, {3222, U'一'}, {3244, U'已'}, {3410, U'曰'},
      {3423, U'匀'}, {3652, U'竹'}, {3716, U'子'}, {3770, U'夭'}, {3774, U'囟'}, {5439, U'昊'},
      {9578, U'!'},  {9584, U'\''}, {9585, U'('},  {9586, U')'},  {9587, U'*'},  {9588, U'+'},  {9589, U','},
      {9590, U'-'},  {9591, U'.'},  {9593, U'0'},  {9594, U'1'},  {9602, U'9'},  {9603, U':'},  {9606, U'='},
      {9608, U'?'},  {9610, U'A'},  {9618, U'I'},  {9635, U'Z'},  {9639, U'^'},  {9642, U'a'},  {9653, U'l'},
      {9656, U'o'},  {9667, U'z'},  {9669, U'|'},  {9670, U'}'},  {9671, U'~'},
  };
  std::vector<std::string> failures;
  for (const auto& a : anchors) {
    const uint32_t got = a.index < (int)classes.size() ? classes[a.index].unicode : 0;
    if (got != (uint32_t)a.ch) {
      char line[96];
      snprintf(line, sizeof line, "class %d is U+%04X, not U+%04X", a.index, got, (unsigned)a.ch);
      failures.push_back(line);
    }
  }
  return failures;
}

}  // namespace mkmodels
