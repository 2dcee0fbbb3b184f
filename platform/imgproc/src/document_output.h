// Recognised documents: the pages and their text as the writers take them, the writers of the
// three kinds (.pdf, .ofd, .rtf), and the file that replaces its target only when it is whole.
#ifndef IMGPROC_DOCUMENT_OUTPUT_H
#define IMGPROC_DOCUMENT_OUTPUT_H

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "ZtImage.h"
#include "page_text.h"

namespace imgproc {

struct PagePicture;

// One page of a document: its picture (the region of interest is the page) and the text found
// on it, in the picture's pixels; null text for a page that goes in without a text layer. The
// picture is `image`, or, when `picture` is set, the coded picture it gives when the writer comes
// to the page (so that a long document is held one page at a time).
struct DocumentPage {
  DocumentPage() = default;
  DocumentPage(ZtImage pageImage, const PageText* pageText) : image(pageImage), text(pageText) {}
  ZtImage image = nullptr;
  const PageText* text = nullptr;
  std::function<bool(PagePicture*)> picture;
};

// The page's coded picture (page_picture.h); false when it cannot be had.
bool PictureOf(const DocumentPage& page, PagePicture* picture);

// Resolution of a page whose image gives none (the base library's default).
constexpr unsigned kDefaultDpi = 96;
// The image's horizontal and vertical resolution, kDefaultDpi where it has none.
void PageDpi(ZtImage image, unsigned* xDpi, unsigned* yDpi);

// A new file beside the target, renamed over it by Commit (made durable first), removed
// otherwise: a failed write leaves the target as it was.
class ReplacingOutput {
 public:
  ReplacingOutput() = default;
  ~ReplacingOutput();
  ReplacingOutput(const ReplacingOutput&) = delete;
  ReplacingOutput& operator=(const ReplacingOutput&) = delete;

  // 0, or ZTBASE_ERR_OPENFAIL when no file can be made in the target's folder.
  ZtResult Open(const std::string& target);
  const std::string& Path() const { return m_path; }
  // Appends bytes; false once a write has failed.
  bool Write(const void* data, std::size_t size);
  // Closes the stream without renaming (for writers that fill the file by its name).
  bool CloseStream();
  // 0 when the file replaced the target, else ZTBASE_ERR_OPENFAIL (and the file is removed).
  ZtResult Commit();

 private:
  std::string m_target, m_path;
  FILE* m_file = nullptr;
  bool m_failed = false;
  bool m_committed = false;
};

// The writers; each returns 0 or the code of what failed, and leaves the target as it was on
// failure.
ZtResult WriteSearchablePdf(const std::vector<DocumentPage>& pages, const std::string& fileName);
ZtResult WriteSearchableOfd(const std::vector<DocumentPage>& pages, const std::string& fileName);
ZtResult WriteRecognisedRtf(const std::vector<DocumentPage>& pages, const std::string& fileName);

// The writer that the file name's extension names (case ignored); 6 for another extension.
ZtResult WriteDocument(const std::vector<DocumentPage>& pages, const std::string& fileName);

}  // namespace imgproc

#endif
