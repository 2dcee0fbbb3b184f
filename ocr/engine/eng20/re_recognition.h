// The second page pass over poor regions: copying them, reading their implausible words again with a
// wider margin, and keeping the better reading of every word.
#ifndef ENG20_RE_RECOGNITION_H
#define ENG20_RE_RECOGNITION_H

#include "third_round.h"

const int ENG20_RERECOG_NO_MEMORY = -1004;
const int ENG20_RERECOG_CANCELLED = -1100;
// Word flag: the fresh reading was kept by the merge (0x1000, kWordReRecognised, marks an accepted word).
const uint32_t kWordReReadKept = 0x2000;

// 0 with the re-read copy of the poor regions and its styles in the out-parameters (both null when no
// region is poor); -1004 without memory, -1100 when cancelled.
int ReRecogImage(_regioninfo** outRegions, _regionstyle** outStyles, _regioninfo* regions, _regionstyle* styles,
                 unsigned char* image, short width, short height, TGlobalData* g);
// Deep copy of the regions whose style quality is 3 or more; null when none is or memory runs out.
_regioninfo* CopySusRgn(_regioninfo* regions, _regionstyle* styles);
int ReRecRgn(_regioninfo* regions, unsigned char* image, int width, int height, TGlobalData* g);
// 1 (with flag 0x1000) when the word is plausible, 0 when it is to be read again.
int ReRec_CheckWord(_wordinfo* w, _wordinfo* continuation, TGlobalData* g);
// Keeps the better reading of every word of the poor regions in old; fresh then holds the other.
void MergeReRecRst(_regioninfo* old, _regioninfo* fresh, _regionstyle* styles, TGlobalData* g);

#endif
