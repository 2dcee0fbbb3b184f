// Small helpers shared by the writer's units: element creation, cleaned texts, missing-item errors.
#ifndef LIBOFD_OFD_WRITER_INTERNAL_H
#define LIBOFD_OFD_WRITER_INTERNAL_H

#include <tinyxml2.h>

#include <memory>
#include <string>

#include "libofd/Page.h"

namespace libofd {
namespace writer {

// Every outside text reaches the XML library cleaned (Utf8ForXml); it does the escaping.
tinyxml2::XMLElement* Child(tinyxml2::XMLElement* parent, const char* name);
tinyxml2::XMLElement* TextChild(tinyxml2::XMLElement* parent, const char* name, const std::string& text);
void Attr(tinyxml2::XMLElement* e, const char* name, const std::string& value);
// A double as the XML library's typed setter prints it (up to 17 significant digits), but
// independent of the process locale.
void NumberAttr(tinyxml2::XMLElement* e, const char* name, double value);

// An element of a part that is printed as it is walked, without a document tree. An element is
// open from its Child call until a child of one of its ancestors (or of itself, for an element
// below it) is opened or the part ends; the writers set an element's attributes and text before
// they add its children and never return to it afterwards, which is all this needs.
class PartPrinter;
struct StreamElement {
  PartPrinter* out;
  int depth;
};

class PartPrinter {
 public:
  PartPrinter();
  StreamElement Root(const char* name) { return Open(0, name); }
  StreamElement Open(int parentDepth, const char* name);
  tinyxml2::XMLPrinter& Printer(const StreamElement& e);
  // Closes every open element and gives the part's bytes.
  std::string Finish();

 private:
  void CloseTo(int depth);

  tinyxml2::XMLPrinter m_printer;
  int m_open = 0;
};

StreamElement Child(const StreamElement& parent, const char* name);
StreamElement TextChild(const StreamElement& parent, const char* name, const std::string& text);
void Attr(const StreamElement& e, const char* name, const std::string& value);
// An element's text as given (already XML-safe UTF-8).
void Text(const StreamElement& e, const std::string& text);
void Text(tinyxml2::XMLElement* e, const std::string& text);

// A page's content below its root element, into a document tree or straight into a printer.
void PageContent(const std::shared_ptr<Page>& page, tinyxml2::XMLElement* root);
void PageContent(const std::shared_ptr<Page>& page, const StreamElement& root);

// class + "类型数据缺少必要的" + "属性" (attribute) or "成员" (member) + item, as WritingException.
[[noreturn]] void Missing(const char* cls, bool attribute, const char* item);

}  // namespace writer
}  // namespace libofd

#endif
