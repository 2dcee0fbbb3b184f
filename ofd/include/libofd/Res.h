// One resource file of a document: fonts, colour spaces, drawing parameters, multimedia.
#ifndef LIBOFD_RES_H
#define LIBOFD_RES_H

#include <memory>
#include <string>
#include <vector>

#include "libofd/CT_ColorSpace.h"
#include "libofd/CT_DrawParam.h"
#include "libofd/CT_Font.h"
#include "libofd/CT_MultiMedia.h"

namespace libofd {

// Gathers the shared resources of a document in four independent lists, with one base folder for
// their media files. The lists hold shared pointers, so an entry can outlive this object. Nothing
// here checks for duplicates or null entries, or registers identifiers.
class Res {
 public:
  ST_Loc GetBaseLoc() const { return m_baseLoc; }  // the folder of the media files
  // ST_Loc drops one trailing "/", so "Res/" is stored as "Res".
  void SetBaseLoc(const std::string& loc) { m_baseLoc = ST_Loc(loc); }
  // A reference to the list itself: callers append through it, and changes show at once.
  std::vector<std::shared_ptr<CT_Font>>& GetFonts() { return m_fonts; }
  std::vector<std::shared_ptr<CT_ColorSpace>>& GetColorSpaces() { return m_colorSpaces; }
  std::vector<std::shared_ptr<CT_DrawParam>>& GetDrawParams() { return m_drawParams; }
  std::vector<std::shared_ptr<CT_MultiMedia>>& GetMultiMedia() { return m_multiMedia; }

 private:
  ST_Loc m_baseLoc;
  std::vector<std::shared_ptr<CT_Font>> m_fonts;
  std::vector<std::shared_ptr<CT_ColorSpace>> m_colorSpaces;
  std::vector<std::shared_ptr<CT_DrawParam>> m_drawParams;
  std::vector<std::shared_ptr<CT_MultiMedia>> m_multiMedia;
};

}  // namespace libofd

#endif
