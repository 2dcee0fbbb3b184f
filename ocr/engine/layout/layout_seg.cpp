// The layout driver Doc_SegPage / Doc_SegDriver and the pipeline Doc_Seg over the working record.
#include "layout_seg.h"

#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <initializer_list>

#include "components.h"
#include "font_direction.h"
#include "frames.h"
#include "huge_rect.h"
#include "page_map.h"
#include "reading_order.h"
#include "rect_combine.h"
#include "separation.h"
#include "table_rules.h"
#include "block_cut.h"
#include "text_picture.h"
#include "titles.h"

namespace {

// The working arrays of one run of the pipeline.
struct SegArrays {
  // The destructor frees these arrays on each return from Doc_Seg. The components and the plain
  // malloc buffers are not covered and need their own release.
  rectARRAY tables, huge, pictures, text, hTitles, vTitles, hText, vText, areas;
  lineARRAY hLines, vLines;
  SegArrays() {
    for (rectARRAY* a : {&tables, &huge, &pictures, &text, &hTitles, &vTitles, &hText, &vText, &areas})
      rectARRAYInit(a);
    lineARRAYInit(&hLines);
    lineARRAYInit(&vLines);
  }
  ~SegArrays() {
    for (rectARRAY* a : {&tables, &huge, &pictures, &text, &hTitles, &vTitles, &hText, &vText, &areas})
      rectARRAYFree(a);
    lineARRAYFree(&hLines);
    lineARRAYFree(&vLines);
  }
};

// A null callback means the run cannot be cancelled.
bool Cancelled(const _doc* doc) { return doc->cancel && doc->cancel(); }

// Touching ends do not count: 0..10 and 10..20 give false, 0..10 and 9..20 give true.
bool Overlap(int64_t a0, int64_t a1, int64_t b0, int64_t b1) {
  // Strictly inside, or equal starts when the other starts strictly before this one ends.
  return (a0 > b0 && a0 < b1) || (b0 > a0 && b0 < a1) || (a0 == b0 && b0 < a1);
}

// A map pixel stands for 4 page pixels a side and the bounds are inclusive, so columns 2..5 become
// 8..23. The last map pixel can reach past the page, hence the clamp: right 250 gives 1003, cut to
// 1000 on a page 1001 wide.
void ToPage(rect_str* r, int64_t width, int64_t height) {
  r->left *= 4;
  r->top *= 4;
  r->right = r->right * 4 + 3;
  r->bottom = r->bottom * 4 + 3;
  if (r->right >= width) r->right = (int32_t)(width - 1);
  if (r->bottom >= height) r->bottom = (int32_t)(height - 1);
}

}  // namespace

// Works on the reduced map until the blocks are in reading order, then turns them into page
// pixels, filters them and builds the list. A nonzero return from a step ends the run. A page
// without text or pictures returns 0 with *out null, so callers must accept an empty result as
// success.
uint32_t Doc_Seg(_doc* doc, DocArea** out) {
  *out = nullptr;
  SegArrays s;
  MAPINFO& map = doc->map;
  if (Doc_CompressMap(doc)) return DOC_FAILED;
  if (!map.bits) return DOC_BAD_PAGE;
  // Components of the smeared page copy.
  DocCNCRec comps;
  CNCRecInit(&comps);
  {
    // The smearing gets a copy because the page bits are the caller's and are used again near the
    // end.
    uint8_t* copy = (uint8_t*)malloc((size_t)doc->page.size);
    if (!copy) return DOC_FAILED;
    memcpy(copy, doc->page.bits, (size_t)doc->page.size);
    MAPINFO smeared = doc->page;
    smeared.bits = copy;
    Doc_AdjustMap(doc, &smeared);
    CNCRec_CreateNCRec(&comps, copy, doc->page.width, doc->page.height);
    int ok = CNCRec_RecNameCard(&comps);
    free(copy);
    if (!ok) return DOC_FAILED;
  }
  int font = 0;
  Doc_GetFont(doc, &comps, &font);
  // Integer steps: a measured 30 gives a height of 38 and a mapFont of 9. F is the unit of most
  // tolerances below, in map pixels.
  doc->fontHeight = font * 4 / 3 - 2;
  doc->mapFont = doc->fontHeight / 4;
  const int F = doc->mapFont, dpi = doc->dpi;
  uint32_t rc = Doc_DelPot(doc, &map);
  if (!rc) rc = Doc_GetFrame(doc, &map, 1);
  if (rc) {
    CNCRecFree(&comps);
    return rc;
  }
  if (!rectARRAY_SetSize(&s.tables, 20) || !rectARRAY_SetSize(&s.huge, 20) || !rectARRAY_SetSize(&s.pictures, 20) ||
      !rectARRAY_SetSize(&s.text, 20) || !lineARRAY_SetSize(&s.hLines, 20) || !lineARRAY_SetSize(&s.vLines, 20)) {
    CNCRecFree(&comps);
    return DOC_FAILED;
  }
  rc = Doc_GetHugeRect(doc, &comps, &s.huge, &s.pictures, &s.tables, &s.hLines, &s.vLines);
  CNCRecFree(&comps);
  if (rc) return rc;
  if (Doc_InterRect(&s.tables, &s.huge)) return DOC_FAILED;
  // The steps from here to Doc_Seperate work on a map altered for finding text blocks. This copy,
  // taken before the first of them, brings the earlier ink back afterwards.
  uint8_t* saved = (uint8_t*)malloc((size_t)map.size);
  if (!saved) return DOC_FAILED;
  memcpy(saved, map.bits, (size_t)map.size);
  Doc_ClearLine(&map, &s.hLines);
  Doc_ClearLine(&map, &s.vLines);
  // Both line arrays get two more slots per table and large block before Doc_ExpandRect receives
  // them: 3 tables and 2 blocks make 10. A failed growth leaves null items, so that is tested
  // before the calls.
  const int n = 2 * (s.tables.count + s.huge.count);
  if (n) {
    lineARRAY_Increase(&s.hLines, n);
    lineARRAY_Increase(&s.vLines, n);
    if (!s.hLines.items || !s.vLines.items || Doc_ExpandRect(doc, &s.tables, 1, &s.hLines, &s.vLines, 2 * F) ||
        Doc_ExpandRect(doc, &s.huge, 1, &s.hLines, &s.vLines, 2 * F)) {
      free(saved);
      return DOC_FAILED;
    }
  }
  Doc_FillRect(&map, &s.tables);
  Doc_FillRect(&map, &s.huge);
  // The callback is asked before and after the separation, and a cancel is reported as DOC_FAILED.
  // On this path saved is released here, while map.bits is left to DocFree.
  if (Cancelled(doc) ||
      Doc_Seperate(doc, &map, F / 2, &s.hLines, F, &s.vLines, F, &s.tables, &s.huge, &s.text) || Cancelled(doc)) {
    free(saved);
    return DOC_FAILED;
  }
  // Ownership changes hands: the altered map is freed and saved becomes map.bits, which DocFree
  // releases. The returns below therefore have no local buffer to free.
  free(map.bits);
  map.bits = saved;
  if (Doc_CompressRect(doc, &map, &s.text)) return DOC_FAILED;
  Doc_WidenLoneGlyphs(doc, &s.text);
  if (Doc_KickText(doc, &s.text, 2 * F / 3)) return DOC_FAILED;
  // Pictures give way to the text blocks they overlap.
  for (int i = 0; i < s.pictures.count; ++i) {
    rect_str& P = s.pictures.items[i];
    for (int j = 0; j < s.text.count; ++j) {
      const rect_str& T = s.text.items[j];
      // Two ranges overlap when their joint span is shorter than their lengths added. Columns
      // 0..10 and 8..20 span 20 against 22, so they overlap; 0..10 and 10..20 span 20 against 20
      // and do not.
      if (std::max(P.right, T.right) - std::min(P.left, T.left) < (P.right - P.left) + (T.right - T.left)) {
        // A picture edge strictly inside the text block moves to that block's near or far side:
        // picture rows 0..50 against text rows 40..80 become 0..40. A picture that reaches past
        // the text at both ends keeps its rows.
        if (T.top < P.bottom && P.bottom < T.bottom) P.bottom = T.top;
        if (T.top < P.top && P.top < T.bottom) P.top = T.bottom;
      }
      // This test sees the rows as just trimmed. A picture already pulled clear of the block no
      // longer overlaps it in height and so keeps its left and right edges.
      if (std::max(P.bottom, T.bottom) - std::min(P.top, T.top) < (P.bottom - P.top) + (T.bottom - T.top)) {
        if (T.left < P.right && P.right < T.right) P.right = T.left;
        if (T.left < P.left && P.left < T.right) P.left = T.right;
      }
    }
    // A picture lying inside a text block comes out inverted: rows 45..60 in text 40..80 become
    // bottom 40 and top 80. It is collapsed to zero extent here so that later steps do not meet
    // negative sizes.
    if (P.right < P.left) P.left = P.right;
    if (P.bottom < P.top) P.top = P.bottom;
  }
  // The order matters, as each call takes the lists the previous ones left, and the first nonzero
  // return stops the chain. At 300 dpi dpi / 60 is 5; with F = 9 the wider gap is 19.
  if (Doc_MovetoLarge(doc, &s.pictures, &s.text) || Doc_InterRect(&s.tables, &s.pictures) ||
      Doc_InterRect(&s.text, &s.pictures) || Doc_CombineSelf(&s.pictures, 0, 0) ||
      Doc_CombineRect(doc, &s.pictures, dpi / 60, 1) || Doc_CombineSelf(&s.pictures, 2 * F + 1, 2 * F + 1) ||
      Doc_InterRect(&s.text, &s.pictures))
    return DOC_FAILED;
  if (!rectARRAY_SetSize(&s.hTitles, 10) || !rectARRAY_SetSize(&s.vTitles, 10)) return DOC_FAILED;
  if (Doc_PickTitle(doc, &s.pictures, &s.hTitles, &s.vTitles, &map) || Doc_BackToText(doc, &s.hTitles, &s.text) ||
      Doc_BackToText(doc, &s.vTitles, &s.text) || Doc_BackToText(doc, &s.pictures, &s.text))
    return DOC_FAILED;
  if (Doc_KickRect(&s.hTitles, 0, 2 * F / 3) || Doc_KickRect(&s.vTitles, 0, 2 * F / 3) ||
      Doc_InterRect(&s.text, &s.pictures) || Doc_InterRect(&s.hTitles, &s.text) || Doc_InterRect(&s.vTitles, &s.text) ||
      Doc_TexttoPic(doc, &s.text, &s.pictures) || Doc_KickText(doc, &s.text, F / 3) ||
      Doc_CombineText(doc, &s.text, &s.pictures))
    return DOC_FAILED;
  if (!rectARRAY_SetSize(&s.hText, 5) || !rectARRAY_SetSize(&s.vText, 5)) return DOC_FAILED;
  if (Doc_apart_Text(&s.text, &s.hText, &s.vText) || Doc_CombineSelf(&s.pictures, 0, 0)) return DOC_FAILED;
  if (Doc_TitleToText(doc, &s.hTitles, &s.hText, 1) || Doc_TitleToText(doc, &s.vTitles, &s.vText, 0))
    return DOC_FAILED;
  // Tables join the list of the page's main direction, so they are put in order together with the
  // main text.
  for (int i = 0; i < s.tables.count; ++i) {
    rect_str t = s.tables.items[i];
    t.type = 4;
    if (!DocAppendRect(doc->direction == 1 ? &s.hText : &s.vText, t, 10)) return DOC_FAILED;
  }
  // Titles still in their own lists after Doc_TitleToText become separate blocks, and they are
  // added before the ordering so that it places them too.
  for (int i = 0; i < s.hTitles.count; ++i) {
    rect_str t = s.hTitles.items[i];
    t.type = 2;
    t.mark = -2;
    if (!DocAppendRect(&s.hText, t, 10)) return DOC_FAILED;
  }
  for (int i = 0; i < s.vTitles.count; ++i) {
    rect_str t = s.vTitles.items[i];
    t.type = 3;
    t.mark = -2;
    if (!DocAppendRect(&s.vText, t, 10)) return DOC_FAILED;
  }
  s.hTitles.count = s.vTitles.count = 0;
  if (Doc_RectOrder(doc, &s.hText, 1) || Doc_RectOrder(doc, &s.vText, 2)) return DOC_FAILED;
  // The text array is reused for the merged result. The main direction goes in first, so on a
  // horizontal page the horizontal blocks and tables are added before the vertical blocks.
  s.text.count = 0;
  rectARRAY* first = doc->direction == 1 ? &s.hText : &s.vText;
  rectARRAY* second = doc->direction == 1 ? &s.vText : &s.hText;
  if (Doc_AddRect(&s.text, first) || Doc_AddRect(&s.text, second)) return DOC_FAILED;
  if (s.text.count == 0 && s.pictures.count == 0) return 0;
  const int64_t W = doc->page.width, H = doc->page.height;
  // The capacity covers all text blocks, which is why the loop below stores them without a growth
  // check.
  if (!rectARRAY_SetSize(&s.areas, s.text.count + s.pictures.count)) return DOC_FAILED;
  for (int i = 0; i < s.text.count; ++i) {
    rect_str r = s.text.items[i];
    ToPage(&r, W, H);
    s.areas.items[s.areas.count++] = r;
  }
  // The pictures must be in page pixels before the next call, because areas already is and dpi /
  // 10 is a page distance, 30 at 300 dpi.
  for (int i = 0; i < s.pictures.count; ++i) ToPage(&s.pictures.items[i], W, H);
  if (Doc_CombineSelf_dis_Pic(&s.pictures, dpi / 10, dpi / 10, &s.areas)) return DOC_FAILED;
  for (int i = 0; i < s.pictures.count; ++i) {
    rect_str r = s.pictures.items[i];
    r.type = 1;
    if (!DocAppendRect(&s.areas, r, 10)) return DOC_FAILED;
  }
  // Compacts the list in place, keeping its order; kept cannot pass i. At 300 dpi a block must
  // exceed 30 pixels in both directions. Smaller ones other than pictures get a second chance in
  // the lone glyph test, which takes map pixels, hence the division by 4.
  int kept = 0;
  for (int i = 0; i < s.areas.count; ++i) {
    const rect_str& r = s.areas.items[i];
    // A page number standing alone is text however small; specks are no glyphs of text size.
    const bool keep = (r.right - r.left > dpi / 10 && r.bottom - r.top > dpi / 10) ||
                      (r.type != 1 && Doc_is_LoneGlyphBlock(doc, rect_str{r.left / 4, r.top / 4, r.right / 4,
                                                                          r.bottom / 4, 0, 0, r.type}));
    if (keep) s.areas.items[kept++] = r;
  }
  s.areas.count = kept;
  Doc_adjustRect(&s.areas);
  Doc_HoldEdgeMarks(doc, &s.areas);
  Doc_HoldCutWords(doc, &s.areas);
  Doc_JoinLineEnds(doc, &s.areas);
  // This call and the rule clearing below receive the caller's page rather than the map, so they
  // wait until the areas have been filtered and adjusted.
  Doc_ClearFram(doc, &doc->page, &s.areas);
  // A table's cells are read as text: its rules leave the page first.
  if (Doc_ClearTableRules(doc, &doc->page, &s.areas)) return DOC_FAILED;
  DocArea* head = nullptr;
  // Appending through the address of the last link keeps the order of areas and needs no special
  // case for the first node.
  DocArea** tail = &head;
  for (int i = 0; i < s.areas.count; ++i) {
    // An area that overlaps one already in the list, in rows and columns alike, is dropped.
    // Earlier entries win, and since pictures were appended after the text, they usually give way.
    const rect_str& r = s.areas.items[i];
    bool overlaps = false;
    for (DocArea* a = head; a && !overlaps; a = a->next)
      overlaps = Overlap(r.top, r.bottom, a->top, a->bottom) && Overlap(r.left, r.right, a->left, a->right);
    if (overlaps) continue;
    DocArea* node = (DocArea*)calloc(1, sizeof(DocArea));
    if (!node) {
      // When memory runs out midway, the areas gathered so far are returned as a success; failure
      // is reported just when there are none.
      if (!head) return DOC_FAILED;
      break;
    }
    *node = DocArea{r.type, r.left, r.top, r.right, r.bottom, nullptr};
    *tail = node;
    tail = &node->next;
  }
  *out = head;
  return 0;
}

// If the record cannot be allocated or the page is refused, *out is not written, so the caller
// must set it to null first, as Doc_SegPage does.
uint32_t Doc_SegDriver(uint8_t* image, int64_t width, int64_t height, int64_t dpi, int32_t mode, DocArea** out,
                       const _crect* window, TOCRCancelFunc cancel) {
  if (height < 200) {
    // Too low to analyse: the whole page is one horizontal text area.
    DocArea* area = (DocArea*)calloc(1, sizeof(DocArea));
    if (!area) return DOC_FAILED;
    // The zeroed node already has left, top and next right. The bounds are inclusive: a width of
    // 1000 gives 0..999.
    area->type = 2;
    area->right = width - 1;
    area->bottom = height - 1;
    *out = area;
    return DOC_OK;
  }
  // Zeroed memory covers the fields Doc_Init does not set, such as the band widths and stepTab.
  _doc* doc = (_doc*)calloc(1, sizeof(_doc));
  if (!doc) return DOC_FAILED;
  Doc_Init(doc);
  doc->cancel = cancel;
  uint32_t rc = Doc_Create(doc, image, width, height, dpi, mode, window);
  if (rc != DOC_OK) {
    DocFree(doc);
    return rc;
  }
  rc = Doc_Seg(doc, out);
  // The list nodes are separate allocations, so they outlive the record and its map.
  DocFree(doc);
  return rc;
}

DocArea* Doc_SegPage(uint8_t* image, uint64_t width, uint64_t height, TOCRCancelFunc cancel) {
  // The window is the whole page with inclusive bounds, so Doc_Create clears no pixel inside the
  // page width.
  _crect window = {0, 0, (int64_t)width - 1, (int64_t)height - 1};
  DocArea* list = nullptr;
  uint32_t rc = Doc_SegDriver(image, (int64_t)width, (int64_t)height, 300, 0, &list, &window, cancel);
  if (rc == DOC_OK) return list;
  // The list may still be null here, which the release loop accepts.
  DelDocAreaLink(list);
  return nullptr;
}
