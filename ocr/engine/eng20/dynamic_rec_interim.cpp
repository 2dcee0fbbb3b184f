// The choice among the cut paths of a re-cut stretch in the form the third round can rely on until the
// dynamic programme is built: it finds no characters, so every re-examined word keeps its own.
#include "third_round.h"

int WordRec3_DynamicRec(_charinfo*, CSegData*, TGlobalData*) { return 0; }
