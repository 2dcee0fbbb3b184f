// Content layers: the layer type table and the drawing-parameter reference.
#include "libofd/CT_Layer.h"

#include "libofd/exception.h"

namespace libofd {

// Limits a layer to three type names and a registered drawing parameter, which is skipped for id 0
// or a null table; both setters throw before assigning, so a refused value leaves the old one.
CT_Layer::CT_Layer(const std::string& type, int32_t drawParam, const std::shared_ptr<ID_Table>& table) {
  SetType(type);
  if (drawParam != 0 && table) SetDrawParam(drawParam, table);
}

void CT_Layer::SetType(const std::string& type) {
  if (type != kLayerTypeBody && type != "Foreground" && type != kLayerTypeBackground)
    throw InvalidValueException("CT_Layer对象中的Type属性使用了非法值: " + type);
  m_type = type;
}

void CT_Layer::SetDrawParam(long id, const std::shared_ptr<ID_Table>& table) {
  m_drawParam = CheckedRef(id, table, "CT_Layer对象中的DrawParam属性引用了未注册的ID: ");
}

}  // namespace libofd
