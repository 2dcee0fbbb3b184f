// Recognition of one word image: its components are measured as characters, dots and accents are
// attached, small pieces joined to the letter before them, badly read components cut at ink valleys,
// left-over marks turned into periods and apostrophes, and unreadable stretches filed for the second
// round; the word's characters are then written by result assembly.
#include <stdlib.h>
#include <string.h>

#include "eng20_classifier.h"
#include "segment_cut.h"
#include "word_recognition.h"

namespace {

enum { kPending = 0, kOwnGroup = 1, kProvisional = 2, kJoined = 3 };

const int kConvertLimit = 16000;

ENG20BlockIndex* ComponentAt(ENG20Array& a, int i) { return (ENG20BlockIndex*)a.pData[i]; }

// The result part of a segment without its mark list (the list stays with the segment).
OUT_PUT ResultCopy(const CSegData& seg) {
  OUT_PUT out = seg;
  out.markList = nullptr;
  return out;
}

ENG20Array* NewGroup(CSegData* seg) {
  ENG20Array* group = (ENG20Array*)malloc(sizeof(ENG20Array));
  if (!group) return nullptr;
  if (!ArrayInit(group, 50, 50) || ArrayAdd(group, seg) < 0) {
    ArrayTerm(group);
    free(group);
    return nullptr;
  }
  return group;
}

void DeleteGroup(ENG20Array* group) {
  if (!group) return;
  for (int i = 0; i < group->nSize; ++i) DeleteCSegData((CSegData*)group->pData[i]);
  ArrayTerm(group);
  free(group);
}

// Puts the segment into a new group at index (the end when index < 0); false (the segment freed)
// when memory runs out.
bool PlaceGroup(ENG20Array* groups, CSegData* seg, int index) {
  if (!OwnSegPixels(seg)) {
    DeleteCSegData(seg);
    return false;
  }
  ENG20Array* group = NewGroup(seg);
  if (!group) {
    DeleteCSegData(seg);
    return false;
  }
  const bool ok = index < 0 || index >= groups->nSize ? ArrayAdd(groups, group) >= 0
                                                      : ArrayInsertAt(groups, index, group) != 0;
  if (!ok) DeleteGroup(group);
  return ok;
}

CSegData* GroupSeg(ENG20Array* groups, int i) {
  ENG20Array* group = (ENG20Array*)groups->pData[i];
  return group && group->nSize > 0 ? (CSegData*)group->pData[0] : nullptr;
}

int Height(const tagENG20RECT& b) { return b.bottom - b.top + 1; }

// A stretch as tall as a letter, or cut from a line strip twice that tall, whose every piece is one
// pixel thick and holds at most three pixels (scan specks, joined or not) is a scan's noise, not a
// word: at that size the dots of a colon, an i or a period are two pixels or more each way, so specks
// must not read ':', 'i' or '.'.
bool OnlyScanSpecks(const ENG20CNCRec& rec, int inkHeight, int imageHeight) {
  if (inkHeight < 12 && imageHeight < 24) return false;
  const ENG20Array* lists[2] = {&rec.components, &rec.marks};
  for (const ENG20Array* list : lists)
    for (int i = 0; i < list->nSize; ++i) {
      const ENG20BlockIndex* b = (const ENG20BlockIndex*)list->pData[i];
      const bool thin = b->box.right == b->box.left || b->box.bottom == b->box.top;
      if (!thin || b->pixels > 3) return false;
    }
  return true;
}

// Number of marks named in a segment's mark list.
int MergedMarks(const CSegData* seg, TGlobalData* g) {
  if (!seg->markList || !g->wordComponents) return 0;
  int n = 0;
  for (int i = 0; i < g->wordComponents->nSize; ++i)
    if (seg->markList[i] != 0xFFFF) ++n;
  return n;
}

// Puts the result without marks back, with the component's own pixels.
void RestoreUnmarked(CSegData* seg, ENG20BlockIndex* comp, OUT_PUT copy, TGlobalData* g, uint8_t* shared) {
  GetData(seg, *comp, g, shared);
  CSegDataAssign(seg, copy);
  seg->markMerged = 0;
}

// The character rule of the first pass for a segment that reads well enough.
struct WordState {
  TGlobalData* g;
  int inkHeight;         // word ink rows
  int prevRight;         // right edge of the component before, -1 at the start
  bool prevRejectedL;    // the component before was left as an L read with a distance above 40
};

bool CharAccepted(const CSegData* s, const OUT_PUT& unmarked, int index, WordState w) {
  TGlobalData* g = w.g;
  const int c = s->code[0], m = s->measure, d = s->dist[0];
  const int cc = c & 0xFF;
  const int segH = s->inkBottom - s->inkTop + 1;
  switch (c) {
    case '6': return 2 * segH > w.inkHeight;
    case 'C': case 'G': case 'c': return d <= 19;
    case 'L': return d < 40;
    case 'b': case 'd': case 'r': case 'u': return m <= 19;
    case 'h': case 'm': return d < 20;
    case 't': return m < 20;
    case 'J':
      return index == 0 ||
             (m <= 19 && (s->box.left + s->box.right) / 2 > w.prevRight && !w.prevRejectedL);
    case 'M': case 'N': case 'k': case 'W': case 'w': return m < 40;
    case 'T': return d < 20 || w.inkHeight < 2 * Height(s->box);
    case '7': return d < 20;
    default: break;
  }
  if (g->representativeChar[cc] == 252)
    return s->markMerged && g->representativeChar[unmarked.code[0] & 0xFF] == 'u';
  if (g->symbolClass[cc] || g->representativeChar[cc] == 'l' || c == 'n' || c == 'V' || c == 'v' ||
      (c >= 20 && c <= 25) || c == 156)
    return false;
  return true;
}

// A piece tried as part of the character before it (an f's or t's crossbar end, a's tail).
bool JoinFits(const CSegData* prev, const CSegData* s) {
  const int gap = s->box.left - prev->box.right;
  const int ph = Height(prev->box);
  switch (prev->code[0]) {
    case 'f': return gap <= 1 && s->box.bottom < prev->box.top + ph / 4;
    case 'a': return gap < ph / 6 && s->box.bottom < prev->box.bottom;
    case 't': return gap <= 1 && s->box.bottom <= prev->box.top;
    default: return false;
  }
}

// Measures the previous character over both components; the joined segment, or null when it does not
// read as the same character well.
CSegData* JoinPrevious(CSegData* prev, ENG20BlockIndex* prevComp, ENG20BlockIndex* comp, TGlobalData* g,
                       uint8_t* shared) {
  CSegData* j = NewCSegData();
  if (!j) return nullptr;
  j->box = prevComp->box;
  UnionRect(&j->box, &comp->box);
  if (!InitMem(j, shared)) {
    DeleteCSegData(j);
    return nullptr;
  }
  GetPartData(j, *prevComp, g, 0);
  GetPartData(j, *comp, g, 1);
  if (prev->markMerged && AddDot(j, g, 0) > 0) j->markMerged = 1;
  CheckMeasure(j, g, 0, 1);
  if (j->count > 0 && j->code[0] == prev->code[0] && j->measure < 60 && j->dist[0] < 100) return j;
  DeleteCSegData(j);
  return nullptr;
}

// An unused mark under the box, at most half the box's height below it, less tall than the box, at
// least half its width and overlapping half of its columns: the lower loop of a g cut off its bowl.
bool LoopUnder(const tagENG20RECT& b, ENG20Array& marks) {
  const int w = b.right - b.left + 1, h = b.bottom - b.top + 1;
  for (int i = 0; i < marks.nSize; ++i) {
    const ENG20BlockIndex* m = ComponentAt(marks, i);
    const tagENG20RECT& k = m->box;
    const int mw = k.right - k.left + 1, mh = k.bottom - k.top + 1;
    const int overlap = (k.right < b.right ? k.right : b.right) - (k.left > b.left ? k.left : b.left) + 1;
    if (!m->used && k.top > b.bottom - 2 && k.top - b.bottom <= h / 2 && mh < h && 2 * mw >= w && 2 * overlap >= w)
      return true;
  }
  return false;
}

bool TriesMarksByShape(uint8_t r) { return r && strchr("lp!J[]z", r) != nullptr; }

// The placeholder of one unreadable stretch, its image filed for the second round.
CSegData* StretchPlaceholder(ENG20CNCRec* rec, int from, int to, const char* narrow, TGlobalData* g) {
  CSegData* s = NewCSegData();
  if (!s) return nullptr;
  s->box = ComponentAt(rec->components, from)->box;
  for (int k = from + 1; k <= to; ++k) UnionRect(&s->box, &ComponentAt(rec->components, k)->box);
  if (!InitMem(s, nullptr)) {
    DeleteCSegData(s);
    return nullptr;
  }
  for (int k = from; k <= to; ++k) GetPartData(s, *ComponentAt(rec->components, k), g, k - from);
  s->attr[0] = 0;
  if (AddDot(s, g, 1) > 0) {
    s->markMerged = 1;
    DelDot(s, g);
  }
  GetRealHeight(s);
  s->code[0] = '~';
  s->count = 0;
  s->dist[0] = 200;
  s->measure = 200;
  // Packed rows, then the number of components and their narrow flags.
  const int w = s->box.right - s->box.left + 1, h = s->box.bottom - s->box.top + 1;
  const size_t packed = (size_t)(w + 7) / 8 * (size_t)h;
  const int n = to - from + 1;
  uint8_t* image = (uint8_t*)malloc(packed + 1 + (size_t)n);
  if (image) {
    Convert(s->pixels, w, h, 8, nullptr, image);
    image[packed] = (uint8_t)n;
    for (int k = 0; k < n; ++k) image[packed + 1 + k] = (uint8_t)narrow[from + k];
    if (!g->suspectImages || ArrayAdd(g->suspectImages, image) < 0) free(image);
  }
  return s;
}

// The period or apostrophe a left-over mark makes beside the segment: 1 period, 2 apostrophe, 0 none.
int MarkBeside(const CSegData* s, const ENG20BlockIndex* mk, bool italic, int gapBefore, bool first) {
  const tagENG20RECT& b = s->box;
  const tagENG20RECT& m = mk->box;
  const int mid = (b.top + b.bottom) / 2;
  if (m.left >= b.left && m.left <= b.right && m.top < b.bottom && m.bottom > mid) {
    bool clear = true;
    const int top = m.top - 2 > b.top ? m.top - 2 : b.top;
    const int bottom = m.bottom < b.bottom ? m.bottom : b.bottom;
    for (int y = top; y <= bottom && clear; ++y)
      for (int x = m.right + 1; x < b.right && clear; ++x)
        if (x >= b.left && s->pixels[(size_t)(y - b.top) * s->width + (x - b.left)]) clear = false;
    if (clear) return 1;
  }
  const int mw = m.right - m.left + 1;
  if (italic && m.left <= b.left && m.right >= b.left && m.right <= b.right && m.bottom < mid &&
      (first || gapBefore > mw / 2))
    return 2;
  return 0;
}

CSegData* MarkSegment(ENG20BlockIndex* mk, uint16_t code, bool withPixels) {
  CSegData* s = NewCSegData();
  if (!s) return nullptr;
  if (withPixels) {
    if (!GetData_Dot(s, *mk, nullptr)) {
      DeleteCSegData(s);
      return nullptr;
    }
  } else {
    s->box = mk->box;
    s->width = (int16_t)(mk->box.right - mk->box.left + 1);
  }
  s->inkTop = 0;
  s->inkBottom = (int16_t)(mk->box.bottom - mk->box.top);
  s->bodyTop = 0;
  if (withPixels && code == '.' && Is_Comma(s)) code = ',';
  s->code[0] = code;
  s->dist[0] = 200;
  s->count = 1;
  s->measure = 1;
  return s;
}

// Everything one word call holds, released together.
struct WordWork {
  ENG20CNCRec rec;
  ENG20Array groups;
  uint8_t* shared = nullptr;
  char* states = nullptr;
  char* narrow = nullptr;
  bool groupsMade = false;
  TGlobalData* g;
  explicit WordWork(TGlobalData* rec0) : g(rec0) {
    memset(&rec, 0, sizeof(rec));
    memset(&groups, 0, sizeof(groups));
  }
  ~WordWork() {
    if (groupsMade) {
      for (int i = 0; i < groups.nSize; ++i) DeleteGroup((ENG20Array*)groups.pData[i]);
      ArrayTerm(&groups);
    }
    FreeCNCRec(&rec);
    free(shared);
    free(states);
    free(narrow);
    FreeWordBuffers(g);
  }
};

}  // namespace

CSegData* NewCSegData() {
  CSegData* s = (CSegData*)malloc(sizeof(CSegData));
  if (s) CSegDataInit(s);
  return s;
}

// Segments that stay in a group keep their own pixels: the shared word buffer is overwritten by the
// next segment, and result assembly and the second pass read the pixels again.
int OwnSegPixels(CSegData* seg) {
  if (!seg->pixels || seg->ownsPixels) return 1;
  const size_t n = (size_t)(seg->box.bottom - seg->box.top + 1) * (size_t)seg->width;
  uint8_t* own = (uint8_t*)malloc(n ? n : 1);
  if (!own) return 0;
  memcpy(own, seg->pixels, n);
  seg->pixels = own;
  seg->ownsPixels = 1;
  return 1;
}

int SettleMergedMarks(CSegData* seg, ENG20BlockIndex* comp, OUT_PUT unmarked, TGlobalData* g, uint8_t* buffer) {
  static const uint8_t kUmlauts[] = {0xC4, 0xCB, 0xCF, 0xD6, 0xDC, 0xE4, 0xEB, 0xEF, 0xF6, 0xFC, 0xFF};
  unmarked.markList = nullptr;
  const int c = seg->code[0];
  const bool umlaut = c < 256 && memchr(kUmlauts, c, sizeof(kUmlauts)) != nullptr;
  if (umlaut && MergedMarks(seg, g) == 1) {
    int markIndex = -1;
    for (int k = 0; k < g->wordComponents->nSize && markIndex < 0; ++k)
      if (seg->markList[k] != 0xFFFF) markIndex = seg->markList[k];
    ENG20BlockIndex* mk =
        markIndex >= 0 && markIndex < g->wordComponents->nSize ? ComponentAt(*g->wordComponents, markIndex) : nullptr;
    const int markW = mk ? mk->box.right - mk->box.left + 1 : 1 << 20;
    // A dot as small against a wide letter is a speck, not half of a diaeresis.
    bool drop = !g->dottedClass[unmarked.code[0] & 0xFF] && seg->markList && seg->box.right - seg->box.left >= 3 * markW;
    if (c == 0xFC && unmarked.code[0] == 0xFC) drop = true;
    if (drop) {
      RestoreUnmarked(seg, comp, unmarked, g, buffer);
      return 0;
    }
  }
  CheckDotChar(seg, unmarked);
  if (seg->markMerged) return 1;
  // The result without marks was taken: the component's own pixels go with it.
  RestoreUnmarked(seg, comp, ResultCopy(*seg), g, buffer);
  return 0;
}

int MarkRuleNames(int r, TGlobalData* g) {
  struct Rule {
    int code;
    const char* reprs;
  };
  static const Rule kRules[] = {{102, "oA"},     {103, "oAEeu"},  {104, "Aou"},    {105, "AENenou"},
                                {106, "AEeiou"}, {107, "Aeo"},    {108, "Ao"},     {109, "AEeo"},
                                {110, "AEeoiu"}, {111, "AEeoiu"}, {112, "aeou\x1e"}};
  if (r <= 0 || r > 255) return 0;
  for (const Rule& rule : kRules)
    if (g->languageLoaded[rule.code] && strchr(rule.reprs, r)) return 1;
  return 0;
}

void CheckDotChar(CSegData* seg, OUT_PUT alternative) {
  if (!seg) return;
  int m = seg->measure;
  const int c = seg->code[0];
  if ((c >= 192 && c <= 255) || c < 20 || (c >= 26 && c <= 30)) m /= 2;
  if (m >= 61 && alternative.measure + 35 < m) {
    alternative.markList = nullptr;
    CSegDataAssign(seg, alternative);
    seg->markMerged = 0;
  }
}

void FreeWordBuffers(TGlobalData* g) {
  free(g->wordPixels);
  free(g->convertBuffer);
  g->wordPixels = nullptr;
  g->convertBuffer = nullptr;
  g->wordComponents = nullptr;
}

int WordRec(uint8_t* image, int width, int height, char* buffer, tagENG20RECT& inkBox, TGlobalData* g) {
  if (!image || !buffer || !g || width <= 0 || height <= 0 || width > 32767 || height > 32767) return 0;
  const int rowBytes = (width + 7) / 8;
  int inkTop = -1, inkBottom = -1;
  for (int y = 0; y < height && inkTop < 0; ++y)
    for (int x = 0; x < rowBytes; ++x)
      if (image[(size_t)y * rowBytes + x]) {
        inkTop = y;
        break;
      }
  g->wordInkBox[0] = (int16_t)inkTop;
  if (inkTop < 0) return 0;
  for (int y = height - 1; y >= inkTop && inkBottom < 0; --y)
    for (int x = 0; x < rowBytes; ++x)
      if (image[(size_t)y * rowBytes + x]) {
        inkBottom = y;
        break;
      }
  g->wordInkBox[1] = (int16_t)inkBottom;
  g->wordInkBox[2] = 0;
  g->wordInkBox[3] = (int16_t)(width - 1);
  inkBox.left = 0;
  inkBox.top = (int16_t)inkTop;
  inkBox.right = (int16_t)(width - 1);
  inkBox.bottom = (int16_t)inkBottom;
  if (inkBottom - inkTop > ENG20_WORD_MAX_ROWS - 1) return 0;

  // The word's memory lives in the holder; any allocation that fails ends the word with nothing.
  FreeWordBuffers(g);
  WordWork work(g);
  ENG20CNCRec& rec = work.rec;
  if (!ArrayInit(&rec.components, 50, 50) || !ArrayInit(&rec.marks, 50, 50) || !ArrayInit(&rec.spare, 50, 50))
    return 0;
  if (!GetBlocks(&rec, image, width, height, 2, g, 0)) return 0;
  if (rec.components.nSize == 0 || rec.components.nSize > ENG20_WORD_MAX_COMPONENTS) return 0;
  if (OnlyScanSpecks(rec, inkBottom - inkTop + 1, height)) return 0;
  if (!ArrayInit(&work.groups, 50, 50)) return 0;
  work.groupsMade = true;
  g->wordPixels = Convert(image, width, height, 1, nullptr, nullptr);
  const size_t convertBytes = (size_t)height * (size_t)rowBytes;
  g->convertBuffer = (uint8_t*)malloc(convertBytes < (size_t)kConvertLimit ? convertBytes : (size_t)kConvertLimit);
  work.states = (char*)calloc(ENG20_WORD_COMPONENTS, 1);
  work.narrow = (char*)calloc(ENG20_WORD_COMPONENTS, 1);
  work.shared = (uint8_t*)malloc((size_t)(inkBottom - inkTop + 1) * (size_t)width);
  if (!g->wordPixels || !g->convertBuffer || !work.states || !work.narrow || !work.shared) return 0;
  g->wordPixelsWidth = width;
  g->wordPixelsHeight = height;
  g->wordComponents = &rec.marks;
  g->wordTop = rec.box.top;
  g->wordBottom = rec.box.bottom;
  g->italicLine = 0;
  char* states = work.states;
  char* narrow = work.narrow;
  uint8_t* shared = work.shared;
  ENG20Array* groups = &work.groups;

  WordState ws{g, inkBottom - inkTop + 1, -1, false};
  CSegData* prev = nullptr;  // the segment the component before left in the groups
  int prevIndex = -1;        // its component
  ENG20BlockIndex* prevComp = nullptr;
  bool failed = false;
  for (int i = 0; i < rec.components.nSize && !failed; ++i) {
    ENG20BlockIndex* comp = ComponentAt(rec.components, i);
    const bool rejectedL = ws.prevRejectedL;
    ws.prevRejectedL = false;
    CSegData* seg = NewCSegData();
    if (!seg || !GetData(seg, *comp, g, shared)) {
      DeleteCSegData(seg);
      break;
    }
    const tagENG20RECT& b = comp->box;
    const bool small = b.right - b.left <= 4 && b.bottom - b.top <= 4;
    OUT_PUT unmarked;
    OUT_PUTInit(&unmarked);
    bool marksTriedByShape = false, merged = false, dotOver = false;
    if (small) {
      GetRealHeight(seg);
      seg->code[0] = Is_Comma(seg) ? ',' : '.';
      seg->dist[0] = 100;
      seg->count = 1;
      seg->measure = 40;
    } else {
      CheckMeasure(seg, g, 0, 1);
      unmarked = ResultCopy(*seg);
      const uint8_t r = g->representativeChar[seg->code[0] & 0xFF];
      const int c = seg->code[0];
      marksTriedByShape = TriesMarksByShape(r);
      const bool tryMarks = marksTriedByShape || c == 'i' || c == 'j' ||
                            seg->box.right - seg->box.left < Height(seg->box) / 2 || seg->measure > 50 ||
                            (c != '-' && c != '_' && MarkRuleNames(r, g));
      if (tryMarks && AddDot(seg, g, 1) > 0) {
        seg->markMerged = 1;
        CheckMeasure(seg, g, 0, 1);
        merged = true;
        if (g->representativeChar[seg->code[0] & 0xFF] == 'p' &&
            g->representativeChar[unmarked.code[0] & 0xFF] == 'p' && unmarked.measure <= 50) {
          RestoreUnmarked(seg, comp, unmarked, g, shared);
          merged = false;
        }
      }
      if (merged) merged = SettleMergedMarks(seg, comp, unmarked, g, shared) != 0;
      // The bowl of a g whose link to its lower loop broke on a scan reads 'o' (or the zero, the same
      // ring at its own size); the loop was set aside as a mark under it. With the loop the letter is
      // a g, or it stays as it was.
      if (!merged && (seg->code[0] == 'o' || seg->code[0] == '0') && LoopUnder(seg->box, rec.marks) &&
          AddDot(seg, g, 1) > 0) {
        seg->markMerged = 1;
        CheckMeasure(seg, g, 0, 1);
        merged = seg->count > 0 && seg->code[0] == 'g' && seg->measure < 60;
        if (!merged) RestoreUnmarked(seg, comp, unmarked, g, shared);
      }
    }
    dotOver = merged ? true : HasDotInTop(seg, g) != 0;
    const int c = seg->code[0];
    const int cc = c & 0xFF;
    const uint8_t r = g->representativeChar[cc];
    // Components that must not be cut at a valley.
    if (seg->box.right - seg->box.left < 6) narrow[i] = 1;
    if (seg->measure < 50 && (g->symbolClass[cc] || r == 'e' || (r == 'l' && c != 'L') || c == 'i') &&
        (!g->markLevel[cc] || 2 * Height(seg->box) < g->wordBottom - g->wordTop + 1))
      narrow[i] = 1;
    if (!dotOver && ((c == 'r' && seg->measure < 50) || (c == 'n' && seg->dist[0] < 20))) narrow[i] = 1;

    // Joining to the character before.
    if (prev && prevComp) {
      const bool candidate = small ? (i > 0 && states[i - 1] == kOwnGroup)
                                   : (g->markLevel[cc] != 0 ||
                                      (narrow[i] && Height(seg->box) < Height(prev->box) / 3));
      if (candidate && JoinFits(prev, seg)) {
        CSegData* joined = JoinPrevious(prev, prevComp, comp, g, shared);
        if (joined) {
          int gi = -1;
          for (int k = groups->nSize - 1; k >= 0 && gi < 0; --k)
            if (GroupSeg(groups, k) == prev) gi = k;
          if (gi >= 0 && OwnSegPixels(joined)) {
            ENG20Array* group = (ENG20Array*)groups->pData[gi];
            DeleteCSegData(prev);
            group->pData[0] = joined;
            prev = joined;
            states[i] = kJoined;
            DeleteCSegData(seg);
            ws.prevRight = comp->box.right;
            continue;
          }
          DeleteCSegData(joined);
        }
      }
    }

    // An f whose right edge the component starts under is no f alone.
    const bool underF = prev && prev->code[0] == 'f' && !prev->markMerged && comp->box.left < prev->box.right;
    auto makeFProvisional = [&]() {
      prev->code[1] = 0;
      prev->count = 2;
      const int owner = states[prevIndex] == kJoined && prevIndex > 0 ? prevIndex - 1 : prevIndex;
      states[owner] = kProvisional;
    };
    if (underF && marksTriedByShape && !merged && (r != 'p' || seg->measure >= 101)) {
      makeFProvisional();
      DeleteCSegData(seg);
      prev = nullptr;
      prevComp = nullptr;
      ws.prevRight = comp->box.right;
      continue;
    }
    if (c == 'P')
      for (int k = 1; k < seg->count; ++k)
        if (seg->code[k] == 'e') seg->measure = 100;

    bool accepted = !small && seg->count > 0 && seg->measure < 60 && seg->dist[0] < 100 &&
                    CharAccepted(seg, unmarked, i, WordState{g, ws.inkHeight, ws.prevRight, rejectedL});
    const bool colon = !accepted && g->recogMode != 0 && c == ':' && seg->count > 0 && seg->measure < 60;
    if (accepted || colon) {
      int state = kOwnGroup;
      seg->dist[0] = 0;
      DelDot(seg, g);
      if (merged && !g->dottedClass[cc]) seg->attr[0] = (int16_t)(seg->attr[0] | ENG20_ATTR_FOREIGN_PARTS);
      if (accepted && c == 'a' && !merged && dotOver) {
        seg->code[1] = 0;
        seg->count = 2;
        state = kProvisional;
      }
      if (!PlaceGroup(groups, seg, -1)) {
        failed = true;
        break;
      }
      if (states[i] == kPending) states[i] = (char)state;
      prev = seg;
      prevIndex = i;
      prevComp = comp;
      ws.prevRight = comp->box.right;
      continue;
    }
    if (c == 'L' && seg->dist[0] > 40) ws.prevRejectedL = true;
    const int measure = seg->measure;
    DeleteCSegData(seg);
    seg = nullptr;

    // The valley cut of a component that reads badly.
    if (!small && !narrow[i] && (measure > 50 || (!merged && dotOver))) {
      CSegData* whole = NewCSegData();
      ENG20Array pieces;
      const bool piecesMade = ArrayInit(&pieces, 50, 50) != 0;
      if (whole && piecesMade && GetData(whole, *comp, g, shared)) {
        const int n = ProjectSeg(comp, whole, &pieces, g);
        const int rows = whole->box.bottom - whole->box.top + 1;
        const int64_t need = 2 * ((int64_t)rows * n + comp->runs->nSize);
        // Each piece may bring a leftover component beside it; the per-word arrays bound them.
        const bool room = rec.runCapacity - rec.runCount > need &&
                          rec.components.nSize + 2 * n + 1 <= ENG20_WORD_COMPONENTS;
        if (n > 0 && room) {
          for (int k = 0; k < pieces.nSize; ++k) OwnSegPixels((CSegData*)pieces.pData[k]);
          const int before = groups->nSize;
          const int made = SplitBlock(groups, &rec, states, i, whole, &pieces);
          if (groups->nSize > before) {
            i += made - 1;
            prev = GroupSeg(groups, groups->nSize - 1);
            prevIndex = -1;
            for (int k = i; k >= 0 && prevIndex < 0; --k)
              if (states[k] == kOwnGroup) prevIndex = k;
            prevComp = prevIndex >= 0 ? ComponentAt(rec.components, prevIndex) : nullptr;
            ws.prevRight = ComponentAt(rec.components, i)->box.right;
            CSegDataArrayFreeItem(&pieces);
            ArrayTerm(&pieces);
            DeleteCSegData(whole);
            continue;
          }
        }
      }
      CSegDataArrayFreeItem(&pieces);
      ArrayTerm(&pieces);
      DeleteCSegData(whole);
    }
    if (underF) makeFProvisional();
    prev = nullptr;
    prevComp = nullptr;
    prevIndex = -1;
    ws.prevRight = comp->box.right;
  }

  // Second pass: marks beside accepted letters, and the placeholders of unread stretches.
  int cursor = 0;
  const int n = rec.components.nSize;
  for (int i = 0; i < n && !failed; ++i) {
    const int state = states[i];
    if (state == kJoined) continue;
    if (state == kOwnGroup) {
      if (cursor >= groups->nSize) break;
      CSegData* s = GroupSeg(groups, cursor);
      const bool italic = s && (s->attr[0] & 1);
      const int gapBefore = i > 0 ? ComponentAt(rec.components, i)->box.left - ComponentAt(rec.components, i - 1)->box.right : 0;
      for (int j = 0; s && j < rec.marks.nSize; ++j) {
        ENG20BlockIndex* mk = ComponentAt(rec.marks, j);
        if (mk->used || !s->pixels) continue;
        const int kind = MarkBeside(s, mk, italic, gapBefore, i == 0);
        if (kind == 1) {
          CSegData* dot = MarkSegment(mk, '.', true);
          if (dot && PlaceGroup(groups, dot, cursor + 1)) ++cursor;
        } else if (kind == 2) {
          CSegData* apo = MarkSegment(mk, '\'', false);
          if (apo && PlaceGroup(groups, apo, cursor)) ++cursor;
        }
      }
      ++cursor;
      continue;
    }
    // A stretch of pending and provisional components, of at most as many components as the second
    // round reads: a longer one came back unread as a whole ("Conditions ~" for a run of 32 typed
    // dashes, which as symbols are never taken in this pass), so it is filed in parts.
    int to = i, provisional = 0;
    while (to + 1 < n && to - i + 1 < ENG20_STRETCH_MAX_COMPONENTS &&
           (states[to + 1] == kPending || states[to + 1] == kProvisional))
      ++to;
    for (int k = i; k <= to; ++k) provisional += states[k] == kProvisional;
    CSegData* holder = StretchPlaceholder(&rec, i, to, narrow, g);
    if (holder) {
      int at = cursor + provisional;
      if (at > groups->nSize) at = groups->nSize;
      if (PlaceGroup(groups, holder, at)) cursor = at + 1;
      else cursor = at;
    } else {
      cursor += provisional;
    }
    i = to;
  }
  return GetResult(groups, (_charinfo*)buffer, g);
}

void RearrangeWord(_wordinfo* word) {
  if (!word || !word->chars) return;
  // Insertion sort on the list keeps equal left edges in their order.
  _charinfo* sorted = nullptr;
  for (_charinfo* c = word->chars; c;) {
    _charinfo* next = c->next;
    _charinfo** at = &sorted;
    while (*at && (*at)->box.left <= c->box.left) at = &(*at)->next;
    c->next = *at;
    *at = c;
    c = next;
  }
  word->chars = sorted;
}

void DeletUnderLine(_wordinfo* word) {
  if (!word) return;
  _charinfo* prevChar = nullptr;
  for (_charinfo* c = word->chars; c;) {
    _charinfo* next = c->next;
    if (next && c->count > 0 && (c->code[0] == '_' || c->code[0] == '-') &&
        c->box.right >= (next->box.left + next->box.right) / 2) {
      if (prevChar) prevChar->next = next;
      else word->chars = next;
      free(c);
      --word->charCount;
    } else {
      prevChar = c;
    }
    c = next;
  }
}
