// Value types, the text splitter, the identifier table and identifier registration.
#include "libofd/common.h"

#include <boost/lexical_cast.hpp>
#include <charconv>

#include "libofd/exception.h"

namespace libofd {

namespace {

// Converts values between text and typed form and keeps the table that maps identifiers to
// objects. Split and CountTokens use the same whitespace test, so a stored count agrees with a
// later split. Numeric text goes through lexical_cast, which throws on malformed input. Objects
// enter the table through SetID, and CheckedRef accepts a reference only to an identifier already
// there, so registration has to come first.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

}  // namespace

// A scan of its own instead of a string stream: every text run's offsets pass through here, and
// a stream costs a locale lookup and an allocation before it reads the first token.
std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> tokens;
  const char* p = text.data();
  const char* end = p + text.size();
  while (p != end) {
    while (p != end && IsSpace(*p)) ++p;
    const char* start = p;
    while (p != end && !IsSpace(*p)) ++p;
    // After trailing whitespace start equals p, and the test keeps an empty token out.
    if (p != start) tokens.emplace_back(start, p);
  }
  return tokens;
}

std::string FormatDouble(double value) {
  char buf[400];  // the largest finite double has 309 digits before the point
  // Writes six decimals whatever the locale, so 1.5 becomes 1.500000. Sign, 309 digits, point and
  // decimals make 317 characters at most, which fits the buffer.
  auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 6);
  if (result.ec != std::errc()) return std::to_string(value);
  return std::string(buf, result.ptr);
}

ST_Loc::ST_Loc(const std::string& text) : m_path(text) {
  // One slash is removed at most: a/b/ becomes a/b, and a lone slash becomes empty.
  if (!m_path.empty() && m_path.back() == '/') m_path.pop_back();
}

namespace {

std::size_t CountTokens(const std::string& text) {
  std::size_t count = 0;
  bool inToken = false;
  for (char c : text) {
    const bool space = IsSpace(c);
    // A token is counted where it begins, on the step from space to non-space.
    if (!space && !inToken) ++count;
    inToken = !space;
  }
  return count;
}

}  // namespace

ST_Array::ST_Array(std::string name, const std::string& content)
    : m_name(std::move(name)), m_count(CountTokens(content)), m_content(content) {}

ST_Array ST_Array::Parse(const char* name, const char* content) {
  return ST_Array(name ? name : "", content ? content : "");
}

// Compares tokens as text, so 1.0 does not match 1.
bool ST_Array::contains(const std::string& value) const {
  for (const auto& v : Split(m_content))
    if (v == value) return true;
  return false;
}

// Null is read as an empty string, for which lexical_cast throws.
ST_ID ST_ID::Parse(const char* text) { return ST_ID(boost::lexical_cast<long>(std::string(text ? text : ""))); }

ST_RefID ST_RefID::Parse(const char* text) {
  return ST_RefID(boost::lexical_cast<long>(std::string(text ? text : "")));
}

ST_Box ST_Box::Parse(const char* text) {
  std::vector<std::string> parts = Split(text ? text : "");
  // A wrong number of tokens gives the zero box, while four tokens with a non-number among them
  // throw.
  if (parts.size() != 4) return ST_Box(0, 0, 0, 0);
  return ST_Box(boost::lexical_cast<double>(parts[0]), boost::lexical_cast<double>(parts[1]),
                boost::lexical_cast<double>(parts[2]), boost::lexical_cast<double>(parts[3]));
}

std::string ST_Box::ToString() const {
  return FormatDouble(m_x) + " " + FormatDouble(m_y) + " " + FormatDouble(m_w) + " " + FormatDouble(m_h);
}

bool ID_Table::RegisterItem(long id, const std::shared_ptr<CT_Base>& item) {
  // emplace keeps an existing entry, so a taken id returns false and its object stays.
  return m_items.emplace(id, item).second;
}

bool ID_Table::RegisterItem(ST_ID&& id, const std::shared_ptr<CT_Base>& item) {
  return RegisterItem(id.GetID(), item);
}

std::shared_ptr<CT_Base> ID_Table::GetItem(long id) const {
  auto it = m_items.find(id);
  return it == m_items.end() ? nullptr : it->second;
}

// Searches the entries one by one; 0 means not found.
long ID_Table::key(const std::shared_ptr<CT_Base>& item) const {
  for (const auto& entry : m_items)
    if (entry.second == item) return entry.first;
  return 0;
}

std::shared_ptr<CT_Base> ID_Table::remove(long&& id) {
  auto it = m_items.find(id);
  if (it == m_items.end()) return nullptr;
  // The pointer is copied before erase, which invalidates the iterator.
  std::shared_ptr<CT_Base> item = it->second;
  m_items.erase(it);
  return item;
}

// Both checks run before anything changes, so a refused id leaves object and table as they were.
// shared_from_this needs the object to be owned by a shared_ptr already, so this cannot be called
// from a constructor.
void CT_Base::SetID(ST_ID&& id, const std::shared_ptr<ID_Table>& table) {
  if (!table) throw InvalidValueException("Invalid Value in ID_Table in CT_Base: null pointer");
  if (table->contains(id.GetID())) throw InvalidIDException("试图注册重复的ID: " + std::to_string(id.GetID()));
  m_id = id;
  table->RegisterItem(m_id.GetID(), shared_from_this());
}

ST_RefID CheckedRef(long id, const std::shared_ptr<ID_Table>& table, const char* text) {
  if (table && table->contains(id)) return ST_RefID(id);
  throw InvalidIDException(text + std::to_string(id));
}

void SetNextID(const std::shared_ptr<CT_Base>& object, const std::shared_ptr<ID_Table>& table) {
  // Relies on ids running from 1 without gaps: three entries give 4. A null table is passed on so
  // that SetID throws.
  object->SetID(ST_ID(table ? static_cast<long>(table->size()) + 1 : 1), table);
}

}  // namespace libofd
