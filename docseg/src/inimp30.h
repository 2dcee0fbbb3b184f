// The bridge to the MP30 recogniser: its creation for a page and the test whether a glyph's ink
// looks like a character.
#ifndef DOCSEG_INIMP30_H
#define DOCSEG_INIMP30_H

// Best-candidate distances below this limit are characters.
enum { MP30_CHAR_LIMIT = 375 };

// The recogniser's creation on *handle: 1 when it was created, else 0.
int InitializeMP30Path(void** handle);

// glyph: packed 1-bit image of width x height (rows of (width + 7) / 8 bytes, 1 = ink). 1 when the
// recogniser's best candidate lies nearer than MP30_CHAR_LIMIT, else 0.
int CheckifGoodChar(void* handle, unsigned char* glyph, int width, int height);

#endif
