// Searchable OFD through libofd's flat interface (mode 2): each page image in the background
// layer, every recognised word as a hidden text run at its box in millimetres.
#include <ftw.h>
#include <leptonica/allheaders.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>

#include "ZtImgProc.h"
#include "document_output.h"
#include "libofd.h"
#include "page_picture.h"
#include "pix_convert.h"

namespace imgproc {

namespace {

// Mode of LibOfdMakeOfd that puts the page image under the hidden text.
constexpr int32_t kImageWithHiddenText = 2;
constexpr double kMillimetresPerInch = 25.4;

// libofd switches the process locale while it builds a document: one document at a time.
std::mutex g_ofdLock;

// A scratch folder below TMPDIR (or /tmp), removed with its files.
struct ScratchFolder {
  std::string path;
  bool Make() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/wexaocr.XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) return false;
    path = buffer.data();
    return true;
  }
  ~ScratchFolder() {
    if (!path.empty())
      nftw(
          path.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return remove(p); }, 8,
          FTW_DEPTH | FTW_PHYS);
  }
};

// Writes the page's picture into the folder as it is coded: JPEG data, or the one-page G4 TIFF
// of a 1-bit page (the format takes TIFF page images, and a G4 page is a fraction of its PNG);
// its path, or empty on failure.
std::string WritePicture(const PagePicture& picture, const std::string& folder, std::size_t index) {
  const std::string path = folder + "/page" + std::to_string(index) + (picture.jpeg ? ".jpg" : ".tif");
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return {};
  const bool written = std::fwrite(picture.bytes.data(), 1, picture.bytes.size(), file) == picture.bytes.size();
  return std::fclose(file) == 0 && written ? path : std::string();
}

std::wstring Wide(const std::u32string& text) { return std::wstring(text.begin(), text.end()); }
std::wstring Wide(const std::string& utf8) { return Wide(Utf32Of(utf8)); }

// The runs of one page and the texts they point to, kept until the document is written.
struct PageRuns {
  std::wstring imagePath;
  std::vector<std::wstring> texts;
  std::vector<LibOfdTextData> runs;
};

// A piece of a word that goes in as one run: characters [first, end) over `box`.
struct RunPiece {
  std::size_t first, end;
  PixelBox box;
};

// A viewer spreads a run's characters evenly over its box. Where the engine gave each character's
// box, a word is cut into pieces over which even spreading puts every character within `slack`
// pixels of its own box (a narrow "i" between wide letters starts a new piece), so that selecting
// or finding the word covers its glyphs; without the boxes the word is one piece.
std::vector<RunPiece> PiecesOf(const TextWord& word, int slack) {
  const std::size_t n = word.text.size();
  if (word.chars.size() != n || n < 2) return {RunPiece{0, n, word.box}};
  std::vector<RunPiece> pieces;
  std::size_t first = 0;
  while (first < n) {
    std::size_t end = first + 1;
    // Extends the piece while even spreading over it still places every character in it.
    while (end < n) {
      const std::size_t next = end + 1;
      const double advance = double(word.chars[next - 1].right + 1 - word.chars[first].left) / double(next - first);
      bool fits = true;
      for (std::size_t k = first; k < next && fits; ++k)
        fits = std::abs(word.chars[first].left + advance * double(k - first) - word.chars[k].left) <= slack;
      if (!fits) break;
      end = next;
    }
    PixelBox box = word.box;
    box.left = word.chars[first].left;
    box.right = word.chars[end - 1].right;
    pieces.push_back(RunPiece{first, end, box});
    first = end;
  }
  return pieces;
}

}  // namespace

ZtResult WriteSearchableOfd(const std::vector<DocumentPage>& pages, const std::string& fileName) {
  ScratchFolder scratch;
  if (!scratch.Make()) return ZTBASE_ERR_OPENFAIL;
  std::vector<PageRuns> runs(pages.size());
  std::vector<LibOfdPageData> records(pages.size());
  for (std::size_t p = 0; p < pages.size(); ++p) {
    const DocumentPage& page = pages[p];
    PagePicture coded;
    if (!PictureOf(page, &coded)) return ZTIMGPROC_ERR_FAIL;
    const std::string picture = WritePicture(coded, scratch.path, p);
    if (picture.empty()) return ZTIMGPROC_ERR_FAIL;
    const double xMm = kMillimetresPerInch / coded.xDpi, yMm = kMillimetresPerInch / coded.yDpi;
    PageRuns& own = runs[p];
    own.imagePath = Wide(picture);
    if (page.text) {
      std::vector<std::pair<const TextLine*, RunPiece>> pieces;
      for (const TextRegion& region : page.text->regions)
        for (const TextLine& line : region.lines)
          for (const TextWord& word : line.words) {
            // A quarter of the line's height: about half the width of a narrow letter.
            const int slack = std::max(1, line.box.Height() / 4);
            for (const RunPiece& piece : line.vertical ? std::vector<RunPiece>{RunPiece{0, word.text.size(), word.box}}
                                                       : PiecesOf(word, slack)) {
              own.texts.push_back(Wide(word.text.substr(piece.first, piece.end - piece.first)));
              pieces.emplace_back(&line, piece);
            }
          }
      for (std::size_t k = 0; k < pieces.size(); ++k) {
        const TextLine& line = *pieces[k].first;
        const PixelBox& box = pieces[k].second.box;
        // Horizontal words take the line's height, so that their baselines agree.
        const int top = line.vertical ? box.top : line.box.top;
        const int bottom = line.vertical ? box.bottom : line.box.bottom;
        LibOfdTextData run = {};
        run.text = own.texts[k].c_str();
        run.rect = LibOfdNewRect(box.left * xMm, top * yMm, box.Width() * xMm, (bottom - top + 1) * yMm);
        run.font_name = nullptr;
        run.color = LibOfdNewColorRGBA(0, 0, 0, 255);
        own.runs.push_back(run);
      }
    }
    LibOfdPageData& record = records[p];
    record.size = LibOfdNewSize(coded.width * xMm, coded.height * yMm);
    record.image_path = own.imagePath.c_str();
    record.text_data = own.runs.empty() ? nullptr : own.runs.data();
    record.text_data_num = static_cast<long>(own.runs.size());
    record.page_id = -1;
  }
  LibOfdMakeOfdOpt option = {kImageWithHiddenText};
  LibOfdDocInfo docInfo = {};
  docInfo.creator = L"WexaScan";
  docInfo.creator_version = L"1.0";
  LibOfdDocData document = {};
  document.doc_info = &docInfo;
  document.page_data = records.data();
  document.page_data_num = static_cast<long>(records.size());
  document.opt = &option;

  ReplacingOutput out;
  const ZtResult opened = out.Open(fileName);
  if (opened != ZTBASE_ERR_OK) return opened;
  if (!out.CloseStream()) return ZTBASE_ERR_OPENFAIL;
  const std::wstring target = Wide(out.Path());
  {
    std::lock_guard<std::mutex> guard(g_ofdLock);
    if (LibOfdMakeOfd(&document, target.c_str()) != 0) return ZTBASE_ERR_OPENFAIL;
  }
  return out.Commit();
}

}  // namespace imgproc
