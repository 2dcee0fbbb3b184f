// One engine of libocrcore reading whole pages: straighten, lay out, recognise, convert.
#include "page_reader.h"

#include <leptonica/allheaders.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "em_ocrapi.h"
#include "pix_convert.h"
#include "text_codes.h"

namespace imgproc {

static_assert(kReadOk == OCR_OK && kReadOutOfMemory == OCR_ERR_MEMORY,
              "the reader's codes are the engine's");

namespace {

// The engine's cancel callback takes no argument: the flag of the read running on this thread.
thread_local const std::atomic<bool>* t_stop = nullptr;

int StopRequested() { return t_stop && t_stop->load() ? 1 : 0; }

// Skew below this many degrees is left as it is (rows of text still lie within a line of each
// other across a page), and a measure less sure than leptonica's confidence 3 is not trusted.
constexpr double kLeastSkewDegrees = 0.2;
constexpr float kLeastSkewConfidence = 3.0f;
// Grey level under which a pixel is ink for the skew measure.
constexpr l_int32 kSkewInkLevel = 130;
// Pixels a side below which a picture holds too few lines for a skew measure.
constexpr l_int32 kLeastSkewSide = 200;

// Sets and restores the flag that the engine's callback polls.
struct StopScope {
  explicit StopScope(const std::atomic<bool>* stop) : previous(t_stop) { t_stop = stop; }
  ~StopScope() { t_stop = previous; }
  const std::atomic<bool>* previous;
};

// Page pixels turned by the deskew angle about the page centre, and back.
struct Straightening {
  double angle = 0;  // radians, as leptonica's pixRotate takes it
  double cx = 0, cy = 0;
  // A point of the straightened page on the page as handed in.
  void Back(double x, double y, double* ox, double* oy) const {
    const double c = std::cos(angle), s = std::sin(angle);
    const double dx = x - cx, dy = y - cy;
    *ox = cx + dx * c + dy * s;
    *oy = cy - dx * s + dy * c;
  }
  PixelBox Back(const TOCRRECT& r) const {
    PixelBox box{r.left, r.top, r.right, r.bottom};
    if (angle == 0) return box;
    // The box keeps its size; its centre moves to where it lies on the page as handed in.
    double x = 0, y = 0;
    Back((r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0, &x, &y);
    const int w = r.right - r.left, h = r.bottom - r.top;
    box.left = static_cast<int>(std::lround(x - w / 2.0));
    box.top = static_cast<int>(std::lround(y - h / 2.0));
    box.right = box.left + w;
    box.bottom = box.top + h;
    return box;
  }
};

// The skew of the page's text lines in degrees, 0 when it is too small or not measured surely.
double SkewDegrees(PIX* grey) {
  // Too little of a page to measure lines on.
  if (pixGetWidth(grey) < kLeastSkewSide || pixGetHeight(grey) < kLeastSkewSide) return 0;
  PixHolder binary(pixThresholdToBinary(grey, kSkewInkLevel));
  if (!binary) return 0;
  l_float32 angle = 0, confidence = 0;
  if (pixFindSkew(binary.get(), &angle, &confidence) != 0) return 0;
  if (confidence < kLeastSkewConfidence || std::fabs(angle) < kLeastSkewDegrees) return 0;
  return angle;
}

// Rows of an 8-bit PIX packed without padding, as the engine takes them.
unsigned char* PackedRows(PIX* pix) {
  const l_int32 w = pixGetWidth(pix), h = pixGetHeight(pix), wpl = pixGetWpl(pix);
  auto* rows = static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(w) * h));
  if (!rows) return nullptr;
  const l_uint32* data = pixGetData(pix);
  for (l_int32 y = 0; y < h; ++y) {
    const l_uint32* line = data + static_cast<std::size_t>(y) * wpl;
    unsigned char* out = rows + static_cast<std::size_t>(y) * w;
    for (l_int32 x = 0; x < w; ++x) out[x] = static_cast<unsigned char>(GET_DATA_BYTE(line, x));
  }
  return rows;
}

// Owners of what the engine hands out.
struct EngineOutput {
  unsigned char* binary = nullptr;
  TOCRBlockInfo* blocks = nullptr;
  TOCRTextRgn* regions = nullptr;
  int regionCount = 0;
  ~EngineOutput() {
    MVOCR_FreeTextRgns(regions, regionCount);
    MVOCR_FreeBlocks(blocks);
    MVOCR_FreeBinImage(binary);
  }
};

// Part `k` of `parts` equal parts of `box`, across a horizontal line or down a vertical one.
PixelBox PartOf(const PixelBox& box, std::size_t k, std::size_t parts, bool vertical) {
  if (parts <= 1) return box;
  PixelBox part = box;
  const int from = vertical ? box.top : box.left;
  const long long span = (vertical ? box.bottom : box.right) - from + 1;
  const int first = from + static_cast<int>(span * static_cast<long long>(k) / static_cast<long long>(parts));
  const int last = from + static_cast<int>(span * static_cast<long long>(k + 1) / static_cast<long long>(parts)) - 1;
  (vertical ? part.top : part.left) = first;
  (vertical ? part.bottom : part.right) = std::max(first, last);
  return part;
}

// The line's characters as words: inserted spaces break words; a vertical line gives one word a
// character. Codes that name no character are left out.
TextLine LineOf(const TOCRTextLine& in, bool vertical, const Straightening& turn, CodeConverter* codes) {
  TextLine line;
  line.vertical = vertical;
  line.box = turn.Back(in.iRect);
  TextWord word;
  auto close = [&]() {
    if (!word.text.empty()) line.words.push_back(word);
    word = TextWord{};
  };
  for (int i = 0; i < in.nCharNum; ++i) {
    const std::uint16_t code = in.pCodes[i];
    if (code == 0x20) {
      close();
      continue;
    }
    const std::u32string text = codes->Text(code);
    if (text.empty()) continue;
    const PixelBox box = in.pCharRects ? turn.Back(in.pCharRects[i]) : line.box;
    if (word.text.empty()) {
      word.box = box;
    } else {
      word.box.left = std::min(word.box.left, box.left);
      word.box.top = std::min(word.box.top, box.top);
      word.box.right = std::max(word.box.right, box.right);
      word.box.bottom = std::max(word.box.bottom, box.bottom);
    }
    word.text += text;
    // The letters of a ligature share its glyph's box, each taking an equal part along the line.
    if (in.pCharRects)
      for (std::size_t k = 0; k < text.size(); ++k) word.chars.push_back(PartOf(box, k, text.size(), vertical));
    if (vertical) close();
  }
  close();
  return line;
}

}  // namespace

PageReader::~PageReader() { MVOCR_ExitEngine(m_engine); }

int PageReader::Open(const std::vector<int>& languages, const std::atomic<bool>* stop) {
  MVOCR_ExitEngine(m_engine);
  m_engine = nullptr;
  m_stop = stop;
  const int started = MVOCR_InitializeEngine(&m_engine, StopRequested);
  if (started != OCR_OK || !m_engine) {
    m_engine = nullptr;
    return started != OCR_OK ? started : OCR_ERR_MEMORY;
  }
  std::vector<int> list(languages);
  list.push_back(OCR_LANG_END);
  const int chosen = MVOCR_SetActiveLanguage(m_engine, list.data());
  if (chosen != OCR_OK) {
    MVOCR_ExitEngine(m_engine);
    m_engine = nullptr;
    return chosen;
  }
  m_chinese = 0;
  for (int code : languages)
    if (code == OCR_LANG_CHINESE_SIMPLIFIED || code == OCR_LANG_CHINESE_TRADITIONAL) m_chinese = code;
  return OCR_OK;
}

int PageReader::OpenReadable(const std::vector<int>& languages, const std::atomic<bool>* stop) {
  const int result = Open(languages, stop);
  if (result != OCR_ERR_NO_DATABASE || languages.size() < 2) return result;
  for (int language : languages)
    if (Open({language}, stop) == OCR_OK) return OCR_OK;
  return result;
}

int PageReader::Read(ZtImage page, PageText* text) {
  text->regions.clear();
  if (!m_engine) return OCR_ERR_HANDLE;
  PixHolder grey(GreyPixOf(page));
  if (!grey) return OCR_ERR_IMAGE;
  return ReadGrey(grey.get(), text);
}

int PageReader::ReadGrey(PIX* page, PageText* text) {
  text->regions.clear();
  if (!m_engine) return OCR_ERR_HANDLE;
  if (!page || pixGetDepth(page) != 8 || pixGetColormap(page)) return OCR_ERR_IMAGE;
  const StopScope scope(m_stop);
  PIX* grey = page;
  PixHolder straightened;
  Straightening turn;
  const double degrees = SkewDegrees(grey);
  if (degrees != 0) {
    turn.angle = degrees * M_PI / 180.0;
    turn.cx = pixGetWidth(grey) / 2.0;
    turn.cy = pixGetHeight(grey) / 2.0;
    straightened.reset(
        pixRotate(grey, static_cast<l_float32>(turn.angle), L_ROTATE_AREA_MAP, L_BRING_IN_WHITE, 0, 0));
    if (straightened.get() && pixGetWidth(straightened.get()) == pixGetWidth(grey) &&
        pixGetHeight(straightened.get()) == pixGetHeight(grey))
      grey = straightened.get();
    else
      turn.angle = 0;
  }
  if (StopRequested()) return kReadStopped;

  unsigned char* rows = PackedRows(grey);
  if (!rows) return OCR_ERR_MEMORY;
  EngineOutput out;
  int blockCount = 0;
  // Straightened here already, so that the boxes can be turned back by a known angle.
  int result = MVOCR_LayoutAnalyze(m_engine, rows, pixGetWidth(grey), pixGetHeight(grey), OCR_COLOR_GRAY,
                                   0, &out.binary, &out.blocks, &blockCount);
  std::free(rows);
  if (StopRequested()) return kReadStopped;
  if (result != OCR_OK) return result;
  if (blockCount < 1 || !out.binary || !out.blocks) return OCR_ERR_NO_BLOCK;

  TOCRRecognizeSetting setting{};
  int rotation = 0;
  result = MVOCR_Recognize(m_engine, out.binary, setting, out.blocks, &blockCount, &out.regions, &rotation, nullptr);
  if (out.regions) out.regionCount = blockCount;
  if (StopRequested()) return kReadStopped;
  if (result != OCR_OK) return result;

  CodeConverter codes(m_chinese == OCR_LANG_CHINESE_TRADITIONAL ? CodeSet::Big5
                      : m_chinese                              ? CodeSet::Gbk
                                                               : CodeSet::Western);
  if (!codes.Ready()) return OCR_ERR_NO_DATABASE;
  // Regions in reading order.
  std::vector<const TOCRTextRgn*> order;
  for (int r = 0; r < out.regionCount; ++r) order.push_back(&out.regions[r]);
  std::stable_sort(order.begin(), order.end(),
                   [](const TOCRTextRgn* a, const TOCRTextRgn* b) { return a->nIndex < b->nIndex; });
  for (const TOCRTextRgn* in : order) {
    TextRegion region;
    for (int l = 0; l < in->nLineNum; ++l) {
      TextLine line = LineOf(in->pLines[l], in->nLayoutType == 1, turn, &codes);
      if (!line.words.empty()) region.lines.push_back(std::move(line));
    }
    if (!region.lines.empty()) text->regions.push_back(std::move(region));
  }
  return text->Empty() ? OCR_ERR_NO_BLOCK : OCR_OK;
}

}  // namespace imgproc
