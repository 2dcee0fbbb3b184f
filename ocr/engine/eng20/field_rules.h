// Field modes of post-processing: a line read whole as an e-mail address or a web address.
#ifndef ENG20_FIELD_RULES_H
#define ENG20_FIELD_RULES_H

#include "eng20_engine.h"

// Both read the line as one address: typical misreadings inside addresses are repaired, a leading
// label (a label word, a colon, anything before the protocol) is cut, the spaces between words are
// dropped where the gaps are narrow and capitals are lowered. Lines of fewer than 6 characters stay.
void PostProc_WWWField(_lineinfo* line, TGlobalData* g);
void PostProc_EmailField(_lineinfo* line, TGlobalData* g);

#endif
