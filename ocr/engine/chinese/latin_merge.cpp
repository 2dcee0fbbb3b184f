// Latin runs in Chinese lines: deciding character by character whose reading stands once both engines
// have read a line. On the block road the surviving Latin characters replace the Chinese ones they
// cover; on the whole-line road the Western reading replaces the line and the Chinese characters come
// back where the Western engine refused, stood doubtful over a confident Chinese character, left the
// line's ends uncovered or lost an enumeration comma.
#include <stdlib.h>
#include <string.h>

#include "mixenglish.h"
#include "ocr_handle.h"

namespace {

// Start of a box along the reading direction: top in a vertical line, left in a horizontal one.
// With Hi, its inclusive end, one comparison serves both directions.
inline int64_t Lo(const _charinfocn* c, bool v) { return v ? c->top : c->left; }
inline int64_t Hi(const _charinfocn* c, bool v) { return v ? c->bottom : c->right; }
inline bool IsLatin(const _charinfocn* c) { return (c->flags & CN_WESTERN_READ) != 0; }
inline tagRECT BoxOf(const _charinfocn* c) { return {c->left, c->top, c->right, c->bottom}; }

// The stored count is capped at 32767 because the field is 16 bits wide; the returned number is
// the uncapped one.
int CountLine(_lineinfocn* l) {
  const int n = CountCharNum(l->chars);
  l->count = (int16_t)(n > 32767 ? 32767 : n);
  return n;
}

// A rectangle of the strip in the region's coordinates (the conversion of the Western characters).
tagRECT StripRectToRegion(tagRECT b, const _regioninfocn* region) {
  // The rectangle travels as a lone zeroed character, so it gets exactly the conversion the
  // Western characters get; its null next stops the walk after it.
  _charinfocn c = {};
  c.left = b.left, c.top = b.top, c.right = b.right, c.bottom = b.bottom;
  MoveCharsToRegion(&c, region);
  return BoxOf(&c);
}

// Frees first..last (consecutive in line) and puts the consecutive characters from..to of source
// (before them: sourceBefore) in their place.
void SpliceChars(_lineinfocn* line, _charinfocn* before, _charinfocn* first, _charinfocn* last, _lineinfocn* source,
                 _charinfocn* sourceBefore, _charinfocn* from, _charinfocn* to) {
  // The successor is kept before the chain is cut at last. Without the cut the freeing would run
  // on into the characters that stay.
  _charinfocn* after = last->next;
  last->next = nullptr;
  CHARINFOTerm_Cn(first);
  // Read before to is linked into the target line, since that assignment overwrites to->next; the
  // source line is closed over the gap with it.
  _charinfocn* sourceAfter = to->next;
  if (sourceBefore) sourceBefore->next = sourceAfter;
  else source->chars = sourceAfter;
  to->next = after;
  if (before) before->next = from;
  else line->chars = from;
  CountLine(line);
  CountLine(source);
}

}  // namespace

// Walks the links rather than the nodes, so removing the head needs no case of its own. A
// character that is not in the line is neither unlinked nor freed. The line's count is left alone:
// the caller adjusts it.
void DelCharInfoNode(_lineinfocn* line, _charinfocn* character) {
  if (!line || !character) return;
  for (_charinfocn** p = &line->chars; *p; p = &(*p)->next)
    if (*p == character) {
      *p = character->next;
      FreeChar(character);
      return;
    }
}

// Cuts from the front of the Latin chain the characters that belong to one line and returns them
// as a chain of their own; *latin moves on to the first one not taken. The chain has to be in
// reading order, because the walk ends at the first character that fails a test. With nothing
// taken the result is null and *latin stays as it was.
_charinfocn* GetEngCharLine(_charinfocn** latin, tagRECT line, int vertical, int referenceSize) {
  _charinfocn* c = *latin;
  if (!c) return nullptr;
  // A step back of more than two character sizes means the next row has begun. With a size of 40,
  // a character at left 100 after one at 300 ends the run, as 100 < 300 - 80.
  const int64_t jump = 2 * (int64_t)referenceSize;
  _charinfocn* taken = nullptr;
  _charinfocn** tail = &taken;
  _charinfocn* prev = nullptr;
  if (!vertical) {
    if (c->top + 6 < line.top) return nullptr;
    while (c) {
      const int64_t middle = c->top + (c->bottom - c->top) / 2;
      // A character leaves the line when its middle lies more than 5 below the line's bottom: with
      // a bottom at 80, a middle at 85 still belongs and one at 86 does not.
      if (line.bottom < middle - 5 || line.right <= c->left || (prev && c->left < prev->left - jump)) break;
      prev = c;
      c = c->next;
      *tail = prev;
      tail = &prev->next;
      if (c && c->top + 6 < line.top) break;
    }
  } else {
    while (c) {
      // In a vertical line a character starting more than 6 left of the line's box, or with its
      // middle more than 5 left of it, belongs to another column.
      if (c->left + 6 < line.left || c->left + (c->right - c->left) / 2 + 5 < line.left || c->top >= line.bottom ||
          (prev && c->top < prev->top - jump))
        break;
      prev = c;
      c = c->next;
      *tail = prev;
      tail = &prev->next;
    }
  }
  *tail = nullptr;
  *latin = c;
  return taken;
}

// Merges two chains ordered along the line. Each round compares the front Chinese character H with
// the front Latin one E: whichever ends first is put out, and when they collide H is freed while E
// stays in front, so one Latin character can replace several Chinese ones. Both chains are
// consumed; line->chars is stale until the caller stores the returned head.
_charinfocn* IntegrateEngCharLine(_lineinfocn* line, _charinfocn* latin, int vertical, int meanHeight, int) {
  const bool v = vertical != 0;
  const int64_t half = meanHeight / 2;
  _charinfocn* out = nullptr;
  _charinfocn** tail = &out;
  _charinfocn* last = nullptr;  // the last character put into the merged list
  auto put = [&](_charinfocn* c) {
    *tail = c;
    tail = &c->next;
    c->next = nullptr;
    last = c;
  };
  _charinfocn* H = line->chars;
  // The loop is bounded by the line's stored count, so that count must agree with the chain before
  // the call.
  int left = line->count;
  _charinfocn* E = latin;
  _charinfocn* placed = nullptr;  // the Latin character placed last; null after a freed speck
  // Space mark of the Chinese character freed last, waiting for a Latin character to take it over.
  uint16_t carried = 0;
  while (E && H && left > 0) {
    // H also counts as lying before E in two horizontal cases of slight overlap. A wide H may
    // reach up to 4 pixels into E: with a mean height of 40, an H from 100 to 138 survives an E
    // starting at 134. A confident H that starts well before E survives too, although both end
    // within 5 pixels of each other.
    if (Hi(H, v) <= Lo(E, v) ||
        (!v && ((H->right - 4 <= E->left && H->right - H->left > half) ||
                (E->left - H->left > half + 2 && H->dist[0] < 59 && llabs(H->right - E->right) <= 5)))) {
      _charinfocn* n = H->next;
      put(H);
      H = n;
      --left;
      continue;
    }
    // An overlap of up to 3 pixels is forgiven only if H is at least half the mean height wide.
    // With a mean height of 40, an E ending at 103 and an H starting at 100 both stay if H spans
    // 20; an H spanning 12 falls through and is freed.
    if (Hi(E, v) <= Lo(H, v) + 3 && (Hi(E, v) < Lo(H, v) || (!v && H->right - H->left >= half))) {
      _charinfocn* n = E->next;
      // A speck of at most two pixels each way is dropped. Clearing placed keeps the next gap from
      // being measured against freed memory.
      if (E->bottom - E->top < 2 && E->right - E->left < 2) {
        FreeChar(E);
        placed = nullptr;
      } else {
        // After a Chinese character the Latin one takes the carried mark, which is 0 if no Chinese
        // character was replaced since the last hand-over.
        if (last && last->code[0] < CN_ASCII_FIRST) {
          E->spaceMark = carried;
          carried = 0;
        } else {
          // Between Latin characters the carried mark is handed over only across a gap of 51 or
          // more in the same row. With no predecessor the character is compared with itself, which
          // never counts as apart, so it keeps its own mark.
          const _charinfocn* P = placed ? placed : E;
          const bool apart = v ? (P->right >= E->left + (E->right - E->left) / 2 && E->top - P->bottom >= 51)
                               : (P->bottom >= E->top + (E->bottom - E->top) / 2 && E->left - P->right >= 51);
          if (apart) {
            E->spaceMark = carried;
            carried = 0;
          }
        }
        put(E);
        placed = E;
      }
      E = n;
      continue;
    }
    _charinfocn* n = H->next;
    // Overwritten by each freed character: when one Latin character covers several Chinese ones,
    // the mark of the last of them counts.
    carried = H->spaceMark;
    FreeChar(H);
    H = n;
    --left;
  }
  *tail = E ? E : H;
  // What remained of either chain was hung on unchanged, so Latin characters left over after the
  // last Chinese one keep their own space marks.
  return out;
}

// Takes over the whole Latin chain: characters go to the lines in order, and those no line took
// are freed at the end, also when there is no region. *latin is not reset, so the caller must not
// use it afterwards.
void IntegrateEngBlock(_regioninfocn* region, _charinfocn** latin, int referenceSize, int meanHeight, int meanWidth) {
  if (!latin) return;
  _charinfocn* rest = *latin;
  const int vertical = region ? (region->vertical & 1) : 0;
  for (_lineinfocn* l = region ? region->lines : nullptr; l && rest; l = l->next) {
    const tagRECT box = {l->left, l->top, l->right, l->bottom};
    _charinfocn* taken = GetEngCharLine(&rest, box, vertical, referenceSize);
    if (!taken) continue;
    // Saved before the merge, which may free the line's first character; the line's leading space
    // is then restored on whichever character comes first.
    const uint16_t mark = l->chars ? l->chars->spaceMark : 0;
    l->chars = IntegrateEngCharLine(l, taken, vertical, meanHeight, meanWidth);
    CountLine(l);
    if (l->chars) l->chars->spaceMark = mark;
  }
  CHARINFOTerm_Cn(rest);
}

// A refused character carries '~' in its first slot and the byte the Western engine refused in the
// second. That byte moves to the front, gaining the single-byte offset, and the later candidates
// close up: '~', 'e' with count 2 becomes 'e' with count 1. A '~' with no second candidate stays.
void GetBackEng20RefuChar(_regioninfocn* regions) {
  for (_regioninfocn* r = regions; r; r = r->next)
    for (_lineinfocn* l = r->lines; l; l = l->next)
      for (_charinfocn* c = l->chars; c; c = c->next) {
        if (!IsLatin(c) || c->code[0] != CN_SINGLE_BYTE + '~' || c->count < 2) continue;
        c->code[0] = (uint16_t)(c->code[1] + CN_SINGLE_BYTE);
        c->dist[0] = c->dist[1];
        for (int k = 1; k + 1 < CN_CANDIDATES; ++k) {
          c->code[k] = c->code[k + 1];
          c->dist[k] = c->dist[k + 1];
        }
        c->code[CN_CANDIDATES - 1] = CN_CODE_END;
        --c->count;
      }
}

// Copies the chain into a new region with the model's box and direction; the chain still belongs
// to the caller. A change of line number opens a new line, whose box stays zero for the caller to
// fill. A null chain gives a region without lines, and a failed allocation frees the partial
// region and returns null.
_regioninfocn* TransIndex2RgnInfo(_indexchar* chain, _regioninfocn* model) {
  _regioninfocn* r = (_regioninfocn*)calloc(1, sizeof(_regioninfocn));
  if (!r) return nullptr;
  r->left = model->left, r->top = model->top, r->right = model->right, r->bottom = model->bottom;
  r->vertical = model->vertical;
  _lineinfocn** lineTail = &r->lines;
  _lineinfocn* line = nullptr;
  _charinfocn** tail = nullptr;
  int lineNo = -1;
  for (_indexchar* x = chain; x; x = x->next) {
    if (!line || x->idx.bLineNo != lineNo) {
      line = (_lineinfocn*)calloc(1, sizeof(_lineinfocn));
      if (!line) {
        DeleteRgn_Cn(r);
        return nullptr;
      }
      *lineTail = line;
      lineTail = &line->next;
      tail = &line->chars;
      lineNo = x->idx.bLineNo;
      ++r->lineCount;
    }
    _charinfocn* c = IndexToCharInfo(x, true);
    if (!c) {
      DeleteRgn_Cn(r);
      return nullptr;
    }
    *tail = c;
    tail = &c->next;
    ++line->count;
  }
  return r;
}

// Picks the first line whose extent across the reading direction holds the middle of the box, then
// the first unbroken run of characters touching the box along it. On 0 the line may still be set,
// meaning that the line exists but has nothing there; GetBackFewChinbyChinRst depends on that
// difference.
int GetCharInfoPosi(tagRECT box, _regioninfocn* region, _lineinfocn** line, _charinfocn** before,
                    _charinfocn** first, _charinfocn** last) {
  *line = nullptr;
  *before = *first = *last = nullptr;
  if (!region) return 0;
  const bool v = (region->vertical & 1) != 0;
  const int64_t middle = v ? (box.left + box.right) / 2 : (box.top + box.bottom) / 2;
  for (_lineinfocn* l = region->lines; l; l = l->next) {
    if (v ? (l->left <= middle && middle <= l->right) : (l->top <= middle && middle <= l->bottom)) {
      *line = l;
      break;
    }
  }
  if (!*line) return 0;
  const int64_t lo = v ? box.top : box.left, hi = v ? box.bottom : box.right;
  _charinfocn* prev = nullptr;
  for (_charinfocn* c = (*line)->chars; c; prev = c, c = c->next) {
    // Ends are inclusive, so sharing a single pixel already counts as touching.
    if (Lo(c, v) <= hi && Hi(c, v) >= lo) {
      if (!*first) {
        *first = c;
        *before = prev;
      }
      *last = c;
    } else if (*first) {
      // Stopping at the first miss keeps the run consecutive, as SpliceChars requires.
      break;
    }
  }
  if (!*first) {
    *before = nullptr;
    return 0;
  }
  return 1;
}

// Grows a group around each '~' of the Western chain, up to five neighbours on either side that
// stand close and are not confident letters or digits, and exchanges the result's characters there
// for the Chinese ones. The chain needs its back links and is only read.
void GetBackFewChin(_indexchar* chain, _regioninfocn* result, _regioninfocn* chinese, int referenceSize,
                    int meanHeight, int meanWidth) {
  const int b = meanHeight, c = meanWidth;
  // For a mean height and width of 36, neighbours join across gaps of up to 6, the group must
  // stand 5 clear of the rest of its line, and it must be 24 wide, or 20 if the reference size is
  // 36 as well.
  const int g = b / 6, sep = b < 30 ? b / 5 : 5;
  const int minWidth = (b == referenceSize && b == c) ? 20 : (c < 30 ? 20 : 2 * c / 3);
  auto end = [](const _indexchar* x) { return (int64_t)x->idx.wLeft + x->idx.sWidth; };
  auto joinable = [](const _indexchar* x) {
    return !(IsLetorDig2Bef(x->idx.code[0]) && x->idx.dist[0] < 60);
  };
  for (_indexchar* x = chain; x;) {
    if (x->idx.code[0] != '~') {
      x = x->next;
      continue;
    }
    _indexchar* first = x;
    for (int i = 0; i < 5; ++i) {
      _indexchar* p = first->prev;
      if (!p || p->idx.bLineNo != x->idx.bLineNo || first->idx.wLeft - end(p) > g || !joinable(p)) break;
      first = p;
    }
    _indexchar* last = x;
    for (int i = 0; i < 5; ++i) {
      _indexchar* n = last->next;
      if (!n || n->idx.bLineNo != x->idx.bLineNo || n->idx.wLeft - end(last) > g || !joinable(n)) break;
      last = n;
    }
    const tagRECT B = GetNoRcgRect(first, last);
    _indexchar* p = first->prev;
    _indexchar* n = last->next;
    if (B.right - B.left < minWidth || (p && p->idx.bLineNo == x->idx.bLineNo && B.left - end(p) < sep) ||
        (n && n->idx.bLineNo == x->idx.bLineNo && n->idx.wLeft - B.right < sep)) {
      // Moves on by one character, not past the group, so a later '~' in it can still form a group
      // of its own.
      x = x->next;
      continue;
    }
    // The chain is still in strip coordinates while both regions are in the region's, so the box
    // has to be converted before the search.
    const tagRECT box = StripRectToRegion(B, result);
    _lineinfocn *nl, *rl;
    _charinfocn *nb, *nf, *nlast, *rb, *rf, *rlast;
    if (GetCharInfoPosi(box, result, &nl, &nb, &nf, &nlast) && GetCharInfoPosi(box, chinese, &rl, &rb, &rf, &rlast))
      SpliceChars(nl, nb, nf, nlast, rl, rb, rf, rlast);
    x = last->next;
  }
}

// Goes through the Chinese reading and lets a confident, roughly square character win over Western
// characters that look like a bad segmentation of it. Returns 0 only when a copy cannot be
// allocated.
int GetBackFewChinbyChinRst(_regioninfocn* result, _regioninfocn* chinese) {
  if (!result || !chinese) return 1;
  for (_lineinfocn* rl = chinese->lines; rl; rl = rl->next) {
    for (_charinfocn* X = rl->chars; X;) {
      const int64_t w = X->right - X->left, h = X->bottom - X->top;
      // The width must lie between 5/8 and 5/3 of the height: for a height of 40, from 26 to 66.
      if (X->code[0] >= CN_ASCII_FIRST || X->dist[0] > 68 || !(8 * w > 5 * h && 5 * h > 3 * w)) {
        X = X->next;
        continue;
      }
      _lineinfocn* nl;
      _charinfocn *nb, *nf, *nlast;
      if (GetCharInfoPosi(BoxOf(X), result, &nl, &nb, &nf, &nlast)) {
        // n counts the covering Western characters, p those that are not confident letters or
        // digits, and o neighbours whose boxes overlap.
        int n = 0, p = 0, o = 0;
        tagRECT U = BoxOf(X);
        for (_charinfocn* c = nf;; c = c->next) {
          ++n;
          const bool sure = c->dist[0] < 61 && IsSingleByte(c->code[0]) && IsLetorDig2Bef(c->code[0] - CN_SINGLE_BYTE);
          if (!sure) ++p;
          if (c != nlast && c->next->left + 1 < c->right) ++o;
          U = UnioRect(U, BoxOf(c));
          if (c == nlast) break;
        }
        bool wins;
        // Two doubtful characters lose unless they form a narrow "fi", which the Chinese
        // classifier can take for one character; if either is sure, only an overlap makes them
        // lose.
        if (n == 2) {
          const bool ligature = nf->code[0] == CN_SINGLE_BYTE + 'f' && nlast->code[0] == CN_SINGLE_BYTE + 'i' &&
                                nf->dist[0] < 100 && nlast->dist[0] < 100 && 6 * w < 5 * h && o == 0;
          wins = p == 2 ? !ligature : o > 0;
        } else {
          // With three covering characters, two doubtful ones are enough for the Chinese reading;
          // with one doubtful and no overlap the Western reading stays.
          wins = p == n || (n > 2 && p >= n - 1) || o > 0;
        }
        if (!wins) {
          X = X->next;
          continue;
        }
        _lineinfocn* cl;
        _charinfocn *cb, *cf, *clast;
        if (!GetCharInfoPosi(U, chinese, &cl, &cb, &cf, &clast)) {
          X = X->next;
          continue;
        }
        // The exchange is widened to whole characters on both sides: first to the Chinese
        // characters touching the covered stretch, then to the Western ones touching those.
        // Otherwise a half-covered neighbour would stay beside its replacement.
        tagRECT U2 = BoxOf(cf);
        for (_charinfocn* c = cf;; c = c->next) {
          U2 = UnioRect(U2, BoxOf(c));
          if (c == clast) break;
        }
        if (!GetCharInfoPosi(U2, result, &nl, &nb, &nf, &nlast)) {
          X = X->next;
          continue;
        }
        // Taken before the splice, which links clast into the result and changes its next.
        _charinfocn* next = clast->next;
        SpliceChars(nl, nb, nf, nlast, cl, cb, cf, clast);
        X = next;
        continue;
      }
      // The line exists but the Western reading has nothing at this place. A character heading its
      // Chinese line is moved over, while one ending it is copied and the original stays with the
      // Chinese region.
      if (nl && nl->chars) {
        if (X == rl->chars) {
          _charinfocn* next = X->next;
          rl->chars = next;
          X->next = nl->chars;
          nl->chars = X;
          CountLine(nl);
          CountLine(rl);
          X = next;
          continue;
        }
        if (!X->next) {
          _charinfocn* copy = MakeNewChar(*X);
          if (!copy) return 0;
          _charinfocn* t = nl->chars;
          while (t->next) t = t->next;
          t->next = copy;
          CountLine(nl);
        }
      }
      X = X->next;
    }
  }
  return 1;
}

// Works on the first line of each region. Returns -1005 for a missing region, -1004 when memory
// runs out, otherwise 0.
int GetChSymbol(_regioninfocn* result, _regioninfocn* chinese) {
  if (!result || !chinese) return -1005;
  _lineinfocn* nl = result->lines;
  _lineinfocn* rl = chinese->lines;
  if (!nl || !rl || !nl->chars) return 0;
  // Holding the link instead of the character lets a comma be inserted before the line's first
  // character too.
  _charinfocn** cLink = &nl->chars;  // the search start c and the link that points at it
  const int64_t lineH = rl->bottom - rl->top + 1;
  for (_charinfocn* X = rl->chars; X; X = X->next) {
    bool comma = false;
    for (int k = 0; k < 4 && k < CN_CANDIDATES; ++k)
      if (X->code[k] == CN_COMMA_ASCII || X->code[k] == CN_COMMA_IDEO) comma = true;
    if (!comma) continue;
    if (X->code[0] != CN_COMMA_ASCII && X->code[0] != CN_COMMA_IDEO) X->code[0] = CN_COMMA_ASCII;
    // The mark must be small against the line: at a line height of 48, bottom minus top may be at
    // most 14 and right minus left at most 15.
    if (lineH < 3 * (X->bottom - X->top + 2) || lineH < 3 * (X->right - X->left + 1)) continue;
    _charinfocn** link = cLink;
    _charinfocn* p = *link;
    while (p->next && p->left < X->left && p->next->left <= X->right) {
      link = &p->next;
      p = p->next;
    }
    // Read before an insertion can change p->next.
    _charinfocn* succ = p->next;
    const bool before = X->right < p->left;  // the comma lies wholly before p: it gets its own character
    if (before || p->right < X->left) {
      _charinfocn* m = (_charinfocn*)calloc(1, sizeof(_charinfocn));
      if (!m) return -1004;
      m->left = X->left, m->top = X->top, m->right = X->right, m->bottom = X->bottom;
      m->dist[0] = X->dist[0];
      m->spaceMark = X->spaceMark;
      m->flags = X->flags;
      m->code[0] = CN_COMMA_ASCII;
      for (int k = 1; k < CN_CANDIDATES; ++k) m->code[k] = CN_CODE_END;
      m->count = 1;
      if (before) {
        m->next = p;
        *link = m;
        // Keeps link pointing at p, now behind the new comma, for the restart of the search.
        link = &m->next;
      } else {
        m->next = p->next;
        p->next = m;
      }
      ++nl->count;
    } else if (p->left <= X->right && p->right >= X->left) {
      // A Western character already covers the comma's place, so it is recoded instead of getting
      // a neighbour.
      p->code[0] = CN_COMMA_IDEO;
    }
    if (!succ) break;
    // The search goes on after p, unless p itself lies at or after the comma.
    if (p->left >= X->left) cLink = link;
    else cLink = p->next == succ ? &p->next : &p->next->next;
  }
  return 0;
}

// Frees western on each path, whether passed in or read here. *region is replaced by the Western
// reading if that yields any characters; otherwise the Chinese region stays, except that call kind
// 2 swaps in an empty one.
void GetRgnEngRecogRes(tagocrhandle* engine, unsigned char* strip, int width, int height, _regioninfocn** region,
                       _regioninfoeng* western, tagmixenginfo mix) {
  _regioninfocn* R = region ? *region : nullptr;
  if (!R) {
    MV_ENG20_FREERGNINFO_ENGSTR(western);
    return;
  }
  const int k = mix.callKind;
  if (!western) {
    _recblockeng block = {};
    // Without a reading passed in, the strip is read here: over the box of the region's first
    // line, or over the whole strip for call kinds 0 and 2 and for a region without lines.
    if (k != 0 && k != 2 && R->lines) {
      _line b = {};
      b.left = R->lines->left, b.top = R->lines->top, b.right = R->lines->right, b.bottom = R->lines->bottom;
      LineBoxToStrip(&b, R, (R->vertical & 1) != 0);
      block.box = {(int16_t)b.top, (int16_t)b.bottom, (int16_t)b.left, (int16_t)b.right};
    } else {
      block.box = {0, (int16_t)(height - 1), 0, (int16_t)(width - 1)};
    }
    western = MV_ENG20_RECOGLINE_ENGSTR(engine ? engine->pWesternEngine : nullptr, strip, width, height, &block);
  }
  ClipWesternBoxes(western, width, height);
  SettleWesternQuotes(western, strip, width, height);
  _indexchar* chain = nullptr;
  TransRgnInfo2Index(western, &chain);
  FillIndexBackLinks(chain);
  bool lines = false;
  for (_regioninfoeng* w = western; w; w = w->next) lines = lines || w->lines;
  _regioninfocn* N = chain && lines ? TransIndex2RgnInfo(chain, R) : nullptr;
  if (!N) {
    if (k == 2) {
      _regioninfocn* empty = TransIndex2RgnInfo(nullptr, R);
      if (empty) {
        // The old region goes only once the empty one exists, so a failed allocation leaves
        // *region valid.
        DeleteRgn_Cn(R);
        *region = empty;
      }
    }
    FreeIndexchain(chain);
    MV_ENG20_FREERGNINFO_ENGSTR(western);
    return;
  }
  AdjustEngResRgn(N);
  // The new lines have no boxes yet, and GetCharInfoPosi chooses a line by its box, so these must
  // be set from the moved characters before the Chinese ones are brought back.
  for (_lineinfocn* l = N->lines; l; l = l->next) {
    MoveCharsToRegion(l->chars, R);
    if (!l->chars) continue;
    tagRECT u = BoxOf(l->chars);
    for (_charinfocn* c = l->chars; c; c = c->next) u = UnioRect(u, BoxOf(c));
    l->left = u.left, l->top = u.top, l->right = u.right, l->bottom = u.bottom;
  }
  if (k != 2) {
    GetBackFewChin(chain, N, R, mix.referenceSize, mix.meanHeight, mix.meanWidth);
    GetBackFewChinbyChinRst(N, R);
    GetChSymbol(N, R);
  }
  // Must follow the steps above: GetBackFewChinbyChinRst counts a refused character as doubtful
  // because it still reads '~'.
  GetBackEng20RefuChar(N);
  for (_lineinfocn* l = N->lines; l; l = l->next) CommasBelowBaseline(l->chars, R);
  // When one line is wanted, the one that best matches the old first line stays: rows shared times
  // the smaller width. Against rows 0 to 39 and width 300, a line on rows 10 to 49 with width 200
  // scores 30 * 200 = 6000. If none overlaps, the first line stays.
  if (mix.singleLine != 0 && mix.singleLine != 2 && N->lines && N->lines->next && R->lines) {
    const _lineinfocn* ref = R->lines;
    _lineinfocn* best = N->lines;
    int64_t bestScore = 0;
    for (_lineinfocn* l = N->lines; l; l = l->next) {
      const int64_t over = (l->bottom < ref->bottom ? l->bottom : ref->bottom) - (l->top > ref->top ? l->top : ref->top) + 1;
      const int64_t wl = l->right - l->left, wr = ref->right - ref->left;
      const int64_t score = over > 0 ? over * (wl < wr ? wl : wr) : 0;
      if (score > bestScore) bestScore = score, best = l;
    }
    _lineinfocn** link = &N->lines;
    while (*link) {
      _lineinfocn* l = *link;
      if (l == best) {
        link = &l->next;
        continue;
      }
      *link = l->next;
      l->next = nullptr;
      DeleteLine_Cn(l);
    }
    N->lineCount = 1;
  }
  // Freed only now, since the steps above read the old region; characters spliced out of it belong
  // to the new one and survive.
  DeleteRgn_Cn(R);
  FreeIndexchain(chain);
  MV_ENG20_FREERGNINFO_ENGSTR(western);
  *region = N;
}
