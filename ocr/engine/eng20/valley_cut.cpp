// Valley cut of touching characters: a badly read component is cut at straight columns where its
// column profile has a valley, the pieces that read well are kept, and the component is replaced by
// one component per piece (and per left-over stretch of columns) in the word's component record.
#include <stdlib.h>
#include <string.h>

#include "segment_cut.h"
#include "word_recognition.h"

namespace {

const int kMaxCuts = 20;

// The parent's runs that reach into columns left..right, clipped to them, as run entries of their own
// (no component) in store; each entry's pointer goes into the work component. The number added.
int ClipRuns(const ENG20BlockIndex* parent, int left, int right, RL* store, ENG20BlockIndex* work) {
  int n = 0;
  for (int i = 0; i < parent->runs->nSize; ++i) {
    const RL* run = (const RL*)parent->runs->pData[i];
    const int a = RunMin(run), b = RunMax(run);
    if (b < left || a > right) continue;
    RL& r = store[n];
    RLInit(r);
    r.first = (int16_t)(a > left ? a : left);
    r.last = (int16_t)(b < right ? b : right);
    r.row = run->row;
    if (ArrayAdd(work->runs, &r) < 0) break;
    work->pixels = (uint16_t)(work->pixels + (r.last - r.first + 1));
    ++n;
  }
  return n;
}

bool Narrow(const CSegData* p) { return p->box.right - p->box.left + 2 < p->inkBottom - p->inkTop; }

}  // namespace

int ValleyPieceAccepted(const CSegData* p, const OUT_PUT& unmarked, int last, TGlobalData* g) {
  const int c = p->code[0], m = p->measure, d = p->dist[0];
  const int cc = c & 0xFF;
  const uint8_t r = g->representativeChar[cc];
  if (r == 'e' && c != 'e') return d < 20;
  if (c == 'L') return last && d < 40;
  if (strchr("bdhu", c) && c) return m < 20;
  if (strchr("fFiD47", c) && c) return d < 40;
  if (strchr("tmT", c) && c) return d < 20;
  if (r == 'o' && c != 'a') return m < 20 && Narrow(p);
  if (r == 252) return p->markMerged && g->representativeChar[unmarked.code[0] & 0xFF] == 'u';
  if (r == 'l' || c == 'V' || c == 'v' || c == 'Z' || c == 'z' || (c && strchr("JNnr~?", c)) || c == 156 ||
      (c >= 20 && c <= 25) || g->symbolClass[cc])
    return false;
  return m < 60 && d < 100;
}

namespace {

CSegData* PieceAt(ENG20Array* a, int i) { return (CSegData*)a->pData[i]; }

// A dotted piece whose one dot has a twin beside it, at its rows and over the ink the cut was made in,
// is a stem of a letter with a diaeresis that the cut took apart (the u of "fü" or "rü" touching its
// neighbour would leave as "ii"): the two dots belong to one letter, and no cut between them holds.
bool HalfOfDiaeresis(const CSegData* piece, const CSegData* whole, TGlobalData* g) {
  const int c = piece->code[0];
  if (!piece->markMerged || !piece->markList || (c != 'i' && c != 'j') || !g->wordComponents) return false;
  const int marks = g->wordComponents->nSize;
  const int own = piece->markList[0];
  if (own == 0xFFFF || own >= marks || (marks > 1 && piece->markList[1] != 0xFFFF)) return false;
  const tagENG20RECT& dot = ((ENG20BlockIndex*)g->wordComponents->pData[own])->box;
  const int dotW = dot.right - dot.left + 1, dotH = dot.bottom - dot.top + 1;
  for (int i = 0; i < marks; ++i) {
    if (i == own) continue;
    const tagENG20RECT& b = ((ENG20BlockIndex*)g->wordComponents->pData[i])->box;
    const int w = b.right - b.left + 1, h = b.bottom - b.top + 1;
    const int mid = (b.left + b.right) / 2;
    const int gap = b.left > dot.right ? b.left - dot.right : dot.left - b.right;
    if (b.top <= dot.bottom && b.bottom >= dot.top && 2 * w >= dotW && w <= 2 * dotW && 2 * h >= dotH &&
        h <= 2 * dotH && gap > 0 && gap <= 3 * dotW && mid >= whole->box.left && mid <= whole->box.right &&
        (mid < piece->box.left || mid > piece->box.right))
      return true;
  }
  return false;
}

}  // namespace

int GetMinContour(uint8_t* image, int width, int height, int* cuts, int maximum) {
  if (!image || !cuts || width < 4 || height <= 0) return 0;
  int* extent = (int*)malloc(sizeof(int) * 2 * (size_t)width);
  int* cand = (int*)malloc(sizeof(int) * ((size_t)width + 2));
  if (!extent || !cand) {
    free(extent);
    free(cand);
    return 0;
  }
  int* runs = extent + width;
  for (int x = 0; x < width; ++x) {
    int first = -1, last = -1, n = 0;
    bool inRun = false;
    for (int y = 0; y < height; ++y) {
      const bool ink = image[(size_t)y * width + x] != 0;
      if (ink) {
        if (first < 0) first = y;
        last = y;
        if (!inRun) ++n;
      }
      inRun = ink;
    }
    extent[x] = first < 0 ? 0 : last - first + 1;
    runs[x] = n;
  }
  extent[0] = extent[width - 1] = 0;
  int count = 0;
  cand[count++] = 0;
  bool rising = false;
  for (int x = 1; x <= width - 2; ++x) {
    if (extent[x] < extent[x + 1]) {
      if (!rising && runs[x] == 1 && 4 * extent[x] < height) cand[count++] = x;
      rising = true;
    } else if (extent[x + 1] < extent[x]) {
      rising = false;
    }
  }
  cand[count++] = width - 1;
  // Neighbouring candidates without a real peak between them are one valley: the deeper one stays.
  for (int k = 0; k + 1 < count;) {
    const int a = cand[k], b = cand[k + 1];
    const int e = extent[a] > extent[b] ? extent[a] : extent[b];
    int peak = extent[a];
    for (int x = a; x < b; ++x)
      if (extent[x] > peak) peak = extent[x];
    if (peak <= e + 4 || peak < 2 * e || peak < height / 3) {
      const int drop = extent[b] < extent[a] ? k : k + 1;
      memmove(cand + drop, cand + drop + 1, sizeof(int) * (size_t)(count - drop - 1));
      --count;
    } else {
      ++k;
    }
  }
  int written = 0;
  if (count >= 3)
    for (int k = 1; k + 1 < count && written < maximum; ++k) cuts[written++] = cand[k];
  free(extent);
  free(cand);
  return written;
}

int GetMaxProject(int16_t* values, int from, int to) {
  if (!values) return 0;
  int best = values[from];
  for (int i = from + 1; i < to; ++i)
    if (values[i] > best) best = values[i];
  return best;
}

int ProjectSeg(ENG20BlockIndex* component, CSegData* seg, ENG20Array* out, TGlobalData* g) {
  if (!component || !seg || !out || !g || !seg->pixels || !component->runs) return 0;
  const int width = seg->box.right - seg->box.left + 1, height = seg->box.bottom - seg->box.top + 1;
  int cuts[kMaxCuts];
  const int n = GetMinContour(seg->pixels, width, height, cuts, kMaxCuts);
  if (n <= 0) return 0;
  RL* store = (RL*)malloc(sizeof(RL) * (size_t)(component->runs->nSize > 0 ? component->runs->nSize : 1));
  if (!store) return 0;
  uint8_t* buffer = seg->pixels;
  const int first = out->nSize;
  const int L = seg->box.left;
  for (int k = 0; k <= n; ++k) {
    const int left = k == 0 ? L : L + cuts[k - 1];
    const int right = k == n ? seg->box.right : L + cuts[k] - 1;
    ENG20BlockIndex work;
    if (!BlockIndexInit(&work)) break;
    work.box = tagENG20RECT{(int16_t)left, seg->box.top, (int16_t)right, seg->box.bottom};
    ClipRuns(component, left, right, store, &work);
    CSegData* piece = NewCSegData();
    if (!piece || !GetData(piece, work, g, buffer)) {
      DeleteCSegData(piece);
      BlockIndexTerm(&work);
      break;
    }
    CheckMeasure(piece, g, 1, 1);
    OUT_PUT unmarked = *piece;
    unmarked.markList = nullptr;
    const uint8_t r = g->representativeChar[piece->code[0] & 0xFF];
    const int c = piece->code[0];
    if (c == 'h') {
      // An h with a mark over it is a letter with an accent the cut took apart: never a piece.
      if (AddDot(piece, g, 1) > 0) piece->measure = 200;
    } else if ((r && strchr("lJ[]z", r)) || c == 'i' || c == 'j' || piece->measure >= 51) {
      if (AddDot(piece, g, 1) > 0) {
        piece->markMerged = 1;
        CheckMeasure(piece, g, 1, 1);
      }
    } else if (MarkRuleNames(r, g) && AddDot(piece, g, 1) > 0) {
      piece->markMerged = 1;
      CheckMeasure(piece, g, 0, 1);
    }
    if (piece->markMerged) SettleMergedMarks(piece, &work, unmarked, g, buffer);
    BlockIndexTerm(&work);
    if (HalfOfDiaeresis(piece, seg, g)) {
      DeleteCSegData(piece);
      while (out->nSize > first) {
        DeleteCSegData(PieceAt(out, out->nSize - 1));
        ArrayRemoveAt(out, out->nSize - 1);
      }
      free(store);
      return 0;
    }
    if (ValleyPieceAccepted(piece, unmarked, k == n, g) && OwnSegPixels(piece)) {
      piece->dist[0] = 0;
      DelDot(piece, g);
      if (k > 0) piece->attr[0] = (int16_t)(piece->attr[0] | ENG20_ATTR_TOUCH_LEFT);
      if (k < n) piece->attr[0] = (int16_t)(piece->attr[0] | ENG20_ATTR_TOUCH_RIGHT);
      if (ArrayAdd(out, piece) < 0) DeleteCSegData(piece);
    } else {
      DeleteCSegData(piece);
    }
  }
  free(store);
  // Pieces that only make sense joined to ink beside them are no characters of their own.
  for (int i = first; i < out->nSize;) {
    CSegData* p = PieceAt(out, i);
    const bool lastPiece = i + 1 == out->nSize, firstPiece = i == first;
    bool remove = false;
    if (p->code[0] == 'a') {
      remove = p->box.right + 1 < seg->box.right && (lastPiece || p->box.right + 1 < PieceAt(out, i + 1)->box.left);
    } else if (p->code[0] == 'y') {
      remove = p->box.left > seg->box.left && (firstPiece || p->box.left > PieceAt(out, i - 1)->box.right + 1);
    } else if ((p->code[0] == 'e' || p->code[0] == 'p') && p->box.left > seg->box.left) {
      tagENG20RECT page = p->box;
      page.left = (int16_t)(page.left + g->wordRect[0]);
      page.right = (int16_t)(page.right + g->wordRect[0]);
      page.top = (int16_t)(page.top + g->wordRect[1] + (p->inkTop > 0 ? p->inkTop : 0));
      page.bottom = (int16_t)(page.bottom + g->wordRect[1]);
      remove = Is_LTTough(page, g) != 0;
    }
    if (remove) {
      DeleteCSegData(p);
      ArrayRemoveAt(out, i);
    } else {
      ++i;
    }
  }
  return out->nSize - first;
}

int SplitBlock(ENG20Array* groups, ENG20CNCRec* rec, char* states, int index, CSegData* seg, ENG20Array* pieces) {
  if (!groups || !rec || !states || !seg || !pieces || pieces->nSize == 0 || index < 0 ||
      index >= rec->components.nSize)
    return 0;
  ENG20BlockIndex* old = (ENG20BlockIndex*)rec->components.pData[index];
  // Column ranges of the new components and whether each is a piece.
  const int maxParts = 2 * pieces->nSize + 1;
  int* ranges = (int*)malloc(sizeof(int) * 3 * (size_t)maxParts);
  ENG20BlockIndex** made = (ENG20BlockIndex**)calloc((size_t)maxParts, sizeof(ENG20BlockIndex*));
  if (!ranges || !made) {
    free(ranges);
    free(made);
    return 1;
  }
  int parts = 0;
  auto addRange = [&](int l, int r, int piece) {
    ranges[3 * parts] = l;
    ranges[3 * parts + 1] = r;
    ranges[3 * parts + 2] = piece;
    ++parts;
  };
  if (seg->box.left < PieceAt(pieces, 0)->box.left) addRange(seg->box.left, PieceAt(pieces, 0)->box.left - 1, -1);
  for (int k = 0; k < pieces->nSize; ++k) {
    const CSegData* p = PieceAt(pieces, k);
    addRange(p->box.left, p->box.right, k);
    const int nextLeft = k + 1 < pieces->nSize ? PieceAt(pieces, k + 1)->box.left : seg->box.right + 1;
    if (p->box.right + 1 <= nextLeft - 1) addRange(p->box.right + 1, nextLeft - 1, -1);
  }
  const int savedRuns = rec->runCount;
  bool ok = true;
  for (int k = 0; k < parts && ok; ++k) {
    ENG20BlockIndex* b = (ENG20BlockIndex*)malloc(sizeof(ENG20BlockIndex));
    if (!b || !BlockIndexInit(b)) {
      free(b);
      ok = false;
      break;
    }
    made[k] = b;
    b->box = tagENG20RECT{(int16_t)ranges[3 * k], seg->box.top, (int16_t)ranges[3 * k + 1], seg->box.bottom};
    for (int i = 0; i < old->runs->nSize && ok; ++i) {
      const RL* run = (const RL*)old->runs->pData[i];
      const int a = RunMin(run), e = RunMax(run);
      if (e < b->box.left || a > b->box.right) continue;
      if (rec->runCount >= rec->runCapacity) {
        ok = false;
        break;
      }
      RL& r = rec->runs[rec->runCount++];
      RLInit(r);
      r.first = (int16_t)(a > b->box.left ? a : b->box.left);
      r.last = (int16_t)(e < b->box.right ? e : b->box.right);
      r.row = run->row;
      if (ArrayAdd(b->runs, &r) < 0) ok = false;
      b->pixels = (uint16_t)(b->pixels + (r.last - r.first + 1));
    }
  }
  // The state array holds the word's components; the new ones take the old one's place.
  const int after = rec->components.nSize - index - 1;
  if (ok && index + parts + after > ENG20_WORD_COMPONENTS) ok = false;
  if (ok) {
    ArrayRemoveAt(&rec->components, index);
    int inserted = 0;
    for (; inserted < parts && ok; ++inserted)
      if (!ArrayInsertAt(&rec->components, index + inserted, made[inserted])) ok = false;
    if (!ok) {
      for (int k = 0; k < inserted - 1; ++k) ArrayRemoveAt(&rec->components, index);
      ArrayInsertAt(&rec->components, index, old);
    }
  }
  if (!ok) {
    for (int k = 0; k < parts; ++k) DeleteBlockIndex(made[k]);
    rec->runCount = savedRuns;
    free(ranges);
    free(made);
    return rec->components.nSize > index && rec->components.pData[index] == old ? 1 : 0;
  }
  memmove(states + index + parts, states + index + 1, (size_t)after);
  for (int k = 0; k < parts; ++k) states[index + k] = ranges[3 * k + 2] >= 0 ? 1 : 0;
  // The old component's runs now belong to no component.
  for (int i = 0; i < old->runs->nSize; ++i) ((RL*)old->runs->pData[i])->block = nullptr;
  DeleteBlockIndex(old);
  // Each accepted piece becomes a group of its own.
  int moved = 0;
  for (; moved < pieces->nSize; ++moved) {
    CSegData* p = PieceAt(pieces, moved);
    ENG20Array* group = (ENG20Array*)malloc(sizeof(ENG20Array));
    bool placed = group && ArrayInit(group, 50, 50) && ArrayAdd(group, p) >= 0 && ArrayAdd(groups, group) >= 0;
    if (!placed) {
      if (group) {
        ArrayTerm(group);
        free(group);
      }
      DeleteCSegData(p);
      for (int k = 0; k < parts; ++k)
        if (ranges[3 * k + 2] >= moved) states[index + k] = 0;
      ++moved;
      break;
    }
  }
  // What was moved (or deleted) leaves the caller's array; the rest stays for the caller to free.
  memmove(pieces->pData, pieces->pData + moved, sizeof(void*) * (size_t)(pieces->nSize - moved));
  pieces->nSize -= moved;
  free(ranges);
  free(made);
  return parts;
}
