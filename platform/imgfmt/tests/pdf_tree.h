// Generated PDFs with page trees of any size and the page facts a reader must give for them.
#ifndef IMGFMT_PDF_TREE_H
#define IMGFMT_PDF_TREE_H

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "ZtImgFmt.h"
#include "pdf_text.h"

namespace imgtest {

// A balanced tree of `fan` kids a node. Even pages carry a width of their own (73 + index % 1000
// points), odd pages inherit the root's 144 × 72 points; the kids of every other lowest node
// inherit its /Rotate 90. Pages render at 300 dpi, so each page's pixel size names it. With
// `sharedResources`, three pages in four refer to one resource dictionary of some size, as
// producers write them (a reader that walks the tree parses it once a page); the others inherit
// the root's.
struct PageTreePdf {
  std::vector<std::string> objects;  // numbered from 1: catalogue, content, root, resources, the tree
  std::vector<std::uint32_t> sizes;  // each page's width << 16 | height, in pixels
  std::vector<std::size_t> lowest;   // numbers of the nodes whose kids are pages
  std::vector<ZtUInt> lowestFirst;   // the first page of each

  PageTreePdf(ZtUInt pages, ZtUInt fan, bool sharedResources = true) : m_fan(fan), m_shared(sharedResources) {
    std::string states;
    for (int i = 0; i < 24; ++i) states += " /G" + std::to_string(i) + " << /Type /ExtGState /CA 1 /ca 1 /LW 1 >>";
    objects = {"<< /Type /Catalog /Pages 3 0 R >>", PdfStream("", "0 0 0 rg 10 10 20 20 re f"), "",
               "<< /ProcSet [/PDF /Text /ImageB /ImageC /ImageI] /ExtGState <<" + states + " >> >>"};
    Build(pages, 3, 0);
  }
  std::string Bytes() const { return MakePdf(objects); }

  static std::uint32_t Pixels(double points) { return static_cast<std::uint32_t>(std::ceil(points * 300 / 72 - 1e-6)); }

 private:
  std::size_t Add() {
    objects.emplace_back();
    return objects.size();
  }
  void Build(ZtUInt pages, std::size_t self, std::size_t parent) {
    std::string kids;
    bool rotated = false;
    if (pages <= m_fan) {
      rotated = lowest.size() % 2 == 1;
      lowest.push_back(self);
      lowestFirst.push_back(static_cast<ZtUInt>(sizes.size()));
      for (ZtUInt i = 0; i < pages; ++i) {
        const std::size_t index = sizes.size(), page = Add();
        const double width = index % 2 == 0 ? 73.0 + index % 1000 : 144.0;
        std::string text = "<< /Type /Page /Parent " + std::to_string(self) + " 0 R /Contents 2 0 R";
        if (m_shared && index % 4 != 3) text += " /Resources 4 0 R";
        if (index % 2 == 0) text += " /MediaBox [0 0 " + std::to_string(73 + index % 1000) + " 72]";
        objects[page - 1] = text + " >>";
        const std::uint32_t w = Pixels(width), h = Pixels(72);
        sizes.push_back(rotated ? h << 16 | w : w << 16 | h);
        kids += std::to_string(page) + " 0 R ";
      }
    } else {
      const ZtUInt per = (pages + m_fan - 1) / m_fan;
      for (ZtUInt done = 0; done < pages; done += per) {
        const std::size_t kid = Add();
        Build(pages - done < per ? pages - done : per, kid, self);
        kids += std::to_string(kid) + " 0 R ";
      }
    }
    std::string node = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages);
    if (rotated) node += " /Rotate 90";
    node += parent ? " /Parent " + std::to_string(parent) + " 0 R" : " /MediaBox [0 0 144 72] /Resources << >>";
    objects[self - 1] = node + " >>";
  }
  ZtUInt m_fan;
  bool m_shared;
};

// Facts of one page through a reader: width << 16 | height, or 0 with `result` set.
inline std::uint32_t PageSize(ZtImgFmtReader__* reader, ZtUInt page, ZtResult* result) {
  ZtImgFmtImageInfo info = {};
  *result = ZtImgFmt_LoadImageFromReader(reader, page, &info, 0, 0, nullptr);
  return *result == ZTBASE_ERR_OK ? info.width << 16 | info.height : 0;
}

}  // namespace imgtest

#endif
