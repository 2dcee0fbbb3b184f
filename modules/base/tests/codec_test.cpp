// Base64, MD5, DES, buffers, named pipes and crash entries, checked against coreutils and known answers.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string.h>

#include <random>
#include <string>
#include <vector>

#include "ZtBase.h"

namespace {

// Checks the Base64, MD5, DES, buffer, pipe and crash calls of the base library through their C
// interface. Expected values come from tables of known answers or from command-line tools, which
// runCommand starts on random bytes that tempFileWith saved to disk. encode and decode use the
// library's two-call form: a null output pointer asks for the size, then a second call fills a
// buffer of that size. hex, unhex and reverseBits translate between raw bytes and the notation of
// the tables. The random generators have fixed seeds, so a failure can be repeated.
std::string runCommand(const std::string& cmd) {
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  // A failed popen gives an empty string, which callers then see as a mismatch with the library's
  // result.
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

// Returns the path of a new file holding `data`, or an empty string when the file could not be
// made or filled. The caller owns the file and must unlink it.
std::string tempFileWith(const std::vector<ZtByte>& data) {
  // mkstemp writes the chosen name over the X's, so this must be a writable array and not a
  // pointer to a literal.
  char path[] = "/tmp/codecXXXXXX";
  int fd = mkstemp(path);
  if (fd < 0) return {};
  // Cutting the path at its first character makes the returned string empty, the same failure sign
  // as above.
  if (!data.empty() && write(fd, data.data(), data.size()) != static_cast<ssize_t>(data.size())) path[0] = 0;
  close(fd);
  return path;
}

// The text must not be empty: the library refuses length 0, and the expectations here would fail.
std::string encode(const std::string& text) {
  ZtUInt size = 0;
  EXPECT_EQ(ZTBASE_ERR_OK, ZtBase_Base64Encode(reinterpret_cast<const ZtByte*>(text.data()),
                                                static_cast<ZtUInt>(text.size()), nullptr, &size));
  // The second call is not told the buffer's capacity, so the size reported by the first call has
  // to be exact.
  std::string out(size, '\0');
  ZtUInt written = 0;
  EXPECT_EQ(ZTBASE_ERR_OK, ZtBase_Base64Encode(reinterpret_cast<const ZtByte*>(text.data()),
                                                static_cast<ZtUInt>(text.size()),
                                                reinterpret_cast<ZtByte*>(&out[0]), &written));
  EXPECT_EQ(written, size);
  return out;
}

// Malformed text is fine here as long as the library answers OK; the decoded size may then be 0.
std::string decode(const std::string& text) {
  ZtUInt size = 0;
  EXPECT_EQ(ZTBASE_ERR_OK, ZtBase_Base64Decode(reinterpret_cast<const ZtByte*>(text.data()),
                                                static_cast<ZtUInt>(text.size()), nullptr, &size));
  std::string out(size + 3, '\0');  // room for a decoder that wrote past the reported size
  ZtUInt written = 0;
  EXPECT_EQ(ZTBASE_ERR_OK, ZtBase_Base64Decode(reinterpret_cast<const ZtByte*>(text.data()),
                                                static_cast<ZtUInt>(text.size()),
                                                reinterpret_cast<ZtByte*>(&out[0]), &written));
  EXPECT_EQ(written, size);
  // Drops the spare bytes; left in, their zeros would make each comparison with the expected text
  // fail.
  out.resize(written);
  return out;
}

// Writes the high half of each byte first, in lower case as md5sum prints it: 0x0c becomes "0c".
std::string hex(const ZtByte* p, size_t n) {
  static const char d[] = "0123456789abcdef";
  std::string s;
  for (size_t i = 0; i < n; ++i) {
    s += d[p[i] >> 4];
    s += d[p[i] & 15];
  }
  return s;
}

std::vector<ZtByte> unhex(const std::string& s) {
  std::vector<ZtByte> v;
  // Takes two digits at a time, so "8001" gives 0x80, 0x01. An odd last digit is dropped by the
  // loop condition.
  for (size_t i = 0; i + 1 < s.size(); i += 2) v.push_back(static_cast<ZtByte>(std::stoi(s.substr(i, 2), nullptr, 16)));
  return v;
}

// Moves bit i to bit 7 - i, for example 0x13 (00010011) to 0xc8 (11001000). Applying it twice
// gives the first value back, so one function serves both directions.
ZtByte reverseBits(ZtByte b) {
  ZtByte r = 0;
  for (int i = 0; i < 8; ++i) r |= static_cast<ZtByte>(((b >> i) & 1) << (7 - i));
  return r;
}

TEST(Base64, KnownTextsBothWays) {
  struct Case {
    const char* plain;
    const char* encoded;
  } cases[] = {{"abc", "YWJj"}, {"ab", "YWI="}, {"a", "YQ=="}, {"abcd", "YWJjZA=="}, {"foobar", "Zm9vYmFy"}};
  for (const auto& c : cases) {
    EXPECT_EQ(encode(c.plain), c.encoded) << c.plain;
    EXPECT_EQ(decode(c.encoded), c.plain) << c.encoded;
  }
}

// A damaged last group is not an error: the call answers OK with the bytes that can be rebuilt.
// One character holds 6 bits and gives nothing, "YQ" holds 12 and gives one byte, "YWI" holds 18
// and gives two. A '=' in the first or second place empties the group, and so does "YQ=x", where a
// character follows the '='.
TEST(Base64, LastGroupRules) {
  // Decoded sizes of the tail table; n whole groups ("YWJj") come before the last group.
  struct Case {
    const char* text;
    // Compared as a C string, so an expected value cannot contain a zero byte.
    const char* bytes;
  } cases[] = {
      {"Y", ""},          {"=WJj", ""},          {"Y=", ""},           {"YQ", "a"},        {"Y=J", ""},
      {"YW=", "a"},       {"YWI", "ab"},         {"Y===", ""},         {"YQ==", "a"},      {"YQ=x", ""},
      {"YWI=", "ab"},     {"YWJjYQ==", "abca"},  {"YWJjY", "abc"},     {"YWJjYWJj", "abcabc"},
  };
  for (const auto& c : cases) EXPECT_EQ(decode(c.text), c.bytes) << c.text;
}

TEST(Base64, ForeignCharactersDecodeAsSixtyFourWithoutOverrun) {
  // A line break inside a group takes part as the value 64; every byte value is accepted.
  std::string all;
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  std::string out = decode(all);
  // 256 characters make 64 groups, and each of them gives three bytes, 192 in all. The '=' (value
  // 61) falls in the sixteenth group and does not shorten it, since padding counts in the last
  // group alone.
  EXPECT_EQ(out.size(), 3u * 63 + 3);
  // Skipping the line break would leave "YWj", which decodes to two bytes; three show that it took
  // a place in the group.
  EXPECT_EQ(decode("YW\nj").size(), 3u);
}

TEST(Base64, ArgumentChecksAndOptionalOutputs) {
  ZtByte buf[8];
  ZtUInt size = 0;
  EXPECT_EQ(ZTBASE_ERR_INVALIDARG, ZtBase_Base64Encode(nullptr, 3, buf, &size));
  EXPECT_EQ(ZTBASE_ERR_INVALIDARG, ZtBase_Base64Encode(buf, 0, buf, &size));
  EXPECT_EQ(ZTBASE_ERR_INVALIDARG, ZtBase_Base64Decode(nullptr, 4, buf, &size));
  EXPECT_EQ(ZTBASE_ERR_INVALIDARG, ZtBase_Base64Decode(buf, 0, buf, &size));
  const ZtByte abc[] = {'a', 'b', 'c'};
  // The size pointer may be null once an output buffer is given.
  EXPECT_EQ(ZTBASE_ERR_OK, ZtBase_Base64Encode(abc, 3, buf, nullptr));
  // Built from exactly four bytes, because nothing here relies on a terminator after the encoded
  // text.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 4), "YWJj");
}

TEST(Base64, AgreesWithCoreutils) {
  std::mt19937 rng(7);
  // Lengths 1, 2 and 3 give two, one and no '='. Length 4099 encodes to 5468 characters, more than
  // runCommand's 4096-byte buffer, so its loop has to join several reads.
  for (size_t len : {1u, 2u, 3u, 57u, 1000u, 4099u}) {
    std::vector<ZtByte> data(len);
    for (auto& b : data) b = static_cast<ZtByte>(rng());
    std::string path = tempFileWith(data);
    ASSERT_FALSE(path.empty());
    // -w0 turns off line wrapping; the library's output has no line breaks to match it.
    std::string expected = runCommand("base64 -w0 " + path);
    unlink(path.c_str());
    std::string ours = encode(std::string(data.begin(), data.end()));
    EXPECT_EQ(ours, expected) << len;
    EXPECT_EQ(decode(ours), std::string(data.begin(), data.end())) << len;
  }
}

TEST(Md5, KnownAnswersAndMd5sum) {
  struct Case {
    std::string text;
    const char* digest;
  } cases[] = {
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& c : cases) {
    ZtByte md5[16];
    ASSERT_EQ(ZTBASE_ERR_OK, ZtBase_MakeMd5(reinterpret_cast<const ZtByte*>(c.text.data()),
                                            static_cast<ZtUInt>(c.text.size()), md5));
    EXPECT_EQ(hex(md5, 16), c.digest) << c.text;
  }
  // Lengths around the 56- and 64-byte padding boundaries against md5sum.
  std::mt19937 rng(11);
  // MD5 appends one marker byte and an 8-byte length. 55 bytes just fill a 64-byte block (55 + 1 +
  // 8), 56 need a second one, and 119 and 120 repeat this one block later.
  for (size_t len : {55u, 56u, 63u, 64u, 65u, 119u, 120u, 100000u}) {
    std::vector<ZtByte> data(len);
    for (auto& b : data) b = static_cast<ZtByte>(rng());
    std::string path = tempFileWith(data);
    // md5sum prints the 32 hex digits first and the file name after them.
    std::string expected = runCommand("md5sum " + path).substr(0, 32);
    unlink(path.c_str());
    ZtByte md5[16];
    ASSERT_EQ(ZTBASE_ERR_OK, ZtBase_MakeMd5(data.data(), static_cast<ZtUInt>(len), md5));
    EXPECT_EQ(hex(md5, 16), expected) << len;
  }
  ZtByte md5[16];
  EXPECT_EQ(ZTBASE_ERR_INVALIDARG, ZtBase_MakeMd5(nullptr, 1, md5));
  // Length 0 is refused, which is why the digest of the empty message is not in the table.
  EXPECT_EQ(ZTBASE_ERR_INVALIDARG, ZtBase_MakeMd5(md5, 0, md5));
  EXPECT_EQ(ZTBASE_ERR_INVALIDARG, ZtBase_MakeMd5(md5, 1, nullptr));
}

// The routine is standard DES with the bits of every byte reversed on the way in and out.
TEST(Des, StandardVectorsWithReversedBitOrder) {
  // All three fields are in the usual DES notation, most significant bit first; the loop below
  // does the conversion.
  struct Case {
    const char* key;
    const char* plain;
    const char* cipher;
  } cases[] = {
      {"133457799bbcdff1", "0123456789abcdef", "85e813540f0ab405"},
      {"0123456789abcdef", "4e6f772069732074", "3fa40e8a984d4815"},
      {"0101010101010101", "8000000000000000", "95f8a5e5dd31d900"},
      {"8001010101010101", "0000000000000000", "95a8d72813daa94d"},
  };
  for (const auto& c : cases) {
    std::vector<ZtByte> key = unhex(c.key), block = unhex(c.plain);
    for (auto& b : key) b = reverseBits(b);
    for (auto& b : block) b = reverseBits(b);
    // The block is encrypted in place, so it has to be a copy that the test may overwrite.
    ASSERT_EQ(ZTBASE_ERR_OK, ZtBase_DesEncrypt(block.data(), 8, key.data()));
    for (auto& b : block) b = reverseBits(b);
    EXPECT_EQ(hex(block.data(), 8), c.cipher) << c.key;
  }
}

TEST(Des, RoundTripParityBitAndArgumentChecks) {
  const ZtByte key[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  ZtByte parityKey[8];
  // DES leaves the lowest bit of each key byte out of the key. With the bits reversed that is the
  // highest one, so 0x02 and 0x82 must act as the same key byte.
  for (int i = 0; i < 8; ++i) parityKey[i] = key[i] ^ (i % 2 ? 0x80 : 0);  // most significant bits differ
  ZtByte data[16], copy[16], other[16];
  // Gives 0x00, 0x11 up to 0xff without overflow and makes the two 8-byte halves differ, which the
  // ECB check below needs.
  for (int i = 0; i < 16; ++i) data[i] = copy[i] = other[i] = static_cast<ZtByte>(i * 17);
  ASSERT_EQ(ZTBASE_ERR_OK, ZtBase_DesEncrypt(data, 16, key));
  ASSERT_EQ(ZTBASE_ERR_OK, ZtBase_DesEncrypt(other, 16, parityKey));
  EXPECT_EQ(0, memcmp(data, other, 16));
  EXPECT_NE(0, memcmp(data, copy, 16));
  EXPECT_NE(0, memcmp(data, data + 8, 8));  // ECB: distinct plain blocks, distinct cipher blocks
  ASSERT_EQ(ZTBASE_ERR_OK, ZtBase_DesDecrypt(data, 16, key));
  EXPECT_EQ(0, memcmp(data, copy, 16));

  ZtByte twelve[12] = {9};
  EXPECT_EQ(ZTBASE_ERR_INVALIDARG, ZtBase_DesEncrypt(twelve, 12, key));
  // A length that is no multiple of 8 is refused before any block is touched, so the caller's data
  // is not left half encrypted.
  EXPECT_EQ(twelve[0], 9);
  EXPECT_EQ(ZTBASE_ERR_INVALIDARG, ZtBase_DesEncrypt(nullptr, 8, key));
  EXPECT_EQ(ZTBASE_ERR_INVALIDARG, ZtBase_DesDecrypt(data, 0, key));
  EXPECT_EQ(ZTBASE_ERR_INVALIDARG, ZtBase_DesDecrypt(data, 8, nullptr));
}

// CreateBufferFromData copies the bytes, while CreateBufferWithData keeps the caller's pointer, so
// the caller's array must outlive that wrapper.
TEST(Buffer, OwnedCopiesAndWrappers) {
  ZtByte bytes[5] = {1, 2, 3, 4, 5};
  ZtBuffer__* copy = nullptr;
  ZtBuffer__* wrap = nullptr;
  ZtBuffer__* clone = nullptr;
  ASSERT_EQ(ZTBASE_ERR_OK, ZtBase_CreateBufferFromData(bytes, 5, &copy));
  ASSERT_EQ(ZTBASE_ERR_OK, ZtBase_CreateBufferWithData(bytes, 5, &wrap));
  ASSERT_EQ(ZTBASE_ERR_OK, ZtBase_CloneBuffer(wrap, &clone));
  ZtByte* p = nullptr;
  ZtUInt size = 0;
  ASSERT_EQ(ZTBASE_ERR_OK, ZtBase_GetBufferData(wrap, &p));
  // The same address comes back, so writes through it would change the caller's array.
  EXPECT_EQ(p, bytes);
  ASSERT_EQ(ZTBASE_ERR_OK, ZtBase_GetBufferData(copy, &p));
  EXPECT_NE(p, bytes);
  EXPECT_EQ(0, memcmp(p, bytes, 5));
  ASSERT_EQ(ZTBASE_ERR_OK, ZtBase_GetBufferSize(clone, &size));
  EXPECT_EQ(size, 5u);
  EXPECT_EQ(ZTBASE_ERR_OK, ZtBase_DestroyBuffer(wrap));  // leaves the caller's bytes alone
  EXPECT_EQ(bytes[4], 5);
  EXPECT_EQ(ZTBASE_ERR_OK, ZtBase_DestroyBuffer(copy));
  // The clone is released after the wrapper it came from, and its own destroy still succeeds.
  EXPECT_EQ(ZTBASE_ERR_OK, ZtBase_DestroyBuffer(clone));

  ZtBuffer__* b = nullptr;
  EXPECT_EQ(ZTBASE_ERR_INVALIDARG, ZtBase_CreateBuffer(0, &b));
  EXPECT_EQ(ZTBASE_ERR_INVALIDARG, ZtBase_CreateBuffer(4, nullptr));
  EXPECT_EQ(ZTBASE_ERR_INVALIDARG, ZtBase_CreateBufferFromData(nullptr, 4, &b));
  EXPECT_EQ(ZTBASE_ERR_INVALIDARG, ZtBase_CreateBufferWithData(bytes, 0, &b));
  EXPECT_EQ(ZTBASE_ERR_INVALIDARG, ZtBase_CloneBuffer(nullptr, &b));
  EXPECT_EQ(ZTBASE_ERR_INVALIDARG, ZtBase_DestroyBuffer(nullptr));
  EXPECT_EQ(ZTBASE_ERR_INVALIDARG, ZtBase_GetBufferData(nullptr, &p));
  EXPECT_EQ(ZTBASE_ERR_INVALIDARG, ZtBase_GetBufferSize(nullptr, &size));
  ASSERT_EQ(ZTBASE_ERR_OK, ZtBase_CreateBuffer(4, &b));
  EXPECT_EQ(ZTBASE_ERR_OK, ZtBase_DestroyBuffer(b));
}

// Supplies a non-null address, so that registration gets past its argument check to the "not
// supported" answer.
void crashFunc(ZtPointer, ZtPointer) {}

TEST(UnsupportedServices, NamedPipesAndCrashReports) {
  // An invented address that must not be followed. It shows whether a call wrote the handle.
  auto* sentinelServer = reinterpret_cast<ZtNamedPipeServer__*>(0x1234);
  ZtNamedPipeServer__* server = sentinelServer;
  // OK does not mean that a pipe is open: the out-parameter keeps its old value.
  EXPECT_EQ(ZTBASE_ERR_OK, ZtBase_OpenNamedPipeServer("pipe", &server));
  EXPECT_EQ(server, sentinelServer);  // no handle is made
  EXPECT_EQ(ZTBASE_ERR_INVALIDARG, ZtBase_OpenNamedPipeServer(nullptr, &server));
  EXPECT_EQ(ZTBASE_ERR_INVALIDARG, ZtBase_OpenNamedPipeClient("pipe", nullptr));
  ZtByte data[4];
  EXPECT_EQ(ZTBASE_ERR_INVALIDARG, ZtBase_NamedPipeServerWrite(sentinelServer, data, 0));
  // Succeeds on a handle that was never opened, so the result says nothing about `data`.
  EXPECT_EQ(ZTBASE_ERR_OK, ZtBase_NamedPipeServerRead(sentinelServer, data, 4));
  EXPECT_EQ(ZTBASE_ERR_INVALIDARG, ZtBase_NamedPipeClientWrite(nullptr, data, 4));
  EXPECT_EQ(ZTBASE_ERR_INVALIDARG, ZtBase_CloseNamedPipeServer(nullptr));

  // The null check comes before the "not supported" answer here, whereas MakeCrashFile gives that
  // answer for a null path too.
  EXPECT_EQ(ZTBASE_ERR_INVALIDARG, ZtBase_RegisterCrashFunc(nullptr, nullptr));
  EXPECT_EQ(ZTBASE_ERR_NOTSUPPORT, ZtBase_RegisterCrashFunc(crashFunc, nullptr));
  EXPECT_EQ(ZTBASE_ERR_NOTSUPPORT, ZtBase_MakeCrashFile(nullptr));
  EXPECT_EQ(ZTBASE_ERR_NOTSUPPORT, ZtBase_MakeCrashFile("/tmp/crash.dmp"));
  // Also fails if a file of this name was there before the test.
  EXPECT_NE(0, access("/tmp/crash.dmp", F_OK));
}

}  // namespace
