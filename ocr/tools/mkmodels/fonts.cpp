// The fonts the model builder draws with, each with its role: training faces by script, the faces
// held out for testing, and the bitmap faces of the screen-font model. All come from Debian packages
// (scripts/install-deps.sh --models).
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "train.h"

namespace mkmodels {

#define NOTO "/usr/share/fonts/opentype/noto/"
#define TT "/usr/share/fonts/truetype/"

const FontSpec kFonts[] = {
    // fonts-noto-cjk, fonts-wqy-zenhei, fonts-wqy-microhei, fonts-arphic-gbsn00lp, fonts-arphic-gkai00mp
    {NOTO "NotoSansCJK-Regular.ttc", "Noto Sans CJK SC", kTrainSimplified},
    {NOTO "NotoSansCJK-Bold.ttc", "Noto Sans CJK SC", kTrainSimplified},
    {NOTO "NotoSerifCJK-Regular.ttc", "Noto Serif CJK SC", kTrainSimplified},
    {NOTO "NotoSerifCJK-Bold.ttc", "Noto Serif CJK SC", kTrainSimplified},
    {TT "wqy/wqy-zenhei.ttc", "WenQuanYi Zen Hei", kTrainSimplified},
    {TT "wqy/wqy-microhei.ttc", "WenQuanYi Micro Hei", kTrainSimplified},
    {TT "arphic-gbsn00lp/gbsn00lp.ttf", "", kTrainSimplified},
    {TT "arphic-gkai00mp/gkai00mp.ttf", "", kTrainSimplified},
    // fonts-noto-cjk, fonts-arphic-bsmi00lp, fonts-arphic-bkai00mp
    {NOTO "NotoSansCJK-Regular.ttc", "Noto Sans CJK TC", kTrainTraditional},
    {NOTO "NotoSansCJK-Bold.ttc", "Noto Sans CJK TC", kTrainTraditional},
    {NOTO "NotoSerifCJK-Regular.ttc", "Noto Serif CJK TC", kTrainTraditional},
    {NOTO "NotoSerifCJK-Bold.ttc", "Noto Serif CJK TC", kTrainTraditional},
    {TT "arphic-bsmi00lp/bsmi00lp.ttf", "", kTrainTraditional},
    {TT "arphic-bkai00mp/bkai00mp.ttf", "", kTrainTraditional},
    // fonts-dejavu-core, fonts-liberation, fonts-noto-cjk (its Latin glyphs)
    {TT "dejavu/DejaVuSans.ttf", "", kTrainLatin},
    {TT "dejavu/DejaVuSans-Bold.ttf", "", kTrainLatin},
    {TT "dejavu/DejaVuSerif.ttf", "", kTrainLatin},
    {TT "dejavu/DejaVuSerif-Bold.ttf", "", kTrainLatin},
    {TT "dejavu/DejaVuSansMono.ttf", "", kTrainLatin},
    {TT "liberation/LiberationSans-Regular.ttf", "", kTrainLatin},
    {TT "liberation/LiberationSans-Bold.ttf", "", kTrainLatin},
    {TT "liberation/LiberationSerif-Regular.ttf", "", kTrainLatin},
    {TT "liberation/LiberationSerif-Bold.ttf", "", kTrainLatin},
    {TT "liberation/LiberationMono-Regular.ttf", "", kTrainLatin},
    {NOTO "NotoSansCJK-Regular.ttc", "Noto Sans CJK SC", kTrainLatin},
    {NOTO "NotoSerifCJK-Regular.ttc", "Noto Serif CJK SC", kTrainLatin},
    // held out: fonts-arphic-ukai, fonts-arphic-uming, fonts-cwtex-ming, fonts-hanazono
    {TT "arphic/ukai.ttc", "AR PL UKai CN", kTestSimplified},
    {TT "arphic/uming.ttc", "AR PL UMing CN", kTestSimplified},
    {TT "hanazono/HanaMinA.ttf", "", kTestSimplified},
    {TT "arphic/ukai.ttc", "AR PL UKai TW", kTestTraditional},
    {TT "arphic/uming.ttc", "AR PL UMing TW", kTestTraditional},
    {TT "cwtex/cwming.ttf", "", kTestTraditional},
    {TT "hanazono/HanaMinA.ttf", "", kTestTraditional},
    {TT "arphic/uming.ttc", "AR PL UMing CN", kTestLatin},
    {TT "arphic/ukai.ttc", "AR PL UKai CN", kTestLatin},
    {TT "cwtex/cwming.ttf", "", kTestLatin},
    {TT "liberation/LiberationSansNarrow-Regular.ttf", "", kTestLatin},
    // xfonts-wqy (bitmap strikes of 12 to 16 pixels) and the embedded strikes of Zen Hei Sharp
    {"/usr/share/fonts/X11/misc/wenquanyi_9pt.pcf", "", kScreenBitmap},
    {"/usr/share/fonts/X11/misc/wenquanyi_10pt.pcf", "", kScreenBitmap},
    {"/usr/share/fonts/X11/misc/wenquanyi_11pt.pcf", "", kScreenBitmap},
    {"/usr/share/fonts/X11/misc/wenquanyi_12pt.pcf", "", kScreenBitmap},
    {"/usr/share/fonts/X11/misc/wenquanyi_13px.pcf", "", kScreenBitmap},
    {TT "wqy/wqy-zenhei.ttc", "WenQuanYi Zen Hei Sharp", kScreenBitmap},
    // fonts-arphic-gkai00mp, fonts-arphic-bkai00mp: their Latin glyphs, as Kai pages set Latin words
    // (last in the list, since a render's seed goes by its face's place and the faces above keep theirs)
    {TT "arphic-gkai00mp/gkai00mp.ttf", "", kTrainLatin},
    {TT "arphic-bkai00mp/bkai00mp.ttf", "", kTrainLatin},
};
const int kFontCount = (int)(sizeof kFonts / sizeof kFonts[0]);

bool ReadClassList(const std::string& path, std::vector<ClassInfo>* classes, std::string* error) {
  FILE* f = fopen(path.c_str(), "r");
  if (!f) {
    *error = "cannot read " + path;
    return false;
  }
  classes->clear();
  char line[256];
  while (fgets(line, sizeof line, f)) {
    if (line[0] == '#' || line[0] == '\n') continue;
    unsigned index = 0, unicode = 0, gbk = 0, big5 = 0;
    if (sscanf(line, "%u\tU+%X\t%X\t%X", &index, &unicode, &gbk, &big5) != 4 || index != classes->size()) {
      fclose(f);
      *error = "malformed class list line: " + std::string(line);
      return false;
    }
    ClassInfo c;
    c.unicode = unicode;
    // The list writes codes lead byte first; the engine keeps the lead byte low.
    c.gbk = (uint16_t)((gbk >> 8) | (gbk & 0xFF) << 8);
    c.big5 = (uint16_t)((big5 >> 8) | (big5 & 0xFF) << 8);
    classes->push_back(c);
  }
  fclose(f);
  return true;
}

}  // namespace mkmodels
