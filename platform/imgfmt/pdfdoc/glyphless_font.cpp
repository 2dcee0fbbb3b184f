// A TrueType font program whose glyphs draw nothing, for the invisible text layer of scans.
#include "glyphless_font.h"

#include <cstdint>
#include <map>

namespace pdfdoc {

namespace {

// Big-endian table bytes.
struct Table {
  std::string bytes;
  void U16(std::uint32_t v) {
    bytes += static_cast<char>((v >> 8) & 0xff);
    bytes += static_cast<char>(v & 0xff);
  }
  void U32(std::uint32_t v) {
    U16(v >> 16);
    U16(v & 0xffff);
  }
};

std::uint32_t CheckSum(const std::string& data) {
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i < data.size(); i += 4) {
    std::uint32_t word = 0;
    for (std::size_t k = 0; k < 4; ++k)
      word = (word << 8) | (i + k < data.size() ? static_cast<unsigned char>(data[i + k]) : 0u);
    sum += word;
  }
  return sum;
}

// Glyph advance in font units; the PDF's /DW says the same.
constexpr std::uint32_t kAdvance = 500;
constexpr std::uint32_t kUnitsPerEm = 1000;
constexpr std::uint32_t kGlyphs = 2;

}  // namespace

std::string GlyphlessTrueType() {
  std::map<std::string, Table> tables;  // sorted by tag, as the directory must be

  Table& head = tables["head"];
  head.U32(0x00010000);  // version
  head.U32(0x00010000);  // font revision
  head.U32(0);           // checksum adjustment, filled in below
  head.U32(0x5F0F3CF5);  // magic
  head.U16(0x000B);      // flags: baseline at 0, left side bearing at 0, integer scaling
  head.U16(kUnitsPerEm);
  for (int i = 0; i < 4; ++i) head.U32(0);  // created, modified
  head.U16(0);                              // xMin
  head.U16(0xFF38);                         // yMin -200
  head.U16(kAdvance);                       // xMax
  head.U16(800);                            // yMax
  head.U16(0);                              // mac style
  head.U16(3);                              // lowest readable size
  head.U16(2);                              // font direction hint
  head.U16(0);                              // short loca offsets
  head.U16(0);                              // glyph data format

  Table& hhea = tables["hhea"];
  hhea.U32(0x00010000);
  hhea.U16(800);     // ascender
  hhea.U16(0xFF38);  // descender -200
  hhea.U16(0);            // line gap
  hhea.U16(kAdvance);     // largest advance
  hhea.U16(0);            // min left side bearing
  hhea.U16(0);            // min right side bearing
  hhea.U16(0);            // x max extent
  hhea.U16(1);            // caret slope rise
  hhea.U16(0);            // caret slope run
  hhea.U16(0);            // caret offset
  for (int i = 0; i < 4; ++i) hhea.U16(0);
  hhea.U16(0);        // metric data format
  hhea.U16(kGlyphs);  // horizontal metrics

  Table& maxp = tables["maxp"];
  maxp.U32(0x00010000);
  maxp.U16(kGlyphs);
  for (int i = 0; i < 4; ++i) maxp.U16(0);  // points, contours, composite points and contours
  maxp.U16(2);                              // zones
  for (int i = 0; i < 8; ++i) maxp.U16(0);

  Table& hmtx = tables["hmtx"];
  for (std::uint32_t g = 0; g < kGlyphs; ++g) {
    hmtx.U16(kAdvance);
    hmtx.U16(0);
  }

  // Every glyph is empty: all offsets 0, a glyf table with nothing in it but padding.
  Table& loca = tables["loca"];
  for (std::uint32_t g = 0; g <= kGlyphs; ++g) loca.U16(0);
  tables["glyf"].U32(0);

  // One segment that ends the format 4 map: no character reaches a glyph through it (the PDF maps
  // codes to glyph 1 itself), but readers expect the table.
  Table& cmap = tables["cmap"];
  cmap.U16(0);
  cmap.U16(1);
  cmap.U16(3);   // Windows
  cmap.U16(1);   // Unicode BMP
  cmap.U32(12);  // offset of the subtable
  cmap.U16(4);   // format
  cmap.U16(24);  // length
  cmap.U16(0);   // language
  cmap.U16(2);   // segments × 2
  cmap.U16(2);   // search range
  cmap.U16(0);   // entry selector
  cmap.U16(0);   // range shift
  cmap.U16(0xFFFF);
  cmap.U16(0);
  cmap.U16(0xFFFF);
  cmap.U16(1);
  cmap.U16(0);

  Table& post = tables["post"];
  post.U32(0x00030000);  // no glyph names
  post.U32(0);           // italic angle
  post.U16(0xFF9C);      // underline position -100
  post.U16(50);          // underline thickness
  for (int i = 0; i < 5; ++i) post.U32(0);

  const std::uint32_t count = static_cast<std::uint32_t>(tables.size());
  std::uint32_t power = 1, selector = 0;
  while (power * 2 <= count) {
    power *= 2;
    ++selector;
  }
  Table font;
  font.U32(0x00010000);
  font.U16(count);
  font.U16(power * 16);
  font.U16(selector);
  font.U16(count * 16 - power * 16);
  std::uint32_t offset = 12 + 16 * count;
  std::string body;
  std::size_t headOffset = 0;
  for (auto& [tag, table] : tables) {
    font.bytes += tag;
    font.U32(CheckSum(table.bytes));
    font.U32(offset);
    font.U32(static_cast<std::uint32_t>(table.bytes.size()));
    if (tag == "head") headOffset = offset;
    std::string padded = table.bytes;
    padded.resize((padded.size() + 3) / 4 * 4, '\0');
    body += padded;
    offset += static_cast<std::uint32_t>(padded.size());
  }
  std::string whole = font.bytes + body;
  const std::uint32_t adjustment = 0xB1B0AFBAu - CheckSum(whole);
  for (int k = 0; k < 4; ++k) whole[headOffset + 8 + k] = static_cast<char>((adjustment >> (24 - 8 * k)) & 0xff);
  return whole;
}

}  // namespace pdfdoc
