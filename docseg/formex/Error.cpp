// The form extractor's warning hook.
#include "FormEx.h"

namespace formex {

// Callers report through it where memory ran out; a build that wants a trace can hook it here.
void Warn(int) {}

}  // namespace formex
