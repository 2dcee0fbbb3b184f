// Weak answers of the Latin-run steps that are not built into the library yet (the Western reading of
// the blocks, the merges, the number and Latin post-processing and the re-reading of split Chinese
// characters): each leaves the Chinese reading as it is. A step's own definition takes their place.
#include "mixenglish.h"

#define LATIN_WEAK __attribute__((weak))

LATIN_WEAK _charinfocn* GetEngRecogResult(tagocrhandle*, _regioninfoeng** western, unsigned char*, int, int, _line*,
                                          _regioninfocn*, int, int) {
  if (western) *western = nullptr;
  return nullptr;
}

LATIN_WEAK void IntegrateEngBlock(_regioninfocn*, _charinfocn** latin, int, int, int) {
  if (latin) CHARINFOTerm_Cn(*latin);
}

LATIN_WEAK void GetBackEng20RefuChar(_regioninfocn*) {}

LATIN_WEAK void GetRgnEngRecogRes(tagocrhandle*, unsigned char*, int, int, _regioninfocn**, _regioninfoeng* western,
                                  tagmixenginfo) {
  MV_ENG20_FREERGNINFO_ENGSTR(western);
}

LATIN_WEAK void TotalPostProcess_NUMENG(_regioninfocn*, int, int, int) {}

LATIN_WEAK int ReRecgIdx(tagocrhandle*, unsigned char*, int, int, tagRECT, INDEX*, int*, __pGlobal_var*) { return 0; }
