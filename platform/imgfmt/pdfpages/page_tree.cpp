// The page-tree descent of the page process: a small reader of classic cross-reference tables and
// of the dictionaries on the way from the catalog to one page.
#include "page_tree.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <set>

namespace pdfpages {

namespace {

// Tree nodes and pages are small; a node listing a million kids is about 10 MB.
constexpr std::size_t kFirstRead = 2048;
constexpr std::size_t kMaxObjectBytes = std::size_t{32} << 20;
constexpr std::size_t kMaxSections = 4096;
constexpr std::size_t kMaxDepth = 64;  // nesting of arrays and dictionaries within one value
constexpr std::size_t kMaxTreeDepth = 256;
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
    if (!ReadSections(xref, &t)) return false;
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

bool PageTree::Offset(std::uint32_t num, std::uint64_t* offset) const {
  for (const Section& sec : m_sections) {
    if (num < sec.first || num - sec.first >= sec.count) continue;
    std::string e;
    if (!Read(sec.entries + std::uint64_t{num - sec.first} * 20, 20, &e) || e.size() != 20 || e[17] != 'n')
      return false;  // free, or a broken entry
    std::size_t i = 0;
    return Unsigned(e, &i, offset) && *offset < m_size;
  }
  return false;
}

bool PageTree::Fetch(Ref ref, Object* object) {
  if (++m_fetches > kMaxFetches) return false;
  std::uint64_t at;
  if (!Offset(ref.num, &at)) return false;
  for (std::size_t want = kFirstRead;; want *= 2) {
    if (!Read(at, want, &object->text)) return false;
    const std::string& s = object->text;
    std::size_t i = 0;
    std::uint64_t num, gen;
    SkipSpace(s, &i);
    if (!Unsigned(s, &i, &num) || num != ref.num) return false;
    SkipSpace(s, &i);
    if (!Unsigned(s, &i, &gen) || gen != ref.gen || !Keyword(s, &i, "obj")) return false;
    SkipSpace(s, &i);
    object->begin = i;
    object->entries.clear();
    bool complete;
    if (s.compare(i, 2, "<<") == 0) complete = SkipDictionary(s, &i, 0, &object->entries);
    else complete = SkipValue(s, &i, 0);
    // A value must not run into the end of what was read: it may go on.
    if (complete && i < s.size()) {
      object->end = i;
      return true;
    }
    if (s.size() < want || want >= kMaxObjectBytes) return false;
  }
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
