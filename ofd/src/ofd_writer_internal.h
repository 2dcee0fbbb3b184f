// Small helpers shared by the writer's units: element creation, cleaned texts, missing-item errors.
#ifndef LIBOFD_OFD_WRITER_INTERNAL_H
#define LIBOFD_OFD_WRITER_INTERNAL_H

#include <tinyxml2.h>

#include <string>

namespace libofd {
namespace writer {

// Every outside text reaches the XML library cleaned (Utf8ForXml); it does the escaping.
tinyxml2::XMLElement* Child(tinyxml2::XMLElement* parent, const char* name);
tinyxml2::XMLElement* TextChild(tinyxml2::XMLElement* parent, const char* name, const std::string& text);
void Attr(tinyxml2::XMLElement* e, const char* name, const std::string& value);
// A double as the XML library's typed setter prints it (up to 17 significant digits), but
// independent of the process locale.
void NumberAttr(tinyxml2::XMLElement* e, const char* name, double value);

// class + "类型数据缺少必要的" + "属性" (attribute) or "成员" (member) + item, as WritingException.
[[noreturn]] void Missing(const char* cls, bool attribute, const char* item);

}  // namespace writer
}  // namespace libofd

#endif
