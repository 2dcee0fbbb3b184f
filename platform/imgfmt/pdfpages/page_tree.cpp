// The page-tree descent of the page process: a small reader of classic cross-reference tables and
// of the dictionaries on the way from the catalog to one page.
#include "page_tree.h"

#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>

namespace pdfpages {

namespace {

// Tree nodes and pages are small; a node listing a million kids is about 10 MB.
constexpr std::size_t kFirstRead = 2048;
constexpr std::size_t kMaxObjectBytes = std::size_t{32} << 20;
constexpr std::size_t kMaxSections = 4096;
// Decoded cross-reference and object streams: a million objects take 7 to 9 bytes each.
constexpr std::size_t kMaxStreamBytes = std::size_t{64} << 20;
constexpr std::uint64_t kMaxObjectsInStream = 1u << 20;
constexpr std::size_t kMaxDepth = 64;  // nesting of arrays and dictionaries within one value
constexpr std::size_t kMaxTreeDepth = 256;
constexpr int kMaxNesting = 8;
// Objects one request may read: a flat tree of a few million kids still ends in bounded time.
constexpr std::size_t kMaxFetches = std::size_t{4} << 20;
// Keys a page inherits from its ancestors.
const char* const kInherited[] = {"Resources", "MediaBox", "CropBox", "Rotate"};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\0'; }
bool IsDelimiter(char c) {
  return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' || c == '}' || c == '/' ||
         c == '%';
}
bool IsRegular(char c) { return !IsSpace(c) && !IsDelimiter(c); }

void SkipSpace(const std::string& s, std::size_t* i) {
  while (*i < s.size()) {
    if (IsSpace(s[*i])) ++*i;
    else if (s[*i] == '%')
      while (*i < s.size() && s[*i] != '\n' && s[*i] != '\r') ++*i;
    else break;
  }
}

// An unsigned integer at *i; moves past it.
bool Unsigned(const std::string& s, std::size_t* i, std::uint64_t* v) {
  std::size_t j = *i, digits = 0;
  std::uint64_t n = 0;
  while (j < s.size() && s[j] >= '0' && s[j] <= '9') {
    if (++digits > 18) return false;
    n = n * 10 + static_cast<std::uint64_t>(s[j++] - '0');
  }
  if (digits == 0 || (j < s.size() && IsRegular(s[j]))) return false;
  *i = j;
  *v = n;
  return true;
}

// "num gen R" at *i; moves past it.
bool Reference(const std::string& s, std::size_t* i, std::uint64_t* num, std::uint64_t* gen) {
  std::size_t j = *i;
  if (!Unsigned(s, &j, num)) return false;
  SkipSpace(s, &j);
  if (!Unsigned(s, &j, gen)) return false;
  SkipSpace(s, &j);
  if (j >= s.size() || s[j] != 'R' || (j + 1 < s.size() && IsRegular(s[j + 1]))) return false;
  *i = j + 1;
  return true;
}

bool SkipValue(const std::string& s, std::size_t* i, std::size_t depth);

// A dictionary from its "<<"; entries' spans go to `entries` when given.
bool SkipDictionary(const std::string& s, std::size_t* i, std::size_t depth,
                    std::vector<PageTree::Object::Entry>* entries) {
  *i += 2;
  for (;;) {
    SkipSpace(s, i);
    if (*i + 1 < s.size() && s[*i] == '>' && s[*i + 1] == '>') {
      *i += 2;
      return true;
    }
    if (*i >= s.size() || s[*i] != '/') return false;
    const std::size_t keyBegin = ++*i;
    while (*i < s.size() && IsRegular(s[*i])) ++*i;
    const std::size_t keyEnd = *i;
    SkipSpace(s, i);
    const std::size_t valueBegin = *i;
    if (!SkipValue(s, i, depth + 1)) return false;
    if (entries) entries->push_back({keyBegin, keyEnd, valueBegin, *i});
  }
}

bool SkipValue(const std::string& s, std::size_t* i, std::size_t depth) {
  if (depth > kMaxDepth) return false;
  SkipSpace(s, i);
  if (*i >= s.size()) return false;
  const char c = s[*i];
  if (c == '<' && *i + 1 < s.size() && s[*i + 1] == '<')
    return SkipDictionary(s, i, depth, nullptr);
  if (c == '<') {
    const std::size_t close = s.find('>', *i);
    if (close == std::string::npos) return false;
    *i = close + 1;
    return true;
  }
  if (c == '[') {
    ++*i;
    for (;;) {
      SkipSpace(s, i);
      if (*i >= s.size()) return false;
      if (s[*i] == ']') {
        ++*i;
        return true;
      }
      if (!SkipValue(s, i, depth + 1)) return false;
    }
  }
  if (c == '(') {
    int open = 0;
    for (; *i < s.size(); ++*i) {
      if (s[*i] == '\\') ++*i;
      else if (s[*i] == '(') ++open;
      else if (s[*i] == ')' && --open == 0) {
        ++*i;
        return true;
      }
    }
    return false;
  }
  if (c == '/') {
    ++*i;
    while (*i < s.size() && IsRegular(s[*i])) ++*i;
    return true;
  }
  std::uint64_t num, gen;
  if (Reference(s, i, &num, &gen)) return true;
  if (!IsRegular(c)) return false;
  while (*i < s.size() && IsRegular(s[*i])) ++*i;  // a number or a keyword
  return true;
}

bool Keyword(const std::string& s, std::size_t* i, const char* word) {
  SkipSpace(s, i);
  const std::size_t n = std::strlen(word);
  if (s.compare(*i, n, word) != 0 || (*i + n < s.size() && IsRegular(s[*i + n]))) return false;
  *i += n;
  return true;
}

// The whole value text is one reference.
bool AsReference(const std::string& text, std::uint64_t* num, std::uint64_t* gen) {
  std::size_t i = 0;
  SkipSpace(text, &i);
  if (!Reference(text, &i, num, gen)) return false;
  SkipSpace(text, &i);
  return i == text.size();
}

bool AsUnsigned(const std::string& text, std::uint64_t* v) {
  std::size_t i = 0;
  SkipSpace(text, &i);
  if (i < text.size() && text[i] == '+') ++i;
  if (!Unsigned(text, &i, v)) return false;
  SkipSpace(text, &i);
  return i == text.size();
}

bool IsName(const std::string& text, const char* name) {
  std::size_t i = 0;
  SkipSpace(text, &i);
  if (i >= text.size() || text[i] != '/') return false;
  ++i;
  const std::size_t n = std::strlen(name);
  if (text.compare(i, n, name) != 0) return false;
  i += n;
  SkipSpace(text, &i);
  return i == text.size();
}

// Flate data inflated; what a cut stream gives up to its cut is kept, as poppler keeps it.
bool Inflate(const std::string& in, std::string* out) {
  z_stream z = {};
  if (inflateInit(&z) != Z_OK) return false;
  out->assign(in.size() < (1u << 16) ? std::size_t{1} << 18 : in.size() * 4, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = static_cast<uInt>(in.size());
  std::size_t done = 0;
  bool ok = true;
  for (;;) {
    z.next_out = reinterpret_cast<Bytef*>(&(*out)[done]);
    z.avail_out = static_cast<uInt>(out->size() - done);
    const int r = inflate(&z, Z_NO_FLUSH);
    done = out->size() - z.avail_out;
    if (r == Z_STREAM_END || (r == Z_BUF_ERROR && z.avail_in == 0)) break;
    if (r != Z_OK && r != Z_BUF_ERROR) {
      ok = done > 0;
      break;
    }
    if (z.avail_out == 0) {
      if (out->size() >= kMaxStreamBytes) {
        ok = false;
        break;
      }
      out->resize(std::min(out->size() * 2, kMaxStreamBytes));
    }
  }
  inflateEnd(&z);
  out->resize(done);
  return ok;
}

// PNG predictors (10 to 15) over rows of `columns` one-byte samples, each row led by its filter.
bool Unpredict(std::string* data, std::size_t columns) {
  if (columns == 0 || columns > (1u << 20)) return false;
  const std::size_t rows = data->size() / (columns + 1);
  std::string out(rows * columns, '\0');
  auto* o = reinterpret_cast<std::uint8_t*>(&out[0]);
  const auto* in = reinterpret_cast<const std::uint8_t*>(data->data());
  for (std::size_t r = 0; r < rows; ++r) {
    const std::uint8_t filter = in[r * (columns + 1)];
    const std::uint8_t* src = in + r * (columns + 1) + 1;
    std::uint8_t* row = o + r * columns;
    const std::uint8_t* up = r ? row - columns : nullptr;
    for (std::size_t c = 0; c < columns; ++c) {
      const int a = c ? row[c - 1] : 0, b = up ? up[c] : 0, d = up && c ? up[c - 1] : 0;
      int v = src[c];
      switch (filter) {
        case 0: break;
        case 1: v += a; break;
        case 2: v += b; break;
        case 3: v += (a + b) / 2; break;
        case 4: {
          const int pa = std::abs(b - d), pb = std::abs(a - d), pc = std::abs(a + b - 2 * d);
          v += pa <= pb && pa <= pc ? a : pb <= pc ? b : d;
          break;
        }
        default: return false;
      }
      row[c] = static_cast<std::uint8_t>(v);
    }
  }
  *data = std::move(out);
  return true;
}

std::uint64_t Field(const std::string& data, std::uint64_t at, int width) {
  std::uint64_t v = 0;
  for (int i = 0; i < width; ++i) v = v << 8 | static_cast<std::uint8_t>(data[static_cast<std::size_t>(at) + i]);
  return v;
}

}  // namespace

const PageTree::Object::Entry* PageTree::Object::Find(const char* key) const {
  const std::size_t n = std::strlen(key);
  for (const Entry& e : entries)
    if (e.keyEnd - e.keyBegin == n && text.compare(e.keyBegin, n, key) == 0) return &e;
  return nullptr;
}

bool PageTree::Read(std::uint64_t at, std::size_t size, std::string* out) const {
  if (at >= m_size) return false;
  if (size > m_size - at) size = static_cast<std::size_t>(m_size - at);
  out->resize(size);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = pread(m_fd, &(*out)[done], size - done, static_cast<off_t>(at + done));
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool PageTree::Load() {
  std::string tail;
  const std::uint64_t window = m_size < 1024 ? m_size : 1024;
  if (!Read(m_size - window, static_cast<std::size_t>(window), &tail)) return false;
  const std::size_t at = tail.rfind("startxref");
  if (at == std::string::npos) return false;
  std::size_t i = at + 9;
  SkipSpace(tail, &i);
  if (!Unsigned(tail, &i, &m_lastXref)) return false;
  std::set<std::uint64_t> seen;
  Object trailer;
  bool newest = true;
  for (std::uint64_t xref = m_lastXref;;) {
    if (!seen.insert(xref).second || m_sections.size() > kMaxSections) return false;
    Object t;
    if (!ReadSections(xref, &t) && !ReadStreamSections(xref, &t)) return false;
    if (t.Find("Encrypt") || t.Find("XRefStm")) return false;
    std::uint64_t size = 0;
    if (const Object::Entry* e = t.Find("Size"))
      if (AsUnsigned(t.Value(*e), &size) && size > m_objectCount && size < (1u << 31))
        m_objectCount = static_cast<std::uint32_t>(size);
    if (newest) trailer = t;
    newest = false;
    const Object::Entry* prev = t.Find("Prev");
    if (!prev) break;
    if (!AsUnsigned(t.Value(*prev), &xref)) return false;
  }
  const Object::Entry* root = trailer.Find("Root");
  std::uint64_t num, gen;
  if (!root || !AsReference(trailer.Value(*root), &num, &gen) || num >= m_objectCount || gen > 65535) return false;
  m_root = {static_cast<std::uint32_t>(num), static_cast<std::uint32_t>(gen)};
  return m_objectCount > 0;
}

// One classic table at `at`: its subsections (newest first overall) and its trailer.
bool PageTree::ReadSections(std::uint64_t at, Object* trailer) {
  std::string s;
  if (!Read(at, 64, &s)) return false;
  std::size_t i = 0;
  if (!Keyword(s, &i, "xref")) return false;
  std::uint64_t pos = at + i;
  std::vector<Section> found;
  for (;;) {
    if (!Read(pos, 64, &s)) return false;
    i = 0;
    SkipSpace(s, &i);
    if (Keyword(s, &i, "trailer")) {
      pos += i;
      break;
    }
    std::uint64_t first, count;
    if (!Unsigned(s, &i, &first)) return false;
    SkipSpace(s, &i);
    if (!Unsigned(s, &i, &count) || first + count > (1u << 31)) return false;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    if (i < s.size() && s[i] == '\r') ++i;
    if (i < s.size() && s[i] == '\n') ++i;
    const std::uint64_t entries = pos + i;
    if (count > (m_size - entries) / 20 || found.size() > kMaxSections) return false;
    // Entries must be the standard 20 bytes; a table written otherwise is left to poppler.
    if (count > 0) {
      std::string last;
      if (!Read(entries + (count - 1) * 20, 20, &last) || last.size() != 20 || last[10] != ' ' || last[16] != ' ' ||
          (last[17] != 'n' && last[17] != 'f'))
        return false;
    }
    found.push_back({static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(count), entries});
    pos = entries + count * 20;
  }
  // Within one table a later subsection wins, as the table is read front to back.
  m_sections.insert(m_sections.end(), found.rbegin(), found.rend());
  trailer->text.clear();
  for (std::size_t want = 1024;; want *= 2) {
    if (!Read(pos, want, &trailer->text)) return false;
    i = 0;
    SkipSpace(trailer->text, &i);
    trailer->entries.clear();
    if (trailer->text.compare(i, 2, "<<") == 0 && SkipDictionary(trailer->text, &i, 0, &trailer->entries)) break;
    if (trailer->text.size() < want || want >= (1u << 20)) return false;
  }
  return true;
}

bool PageTree::Locate(std::uint32_t num, std::uint64_t* offset, bool* inStream, std::uint64_t* index) const {
  for (const Section& sec : m_sections) {
    if (num < sec.first || num - sec.first >= sec.count) continue;
    *inStream = false;
    if (sec.table < 0) {
      std::string e;
      if (!Read(sec.entries + std::uint64_t{num - sec.first} * 20, 20, &e) || e.size() != 20 || e[17] != 'n')
        return false;  // free, or a broken entry
      std::size_t i = 0;
      return Unsigned(e, &i, offset) && *offset < m_size;
    }
    const std::string& data = m_tables[static_cast<std::size_t>(sec.table)];
    const int w0 = sec.widths[0], w1 = sec.widths[1], w2 = sec.widths[2];
    const std::uint64_t at = sec.entries + std::uint64_t{num - sec.first} * (w0 + w1 + w2);
    const std::uint64_t type = w0 ? Field(data, at, w0) : 1;
    *offset = Field(data, at + w0, w1);
    *index = Field(data, at + w0 + w1, w2);
    if (type == 1) return *offset < m_size;
    if (type == 2) return *inStream = *offset < m_objectCount;
    return false;
  }
  return false;
}

bool PageTree::ParseValue(Object* object, std::size_t at, bool mayGrow) {
  const std::string& s = object->text;
  std::size_t i = at;
  SkipSpace(s, &i);
  object->begin = i;
  object->entries.clear();
  const bool complete =
      s.compare(i, 2, "<<") == 0 ? SkipDictionary(s, &i, 0, &object->entries) : SkipValue(s, &i, 0);
  // A value must not run into the end of what was read when more may follow.
  if (!complete || (mayGrow && i >= s.size())) return false;
  object->end = i;
  return true;
}

// The object at `at`, which must carry the number `ref` (any number when ref.num is 0).
bool PageTree::ReadObjectAt(std::uint64_t at, Ref ref, Object* object) {
  for (std::size_t want = kFirstRead;; want *= 2) {
    if (!Read(at, want, &object->text)) return false;
    const std::string& s = object->text;
    std::size_t i = 0;
    std::uint64_t num, gen;
    SkipSpace(s, &i);
    if (!Unsigned(s, &i, &num) || (ref.num && num != ref.num)) return false;
    SkipSpace(s, &i);
    if (!Unsigned(s, &i, &gen) || (ref.num && gen != ref.gen) || !Keyword(s, &i, "obj")) return false;
    if (ParseValue(object, i, s.size() == want)) return true;
    if (s.size() < want || want >= kMaxObjectBytes) return false;
  }
}

bool PageTree::Fetch(Ref ref, Object* object) {
  // Lengths of object streams may sit in object streams: a chain of them is cut short.
  if (++m_fetches > kMaxFetches || m_depth >= kMaxNesting) return false;
  ++m_depth;
  const bool found = FetchNested(ref, object);
  --m_depth;
  return found;
}

bool PageTree::FetchNested(Ref ref, Object* object) {
  std::uint64_t at, index;
  bool inStream;
  if (!Locate(ref.num, &at, &inStream, &index)) return false;
  if (!inStream) return ReadObjectAt(at, ref, object);
  if (ref.gen != 0) return false;
  const std::uint32_t streamNum = static_cast<std::uint32_t>(at);
  if (m_streamNum != streamNum || m_streamNum == 0) {
    m_streamNum = 0;
    std::uint64_t streamAt, unused;
    bool nested;
    Object holder;
    if (!Locate(streamNum, &streamAt, &nested, &unused) || nested ||
        !ReadObjectAt(streamAt, Ref{streamNum, 0}, &holder) || !StreamData(holder, streamAt, &m_streamData))
      return false;
    const Object::Entry* n = holder.Find("N");
    const Object::Entry* first = holder.Find("First");
    std::uint64_t count, start;
    if (!n || !first || !AsUnsigned(holder.Value(*n), &count) || !AsUnsigned(holder.Value(*first), &start) ||
        count > kMaxObjectsInStream || start > m_streamData.size())
      return false;
    m_streamOffsets.clear();
    m_streamNums.clear();
    std::size_t i = 0;
    for (std::uint64_t k = 0; k < count; ++k) {
      std::uint64_t num, offset;
      SkipSpace(m_streamData, &i);
      if (!Unsigned(m_streamData, &i, &num)) return false;
      SkipSpace(m_streamData, &i);
      if (!Unsigned(m_streamData, &i, &offset) || i > start || start + offset > m_streamData.size()) return false;
      m_streamNums.push_back(static_cast<std::uint32_t>(num));
      m_streamOffsets.push_back(start + offset);
    }
    m_streamNum = streamNum;
  }
  if (index >= m_streamNums.size() || m_streamNums[index] != ref.num) return false;
  const std::uint64_t from = m_streamOffsets[index];
  const std::uint64_t to = index + 1 < m_streamOffsets.size() && m_streamOffsets[index + 1] > from
                               ? m_streamOffsets[index + 1]
                               : m_streamData.size();
  object->text = m_streamData.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
  return ParseValue(object, 0, false);
}

// The stream that follows the dictionary of `object`, read at `objectAt`, decoded by Flate and a
// PNG predictor, or unfiltered; other filters are poppler's.
bool PageTree::StreamData(const Object& object, std::uint64_t objectAt, std::string* data) {
  const Object::Entry* lengthEntry = object.Find("Length");
  Object length;
  std::uint64_t size;
  if (!lengthEntry || !Resolve(object, *lengthEntry, &length) ||
      !AsUnsigned(length.text.substr(length.begin, length.end - length.begin), &size) || size > kMaxStreamBytes)
    return false;
  std::string raw;
  std::size_t i = 0;
  if (!Read(objectAt + object.end, 64, &raw) || !Keyword(raw, &i, "stream")) return false;
  if (i < raw.size() && raw[i] == '\r') ++i;
  if (i < raw.size() && raw[i] == '\n') ++i;
  if (!Read(objectAt + object.end + i, static_cast<std::size_t>(size), &raw) || raw.size() != size) return false;
  const Object::Entry* filter = object.Find("Filter");
  if (!filter) {
    *data = std::move(raw);
    return true;
  }
  const std::string f = object.Value(*filter);
  if (!IsName(f, "FlateDecode") && f.find_first_not_of(" \t\r\n") != f.find('[')) return false;
  if (!IsName(f, "FlateDecode")) {
    // [/FlateDecode], the one filter in an array
    const std::size_t open = f.find('['), close = f.rfind(']');
    if (open == std::string::npos || close == std::string::npos || !IsName(f.substr(open + 1, close - open - 1), "FlateDecode"))
      return false;
  }
  if (!Inflate(raw, data)) return false;
  const Object::Entry* parms = object.Find("DecodeParms");
  if (!parms) return true;
  Object p;
  p.text = object.Value(*parms);
  std::size_t j = 0;
  SkipSpace(p.text, &j);
  if (p.text.compare(j, 2, "<<") != 0 || !SkipDictionary(p.text, &j, 0, &p.entries)) return false;
  std::uint64_t predictor = 1, columns = 1, value;
  if (const Object::Entry* e = p.Find("Predictor"))
    if (!AsUnsigned(p.Value(*e), &predictor)) return false;
  if (const Object::Entry* e = p.Find("Columns"))
    if (!AsUnsigned(p.Value(*e), &columns)) return false;
  for (const char* key : {"Colors", "BitsPerComponent"})
    if (const Object::Entry* e = p.Find(key))
      if (!AsUnsigned(p.Value(*e), &value) || value != (key[0] == 'C' ? 1u : 8u)) return false;
  if (predictor == 1) return true;
  return predictor >= 10 && predictor <= 15 && Unpredict(data, static_cast<std::size_t>(columns));
}

// A cross-reference stream at `at`: its subsections and its dictionary, which is the trailer.
bool PageTree::ReadStreamSections(std::uint64_t at, Object* trailer) {
  if (!ReadObjectAt(at, Ref{}, trailer) || trailer->text.compare(trailer->begin, 2, "<<") != 0) return false;
  const Object::Entry* type = trailer->Find("Type");
  const Object::Entry* w = trailer->Find("W");
  const Object::Entry* size = trailer->Find("Size");
  std::uint64_t total;
  if (!type || !IsName(trailer->Value(*type), "XRef") || !w || !size || !AsUnsigned(trailer->Value(*size), &total) ||
      total >= (1u << 31))
    return false;
  std::uint64_t widths[3];
  const std::string ws = trailer->Value(*w);
  std::size_t i = 0;
  SkipSpace(ws, &i);
  if (i >= ws.size() || ws[i++] != '[') return false;
  for (std::uint64_t& v : widths) {
    SkipSpace(ws, &i);
    if (!Unsigned(ws, &i, &v) || v > 8) return false;
  }
  const std::uint64_t entryBytes = widths[0] + widths[1] + widths[2];
  if (widths[1] == 0) return false;
  std::vector<std::uint64_t> index;
  if (const Object::Entry* e = trailer->Find("Index")) {
    const std::string is = trailer->Value(*e);
    std::size_t j = 0;
    SkipSpace(is, &j);
    if (j >= is.size() || is[j++] != '[') return false;
    for (;;) {
      SkipSpace(is, &j);
      if (j < is.size() && is[j] == ']') break;
      std::uint64_t v;
      if (!Unsigned(is, &j, &v) || index.size() > 2 * kMaxSections) return false;
      index.push_back(v);
    }
    if (index.size() % 2) return false;
  } else {
    index = {0, total};
  }
  std::string data;
  if (!StreamData(*trailer, at, &data)) return false;
  std::vector<Section> found;
  std::uint64_t offset = 0;
  for (std::size_t k = 0; k < index.size(); k += 2) {
    if (index[k] + index[k + 1] > (1u << 31) || index[k + 1] > (data.size() - offset) / entryBytes) return false;
    Section sec{static_cast<std::uint32_t>(index[k]), static_cast<std::uint32_t>(index[k + 1]), offset};
    sec.table = static_cast<int>(m_tables.size());
    for (int f = 0; f < 3; ++f) sec.widths[f] = static_cast<std::uint8_t>(widths[f]);
    found.push_back(sec);
    offset += index[k + 1] * entryBytes;
  }
  m_tables.push_back(std::move(data));
  m_sections.insert(m_sections.end(), found.rbegin(), found.rend());
  return true;
}

bool PageTree::FetchDictionary(Ref ref, Object* object) {
  return Fetch(ref, object) && object->text.compare(object->begin, 2, "<<") == 0;
}

// An entry's value, following one reference to another object.
bool PageTree::Resolve(const Object& holder, const Object::Entry& e, Object* value) {
  std::uint64_t num, gen;
  const std::string text = holder.Value(e);
  if (AsReference(text, &num, &gen)) {
    if (num >= m_objectCount || gen > 65535) return false;
    return Fetch({static_cast<std::uint32_t>(num), static_cast<std::uint32_t>(gen)}, value);
  }
  value->text = text;
  value->begin = 0;
  value->end = text.size();
  value->entries.clear();
  return true;
}

bool PageTree::UpdateForPage(std::uint32_t page, std::string* update) {
  m_fetches = 0;
  Object catalog;
  if (!FetchDictionary(m_root, &catalog)) return false;
  const Object::Entry* pages = catalog.Find("Pages");
  std::uint64_t num, gen;
  if (!pages || !AsReference(catalog.Value(*pages), &num, &gen) || num >= m_objectCount || gen > 65535) return false;
  Ref node = {static_cast<std::uint32_t>(num), static_cast<std::uint32_t>(gen)};
  std::string inherited[sizeof kInherited / sizeof *kInherited];
  std::set<std::uint32_t> path;
  std::uint64_t left = page;
  Ref found;
  for (;;) {
    if (!path.insert(node.num).second || path.size() > kMaxTreeDepth) return false;
    Object n;
    if (!FetchDictionary(node, &n)) return false;
    for (std::size_t k = 0; k < sizeof kInherited / sizeof *kInherited; ++k)
      if (const Object::Entry* e = n.Find(kInherited[k])) inherited[k] = n.Value(*e);
    const Object::Entry* kidsEntry = n.Find("Kids");
    const Object::Entry* countEntry = n.Find("Count");
    Object kids, count;
    std::uint64_t total;
    if (!kidsEntry || !countEntry || !Resolve(n, *kidsEntry, &kids) || !Resolve(n, *countEntry, &count) ||
        !AsUnsigned(count.text.substr(count.begin, count.end - count.begin), &total))
      return false;
    const std::string& k = kids.text;
    std::size_t i = kids.begin;
    SkipSpace(k, &i);
    if (i >= kids.end || k[i] != '[') return false;
    ++i;
    // The kids must add up to the node's count, as poppler numbers pages by walking them.
    std::uint64_t before = 0;
    bool chosen = false, chosenIsPage = false;
    Ref next;
    for (;;) {
      SkipSpace(k, &i);
      if (i >= kids.end) return false;
      if (k[i] == ']') break;
      std::uint64_t kn, kg;
      if (!Reference(k, &i, &kn, &kg) || kn >= m_objectCount || kg > 65535) return false;
      const Ref kid = {static_cast<std::uint32_t>(kn), static_cast<std::uint32_t>(kg)};
      Object d;
      if (!FetchDictionary(kid, &d)) return false;
      const Object::Entry* type = d.Find("Type");
      const bool isPage = (type && IsName(d.Value(*type), "Page")) || !d.Find("Kids");
      std::uint64_t pagesBelow = 1;
      if (!isPage) {
        const Object::Entry* c = d.Find("Count");
        Object cv;
        if (!c || !Resolve(d, *c, &cv) || !AsUnsigned(cv.text.substr(cv.begin, cv.end - cv.begin), &pagesBelow))
          return false;
      }
      if (!chosen && left < before + pagesBelow) {
        chosen = true;
        chosenIsPage = isPage;
        next = kid;
        left -= before;
      }
      before += pagesBelow;
      if (before > total) return false;
    }
    if (before != total || !chosen) return false;
    if (chosenIsPage) {
      found = next;
      break;
    }
    node = next;
  }
  // The new tree and catalog take the next two object numbers; the catalog keeps every other key.
  const std::uint32_t treeNum = m_objectCount, catalogNum = m_objectCount + 1;
  std::string out = "\n";
  const std::uint64_t treeAt = m_size + out.size();
  char buf[160];
  std::snprintf(buf, sizeof buf, "%u 0 obj\n<< /Type /Pages /Kids [%u %u R] /Count 1", treeNum, found.num, found.gen);
  out += buf;
  for (std::size_t k = 0; k < sizeof kInherited / sizeof *kInherited; ++k)
    if (!inherited[k].empty()) out += std::string(" /") + kInherited[k] + " " + inherited[k];
  out += " >>\nendobj\n";
  const std::uint64_t catalogAt = m_size + out.size();
  std::snprintf(buf, sizeof buf, "%u 0 obj\n<< /Pages %u 0 R", catalogNum, treeNum);
  out += buf;
  for (const Object::Entry& e : catalog.entries) {
    if (e.keyEnd - e.keyBegin == 5 && catalog.text.compare(e.keyBegin, 5, "Pages") == 0) continue;
    out += " /" + catalog.text.substr(e.keyBegin, e.keyEnd - e.keyBegin) + " " + catalog.Value(e);
  }
  out += " >>\nendobj\n";
  const std::uint64_t xrefAt = m_size + out.size();
  std::snprintf(buf, sizeof buf,
                "xref\n%u 2\n%010llu 00000 n \n%010llu 00000 n \ntrailer\n<< /Size %u /Root %u 0 R /Prev %llu >>\n"
                "startxref\n%llu\n%%%%EOF\n",
                treeNum, static_cast<unsigned long long>(treeAt), static_cast<unsigned long long>(catalogAt),
                catalogNum + 1, catalogNum, static_cast<unsigned long long>(m_lastXref),
                static_cast<unsigned long long>(xrefAt));
  out += buf;
  *update = std::move(out);
  return true;
}

}  // namespace pdfpages
