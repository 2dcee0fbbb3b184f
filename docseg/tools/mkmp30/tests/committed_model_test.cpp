// The committed MP30 model: the compiled-in model and code tables are the ones the builder's
// report names, and they keep the invariants that the recogniser relies on.
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include <fstream>
#include <map>
#include <sstream>

#include "lcp_normal64.h"
#include "mkmp30.h"
#include "mp30.h"
#include "sha256.h"

namespace {

using namespace mvmp30;

mkmp30::Model BuiltinAsModel() {
  const CodeTables& t = BuiltinCodeTables();
  mkmp30::Model m;
  m.db.assign(BuiltinModel(), BuiltinModel() + kModelBytes);
  m.hzcclSize.assign(t.hzcclSize, t.hzcclSize + kChineseClusters + 1);
  m.pfcod.assign(t.pfcod, t.pfcod + kChineseMembers);
  m.hzfontSize.assign(t.hzfontSize, t.hzfontSize + kChineseClasses);
  m.hzfcntPos.assign(t.hzfcntPos, t.hzfcntPos + kChineseClasses);
  m.hkcclSize.assign(t.hkcclSize, t.hkcclSize + kSecondSetClusters + 1);
  m.hkcode.assign(t.hkcode, t.hkcode + kSecondSetMembers);
  return m;
}

std::map<std::string, std::string> ReportChecksums() {
  std::map<std::string, std::string> sums;
  std::ifstream in(MKMP30_REPORT);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string tag, name, hex;
    if (words >> tag >> name >> hex && tag == "sha256") sums[name] = hex;
  }
  return sums;
}

template <typename T>
std::string Sha(const std::vector<T>& v) {
  return mkmodels::Sha256Hex(v.data(), v.size() * sizeof(T));
}

TEST(Mp30CommittedModel, ChecksumsMatchTheReport) {
  const std::map<std::string, std::string> sums = ReportChecksums();
  const mkmp30::Model m = BuiltinAsModel();
  const std::pair<const char*, std::string> tables[] = {
      {"mp30db", Sha(m.db)},           {"hzcclSize", Sha(m.hzcclSize)}, {"pfcod", Sha(m.pfcod)},
      {"hzfontSize", Sha(m.hzfontSize)}, {"hzfcntPos", Sha(m.hzfcntPos)}, {"hkcclSize", Sha(m.hkcclSize)},
      {"hkcode", Sha(m.hkcode)}};
  for (const auto& t : tables) {
    ASSERT_TRUE(sums.count(t.first)) << t.first << " has no line in the report";
    EXPECT_EQ(sums.at(t.first), t.second) << t.first;
  }
  std::ifstream classes(MKMP30_CLASSES, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(classes)), std::istreambuf_iterator<char>());
  EXPECT_EQ(sums.at("classes.tsv"), mkmodels::Sha256Hex(text.data(), text.size()));
}

TEST(Mp30CommittedModel, KeepsTheInvariants) {
  const std::vector<std::string> failures = mkmp30::CheckInvariants(BuiltinAsModel());
  for (const std::string& f : failures) ADD_FAILURE() << f;
  EXPECT_TRUE(failures.empty());
}

// The built-in recogniser answers from its own model: a template of a class is that class.
TEST(Mp30CommittedModel, TheBuiltinHandleFindsItsOwnTemplates) {
  void* h = nullptr;
  ASSERT_EQ(MVMP30_Initial(&h), 1);
  const CodeTables& t = BuiltinCodeTables();
  int found = 0, tried = 0;
  for (int c = 0; c < kChineseClasses; c += 97) {
    const uint8_t* tpl = BuiltinModel() + kChineseTemplateOffset + (size_t)t.hzfcntPos[c] * kFeature;
    unsigned short r[30];
    EXPECT_EQ(MVMP30_CHAR_RECG_64(h, tpl, r), 10);
    ++tried;
    for (int k = 0; k < 10; ++k) found += r[k] == c && r[20 + k] == 0;
    EXPECT_EQ(MVMP30_GETDISTANCE(h, tpl, c), 0);
  }
  // The two-level search finds nearly every template's own class.
  EXPECT_GE(found * 100, tried * 90);
  MVMP30_Exit(&h);
}

// A solid box of any shape normalises to one and the same near-solid glyph, which the character
// check must refuse: specks, dots and rule ends all become one.
TEST(Mp30CommittedModel, SolidBoxesAreRefused) {
  void* h = nullptr;
  ASSERT_EQ(MVMP30_Initial(&h), 1);
  const int sides[][2] = {{1, 1}, {3, 3}, {10, 4}, {4, 10}, {40, 40}, {100, 7}};
  for (const auto& side : sides) {
    const int w = side[0], ht = side[1], stride = (w + 7) / 8;
    std::vector<unsigned char> bits((size_t)stride * ht, 0);
    for (int y = 0; y < ht; ++y)
      for (int x = 0; x < w; ++x) bits[(size_t)y * stride + x / 8] |= (unsigned char)(0x80 >> (x % 8));
    unsigned char glyph[64 * 64];
    LCP_Normal64(bits.data(), glyph, w, ht);
    unsigned short r[30];
    ASSERT_EQ(MVMP30_CHAR_RECG_BITMAP64(h, glyph, r), 10);
    EXPECT_GE(r[20], 375) << w << " x " << ht;
  }
  MVMP30_Exit(&h);
}

}  // namespace
