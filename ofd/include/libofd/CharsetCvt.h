// Conversions between wide text (32-bit wchar_t), UTF-8 and the local multibyte encoding.
#ifndef LIBOFD_CHARSETCVT_H
#define LIBOFD_CHARSETCVT_H

#include <string>

namespace libofd {

// Standard converters; on bad input they print the converter's error and give an empty result.
std::string UnicodeToUTF8(const std::wstring& text);
std::wstring UTF8ToUnicode(const std::string& text);

// Local ("chs") encoding, all or nothing: an unconvertible text gives an empty result.
std::string UnicodeToANSI(const std::wstring& text);
std::wstring ANSIToUnicode(const std::string& text);

// Local encoding, bounded: keeps what converted before the first character that failed or
// did not fit (ws2s allows two bytes per character).
std::string ws2s(const std::wstring& text);
std::wstring s2ws(const std::string& text);

// Encodes into buf (capacity bytes, no terminating zero written). Returns the byte count, or -1
// for a null buffer or when the next character does not fit. Code points that XML cannot carry
// (negative, surrogates, U+FFFE, U+FFFF, above U+10FFFF) become U+FFFD; C0 controls other than
// TAB, LF and CR are dropped; U+0000 is written as a zero byte.
int Uni2UTF(const std::wstring& text, char* buf, int capacity);
// Decodes a zero-terminated UTF-8 text into out and returns a copy. A malformed or truncated
// sequence gives U+FFFD for its first byte; nothing past the terminating zero is read.
std::wstring UTF2Uni(const char* text, std::wstring& out);

// The conversion every model text goes through: well-formed UTF-8, cut at the first U+0000.
std::string ws2utfs(const std::wstring& text);
std::string ws2utfs(const wchar_t* text);  // null gives the empty text
std::string s2utfs(const std::string& text);
std::string utfs2s(const std::string& text);

// The same cleaning for a text that is already UTF-8: valid text that XML can carry comes back
// byte for byte; anything else as ws2utfs would make it.
// True when the text is printable ASCII (tab and line ends allowed), which Utf8ForXml gives back
// unchanged.
bool IsPlainXmlText(const std::string& text);
std::string Utf8ForXml(const std::string& text);

}  // namespace libofd

#endif
