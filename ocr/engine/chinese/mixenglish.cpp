// Latin-run records and conversions: the character-class tests of the chain's codes, the pass's
// three-level result lists with their copies and frees, the conversions between a line's character
// records and a one-line result, the marks and the single-byte code form.
#include "mixenglish.h"

#include <stdlib.h>
#include <string.h>

const int32_t AsciiSpec[12] = {9578, 9582, 9585, 9586, 9589, 9591, 9592, 9603, 9604, 9608, 9641, 0};

// The 0 that ends the table stops the scan, so code 0 is never reported as found. '.' has code
// 9578 + (46 - 33) = 9591, which is in the table, and gives 1.
int InAsciiSpec(uint32_t code) {
  for (const int32_t* p = AsciiSpec; *p; ++p)
    if ((uint32_t)*p == code) return 1;
  return 0;
}
int IsSingleByte(uint32_t code) { return code >= CN_SINGLE_BYTE && code <= CN_SINGLE_BYTE + 0xFF; }
// True for every code below 9578, 0 included. Single-byte codes start at 0x8000 and so fail.
int IsChinese(uint16_t code) { return code < CN_ASCII_FIRST; }
int IsNumberA(uint32_t byte) { return byte >= '0' && byte <= '9'; }
int Is09A(uint32_t byte) { return IsNumberA(byte); }
// A digit has two forms: the chain's own class, or 0x8000 plus its byte. '5' passes both as 9598
// and as 0x8035.
int IsNumberSn(uint32_t code) {
  return (code >= CN_DIGIT_FIRST && code <= CN_DIGIT_LAST) || (code >= 0x8030 && code <= 0x8039);
}
int Is09(uint32_t code) { return IsNumberSn(code); }
int IsEngLetA(uint32_t byte) { return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z'); }
int IsEngLetSn(uint32_t code) {
  if ((code >= CN_UPPER_FIRST && code <= CN_UPPER_LAST) || (code >= CN_LOWER_FIRST && code <= CN_LOWER_LAST)) return 1;
  // The range test has to come first: the subtraction is unsigned and would wrap for codes below
  // 0x8000.
  return IsSingleByte(code) && IsEngLetA(code - CN_SINGLE_BYTE);
}
// Accepts only the single-byte form: 'A' passes as 0x8041 but not as chain class 9610, unlike in
// IsEngLetSn.
int IsLetorDigSn(uint32_t code) {
  if (!IsSingleByte(code)) return 0;
  const uint32_t b = code - CN_SINGLE_BYTE;
  return IsEngLetA(b) || IsNumberA(b) || b == '-';
}
int IsLetorDig2Bef(uint32_t byte) { return IsEngLetA(byte) || IsNumberA(byte); }
int IsLetorDig2Aft(uint32_t code) { return IsSingleByte(code) && IsLetorDig2Bef(code - CN_SINGLE_BYTE); }
int IsLetorDigVBef(uint32_t byte) {
  return IsLetorDig2Bef(byte) || byte == '(' || byte == ')' || byte == '-';
}
// Every single-byte code counts, punctuation included, while the chain's ASCII classes count only
// outside AsciiSpec. A comma therefore passes as 0x802C but fails as 9589.
int IsEngAndSymSn(uint32_t code) {
  return IsSingleByte(code) || (code >= CN_ASCII_FIRST + 1 && code <= CN_ASCII_LAST && !InAsciiSpec(code));
}
int IsAsciiSpec(uint32_t code) { return code == CN_ASCII_FIRST || InAsciiSpec(code); }
int IsChinSymbolSn(uint32_t code) { return (code >= CN_SYMBOL_FIRST && code <= CN_SYMBOL_LAST) || IsAsciiSpec(code); }
int IsBracketA(uint32_t byte) {
  return byte == '(' || byte == ')' || byte == '<' || byte == '>' || byte == '[' || byte == ']';
}
int IsBelivEngSymA(const _charinfoeng* ch) {
  return ch && (ch->code[0] == '[' || ch->code[0] == ']') && ch->dist[0] < 40;
}
int IsRiYue(uint32_t code) { return code == CN_CLASS_RI || code == CN_CLASS_YUE; }

// ---- List operations ----------------------------------------------------------------------------------

void CHARINFOTerm_Cn(_charinfocn* chars) {
  while (chars) {
    // The successor is read before the free, because the node's memory may not be touched
    // afterwards.
    _charinfocn* n = chars->next;
    free(chars);
    chars = n;
  }
}

// Only the character list goes. The node stays with its stored count unchanged, and the cleared
// pointer makes a second call harmless.
void LINEINFOTerm_Cn(_lineinfocn* line) {
  if (!line) return;
  CHARINFOTerm_Cn(line->chars);
  line->chars = nullptr;
}

void DeleteLine_Cn(_lineinfocn* lines) {
  while (lines) {
    _lineinfocn* n = lines->next;
    CHARINFOTerm_Cn(lines->chars);
    free(lines);
    lines = n;
  }
}

void RGNINFOTerm_Cn(_regioninfocn* region) {
  if (!region) return;
  DeleteLine_Cn(region->lines);
  region->lines = nullptr;
}

void DeleteRgn_Cn(_regioninfocn* regions) {
  while (regions) {
    _regioninfocn* n = regions->next;
    DeleteLine_Cn(regions->lines);
    free(regions);
    regions = n;
  }
}

// Releases this one node and not its successors, so the caller must first unlink it and keep hold
// of the rest of the list.
void FreeChar(_charinfocn* ch) {
  if (!ch) return;
  ch->next = nullptr;
  free(ch);
}

void FreeIndexchain(_indexchar* chain) {
  while (chain) {
    _indexchar* n = chain->next;
    free(chain);
    chain = n;
  }
}

void FreeLine(_line* lines) {
  while (lines) {
    _line* n = lines->next;
    free(lines);
    lines = n;
  }
}

void FreeSRECBLOCKENG(_recblockeng* blocks) {
  while (blocks) {
    _recblockeng* n = blocks->next;
    free(blocks);
    blocks = n;
  }
}

int CountCharNum(_charinfocn* chars) {
  int n = 0;
  for (; chars; chars = chars->next) ++n;
  return n;
}

_charinfocn* MakeNewChar(_charinfocn& character) {
  _charinfocn* c = (_charinfocn*)malloc(sizeof(_charinfocn));
  if (!c) return nullptr;
  *c = character;
  // The structure copy also took over the source's link. Without this reset the copy would share
  // the source's tail, and freeing both lists would free those nodes twice.
  c->next = nullptr;
  return c;
}

_regioninfocn* MakeNewRgn(_regioninfocn& region) {
  _regioninfocn* r = (_regioninfocn*)malloc(sizeof(_regioninfocn));
  if (!r) return nullptr;
  *r = region;
  // After the structure copy this still points at the source's lines. It is cleared before any
  // further allocation, since DeleteRgn_Cn on the failure path would otherwise free the source's
  // list.
  r->lines = nullptr;
  r->next = nullptr;
  _lineinfocn** lineTail = &r->lines;
  for (_lineinfocn* l = region.lines; l; l = l->next) {
    _lineinfocn* nl = (_lineinfocn*)malloc(sizeof(_lineinfocn));
    if (!nl) {
      DeleteRgn_Cn(r);
      return nullptr;
    }
    *nl = *l;
    nl->chars = nullptr;
    nl->next = nullptr;
    *lineTail = nl;
    // The tail holds the address of the link to fill next, so order is kept without a special case
    // for the first node. Each node is linked as soon as it is made, which lets DeleteRgn_Cn
    // release a half-built copy.
    lineTail = &nl->next;
    _charinfocn** charTail = &nl->chars;
    for (_charinfocn* c = l->chars; c; c = c->next) {
      _charinfocn* nc = MakeNewChar(*c);
      if (!nc) {
        DeleteRgn_Cn(r);
        return nullptr;
      }
      *charTail = nc;
      charTail = &nc->next;
    }
  }
  return r;
}

// An empty box gets no special treatment: joining (0,0,0,0) with (10,5,20,15) gives (0,0,20,15).
// Both arguments must be real boxes.
tagRECT UnioRect(tagRECT a, tagRECT b) {
  tagRECT u;
  u.left = a.left < b.left ? a.left : b.left;
  u.top = a.top < b.top ? a.top : b.top;
  u.right = a.right > b.right ? a.right : b.right;
  u.bottom = a.bottom > b.bottom ? a.bottom : b.bottom;
  return u;
}

void Line_UnionRect(tagRECT* a, tagRECT* b) { *a = UnioRect(*a, *b); }

// ---- Conversions --------------------------------------------------------------------------------------

int TransINDEX2RgnInfo(INDEX* records, int count, _regioninfocn** out, __pGlobal_var*) {
  *out = nullptr;
  // The zeroed boxes must be filled in before TransRgn2INDEX or TransLineInfo2BChar uses the line,
  // since both read its box. Left at 0, it would give a line height of 0 - 0 + 1 = 1.
  _regioninfocn* region = (_regioninfocn*)calloc(1, sizeof(_regioninfocn));
  _lineinfocn* line = (_lineinfocn*)calloc(1, sizeof(_lineinfocn));
  if (!region || !line) {
    free(region);
    free(line);
    return -1004;
  }
  region->lineCount = 1;
  region->lines = line;
  if (count > CN_PASS_CHARS) count = CN_PASS_CHARS;  // the pass works on one line's record array
  _charinfocn** tail = &line->chars;
  // Null records or a count of 0 or less give a valid region whose single line is empty, not an
  // error.
  for (int i = 0; records && i < count; ++i) {
    const INDEX& r = records[i];
    _charinfocn* c = (_charinfocn*)malloc(sizeof(_charinfocn));
    if (!c) {
      DeleteRgn_Cn(region);
      return -1004;
    }
    c->count = CN_CANDIDATES;
    // A mark of -1 becomes 0xFFFF here. TransRgn2INDEX goes through int16_t to get -1 back.
    c->spaceMark = (uint16_t)r.nSpaceMark;
    c->classMark = r.wSymbolMark;
    memcpy(c->code, r.code, sizeof c->code);
    memcpy(c->dist, r.dist, sizeof c->dist);
    c->left = r.wLeft;
    c->top = r.wTop;
    // Right and bottom are inclusive: left 10 and width 5 give right 14. The way back adds the 1
    // again.
    c->right = c->left + r.sWidth - 1;
    c->bottom = c->top + r.sHeight - 1;
    c->flags = r.wMark;
    c->next = nullptr;
    *tail = c;
    tail = &c->next;
    ++line->count;
  }
  *out = region;
  return 0;
}

// Regions are written one after another, and the limit of 256 holds for all of them together. The
// record array needs room for what the regions hold, up to that limit.
int TransRgn2INDEX(_regioninfocn* regions, INDEX* records, int* count) {
  int written = 0;
  for (_regioninfocn* rg = regions; rg && written < CN_PASS_CHARS; rg = rg->next) {
    const bool vertical = (rg->vertical & 1) != 0;
    int lineNo = 0;
    for (_lineinfocn* l = rg->lines; l && written < CN_PASS_CHARS; l = l->next, ++lineNo) {
      // A line without characters writes no record but still uses up a line number, because the
      // loop header advances it. Numbering starts again at 0 in each region.
      if (!l->chars) continue;
      // The stored count is 8 bits: a line cut at the 256th record keeps the part that fits, and
      // a full line of 256 is stored as 255.
      int inLine = l->count;
      // With 250 records written and a stored line count of 20, the line's records carry 6, the
      // number that still fits.
      if (written + inLine > CN_PASS_CHARS) inLine = CN_PASS_CHARS - written;
      if (inLine > 255) inLine = 255;
      if (inLine < 0) inLine = 0;
      int index = 0;
      for (_charinfocn* c = l->chars; c && written < CN_PASS_CHARS; c = c->next, ++index) {
        // The symbol mark of the record is not written here. SetIndexMark works it out from the
        // codes.
        INDEX& r = records[written++];
        r.wMark = (uint16_t)(c->flags & 0xFFFF);
        const int n = c->count > CN_CANDIDATES ? (int)CN_CANDIDATES : (int)c->count;
        for (int k = 0; k < CN_CANDIDATES; ++k) {
          // Slots past the character's own candidates are overwritten too, so nothing from the
          // record's earlier use survives.
          r.code[k] = k < n ? c->code[k] : (uint16_t)CN_CODE_END;
          r.dist[k] = k < n ? c->dist[k] : 0;
        }
        r.bIndexInLine = (uint8_t)index;
        r.bLineChars = (uint8_t)inLine;
        r.bLineNo = (uint8_t)lineNo;
        r.nSpaceMark = (int32_t)(int16_t)c->spaceMark;
        r.sHeight = (int16_t)(c->bottom - c->top + 1);
        r.sWidth = (int16_t)(c->right - c->left + 1);
        r.wTop = (uint16_t)c->top;
        r.wLeft = (uint16_t)c->left;
        if (vertical) {
          // For a column the line fields swap axes: its left edge is stored as the line top, its
          // width as the line height and its top as the line start. The character's own box above
          // is not swapped.
          r.wLineTop = (uint16_t)l->left;
          r.wLineHeight = (uint16_t)(l->right - l->left + 1);
          r.bFlags = CN_FLAG_VERTICAL;
          r.wLineStart = (uint16_t)l->top;
        } else {
          r.wLineTop = (uint16_t)l->top;
          r.wLineHeight = (uint16_t)(l->bottom - l->top + 1);
          r.bFlags = 0;
          r.wLineStart = (uint16_t)l->left;
        }
      }
    }
  }
  *count = written;
  return 0;
}

void SetIndexMark(INDEX* records, int count) {
  for (int i = 0; records && i < count; ++i) {
    const uint16_t c = records[i].code[0];
    // The closing corner needs its own test because 9761 lies beyond the symbol range, which ends
    // at 9755. It also counts as second candidate, whereas the other symbols count only as the
    // best one.
    records[i].wSymbolMark = (c == CN_CLOSE_CORNER || records[i].code[1] == CN_CLOSE_CORNER ||
                              (c >= CN_SYMBOL_FIRST && c <= CN_SYMBOL_LAST) || c == CN_ASCII_FIRST || InAsciiSpec(c))
                                 ? 1
                                 : 0;
  }
}

// Properties are matched to characters by position, so there must be one for each character up to
// 256. Characters after that keep their mark.
void SetLineMark(_lineinfocn* line, _charproperty* properties) {
  if (!line || !properties) return;
  int i = 0;
  for (_charinfocn* c = line->chars; c && i < CN_PASS_CHARS; c = c->next, ++i) c->classMark = (uint16_t)properties[i].mark;
}

// Must run only once on a list: 0x41 becomes 0x8041, but a second pass wraps in 16 bits back to
// 0x0041. Only the best code changes, not the other candidates.
void AdjustEngResChar(_charinfocn* chars) {
  for (; chars; chars = chars->next) chars->code[0] = (uint16_t)(chars->code[0] + CN_SINGLE_BYTE);
}

void AdjustEngResRgn(_regioninfocn* regions) {
  for (; regions; regions = regions->next)
    for (_lineinfocn* l = regions->lines; l; l = l->next) AdjustEngResChar(l->chars);
}

void AdjustResEngRgn(_regioninfoeng* regions) {
  for (; regions; regions = regions->next)
    for (_lineinfoeng* l = regions->lines; l; l = l->next)
      for (_wordinfoeng* w = l->words; w; w = w->next)
        for (_charinfoeng* c = w->chars; c; c = c->next) c->code[0] = (uint16_t)(c->code[0] + CN_SINGLE_BYTE);
}

// ---- A recognised line as a result node ----------------------------------------------------------------

namespace {

// Geometry of a node from a box of the line: along the reading direction and across it.
void PlaceNode(_indexchar* n, const _lineinfocn* line, int64_t along, int64_t alongExtent, int64_t across,
               int64_t acrossExtent, bool vertical) {
  INDEX& r = n->idx;
  if (vertical) {
    // A column is located by its right edge here, while TransRgn2INDEX stores the left edge.
    r.wLineTop = (uint16_t)line->right;
    r.wLineHeight = (uint16_t)(line->right - line->left + 1);
    r.wLineStart = (uint16_t)line->top;
    r.bFlags = CN_FLAG_VERTICAL;
  } else {
    r.wLineTop = (uint16_t)line->top;
    r.wLineHeight = (uint16_t)(line->bottom - line->top + 1);
    r.wLineStart = (uint16_t)line->left;
    r.bFlags = 0;
  }
  // For a column wLeft and sWidth hold the position and length down the page, and wTop and sHeight
  // the right edge and the width.
  r.wLeft = (uint16_t)along;
  r.sWidth = (int16_t)alongExtent;
  r.wTop = (uint16_t)across;
  r.sHeight = (int16_t)acrossExtent;
}

_indexchar* NewNode() {
  _indexchar* n = (_indexchar*)calloc(1, sizeof(_indexchar));
  if (!n) return nullptr;
  INDEXCHAINInit(n);
  // Every slot starts as the end code, so a node whose character has few candidates is already
  // terminated.
  for (int k = 0; k < CN_CANDIDATES; ++k) n->idx.code[k] = CN_CODE_END;
  n->idx.nSpaceMark = -1;
  return n;
}

}  // namespace

int TransLineInfo2BChar(_lineinfocn* line, BLOCKCHAR** out, int vertical) {
  *out = nullptr;
  BLOCKCHAR* b = (BLOCKCHAR*)malloc(sizeof(BLOCKCHAR));
  if (!b) return -1004;
  BLOCKCHARInit(b);
  b->wBlockNo = 0;
  b->layout = (int16_t)(vertical ? 1 : 0);
  // A null line gives a block without characters and counts as success.
  if (!line) {
    *out = b;
    return 0;
  }
  const bool v = vertical != 0;
  _indexchar** tail = &b->chars;
  int64_t prevEnd = v ? line->top : line->left;  // first free position along the line
  for (_charinfocn* c = line->chars; c; c = c->next) {
    // Horizontal text keeps (left, top, width, height); a column reads top to bottom and is placed
    // across by its right edge.
    const int64_t along = v ? c->top : c->left, alongExt = v ? c->bottom - c->top + 1 : c->right - c->left + 1;
    const int64_t across = v ? c->right : c->top, acrossExt = v ? c->right - c->left + 1 : c->bottom - c->top + 1;
    // The mark is read as signed, so 0xFFFF is -1 and asks for no space nodes.
    const int spaces = (int16_t)c->spaceMark > 0 ? (int16_t)c->spaceMark : 0;
    // Boxes that touch or overlap give a gap of 0 instead of a negative one.
    const int64_t gap = along - prevEnd > 0 ? along - prevEnd : 0;
    for (int s = 0; s < spaces; ++s) {
      _indexchar* n = NewNode();
      if (!n) {
        FreeIdx(b);
        return -1004;
      }
      n->idx.code[0] = 0x0020;
      n->idx.code[1] = CN_CODE_END;
      n->idx.dist[0] = 0;
      n->idx.nSpaceMark = 0;
      // Multiplying before dividing makes the spaces fill the gap exactly. With the previous end
      // at 100, a gap of 10 and 3 spaces they cover 100 to 103, 103 to 106 and 106 to 110. With no
      // gap each still gets an extent of 1.
      const int64_t from = prevEnd + gap * s / spaces, to = prevEnd + gap * (s + 1) / spaces;
      PlaceNode(n, line, from, to - from > 0 ? to - from : 1, v ? line->right : line->top,
                v ? line->right - line->left + 1 : line->bottom - line->top + 1, v);
      *tail = n;
      tail = &n->next;
    }
    _indexchar* n = NewNode();
    if (!n) {
      // Nodes made so far already hang on the block, so it is released with them, and *out is
      // still null from the start.
      FreeIdx(b);
      return -1004;
    }
    const int cand = c->count > CN_CANDIDATES ? (int)CN_CANDIDATES : (int)c->count;
    for (int k = 0; k < cand; ++k) {
      n->idx.code[k] = c->code[k];
      n->idx.dist[k] = c->dist[k];
    }
    if (cand < CN_CANDIDATES) n->idx.code[cand] = CN_CODE_END;
    n->idx.wSymbolMark = c->classMark;
    n->idx.nSpaceMark = (int16_t)c->spaceMark;
    PlaceNode(n, line, along, alongExt, across, acrossExt, v);
    *tail = n;
    tail = &n->next;
    // Extents count both edges, so this is the position just after the character: 10 to 14 has
    // extent 5 and gives 15.
    prevEnd = along + alongExt;
  }
  const int inLine = line->count > 255 ? 255 : line->count < 0 ? 0 : line->count;
  int index = 0;
  // The index runs over space nodes as well, while bLineChars takes the line's stored count, which
  // leaves them out. With spaces in the line the index can therefore exceed the count. Both stop
  // at 255.
  for (_indexchar* n = b->chars; n; n = n->next) {
    n->idx.bLineChars = (uint8_t)inLine;
    n->idx.bIndexInLine = (uint8_t)(index < 255 ? index : 255);
    ++index;
  }
  *out = b;
  return 0;
}
