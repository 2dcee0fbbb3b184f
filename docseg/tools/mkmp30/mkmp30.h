// The builder of libdocseg's MP30 model: its class list, training glyphs, negatives, the trained
// model and its checks. Every stage is deterministic (fixed seeds, fixed work split).
#ifndef MKMP30_H
#define MKMP30_H

#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

#include "augment.h"
#include "render.h"

namespace mkmp30 {

enum { kRaw = 768, kFeat = 64 };

// The four sets of the recogniser's classes.
enum ClassSet { kSetChinese, kSetSecond, kSetAdditional, kSetSymbol };

struct ClassEntry {
  uint32_t unicode = 0;
  ClassSet set = kSetChinese;
  std::string why;  // the class list's reason for the choice
};

// Classes 0..9749 (9750 entries; symbol index 172, a second form of index 5, has no class of its
// own). symbolForms: 173 entries, the character each symbol template group is trained on.
struct ClassSetList {
  std::vector<ClassEntry> classes;
  std::vector<uint32_t> symbolChars;  // 173, index 172 the second form of index 5
};
bool BuildClasses(const std::string& dataDir, ClassSetList* out, std::string* error);
std::string ClassListText(const ClassSetList& list);

// What a font is used for.
enum FontRole { kTrainCjk, kTrainLatin, kTrainItalic, kTestCjk, kTestLatin };
struct FontSpec {
  const char* path;
  const char* family;  // empty: the first face
  FontRole role;
};
extern const FontSpec kFonts[];
extern const int kFontCount;
using FontSet = std::vector<std::unique_ptr<mkmodels::FontFace>>;
// Opens the fonts of the given roles (others stay null); exits with a message when one is missing.
FontSet OpenFonts(bool (*wanted)(FontRole));

// A 0/1 ink bitmap put through the page's normalisation (packed rows, LCP_Normal64) and the
// recogniser's raw feature code; false when the normalised glyph is a near-solid box and the
// caller refuses those.
void NormaliseBlob(const mkmodels::Bitmap& ink, uint8_t* glyph64);
// Share of ink in the 62 x 62 interior of a normalised glyph.
double InkShare(const uint8_t* glyph64);
// At or above this share a normalised glyph counts as a near-solid box (specks, dots, rule ends
// and bars all become one): no template is trained on one, and a symbol that draws as one leaves
// the symbol set.
const double kNearSolidShare = 0.6;
void RawOfGlyph(uint8_t* glyph64, uint8_t* raw768);
// The compression is scaled so that training glyphs lie within this squared distance of their
// class's nearest template (the 99th percentile), this share of the check's limit of 6,000.
const double kCalibrationShare = 0.65;
const double kTrainingDistance = kCalibrationShare * 6000.0;

// How one sample is drawn: em size in pixels, then the degradations of mkmodels.
mkmodels::Degradation DrawSampleDegradation(mkmodels::Rng* rng, int variant, int minPixels, int maxPixels);
// Renders and degrades one character; false when the font draws nothing.
bool RenderSample(const mkmodels::FontFace& face, uint32_t unicode, const mkmodels::Degradation& d, mkmodels::Rng* rng,
                  mkmodels::Bitmap* ink);

// Negatives: blobs that are no character, by kind.
enum NegativeKind { kSpeck, kRuleEnd, kCrossing, kPhoto, kHalftone, kTouchingPair, kSolidBox, kNegativeKinds };
const char* NegativeName(int kind);
// One negative of a kind from its own seed (touching pairs draw from the given CJK faces).
bool MakeNegative(int kind, uint64_t seed, const FontSet& fonts, const std::vector<uint32_t>& chars,
                  mkmodels::Bitmap* ink);

struct Settings {
  std::string root;
  int threads = 2;
  int variants = 6;  // renders per class and training face, the first clean
  uint64_t seed = 20261217;
};

// The model as the recogniser reads it.
struct Model {
  std::vector<uint8_t> db;  // 8,160,128 bytes
  std::vector<uint32_t> hzcclSize, hzfcntPos, hkcclSize;
  std::vector<uint16_t> pfcod, hkcode;
  std::vector<uint8_t> hzfontSize;
};

struct Report {
  std::vector<std::string> lines;
  void Add(const char* format, ...) __attribute__((format(printf, 2, 3)));
};

// The invariants the recogniser relies on; each failure is one line.
std::vector<std::string> CheckInvariants(const Model& m);

int RunTrain(const Settings& settings);
void Evaluate(const ClassSetList& list, const Model& model, const Settings& settings, Report* report);
// The evaluation of the model compiled into libdocseg, its lines on standard error.
int EvaluateBuiltin(const Settings& settings);
bool WriteOutputs(const Settings& settings, const ClassSetList& list, const Model& model, Report* report,
                  std::string* error);

}  // namespace mkmp30

#endif
