// Test pages drawn from PDF with pdftoppm, and PGM reading.
#include "page_render.h"

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <random>
#include <sstream>

// Produces grey test pages by running outside programs: a hand-assembled PDF goes through pdftoppm
// and a text label through ImageMagick's convert. Each render works in a temporary folder of its
// own, loads the resulting PGM with ReadPgm and then removes the folder; a folder that cannot be
// made, reported as an empty name, or a tool that fails makes it return false. The PDF text and
// photo helpers return plain operator strings, which can be joined into one content stream.
std::string MakeTempDir() {
  char tmpl[] = "/tmp/ocrcore_test_XXXXXX";
  const char* d = mkdtemp(tmpl);
  return d ? std::string(d) : std::string();
}

void RemoveTree(const std::string& dir) {
  if (dir.empty()) return;
  std::string cmd = "rm -rf '" + dir + "'";
  if (system(cmd.c_str()) != 0) fprintf(stderr, "could not remove %s\n", dir.c_str());
}

bool ReadPgm(const std::string& path, GreyPage* out) {
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return false;
  int w = 0, h = 0, maxval = 0;
  // A comment line in the header stops the scan short, so such a file is refused.
  bool ok = fscanf(f, "P5 %d %d %d", &w, &h, &maxval) == 3 && maxval == 255 && w > 0 && h > 0;
  if (ok) {
    fgetc(f);  // the one white-space byte after the header
    out->width = w;
    out->height = h;
    out->pixels.resize((size_t)w * h);
    // A short file returns false with out already resized, so the page counts only after true.
    ok = fread(out->pixels.data(), 1, out->pixels.size(), f) == out->pixels.size();
  }
  fclose(f);
  return ok;
}

std::string PdfTextLines(const std::vector<std::string>& lines, double x, double y, double size, const char* font,
                         double leading) {
  // Without a leading the lines stand 1.4 sizes apart: size 10 gives 14 points.
  if (leading <= 0) leading = size * 1.4;
  std::ostringstream s;
  s << "BT /" << font << " " << size << " Tf " << leading << " TL " << x << " " << y << " Td\n";
  for (const std::string& l : lines) {
    s << "(";
    for (char c : l) {
      if (c == '(' || c == ')' || c == '\\') s << '\\';
      s << c;
    }
    s << ") Tj T*\n";
  }
  s << "ET\n";
  return s.str();
}

bool RenderPdfPage(const std::string& content, int dpi, GreyPage* out, double widthPt, double heightPt) {
  std::string dir = MakeTempDir();
  if (dir.empty()) return false;
  std::vector<std::string> objects;
  std::ostringstream page;
  page << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " << widthPt << " " << heightPt << "] "
       << "/Resources << /Font << /F1 4 0 R /F2 5 0 R /F3 6 0 R /F4 8 0 R >> >> /Contents 3 0 R >>";
  // An object's number is its position here plus one, and the references rely on it: the page is
  // pushed seventh and is 7 0 R, Helvetica-Bold eighth and is 8 0 R.
  objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
  objects.push_back("<< /Type /Pages /Kids [7 0 R] /Count 1 >>");
  objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream");
  objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman >>");
  objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>");
  objects.push_back(page.str());
  objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold >>");
  std::string pdf = "%PDF-1.4\n";
  std::vector<size_t> offsets;
  for (size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  size_t xref = pdf.size();
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t off : offsets) {
    char line[32];
    // PDF fixes an xref entry at 20 bytes, so the zero padding and the space before the newline
    // must stay.
    snprintf(line, sizeof line, "%010zu 00000 n \n", off);
    pdf += line;
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  std::string pdfPath = dir + "/page.pdf";
  FILE* f = fopen(pdfPath.c_str(), "wb");
  bool ok = f && fwrite(pdf.data(), 1, pdf.size(), f) == pdf.size();
  if (f) fclose(f);
  if (ok) {
    // With -singlefile pdftoppm adds no page number, so the output is exactly page.pgm.
    std::string cmd = "pdftoppm -gray -r " + std::to_string(dpi) + " -singlefile '" + pdfPath + "' '" + dir +
                      "/page' 2>/dev/null";
    ok = system(cmd.c_str()) == 0 && ReadPgm(dir + "/page.pgm", out);
  }
  RemoveTree(dir);
  return ok;
}

bool RenderLabel(const std::string& text, const std::string& fontFile, int pointSize, int dpi, GreyPage* out) {
  if (text.find('\'') != std::string::npos) return false;  // the text goes inside single quotes
  std::string dir = MakeTempDir();
  if (dir.empty()) return false;
  std::string cmd = "convert -density " + std::to_string(dpi) + " -font '" + fontFile + "' -pointsize " +
                    std::to_string(pointSize) + " label:'" + text + "' -bordercolor white -border 20 " +
                    "-colorspace gray -depth 8 '" + dir + "/label.pgm' 2>/dev/null";
  bool ok = system(cmd.c_str()) == 0 && ReadPgm(dir + "/label.pgm", out);
  RemoveTree(dir);
  return ok;
}

std::vector<uint8_t> PackInk(const GreyPage& p) {
  // Rows end on a whole byte: a width of 10 takes 2 bytes, the last 6 bits staying 0.
  size_t rb = ((size_t)p.width + 7) / 8;
  std::vector<uint8_t> bits(rb * p.height, 0);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (p.pixels[(size_t)y * p.width + x] < 128) bits[y * rb + x / 8] |= (uint8_t)(0x80 >> (x % 8));
  return bits;
}

std::string PdfPhoto(int x, int y, int w, int h, unsigned seed) {
  // The generator's sequence is fixed by the C++ standard, so one seed gives the same field on
  // each run.
  std::mt19937 rng(seed);
  std::string s;
  char buf[96];
  for (int j = 0; j < h; j += 4)
    for (int i = 0; i < w; i += 4) {
      snprintf(buf, sizeof buf, "%.2f g %d %d 4 4 re f\n", (rng() % 100) / 100.0, x + i, y + j);
      s += buf;
    }
  // Back to black, or text appended after the photo would take the last square's grey.
  return s + "0 g\n";
}
