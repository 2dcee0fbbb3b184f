// Value types of the OFD schema (ST_*), the per-document identifier table and the base of identified objects.
#ifndef LIBOFD_COMMON_H
#define LIBOFD_COMMON_H

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace libofd {

class OFDParser;

// Tokens of a text separated by any run of white space; an empty or blank text has none.
std::vector<std::string> Split(const std::string& text);

// A double in the "%f" form (six decimals, no exponent) whatever the process locale says,
// so a host that selected a comma-decimal locale still writes valid OFD numbers.
std::string FormatDouble(double value);

// A location inside the package. The empty path is the null location.
class ST_Loc {
 public:
  ST_Loc() = default;
  ST_Loc(const std::string& text);  // drops one trailing "/", nothing else
  ST_Loc(const char* text) : ST_Loc(std::string(text ? text : "")) {}
  std::string GetPath() const { return m_path; }
  operator std::string() const { return m_path; }
  bool IsNull() const { return m_path.empty(); }

 private:
  std::string m_path;
};

// An attribute made of white-space separated numbers; the values stay texts.
class ST_Array {
 public:
  ST_Array() = default;
  ST_Array(std::string name, const std::string& content);
  static ST_Array Parse(const char* name, const char* content);
  bool contains(const std::string& value) const;
  std::size_t size() const { return m_count; }
  std::string operator[](uint32_t index) const { return Split(m_content).at(index); }
  bool IsNull() const { return m_count == 0; }
  std::string GetAllContent() const { return m_content; }
  std::string GetName() const { return m_name; }

 private:
  // Only the count is kept beside the text: arrays are copied by every getter, and the offsets of
  // each text run would otherwise carry a list of small strings through every copy.
  std::string m_name;
  std::size_t m_count = 0;
  std::string m_content;
};

class ST_ID {
 public:
  ST_ID() = default;
  ST_ID(long id) : m_id(id), m_null(false) {}
  // Throws boost::bad_lexical_cast unless the whole text is a signed decimal integer.
  static ST_ID Parse(const char* text);
  long GetID() const { return m_id; }
  bool IsNull() const { return m_null; }

 private:
  long m_id = 0;
  bool m_null = true;
};

class ST_RefID {
 public:
  ST_RefID() = default;
  ST_RefID(long id) : m_id(id), m_null(false) {}
  static ST_RefID Parse(const char* text);
  long GetRefID() const { return m_id; }
  bool IsNull() const { return m_null; }

 private:
  long m_id = 0;
  bool m_null = true;
};

class ST_Pos {
 public:
  ST_Pos() = default;
  ST_Pos(double x, double y) : m_x(x), m_y(y), m_null(false) {}
  double GetX() const { return m_x; }
  double GetY() const { return m_y; }
  void SetX(double x) { m_x = x; }
  void SetY(double y) { m_y = y; }
  bool IsNull() const { return m_null; }

 private:
  double m_x = 0.0, m_y = 0.0;
  bool m_null = true;
};

class ST_Box {
 public:
  ST_Box() = default;
  ST_Box(double x, double y, double w, double h) : m_x(x), m_y(y), m_w(w), m_h(h), m_null(false) {}
  // Four numbers give that box; any other count gives (0, 0, 0, 0), not null.
  static ST_Box Parse(const char* text);
  double GetX() const { return m_x; }
  double GetY() const { return m_y; }
  double GetDeltaX() const { return m_w; }
  double GetDeltaY() const { return m_h; }
  void SetX(double v) { m_x = v; }
  void SetY(double v) { m_y = v; }
  void SetDeltaX(double v) { m_w = v; }
  void SetDeltaY(double v) { m_h = v; }
  bool IsNull() const { return m_null; }
  std::string ToString() const;

 private:
  double m_x = 0.0, m_y = 0.0, m_w = 0.0, m_h = 0.0;
  bool m_null = true;
};

class CT_Base;

// Registry of one document's identified objects, by identifier in ascending order.
// It keeps every registered object alive.
class ID_Table {
 public:
  bool RegisterItem(long id, const std::shared_ptr<CT_Base>& item);
  bool RegisterItem(ST_ID&& id, const std::shared_ptr<CT_Base>& item);
  std::shared_ptr<CT_Base> GetItem(long id) const;
  bool contains(long id) const { return m_items.count(id) != 0; }
  long key(const std::shared_ptr<CT_Base>& item) const;  // 0 when not registered
  std::shared_ptr<CT_Base> remove(long&& id);
  std::size_t size() const { return m_items.size(); }

 private:
  std::map<long, std::shared_ptr<CT_Base>> m_items;
};

// Base of every object with an identifier. Such objects live in shared pointers only.
class CT_Base : public std::enable_shared_from_this<CT_Base> {
 public:
  ST_ID GetID() const { return m_id; }
  // Throws InvalidIDException when the table already holds the identifier.
  void SetID(ST_ID&& id, const std::shared_ptr<ID_Table>& table);

 private:
  friend class OFDParser;  // the reader takes identifiers from the file as they stand
  ST_ID m_id;
};

// A reference accepted only when the table holds the identifier (of any kind of object);
// otherwise InvalidIDException with the text followed by the identifier.
ST_RefID CheckedRef(long id, const std::shared_ptr<ID_Table>& table, const char* text);

// The identifier rule of model building: the next free number, registered at once.
void SetNextID(const std::shared_ptr<CT_Base>& object, const std::shared_ptr<ID_Table>& table);

}  // namespace libofd

#endif
