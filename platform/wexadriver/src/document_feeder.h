// Real documents in the feeder: the page images of a folder (PNG, TIFF, JPEG, PDF pages), sorted
// by file name, scanned in place of the drawn test pages.
#ifndef WEXADRIVER_DOCUMENT_FEEDER_H
#define WEXADRIVER_DOCUMENT_FEEDER_H

#include <memory>
#include <string>
#include <vector>

#include "page_generator.h"

namespace wexadriver {

class DocumentStack {
 public:
  // The pages of the files in `folder` with the extensions .png, .tif, .tiff, .jpg, .jpeg and .pdf
  // (case ignored), files in name order, the pages of each file in order. Null, with `error`
  // saying why, when the folder cannot be read or holds no page.
  static std::shared_ptr<const DocumentStack> load(const std::string& folder, std::string& error);

  int pages() const { return static_cast<int>(pages_.size()); }

  // Renders page `index` (from 0; an index past the last page gives blank paper) as one side of a
  // frame: the page scaled to fill the paper at the frame's resolution, keeping its proportions
  // and centred, cut to the scan area, `channels` 3 (RGB) or 1 (grey), turned by 180 degrees when
  // `turned`. `dst` has `width` × `height` pixels and `stride` bytes a row. False when the page's
  // file can no longer be read (the side is then blank paper).
  bool render_side(const FrameSettings& s, int index, int width, int height, int channels, bool turned,
                   uint8_t* dst, size_t stride) const;

 private:
  struct Page {
    std::string path;
    unsigned index;  // page within its file
  };
  std::vector<Page> pages_;
};

// Renders a frame of a sheet of documents: like render_frame, with the pages of `stack` in place
// of the drawn ones. `first_page` is the page on the sheet's front (side 0), the back has the next.
void render_document_frame(const FrameSettings& s, const DocumentStack& stack, int first_page, int side,
                           std::vector<uint8_t>& out);

}  // namespace wexadriver

#endif
