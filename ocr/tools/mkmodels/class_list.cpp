// Class list from GB 2312 and Big5 through iconv (no locale involved) and the committed character
// frequencies, with the anchor checks.
#include "class_list.h"

#include <stdio.h>

#include <algorithm>
#include <set>

#include "iconv_codes.h"
#include "text_data.h"

namespace mkmodels {

// 41 level-2 glyphs that are strokes or radical forms (丨 丿 before 夭, 34 before 昊, 7 after it);
// 弋 and 攵 stay, as they are characters of their own.
const char32_t kLevel2Components[] = {
    U'丨', U'丿', U'丶', U'匚', U'刂', U'冂', U'亻', U'勹', U'亠', U'冫', U'冖', U'讠', U'卩', U'阝',
    U'廴', U'凵', U'厶', U'艹', U'廾', U'尢', U'扌', U'彳', U'彡', U'犭', U'夂', U'饣', U'忄', U'氵',
    U'宀', U'辶', U'彐', U'屮', U'纟', U'巛', U'灬', U'礻', U'肀', U'钅', U'疒', U'衤', U'虍', 0};

namespace {

struct Anchor {
  int index;
  char32_t ch;
};

// Symbol classes that the recogniser's rules name. 9754 and 9755 are second classes of 【 and 】,
// as 9641 is of 、 (the rules treat each pair alike); the places left free take GB 2312 rows 1 and 2.
const Anchor kSymbolAnchors[] = {
    {9672, U'¨'}, {9673, U'…'}, {9674, U'“'}, {9675, U'”'}, {9676, U'《'}, {9677, U'》'}, {9678, U'『'},
    {9679, U'』'}, {9681, U'×'}, {9719, U'、'}, {9720, U'。'}, {9721, U'‘'}, {9722, U'’'}, {9723, U'：'},
    {9727, U'，'}, {9728, U'；'}, {9729, U'々'}, {9732, U'【'}, {9733, U'】'}, {9739, U'≈'}, {9740, U'∽'},
    {9742, U'≠'}, {9749, U'★'}, {9754, U'【'}, {9755, U'】'}, {9760, U'「'}, {9761, U'」'}, {9826, U'·'},
    {9827, U'—'},
};

// The class of '`' in ASCII order reads the ideographic comma.
const int kIdeographicCommaClass = 9641;

bool IsCjkUnified(uint32_t u) { return u >= 0x4E00 && u <= 0x9FFF; }

// Fills 8795..9577 with the most frequent characters not yet in the list.
bool AddFrequentCharacters(const std::string& dataDir, std::vector<uint32_t>* order, Converter& toGbk,
                           std::string* error) {
  std::vector<CharFrequency> freq;
  if (!ReadCharFrequencies(dataDir + "/char_frequency.tsv", &freq, error)) return false;
  std::set<uint32_t> taken(order->begin(), order->end());
  for (const char32_t* c = kLevel2Components; *c; ++c) taken.insert((uint32_t)*c);
  std::vector<CharFrequency> candidates;
  for (const CharFrequency& f : freq)
    if (IsCjkUnified(f.ch) && !taken.count(f.ch) && (EncodeChar(toGbk, f.ch) & 0xFF) >= 0x81) candidates.push_back(f);
  std::sort(candidates.begin(), candidates.end(), [](const CharFrequency& a, const CharFrequency& b) {
    const uint64_t sa = a.simplified + a.traditional, sb = b.simplified + b.traditional;
    return sa != sb ? sa > sb : a.ch < b.ch;
  });
  const size_t wanted = kAsciiFirst - kFurtherFirst;
  if (candidates.size() < wanted) {
    *error = "the character frequencies give " + std::to_string(candidates.size()) + " further characters, not " +
             std::to_string(wanted);
    return false;
  }
  for (size_t i = 0; i < wanted; ++i) order->push_back(candidates[i].ch);
  return true;
}

// Places the symbol anchors and fills the other places 9672..9827 from GB 2312 rows 1 and 2.
bool AddSymbols(std::vector<ClassEntry>* classes, Converter& fromGb, Converter& fromGbk, std::string* error) {
  std::set<uint32_t> anchored;
  for (const Anchor& a : kSymbolAnchors) {
    (*classes)[a.index].unicode = (uint32_t)a.ch;
    anchored.insert((uint32_t)a.ch);
  }
  std::vector<uint32_t> first, last;
  for (int lead = 0xA1; lead <= 0xA2; ++lead)
    for (int trail = 0xA1; trail <= 0xFE; ++trail) {
      uint32_t u;
      // GB 2312 says which places are filled; code page 936 gives the character (A1A4 is ·, A1AA —).
      if (!DecodePair(fromGb, (uint8_t)lead, (uint8_t)trail, &u)) continue;
      if (!DecodePair(fromGbk, (uint8_t)lead, (uint8_t)trail, &u)) continue;
      if (u == 0x3000 || anchored.count(u)) continue;  // the ideographic space has no glyph
      // Row 2's numbers eleven to twenty (⒒..⒛, ⑾..⒇) come after everything else.
      const bool aboveTen = lead == 0xA2 && ((trail >= 0xBB && trail <= 0xC4) || (trail >= 0xCF && trail <= 0xD8));
      (aboveTen ? last : first).push_back(u);
    }
  first.insert(first.end(), last.begin(), last.end());
  size_t next = 0;
  for (int c = kSymbolFirst; c < kClassCount; ++c) {
    if ((*classes)[c].unicode != 0) continue;
    if (next == first.size()) {
      *error = "GB 2312 rows 1 and 2 run out at class " + std::to_string(c);
      return false;
    }
    (*classes)[c].unicode = first[next++];
  }
  return true;
}

}  // namespace

bool BuildClassList(const std::string& dataDir, std::vector<ClassEntry>* classes, std::string* error) {
  Converter fromGb("UTF-32LE", "GB2312"), fromGbk("UTF-32LE", "CP936"), fromBig5("UTF-32LE", "BIG5");
  Converter toGbk("CP936", "UTF-32LE"), toBig5("CP950", "UTF-32LE");
  if (!fromGb.ok() || !fromGbk.ok() || !fromBig5.ok() || !toGbk.ok() || !toBig5.ok()) {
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
      if (!DecodePair(fromGb, (uint8_t)lead, (uint8_t)trail, &u)) continue;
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
      if (!DecodePair(fromBig5, (uint8_t)lead, (uint8_t)trail, &u) || inGb2312.count(u)) continue;
      order.push_back(u);
    }
  if (order.size() != (size_t)kFurtherFirst) {
    *error = "Big5 level 1 outside GB 2312 ends at " + std::to_string(order.size()) + ", not 8795";
    return false;
  }
  if (!AddFrequentCharacters(dataDir, &order, toGbk, error)) return false;
  for (size_t i = 0; i < order.size(); ++i) (*classes)[i].unicode = order[i];
  for (int c = 0; c < 94; ++c) (*classes)[kAsciiFirst + c].unicode = (uint32_t)('!' + c);
  (*classes)[kIdeographicCommaClass].unicode = U'、';
  if (!AddSymbols(classes, fromGb, fromGbk, error)) return false;
  for (ClassEntry& e : *classes) {
    e.gbk = EncodeChar(toGbk, e.unicode);
    e.big5 = EncodeChar(toBig5, e.unicode);
  }
  return true;
}

std::vector<std::string> CheckAnchors(const std::vector<ClassEntry>& classes) {
  // Class indices the recogniser's rules name, with the character each rule means.
  static const Anchor anchors[] = {
      {42, U'八'},   {554, U'吊'},  {657, U'二'},  {857, U'宫'},  {902, U'官'},  {1153, U'己'}, {1340, U'竟'},
      {1341, U'竞'}, {1356, U'旧'}, {1708, U'卤'}, {1824, U'们'}, {1937, U'内'}, {2168, U'千'}, {2298, U'人'},
      {2308, U'日'}, {2330, U'入'}, {2457, U'十'}, {2474, U'士'}, {2577, U'巳'}, {2758, U'土'}, {2885, U'吴'},
      {3222, U'一'}, {3244, U'已'}, {3410, U'曰'}, {3417, U'月'}, {3423, U'匀'}, {3652, U'竹'}, {3716, U'子'},
      {3770, U'夭'}, {3774, U'囟'}, {5439, U'昊'}, {6722, U'內'}, {6723, U'勻'}, {6724, U'弔'},
      {9578, U'!'},  {9582, U'%'},  {9584, U'\''}, {9585, U'('},  {9586, U')'},  {9587, U'*'},  {9588, U'+'},
      {9589, U','},  {9590, U'-'},  {9591, U'.'},  {9592, U'/'},  {9593, U'0'},  {9594, U'1'},  {9595, U'2'},
      {9600, U'7'},  {9602, U'9'},  {9603, U':'},  {9604, U';'},  {9605, U'<'},  {9606, U'='},  {9607, U'>'},
      {9608, U'?'},  {9610, U'A'},  {9617, U'H'},  {9618, U'I'},  {9624, U'O'},  {9635, U'Z'},  {9636, U'['},
      {9638, U']'},  {9639, U'^'},  {9640, U'_'},  {9641, U'、'}, {9642, U'a'},  {9653, U'l'},  {9656, U'o'},
      {9659, U'r'},  {9661, U't'},  {9667, U'z'},  {9669, U'|'},  {9670, U'}'},  {9671, U'~'},
  };
  std::vector<std::string> failures;
  auto check = [&](const Anchor& a) {
    const uint32_t got = a.index < (int)classes.size() ? classes[a.index].unicode : 0;
    if (got != (uint32_t)a.ch) {
      char line[96];
      snprintf(line, sizeof line, "class %d is U+%04X, not U+%04X", a.index, got, (unsigned)a.ch);
      failures.push_back(line);
    }
  };
  for (const Anchor& a : anchors) check(a);
  for (const Anchor& a : kSymbolAnchors) check(a);
  return failures;
}

}  // namespace mkmodels
