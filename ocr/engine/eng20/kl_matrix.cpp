// The built-in transform matrix of the feature chain. Until the trained matrix is switched in, it is
// all zero: every glyph maps to the centre feature (64 bytes of 127).
#include "eng20_features.h"

const int16_t pKlTrArray[ENG20_FEATURE * ENG20_RAW_FEATURE] = {0};
