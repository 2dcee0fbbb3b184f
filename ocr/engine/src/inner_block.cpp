// Release of the inner block record and of recognised line arrays.
#include <stdlib.h>

#include "ocr_handle.h"

void FreeTextLines(TOCRTextLine* lines, int count) {
  if (!lines) return;
  for (int i = 0; i < count; ++i) {
    free(lines[i].pCodes);
    free(lines[i].pDistances);
    free(lines[i].pCharRects);
  }
  free(lines);
}

void CInnerBlockInfoFree(_cinnerblockinfo* record) {
  if (!record || !record->pLines) return;
  FreeTextLines(record->pLines, record->nLineNum);
  record->pLines = nullptr;
}
