// A TrueType font program whose glyphs draw nothing, for the invisible text layer of scans.
#ifndef PDFDOC_GLYPHLESS_FONT_H
#define PDFDOC_GLYPHLESS_FONT_H

#include <string>

namespace pdfdoc {

// Two empty glyphs (.notdef and glyph 1, each 1000 units wide of a 1000-unit em), the tables that
// PDF readers need of an embedded CIDFontType2 program (head, hhea, maxp, hmtx, loca, glyf, cmap,
// post), checksums filled in.
std::string GlyphlessTrueType();

}  // namespace pdfdoc

#endif
