// The entry points of the Western engine as the rest of libocrcore calls them. This file defines nothing
// else, so a caller's test that links its own stand-ins beside the static library never pulls in a
// second definition of them.
#include "eng20_engine.h"
#include "eng20_trained.h"

int MV_ENG20_Init(TGlobalData** engine, ENG20LangList request) {
  const int rc = Eng20Create(engine, request, g_Eng20TrainedDatabases, g_pENWListdb, g_nENWListdbSize);
  // The templates are features of the matrix they were trained with.
  if (rc == 0) (*engine)->klMatrix = pKlTrArrayTrained;
  return rc;
}

void MV_ENG20_Term(TGlobalData* engine) { Eng20Release(engine); }

_regioninfo* MV_ENG20_RECOGIMG(TGlobalData* engine, uint8_t* image, int width, int height, _recblock* blocks,
                               TOCRProgressFunc progress, TOCRCancelFunc cancel) {
  return Eng20RecogPage(engine, image, width, height, blocks, progress, cancel);
}

_regioninfo* MV_ENG20_RECOGIMG_ENGSTR(TGlobalData* engine, uint8_t* image, int width, int height,
                                      _recblock* blocks, TOCRProgressFunc progress, TOCRCancelFunc cancel) {
  return Eng20RecogPage(engine, image, width, height, blocks, progress, cancel);
}

_regioninfo* MV_ENG20_RECOGLINE(TGlobalData* engine, uint8_t* image, int width, int height, _recblock* blocks) {
  return Eng20RecogLines(engine, image, width, height, blocks, 0);
}

_regioninfo* MV_ENG20_RECOGLINE_ENGSTR(TGlobalData* engine, uint8_t* image, int width, int height,
                                       _recblock* blocks) {
  return Eng20RecogLines(engine, image, width, height, blocks, 0);
}

_regioninfo* MV_ENG20_RECOGSPECIAL(TGlobalData* engine, uint8_t* image, int width, int height, _recblock* blocks,
                                   int fieldKind) {
  return Eng20RecogLines(engine, image, width, height, blocks, fieldKind);
}

_regioninfo* MV_ENG20_RECOGSPECIAL_ENGSTR(TGlobalData* engine, uint8_t* image, int width, int height,
                                          _recblock* blocks, int fieldKind) {
  return Eng20RecogLines(engine, image, width, height, blocks, fieldKind);
}

void MV_ENG20_FREERGNINFO(_regioninfo* regions) { DeleteRgn(regions); }

void MV_ENG20_FREERGNINFO_ENGSTR(_regioninfo* regions) { DeleteRgn(regions); }

_regioninfo* MV_ENG20_RECOGIMG_TEST(void* engine, uint8_t* image, int width, int height, _recblock* blocks,
                                    TOCRProgressFunc, TOCRCancelFunc) {
  return RecogImageTest((TGlobalData*)engine, image, width, height, blocks);
}
