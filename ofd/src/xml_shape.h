// A single pass over an XML part's bytes, as they are read, that bounds what a parser would build
// from them: elements, attributes, attributes of one element and nesting depth.
#ifndef LIBOFD_XML_SHAPE_H
#define LIBOFD_XML_SHAPE_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace libofd {

// The counts are upper bounds taken from the markup alone: every "<" that starts a name counts
// as an element and every "=" inside a start tag as an attribute (text in comments and CDATA
// sections is counted too, which only makes the bound stricter). The state carries over from one
// piece of bytes to the next, so the part never has to be held whole to be judged.
class XmlShapeCheck {
 public:
  // False as soon as a limit is passed; Problem() then says which.
  bool Feed(const char* data, std::size_t size);
  const std::string& Problem() const { return m_problem; }

 private:
  enum class State { kText, kTagOpen, kStartTag, kQuoted, kSlashInTag, kEndTag, kOther };
  bool Fail(const std::string& problem);
  // One byte inside a start tag, after its name has begun.
  bool StartTagByte(char c);

  State m_state = State::kText;
  char m_quote = 0;
  uint64_t m_elements = 0;
  uint64_t m_attributes = 0;
  uint32_t m_elementAttributes = 0;
  uint32_t m_depth = 0;
  std::string m_problem;
};

}  // namespace libofd

#endif
