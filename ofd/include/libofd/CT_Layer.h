// Page blocks (containers of graphic objects) and the content layers of a page.
#ifndef LIBOFD_CT_LAYER_H
#define LIBOFD_CT_LAYER_H

#include <memory>
#include <string>
#include <vector>

#include "libofd/CT_Image.h"
#include "libofd/CT_Path.h"
#include "libofd/CT_Text.h"

namespace libofd {

// Four lists, one per kind; each keeps its insertion order, no order across kinds is kept.
class CT_PageBlock : public CT_Base {
 public:
  std::vector<std::shared_ptr<CT_Text>>& GetTextObject() { return m_texts; }
  std::vector<std::shared_ptr<CT_Path>>& GetPathObject() { return m_paths; }
  std::vector<std::shared_ptr<CT_Image>>& GetImageObject() { return m_images; }
  std::vector<std::shared_ptr<CT_PageBlock>>& GetPageBlock() { return m_blocks; }
  bool HasObjects() const { return !m_texts.empty() || !m_paths.empty() || !m_images.empty() || !m_blocks.empty(); }

 private:
  std::vector<std::shared_ptr<CT_Text>> m_texts;
  std::vector<std::shared_ptr<CT_Path>> m_paths;
  std::vector<std::shared_ptr<CT_Image>> m_images;
  std::vector<std::shared_ptr<CT_PageBlock>> m_blocks;
};

constexpr const char* kLayerTypeBody = "Body";
constexpr const char* kLayerTypeBackground = "Background";

class CT_Layer : public CT_PageBlock {
 public:
  explicit CT_Layer(const std::string& type = kLayerTypeBody, int32_t drawParam = 0,
                    const std::shared_ptr<ID_Table>& table = nullptr);

  std::string GetType() const { return m_type; }
  void SetType(const std::string& type);  // "Body", "Foreground" or "Background"
  ST_RefID GetDrawParam() const { return m_drawParam; }
  void SetDrawParam(long id, const std::shared_ptr<ID_Table>& table);

 private:
  friend class OFDParser;  // a layer read from a package keeps whatever type text it had
  std::string m_type;
  ST_RefID m_drawParam;
};

}  // namespace libofd

#endif
