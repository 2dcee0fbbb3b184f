// Hand-made PDF files for the tests and the fuzzers' seeds: objects with a correct table of offsets.
#ifndef IMGFMT_PDF_TEXT_H
#define IMGFMT_PDF_TEXT_H

#include <cstdio>
#include <string>
#include <vector>

namespace imgtest {

// A PDF of the given objects, numbered from 1; the first is the catalogue.
inline std::string MakePdf(const std::vector<std::string>& objects) {
  std::string pdf = "%PDF-1.4\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const std::size_t xref = pdf.size();
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (std::size_t at : offsets) {
    char line[32];
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", at);
    pdf += line;
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

// A stream object: the dictionary's entries (without brackets) and the content, its length added.
inline std::string PdfStream(const std::string& dictionary, const std::string& content) {
  return "<< " + dictionary + " /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream";
}

// Page 0 draws form 1 `pageDraws` times; each of `forms` forms draws the next `formDraws` times and
// the last fills a square: pageDraws · formDraws^(forms-1) fills. A blank 72-point page 1 follows
// when asked for.
inline std::string PdfOfNestedForms(int forms, int formDraws, int pageDraws, bool blankPage) {
  std::string content, draws;
  for (int i = 0; i < pageDraws; ++i) content += "/F Do ";
  for (int i = 0; i < formDraws; ++i) draws += "/F Do ";
  const int firstForm = blankPage ? 6 : 5;
  std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      blankPage ? "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>" : "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /XObject << /F " + std::to_string(firstForm) +
          " 0 R >> >> /Contents " + std::to_string(firstForm - 1) + " 0 R >>",
  };
  if (blankPage) objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 72 72] >>");
  objects.push_back(PdfStream("", content));
  for (int i = 0; i < forms; ++i) {
    const int self = firstForm + i;
    if (i + 1 < forms)
      objects.push_back(PdfStream("/Type /XObject /Subtype /Form /BBox [0 0 612 792] /Resources << /XObject << /F " +
                                      std::to_string(self + 1) + " 0 R >> >>",
                                  draws));
    else
      objects.push_back(PdfStream("/Type /XObject /Subtype /Form /BBox [0 0 612 792]", "0 0 1 1 re f"));
  }
  return MakePdf(objects);
}

}  // namespace imgtest

#endif
