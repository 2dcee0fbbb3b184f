// The invariants of the MP30 model that the recogniser relies on, checked by the builder before it
// writes a model and by the test of the committed one.
#include <stdio.h>

#include <algorithm>
#include <set>

#include "mkmp30.h"
#include "mp30.h"

namespace mkmp30 {

// Collects one line of text per broken rule, and an empty result means the model passes. Table
// lengths are checked first because the later loops index by the fixed counts. The Chinese
// clusters, class codes and template counts follow, then the second set in the same manner. Wrong
// table lengths or falling cumulative sizes end the run at once, while other failures let later
// checks go on. Template values are not examined, only the byte count of the model.
std::vector<std::string> CheckInvariants(const Model& m) {
  using namespace mvmp30;
  std::vector<std::string> fail;
  char line[256];
  auto add = [&](const char* text) { fail.emplace_back(text); };
  if (m.db.size() != kModelBytes) add("the model is not 8,160,128 bytes");
  if (m.hzcclSize.size() != kChineseClusters + 1 || m.pfcod.size() != kChineseMembers ||
      m.hzfontSize.size() != (size_t)kChineseClasses || m.hzfcntPos.size() != (size_t)kChineseClasses ||
      m.hkcclSize.size() != kSecondSetClusters + 1 || m.hkcode.size() != kSecondSetMembers) {
    add("a code table has the wrong size");
    return fail;
  }
  if (m.hzcclSize[0] != 0 || m.hzcclSize[kChineseClusters] != kChineseMembers) add("hzcclSize does not run from 0 to 26,517");
  std::vector<uint32_t> sizes;
  for (size_t c = 0; c < kChineseClusters; ++c) {
    // Sizes are cumulative and unsigned, so a fall would wrap the subtraction below and reverse
    // the iterator range.
    if (m.hzcclSize[c + 1] < m.hzcclSize[c]) {
      add("hzcclSize falls");
      return fail;
    }
    const uint32_t n = m.hzcclSize[c + 1] - m.hzcclSize[c];
    std::set<uint16_t> classes(m.pfcod.begin() + m.hzcclSize[c], m.pfcod.begin() + m.hzcclSize[c + 1]);
    // Repeated classes count once: 70 members of 66 classes fail. The trainer balances to 70,
    // three above this bound.
    if (n < 67 || classes.size() < 67) {
      snprintf(line, sizeof line, "Chinese cluster %zu has %u members of %zu classes (at least 67 each)", c, n, classes.size());
      add(line);
    }
    sizes.push_back(n);
  }
  // Largest first, so the sum bounds whichever five clusters a check reads; the trainer's cap of
  // 800 gives at most 4,000.
  std::sort(sizes.rbegin(), sizes.rend());
  if (sizes.size() >= 5 && sizes[0] + sizes[1] + sizes[2] + sizes[3] + sizes[4] > 4095) add("five clusters hold more than 4,095 members");
  std::vector<int> seen(kChineseClasses, 0);
  for (uint16_t c : m.pfcod) {
    if (c >= kChineseClasses) {
      add("pfcod names a class above 8794");
      break;
    }
    seen[c] = 1;
  }
  for (int c = 0; c < kChineseClasses; ++c)
    if (!seen[c]) {
      snprintf(line, sizeof line, "Chinese class %d has no cluster member", c);
      add(line);
      break;
    }
  uint64_t templates = 0;
  for (int c = 0; c < kChineseClasses; ++c) {
    if (m.hzfontSize[c] < 8 || m.hzfontSize[c] > 13) {
      snprintf(line, sizeof line, "Chinese class %d has %d templates (8 to 13)", c, m.hzfontSize[c]);
      add(line);
      break;
    }
    // Positions are running sums: counts 8, 10, 9 need positions 0, 8, 18.
    if (m.hzfcntPos[c] != templates) {
      add("hzfcntPos does not follow hzfontSize");
      break;
    }
    templates += m.hzfontSize[c];
  }
  if (templates != kChineseTemplates) add("hzfontSize does not sum to 96,712");
  if (m.hkcclSize[0] != 0 || m.hkcclSize[kSecondSetClusters] != kSecondSetMembers) add("hkcclSize does not run from 0 to 864");
  std::vector<uint32_t> hk;
  for (size_t c = 0; c < kSecondSetClusters; ++c) {
    if (m.hkcclSize[c + 1] < m.hkcclSize[c]) {
      add("hkcclSize falls");
      return fail;
    }
    hk.push_back(m.hkcclSize[c + 1] - m.hkcclSize[c]);
  }
  // Smallest first: if these two reach 10 together, so does any other pair.
  std::sort(hk.begin(), hk.end());
  if (hk[0] + hk[1] < 10) add("the two smallest second-set clusters hold fewer than 10 members");
  std::vector<int> hkSeen(kSecondSetClasses, 0);
  for (uint16_t c : m.hkcode) {
    // Codes are offsets within the second set, tested before they index hkSeen.
    if (c >= kSecondSetClasses) {
      add("hkcode names an offset above 748");
      break;
    }
    hkSeen[c] = 1;
  }
  for (int c = 0; c < kSecondSetClasses; ++c)
    if (!hkSeen[c]) {
      snprintf(line, sizeof line, "second-set class offset %d has no member", c);
      add(line);
      break;
    }
  return fail;
}

}  // namespace mkmp30
