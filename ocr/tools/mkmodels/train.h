// The model builder's training run: the shared records of its stages and the entry of the
// `train` subcommand.
#ifndef MKMODELS_TRAIN_H
#define MKMODELS_TRAIN_H

#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

#include "render.h"

namespace mkmodels {

// What a font is used for.
enum FontRole {
  kTrainSimplified,   // Chinese training glyphs of simplified classes (and shared characters)
  kTrainTraditional,  // Chinese training glyphs of traditional classes (and shared characters)
  kTrainLatin,        // symbols, digits and letters
  kTestSimplified,    // held out: simplified classes, testing only
  kTestTraditional,   // held out: traditional classes, testing only
  kTestLatin,         // held out: half-width characters, testing only
  kScreenBitmap,      // bitmap strikes of the screen-font model
};

struct FontSpec {
  const char* path;
  const char* family;
  FontRole role;
};

extern const FontSpec kFonts[];
extern const int kFontCount;

// One class of the class list.
struct ClassInfo {
  uint32_t unicode = 0;
  uint16_t gbk = 0;   // lead byte low, 0 for none
  uint16_t big5 = 0;
};

// Reads classes.tsv; false with a message when it is missing or malformed.
bool ReadClassList(const std::string& path, std::vector<ClassInfo>* classes, std::string* error);

// Settings of one run, all recorded in the report.
struct TrainSettings {
  std::string root;        // repository root
  int threads = 4;
  int variants = 6;        // degraded renders per class and training font (the first is clean)
  // Further renders of each Chinese character and training font with the scanned-page look
  // (DrawScanDegradation: the 200 dpi look), after the variants above; they train the templates, not
  // the compression. The committed tables take one (FromArguments' default).
  int scanVariants = 0;
  // Trains the character templates against rivals (RefineTemplates): the letters and digits of the
  // Western training faces, and the look-alike pairs.
  bool rivals = false;
  // With the rivals, more look-alike pairs: whole characters that differ by one component (`pairs`).
  bool componentPairs = false;
  // The scanned renders move the templates but do not change how many each class gets (`counts`):
  // the template counts are shared out on the other renders, as without scanned renders.
  bool scanKeepsCounts = false;
  // The scanned renders move a class's templates only where they lie beyond the reach of every other
  // render of the class, and never the template most of those renders are nearest to (`anchored`;
  // the counts are shared out as with `counts`).
  bool scanAnchored = false;
  // The scanned renders take no part in the templates' clustering, which runs on the other renders
  // alone; they train the templates in the refinement only (`refineonly`).
  bool scanRefineOnly = false;
  // How the scanned renders push other classes' templates in the refinement: as every render does
  // (default), never a template that is the nearest one of a clean render of its own class
  // (`guarded`), or not at all, so that they only attract their own class's templates (`pullonly`).
  enum ScanPushes { kScanPushesAll, kScanPushesGuarded, kScanPushesNone };
  ScanPushes scanPushes = kScanPushesAll;
  uint64_t seed = 20261217;
  // Moves the symbol templates away from halves of Chinese glyphs (`mkmodels symbols ... away`); off
  // for the committed tables, since every way tried cost some page or line reading.
  bool symbolsAwayFromHalves = false;
  // The arguments after the root as given, for the report.
  std::string arguments;
  // From the subcommand's arguments: root [threads] [renders] [scan renders] then any of the words rivals, pairs,
  // counts, anchored, refineonly, guarded, pullonly and plain. Without a word the settings are the committed
  // tables' (one scanned render unless a count is given, rivals pairs anchored pullonly); with words they are
  // exactly the words named (plain names none: the settings above, no scanned render unless a count is given).
  static TrainSettings FromArguments(int argc, char** argv);
};

// A trained compression and the features of the training samples under it.
struct Compression {
  std::vector<int16_t> matrix;    // 64 x 768
  std::vector<double> rowMeanOut; // value the global mean maps to, per row (before clamping)
  double scale = 0;               // output units per within-class standard deviation
  double clampRate = 0;           // share of training outputs at 0 or 255
  int64_t worstDot = 0;           // largest |dot| that any raw feature can give
};

int RunTrain(const TrainSettings& settings);
// The half-width stage alone, its report lines and the templates' checksum on standard error;
// writes nothing.
int RunHalfWidth(const TrainSettings& settings);
// The symbol stage alone on the compiled-in character model: writes the MP50 model block and its
// trained tables with the new symbol templates (the report and its checksums stay as they are; for
// trying the stage, not for committing).
int RunSymbols(const TrainSettings& settings);

}  // namespace mkmodels

#endif

namespace mkmodels {

// Every table of the built-in models, as the builder makes them.
struct BuiltModel {
  Compression compression;
  std::vector<uint16_t> templateClass;   // 19,470 classes, grouped by cluster
  std::vector<uint8_t> templates;        // 19,470 x 64
  std::vector<uint8_t> firstLevel;       // 320 x 64
  std::vector<uint16_t> firstLevelMap;   // 320 cumulative ends
  std::vector<uint8_t> symbolTemplates;  // 370 x 64
  std::vector<uint16_t> symbolCodes;     // 370
  std::vector<uint8_t> symbolAddTemplates;  // 77 x 64
  std::vector<uint16_t> symbolAddCodes;     // 77
  std::vector<uint8_t> screenModel;      // SCRCHAR10.db
  std::vector<uint8_t> halfTemplates;    // eeelib, 67 x 64
  std::vector<uint8_t> mp50Model;        // the MP50 model block
};

// Lines of the builder's report, in the order they are added.
struct Report {
  std::vector<std::string> lines;
  void Add(const char* format, ...) __attribute__((format(printf, 2, 3)));
};

// The training glyphs of one run: raw features with their class and draw.
struct SampleBank {
  std::vector<uint8_t> raw;   // count x 768
  std::vector<int> cls;       // class index of each sample
  std::vector<uint8_t> clean; // 1 for the clean 44-pixel render of a font
  std::vector<uint8_t> tall, wide;  // cut shape: h > 3 w, w > 3 h
  size_t scannedFrom = SIZE_MAX;     // index of the first render with the scanned-page look, if any
  size_t size() const { return cls.size(); }
};

// Per-thread open fonts, by index into kFonts (null where a font is not used).
using FontSet = std::vector<std::unique_ptr<FontFace>>;
bool OpenFonts(bool (*wanted)(FontRole), FontSet* fonts, std::string* error);
// The same, one set per worker thread; a missing font ends the run with its message (the builder's
// inputs are fixed, so there is nothing to go on with).
std::vector<FontSet> OpenFontsPerThread(bool (*wanted)(FontRole), int threads);

// What DrawSamples extracts from each render: the glyph, or its left and right halves.
enum GlyphPieces { kWholeGlyphs, kGlyphHalves };

// Renders, degrades and extracts the samples of the given classes from the fonts of role filter.
void DrawSamples(const std::vector<ClassInfo>& classes, const std::vector<int>& which, bool (*wanted)(FontRole),
                 int variants, const TrainSettings& settings, SampleBank* bank, GlyphPieces pieces = kWholeGlyphs,
                 int scanVariants = 0, int fromVariant = 0);

// Compressed features of every sample of a bank.
std::vector<uint8_t> CompressBank(const SampleBank& bank, const std::vector<int16_t>& matrix, int threads);

// Templates of one class's feature vectors: up to k centres by k-means, rounded and clamped.
std::vector<uint8_t> ClassCentres(const std::vector<float>& points, int k, uint64_t seed, double* distortion);

// Stages in their own files.
void BuildSymbolTemplates(const std::vector<ClassInfo>& classes, const TrainSettings& settings, BuiltModel* model,
                          Report* report);
void BuildScreenModel(const std::vector<ClassInfo>& classes, const TrainSettings& settings, BuiltModel* model,
                      Report* report);
void BuildHalfWidthTemplates(const std::vector<ClassInfo>& classes, const TrainSettings& settings, BuiltModel* model,
                             Report* report);
void EvaluateModel(const std::vector<ClassInfo>& classes, const TrainSettings& settings, const BuiltModel& model,
                   Report* report);
// Glyphs that no character template may reach: the compressed features of Latin letters and digits
// of the Western training faces, and the pairs of look-alike classes (class indices) whose border
// glyphs push the other's templates harder than other classes do.
struct Rivals {
  std::vector<uint8_t> letters;  // count x 64
  std::vector<std::pair<int, int>> lookAlikes;
};
// Moves the character templates (per class, k x 64 bytes) toward their own glyphs near the class
// borders and away from other classes' glyphs and from the rivals' letters within their reach,
// epochs times.
void RefineTemplates(const std::vector<int>& templateClasses, const SampleBank& bank, const std::vector<uint8_t>& feat,
                     const Rivals& rivals, const TrainSettings& settings, int epochs,
                     std::vector<std::vector<uint8_t>>* perClass, Report* report);
void AssembleMp50(const TrainSettings& settings, BuiltModel* model, Report* report);
bool WriteModelSources(const TrainSettings& settings, const BuiltModel& model, Report* report, std::string* error);
// The MP50 model block and its trained tables alone.
bool WriteMp50Sources(const TrainSettings& settings, const BuiltModel& model, std::string* error);

}  // namespace mkmodels
