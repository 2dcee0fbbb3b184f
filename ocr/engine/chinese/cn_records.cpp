// Set-up and release of the block list, the result chains and their character nodes.
#include <stdlib.h>

#include "cn_records.h"

void LABlockInit(LABlock* block) {
  if (block == NULL) return;
  block->textType = 0;
  block->next = NULL;
}

void BLOCKCHARInit(BLOCKCHAR* result) {
  if (result == NULL) return;
  result->chars = NULL;
  result->next = NULL;
}

// Only the links and wMark are set; the other fields of idx keep whatever the memory held, so they
// must be filled before they are read.
void INDEXCHAINInit(_indexchar* ch) {
  if (ch == NULL) return;
  ch->next = NULL;
  ch->prev = NULL;
  ch->idx.wMark = 0;
}

void FreeIdx(BLOCKCHAR* list) {
  while (list != NULL) {
    BLOCKCHAR* next = list->next;
    for (_indexchar* c = list->chars; c != NULL;) {
      // Read before the free, because the node cannot be touched afterwards; the outer loop does
      // the same.
      _indexchar* following = c->next;
      free(c);
      c = following;
    }
    free(list);
    list = next;
  }
}

void DelAreaLink(LABlock* list) {
  while (list != NULL) {
    LABlock* next = list->next;
    free(list);
    list = next;
  }
}
