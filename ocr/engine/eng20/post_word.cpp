// The rule chain of one word: measuring (positions and reference lines), the rules by the lines, then
// the word rules from codes and boxes. The driver runs the measuring itself (with pairing and
// inherited lines) and the rules through PostProc_WordRules; the third round runs the whole chain.
#include <stdlib.h>

#include "line_rules.h"
#include "word_rules.h"

void PostProc_WordRules(_wordinfo* w, _charPosinfo* records, int n, _baseline* groups, int count, int tHeight,
                        TGlobalData* g) {
  if (!w || !g || (w->flags & 0x1000)) return;
  PostProc_WordBaseLine(w, records, n, groups, count, tHeight, g);
  PostProc_FootOfE(w, g);
  PostProc_DigtalWord(w, g);
  PostProc_DigLett(w, g);
  if (g->extraWordRules) {
    PostProc_DigLett(w, g);
    PostProc_Lett2Digital(w);
  }
  PostProc_CheckParenthesisInLine(w, g->currentLine, g->previousLine);
  PostProc_Accidence(w, g);
  if (g->recogMode != 0) PostProc_FiltChinese(w);
  PostProc_Syl(w, groups, count, g);
  PostProc_Percent(w, g);
}

void PostProc_Word(_wordinfo* w, _charPosinfo* buf, int capacity, TGlobalData* g) {
  if (!w || !g) return;
  g->wordPosScratch = 0;
  PostProc_Percent(w, g);
  _baseline groups[10];
  for (_baseline& b : groups) BaselineReset(&b);
  // The caller's buffer serves ordinary words; a longer one (rebuilt from a line's gaps) gets its own.
  const int n = w->charCount > 0 ? w->charCount : 0;
  _charPosinfo* records = buf;
  _charPosinfo* own = nullptr;
  if (n > capacity || !buf) {
    own = (_charPosinfo*)calloc((size_t)(n > 0 ? n : 1), sizeof(_charPosinfo));
    if (!own) return;
    records = own;
  }
  int count = 0, tHeight = -1;
  const int used = PostProc_InitCharPos(records, w, g);
  PostProc_GetCharPos(records, used, g);
  PostProc_GetWordBaseLine(w, records, used, groups, count, tHeight, g);
  PostProc_WordRules(w, records, used, groups, count, tHeight, g);
  free(own);
}
