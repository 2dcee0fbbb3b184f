// Argument, handle and file checks of the OCR SDK stand-in.
#include "mvocrdetect.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

class MvOcrSdkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/mvocrdetect_test.XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    ASSERT_EQ(MVOCR_SDKInitialize(&engine_), MVOCR_SDK_OK);
    ASSERT_NE(engine_, nullptr);
  }
  void TearDown() override {
    if (engine_ != nullptr) {
      EXPECT_EQ(MVOCR_SDKExit(engine_), MVOCR_SDK_OK);
    }
    fs::remove_all(dir_);
  }
  std::string write(const std::string& name, const std::string& bytes) {
    const std::string path = dir_ + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  std::string dir_;
  void* engine_ = nullptr;
};

TEST_F(MvOcrSdkTest, FileCallsCheckKindAgainstTheCall) {
  const std::string png = write("page.png", std::string("\x89PNG\r\n\x1a\n", 8) + "rest");
  const std::string pdf = write("doc.pdf", "%PDF-1.4\n");
  const std::string ofd = write("doc.ofd", std::string("PK\3\4", 4));
  const std::string odd = write("blob.bin", "nothing known");
  const std::string missing = dir_ + "/missing.png";
  using Fn = int (*)(const char*, const char*, int, void*, const char*, const char*);
  struct Case {
    Fn fn;
    std::string source;
    int expected;
  } cases[] = {
      {MVOCR_RecognizeFile, png, MVOCR_SDK_NOT_AVAILABLE},  {MVOCR_RecognizeFile, pdf, MVOCR_SDK_UNKNOWN_FORMAT},
      {MVOCR_RecognizeFile, odd, MVOCR_SDK_UNKNOWN_FORMAT}, {MVOCR_RecognizeFile, missing, MVOCR_SDK_CANNOT_READ},
      {MVOCR_RecognizePDF, pdf, MVOCR_SDK_NOT_AVAILABLE},   {MVOCR_RecognizePDF, png, MVOCR_SDK_UNKNOWN_FORMAT},
      {MVOCR_RecognizeOFD, ofd, MVOCR_SDK_NOT_AVAILABLE},   {MVOCR_RecognizeOFD, pdf, MVOCR_SDK_UNKNOWN_FORMAT},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.fn(c.source.c_str(), "out.txt", 0, engine_, nullptr, dir_.c_str()), c.expected) << c.source;
  }
  EXPECT_EQ(MVOCR_RecognizeFile(png.c_str(), nullptr, 0, engine_, nullptr, dir_.c_str()), MVOCR_SDK_BAD_ARGUMENT);
  EXPECT_EQ(MVOCR_RecognizeFile(png.c_str(), "out.txt", 0, engine_, "x", dir_.c_str()), MVOCR_SDK_BAD_ARGUMENT);
  int notAnEngine = 0;
  EXPECT_EQ(MVOCR_RecognizeFile(png.c_str(), "out.txt", 0, &notAnEngine, nullptr, dir_.c_str()),
            MVOCR_SDK_BAD_ENGINE);
}

TEST_F(MvOcrSdkTest, BatchChecksEverySourceFirst) {
  std::string png = write("page.png", std::string("\x89PNG\r\n\x1a\n", 8));
  std::string missing = dir_ + "/gone.png";
  char* good[] = {png.data(), png.data(), nullptr};
  char* bad[] = {png.data(), missing.data(), nullptr};
  char* empty[] = {nullptr};
  EXPECT_EQ(MVOCR_RecognizeFileBatch(good, "o", 0, engine_, nullptr, dir_.c_str()), MVOCR_SDK_NOT_AVAILABLE);
  EXPECT_EQ(MVOCR_RecognizeFileBatch(bad, "o", 0, engine_, nullptr, dir_.c_str()), MVOCR_SDK_CANNOT_READ);
  EXPECT_EQ(MVOCR_RecognizeFileBatch(empty, "o", 0, engine_, nullptr, dir_.c_str()), MVOCR_SDK_BAD_ARGUMENT);
}

TEST_F(MvOcrSdkTest, TextAnswerIsTheFileContentAndIsHandedBack) {
  const std::string gbk = "\xd6\xd0\xce\xc4 OCR";  // "中文 OCR" in GBK
  const std::string txt = write("page.txt", gbk);
  char* text = reinterpret_cast<char*>(1);
  int length = -1;
  ASSERT_EQ(MVOCR_RecognizeFile2Str(txt.c_str(), engine_, &text, &length), MVOCR_SDK_OK);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::string(text), gbk);
  EXPECT_EQ(length, static_cast<int>(gbk.size()));
  EXPECT_EQ(MVOCR_FreeStrRst(&text), MVOCR_SDK_OK);
  EXPECT_EQ(text, nullptr);

  const std::string blank = write("blank.txt", "");
  EXPECT_EQ(MVOCR_RecognizeFile2Str(blank.c_str(), engine_, &text, &length), MVOCR_SDK_OK);
  EXPECT_EQ(text, nullptr);
  EXPECT_EQ(length, 0);
  const std::string png = write("page.png", std::string("\x89PNG\r\n\x1a\n", 8));
  EXPECT_EQ(MVOCR_RecognizeFile2Str(png.c_str(), engine_, &text, &length), MVOCR_SDK_NOT_AVAILABLE);
  EXPECT_EQ(text, nullptr);
}

TEST_F(MvOcrSdkTest, ImageBlockMustLieInsideTheImage) {
  unsigned char pixels[16 * 8] = {0};
  struct Case {
    TOCRLayoutBlockInfo block;
    TColorType colour;
    int expected;
  } cases[] = {
      {{0, 0, 16, 8, 2, 0, 0}, 2, MVOCR_SDK_NOT_AVAILABLE},
      {{4, 2, 10, 6, 2, 0, 0}, 1, MVOCR_SDK_NOT_AVAILABLE},
      {{0, 0, 17, 8, 2, 0, 0}, 2, MVOCR_SDK_BAD_ARGUMENT},
      {{5, 0, 5, 8, 2, 0, 0}, 2, MVOCR_SDK_BAD_ARGUMENT},
      {{-1, 0, 8, 8, 2, 0, 0}, 2, MVOCR_SDK_BAD_ARGUMENT},
      {{0, 0, 16, 8, 2, 0, 0}, 9, MVOCR_SDK_BAD_ARGUMENT},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MVOCR_RecognizeImgBlock(pixels, 16, 8, c.block, c.colour, "out.txt", 0, engine_, nullptr), c.expected)
        << c.block.left << "," << c.block.top << "," << c.block.right << "," << c.block.bottom;
  }
  EXPECT_EQ(MVOCR_RecognizeImgBlock(nullptr, 16, 8, cases[0].block, 2, "out.txt", 0, engine_, nullptr),
            MVOCR_SDK_BAD_ARGUMENT);
}

TEST(MvOcrSdkPlain, EngineAndPdfBrackets) {
  EXPECT_EQ(MVOCR_SDKInitialize(nullptr), MVOCR_SDK_BAD_ARGUMENT);
  EXPECT_EQ(MVOCR_SDKExit(nullptr), MVOCR_SDK_BAD_ENGINE);
  EXPECT_EQ(MVOCR_ExitPDF(), MVOCR_SDK_BAD_ARGUMENT);
  EXPECT_EQ(MVOCR_InitPdf(), MVOCR_SDK_OK);
  EXPECT_EQ(MVOCR_InitPdf(), MVOCR_SDK_OK);
  EXPECT_EQ(MVOCR_ExitPDF(), MVOCR_SDK_OK);
  EXPECT_EQ(MVOCR_ExitPDF(), MVOCR_SDK_OK);
  EXPECT_EQ(MVOCR_ExitPDF(), MVOCR_SDK_BAD_ARGUMENT);
}

// An engine after its exit is a stale handle: every call answers the bad-engine code and reads
// nothing through it (AddressSanitizer would see a read of the freed engine).
TEST(MvOcrSdkPlain, StaleEnginesAreRefusedByEveryCall) {
  void* engine = nullptr;
  ASSERT_EQ(MVOCR_SDKInitialize(&engine), MVOCR_SDK_OK);
  ASSERT_EQ(MVOCR_SDKExit(engine), MVOCR_SDK_OK);
  EXPECT_EQ(MVOCR_SDKExit(engine), MVOCR_SDK_BAD_ENGINE);
  // A new engine never takes over the old handle.
  void* next = nullptr;
  ASSERT_EQ(MVOCR_SDKInitialize(&next), MVOCR_SDK_OK);
  EXPECT_NE(next, engine);
  const char* dir = "/tmp";
  using Fn = int (*)(const char*, const char*, int, void*, const char*, const char*);
  for (Fn fn : {Fn(MVOCR_RecognizeFile), Fn(MVOCR_RecognizePDF), Fn(MVOCR_RecognizeOFD)})
    EXPECT_EQ(fn("/etc/hostname", "out.txt", 0, engine, nullptr, dir), MVOCR_SDK_BAD_ENGINE);
  char source[] = "/etc/hostname";
  char* sources[] = {source, nullptr};
  EXPECT_EQ(MVOCR_RecognizeFileBatch(sources, "out.txt", 0, engine, nullptr, dir), MVOCR_SDK_BAD_ENGINE);
  char* text = nullptr;
  int length = 0;
  EXPECT_EQ(MVOCR_RecognizeFile2Str("/etc/hostname", engine, &text, &length), MVOCR_SDK_BAD_ENGINE);
  const unsigned char pixels[16 * 8] = {};
  TOCRLayoutBlockInfo block = {0, 0, 8, 8, 0, 0, 0};
  EXPECT_EQ(MVOCR_RecognizeImgBlock(pixels, 16, 8, block, 2, "out.txt", 0, engine, nullptr), MVOCR_SDK_BAD_ENGINE);
  int local = 0;
  EXPECT_EQ(MVOCR_SDKExit(&local), MVOCR_SDK_BAD_ENGINE);  // a pointer the SDK never made
  EXPECT_EQ(MVOCR_SDKExit(next), MVOCR_SDK_OK);
}
