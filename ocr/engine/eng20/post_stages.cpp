// The passes over a finished region list that wait for their stage: the third round leaves the
// regions as they are until it is built.
#include <stdlib.h>

#include "word_recognition.h"

void RgnRecThirdRound(_regioninfo*, _regionstyle*, unsigned char*, int, int, TGlobalData*) {}
