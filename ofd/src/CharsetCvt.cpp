// Wide, UTF-8 and local multibyte conversions; the hand-written UTF-8 coder keeps XML well-formed.
#include "libofd/CharsetCvt.h"
#include "report.h"

#include <climits>
#include <clocale>
#include <codecvt>
#include <cstdlib>
#include <cwchar>
#include <locale.h>
#include <locale>
#include <vector>

namespace libofd {

namespace {

// Selects the "chs" locale for the calling thread only while a conversion runs; where the
// system has no such locale the thread's current one is used, as a process-wide switch would.
class ScopedChsLocale {
 public:
  ScopedChsLocale() {
    // A null result means the locale is missing; m_old then stays unset and the destructor has
    // nothing to undo.
    m_chs = newlocale(LC_ALL_MASK, "chs", static_cast<locale_t>(0));
    if (m_chs) m_old = uselocale(m_chs);
  }
  ~ScopedChsLocale() {
    if (m_chs) {
      // The previous locale must be back in use before the other is freed, since freeing a locale
      // that a thread still uses is undefined.
      uselocale(m_old);
      freelocale(m_chs);
    }
  }
  // A copy would restore and free the same locale a second time.
  ScopedChsLocale(const ScopedChsLocale&) = delete;
  ScopedChsLocale& operator=(const ScopedChsLocale&) = delete;

 private:
  locale_t m_chs = static_cast<locale_t>(0);
  locale_t m_old = static_cast<locale_t>(0);
};

const long kReplacement = 0xFFFD;

// A code point after the XML cleaning: the value to encode, or -1 to drop it.
long XmlCodePoint(long c) {
  // Zero passes through here, unlike the other control characters, so callers that want text to
  // end at a zero must cut it themselves, as ws2utfs does.
  if (c == 0 || c == 0x09 || c == 0x0A || c == 0x0D) return c;
  if (c > 0 && c < 0x20) return -1;
  // Surrogates, the two noncharacters and values outside Unicode are replaced rather than dropped,
  // so the reader can see that something stood there.
  if (c < 0 || (c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFE || c == 0xFFFF || c > 0x10FFFF) return kReplacement;
  return c;
}

// Appends the UTF-8 bytes of a cleaned code point; false when they do not fit.
bool EncodeOne(long c, char* buf, int capacity, int& n) {
  // The high bits go into the lead byte and six bits into each following byte. For U+4E2D the
  // three-byte branch gives 0xE0|0x4 = E4, 0x80|0x38 = B8 and 0x80|0x2D = AD.
  unsigned char bytes[4];
  int len;
  if (c < 0x80) {
    bytes[0] = static_cast<unsigned char>(c);
    len = 1;
  } else if (c < 0x800) {
    bytes[0] = static_cast<unsigned char>(0xC0 | (c >> 6));
    bytes[1] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    len = 2;
  } else if (c < 0x10000) {
    bytes[0] = static_cast<unsigned char>(0xE0 | (c >> 12));
    bytes[1] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
    bytes[2] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    len = 3;
  } else {
    bytes[0] = static_cast<unsigned char>(0xF0 | (c >> 18));
    bytes[1] = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
    bytes[2] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
    bytes[3] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    len = 4;
  }
  // Room is tested before the first byte is written, so the buffer never ends in part of a
  // character and n stays unchanged on failure.
  if (len > capacity - n) return false;
  for (int i = 0; i < len; ++i) buf[n++] = static_cast<char>(bytes[i]);
  return true;
}

// Decodes one sequence starting at s[i] (s has len bytes before its terminating zero).
// Gives the code point and the bytes used; a malformed sequence gives U+FFFD for one byte.
long DecodeOne(const unsigned char* s, std::size_t len, std::size_t i, std::size_t& used) {
  unsigned char b = s[i];
  used = 1;
  if (b < 0x80) return b;
  std::size_t need;
  long value, min;
  // C0 and C1 could only begin overlong forms and F5 upwards would exceed 0x10FFFF, so these fall
  // to the last branch together with stray continuation bytes.
  if (b >= 0xC2 && b <= 0xDF) {
    need = 2, value = b & 0x1F, min = 0x80;
  } else if (b >= 0xE0 && b <= 0xEF) {
    need = 3, value = b & 0x0F, min = 0x800;
  } else if (b >= 0xF0 && b <= 0xF4) {
    need = 4, value = b & 0x07, min = 0x10000;
  } else {
    return kReplacement;
  }
  // The caller keeps i below len, so the subtraction cannot wrap; a sequence cut off by the end of
  // the text is refused before its bytes are read.
  if (need > len - i) return kReplacement;
  for (std::size_t k = 1; k < need; ++k) {
    // used is still 1 here, so decoding resumes at the very next byte: E4 41 42 gives U+FFFD, then
    // A, then B.
    if ((s[i + k] & 0xC0) != 0x80) return kReplacement;
    value = (value << 6) | (s[i + k] & 0x3F);
  }
  // min catches overlong forms: E0 80 80 has the right shape but decodes to 0, which is below
  // 0x800.
  if (value < min || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return kReplacement;
  used = need;
  return value;
}

}  // namespace

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
// Strict counterpart of ws2utfs: nothing is cleaned for XML, and one unconvertible character makes
// the whole result empty after the error is reported.
std::string UnicodeToUTF8(const std::wstring& text) {
  if (text.empty()) return std::string();
  try {
    std::wstring_convert<std::codecvt_utf8<wchar_t>> conv;
    return conv.to_bytes(text);
  } catch (const std::range_error& e) {
    libofd::ReportError(e.what());
    return std::string();
  }
}

std::wstring UTF8ToUnicode(const std::string& text) {
  if (text.empty()) return std::wstring();
  try {
    std::wstring_convert<std::codecvt_utf8<wchar_t>> conv;
    return conv.from_bytes(text);
  } catch (const std::range_error& e) {
    libofd::ReportError(e.what());
    return std::wstring();
  }
}
#pragma GCC diagnostic pop

// Converts in two passes, first with a null destination to learn the length, then into a buffer of
// that size. One unconvertible character gives an empty string, where ws2s would keep the part
// before it. Conversion stops at an embedded zero.
std::string UnicodeToANSI(const std::wstring& text) {
  if (text.empty()) return std::string();
  ScopedChsLocale chs;
  std::mbstate_t state{};
  const wchar_t* src = text.c_str();
  std::size_t len = std::wcsrtombs(nullptr, &src, 0, &state);
  if (len == static_cast<std::size_t>(-1)) return std::string();
  std::vector<char> buf(len + 1, '\0');
  // The second pass must start from a fresh shift state and from the beginning of the text,
  // exactly as the measuring pass did, or the length might not match.
  state = std::mbstate_t{};
  src = text.c_str();
  if (std::wcsrtombs(buf.data(), &src, len + 1, &state) == static_cast<std::size_t>(-1)) return std::string();
  return std::string(buf.data(), len);
}

std::wstring ANSIToUnicode(const std::string& text) {
  if (text.empty()) return std::wstring();
  ScopedChsLocale chs;
  std::mbstate_t state{};
  const char* src = text.c_str();
  std::size_t len = std::mbsrtowcs(nullptr, &src, 0, &state);
  if (len == static_cast<std::size_t>(-1)) return std::wstring();
  // The measured length leaves out the terminator, hence the extra element.
  std::vector<wchar_t> buf(len + 1, L'\0');
  state = std::mbstate_t{};
  src = text.c_str();
  if (std::mbsrtowcs(buf.data(), &src, len + 1, &state) == static_cast<std::size_t>(-1)) return std::wstring();
  return std::wstring(buf.data(), len);
}

std::string ws2s(const std::wstring& text) {
  if (text.empty()) return std::string();
  ScopedChsLocale chs;
  // The output is held to two bytes per wide character in total, not per character: with two
  // characters the limit is 4, so one byte followed by three still fits.
  const std::size_t limit = text.size() * 2;
  std::vector<char> buf(limit + 1, '\0');
  // wcstombs stops at the first unconvertible character without telling how far it got, so
  // convert one character at a time and keep whole characters only.
  std::mbstate_t state{};
  std::size_t n = 0;
  char one[MB_LEN_MAX];
  for (wchar_t c : text) {
    if (c == L'\0') break;
    std::size_t k = std::wcrtomb(one, c, &state);
    if (k == static_cast<std::size_t>(-1) || k > limit - n) break;
    for (std::size_t i = 0; i < k; ++i) buf[n++] = one[i];
  }
  // The buffer was filled with zeros and has one element beyond the limit, so a terminator is
  // present even when the limit is reached.
  return std::string(buf.data());
}

std::wstring s2ws(const std::string& text) {
  if (text.empty()) return std::wstring();
  ScopedChsLocale chs;
  // Every converted character uses up at least one byte, so the byte count is enough room for the
  // wide text and its terminator.
  std::vector<wchar_t> buf(text.size() + 1, L'\0');
  std::mbstate_t state{};
  std::size_t i = 0, n = 0;
  while (i < text.size() && text[i] != '\0') {
    wchar_t c;
    std::size_t k = std::mbrtowc(&c, text.data() + i, text.size() - i, &state);
    // An invalid sequence, an incomplete one at the end and a zero all stop the loop; what was
    // decoded before them is returned.
    if (k == static_cast<std::size_t>(-1) || k == static_cast<std::size_t>(-2) || k == 0) break;
    buf[n++] = c;
    i += k;
  }
  return std::wstring(buf.data());
}

// Returns the number of bytes written, without adding a terminator, or -1 for a null buffer or too
// little room. After -1 for lack of room the buffer still holds the characters that fitted.
int Uni2UTF(const std::wstring& text, char* buf, int capacity) {
  if (buf == nullptr) return -1;
  int n = 0;
  for (wchar_t wc : text) {
    long c = XmlCodePoint(static_cast<long>(static_cast<int32_t>(wc)));
    if (c < 0) continue;
    if (!EncodeOne(c, buf, capacity, n)) return -1;
  }
  return n;
}

// Returns the decoded text and also stores it in out; a null text leaves out untouched. Malformed
// bytes become U+FFFD, so decoding does not stop at them.
std::wstring UTF2Uni(const char* text, std::wstring& out) {
  if (text == nullptr) return std::wstring();
  const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
  std::size_t len = std::char_traits<char>::length(text);
  std::wstring result;
  result.reserve(len);
  for (std::size_t i = 0; i < len;) {
    std::size_t used;
    long c = DecodeOne(s, len, i, used);
    result.push_back(static_cast<wchar_t>(c));
    i += used;
  }
  out = result;
  return result;
}

std::string ws2utfs(const std::wstring& text) {
  if (text.empty()) return std::string();
  std::size_t end = text.find(L'\0');
  std::wstring head = end == std::wstring::npos ? text : text.substr(0, end);
  // Four bytes is the longest form EncodeOne writes, so the buffer is sized for the worst case and
  // trimmed afterwards.
  std::string out(head.size() * 4, '\0');
  int n = Uni2UTF(head, &out[0], static_cast<int>(out.size()));
  out.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
  return out;
}

std::string ws2utfs(const wchar_t* text) { return text ? ws2utfs(std::wstring(text)) : std::string(); }

std::string s2utfs(const std::string& text) {
  if (text.empty()) return std::string();
  return ws2utfs(s2ws(text));
}

// Malformed UTF-8 turns into U+FFFD on the way, and ws2s ends the result there if the local
// encoding cannot express that character.
std::string utfs2s(const std::string& text) {
  if (text.empty()) return std::string();
  std::wstring wide;
  UTF2Uni(text.c_str(), wide);
  return ws2s(wide);
}

bool IsPlainXmlText(const std::string& text) {
  for (unsigned char b : text)
    if (b >= 0x80 || (b < 0x20 && b != 0x09 && b != 0x0A && b != 0x0D)) return false;
  return true;
}

std::string Utf8ForXml(const std::string& text) {
  // Fast path: plain printable ASCII (the usual case for names and numbers) needs no work.
  if (IsPlainXmlText(text)) return text;
  // The round trip does the cleaning: decoding replaces malformed bytes and encoding drops control
  // characters, so a, 0x01, b becomes ab. A zero byte also leads here and ends the text.
  std::wstring wide;
  UTF2Uni(text.c_str(), wide);
  return ws2utfs(wide);
}

}  // namespace libofd
