// The markup pass that bounds an XML part before tinyxml2 builds a document from it.
#include "xml_shape.h"

#include "libofd/ofd_package.h"

namespace libofd {

// Records the reason and returns false, so a caller can write "return Fail(...)". A non-empty
// m_problem also marks the check as failed for good, so the message must never be empty.
bool XmlShapeCheck::Fail(const std::string& problem) {
  m_problem = problem;
  return false;
}

bool XmlShapeCheck::StartTagByte(char c) {
  if (c == '"' || c == '\'') {
    m_quote = c;
    // Until the same quote character returns, "=", "/" and ">" are plain data: in <a b="1/>"/>
    // only the last two bytes close the tag.
    m_state = State::kQuoted;
  } else if (c == '=') {
    // Both counts rise before the comparison, so exactly the limit still passes and one more
    // fails.
    if (++m_elementAttributes > kMaxXmlElementAttributes)
      return Fail("an element with more than " + std::to_string(kMaxXmlElementAttributes) + " attributes");
    if (++m_attributes > kMaxXmlAttributes) return Fail("more than " + std::to_string(kMaxXmlAttributes) + " attributes");
  } else if (c == '/') {
    m_state = State::kSlashInTag;
  } else if (c == '>') {
    m_state = State::kText;
  }
  return true;
}

bool XmlShapeCheck::Feed(const char* data, std::size_t size) {
  // After a failure the later pieces are refused unread, and the first problem stays the one
  // reported.
  if (!m_problem.empty()) return false;
  for (std::size_t i = 0; i < size; ++i) {
    const char c = data[i];
    switch (m_state) {
      case State::kText:
        if (c == '<') m_state = State::kTagOpen;
        break;
      case State::kTagOpen:
        if (c == '/') {
          m_state = State::kEndTag;
        } else if (c == '!' || c == '?') {
          m_state = State::kOther;  // comment, declaration, CDATA or processing instruction
        } else {
          if (++m_elements > kMaxXmlElements)
            return Fail("more than " + std::to_string(kMaxXmlElements) + " elements");
          if (++m_depth > kMaxXmlDepth) return Fail("elements nested deeper than " + std::to_string(kMaxXmlDepth));
          // The per-element count starts afresh here, while m_attributes keeps adding up over the
          // whole part.
          m_elementAttributes = 0;
          m_state = State::kStartTag;
        }
        break;
      case State::kStartTag:
        if (!StartTagByte(c)) return false;
        break;
      case State::kQuoted:
        if (c == m_quote) m_state = State::kStartTag;
        break;
      case State::kSlashInTag:
        if (c == '>') {
          --m_depth;  // an empty-element tag closes what it opened
          m_state = State::kText;
        } else {
          // The state is set before the call because StartTagByte may replace it: in <a//> the
          // second slash leads back to kSlashInTag, and ">" then closes the element.
          m_state = State::kStartTag;  // a "/" inside the tag: the byte after it belongs to the tag
          if (!StartTagByte(c)) return false;
        }
        break;
      case State::kEndTag:
        if (c == '>') {
          // A stray end tag at depth 0 must not wrap the unsigned counter round to a huge depth.
          if (m_depth > 0) --m_depth;
          m_state = State::kText;
        }
        break;
      case State::kOther:
        if (c == '>') m_state = State::kText;
        break;
    }
  }
  return true;
}

}  // namespace libofd
