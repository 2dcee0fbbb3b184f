// The OCR SDK stand-in: argument, handle and file checks, and files of every kind (images, PDF
// pages, OFD packages) and image blocks read by the suite's engine into a text destination.
#include "mvocrdetect.h"

#include "ZtImgFmt.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

// These tests drive the OCR SDK's C interface and compare its status codes and the text it
// returns. Each fixture test gets its own scratch folder and a live engine, and works on tiny
// files made there by the helpers: raw bytes for the kind checks, and rendered white pages for
// runs that must succeed. White pages let a test check a whole run without depending on recognised
// characters. The plain tests at the end need no folder; they cover engine lifetime and the
// pairing of the PDF calls.
class MvOcrSdkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so the template has to be a writable array.
    char tmpl[] = "/tmp/mvocrdetect_test.XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    ASSERT_EQ(MVOCR_SDKInitialize(&engine_), MVOCR_SDK_OK);
    ASSERT_NE(engine_, nullptr);
  }
  void TearDown() override {
    // Google Test runs TearDown even after a fatal failure in SetUp, so the engine may never have
    // been created.
    if (engine_ != nullptr) {
      EXPECT_EQ(MVOCR_SDKExit(engine_), MVOCR_SDK_OK);
    }
    fs::remove_all(dir_);
  }
  std::string write(const std::string& name, const std::string& bytes) {
    const std::string path = dir_ + "/" + name;
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before the path is returned. The string is written by its size, so embedded zero
    // bytes would survive.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  // A white page of the given type saved through the image-file library (PDF and OFD included).
  std::string savePage(const std::string& name, unsigned type, int pages = 1) {
    const std::string path = dir_ + "/" + name;
    ZtImgFmtWriter__* writer = nullptr;
    // Only documents with several pages go through a writer; with one page the pointer stays null,
    // and that selects the direct save below.
    if (pages > 1) {
      EXPECT_EQ(ZtImgFmt_OpenImageWriter(path.c_str(), 0, &writer), 0u);
    }
    for (int i = 0; i < pages; ++i) {
      ZtImage page = nullptr;
      EXPECT_EQ(ZtBase_CreateImage(620, 877, type, ZTBASE_IMGORIGIN_TOP, &page), 0u);
      ZtByte* data = nullptr;
      ZtImageInfo info;
      ZtBase_GetImageInfo(page, &info);
      ZtBase_GetImageData(page, &data);
      // The fill covers widthStep times height, whole stored rows rather than just the visible
      // pixels, so the same line works for binary, gray and RGB pages.
      std::memset(data, 0xff, static_cast<std::size_t>(info.widthStep) * info.height);
      // 620 by 877 pixels at 75 dpi is about 8.27 by 11.69 inches, an A4 page.
      ZtBase_SetImageDpi(page, 75, 75);
      const ZtImgFmtSaveInfo options{90, 1, 90};
      if (writer) EXPECT_EQ(ZtImgFmt_SaveImageToWriter(writer, page, &options), 0u);
      else EXPECT_EQ(ZtImgFmt_SaveImage(page, 0, &options, path.c_str()), 0u);
      ZtBase_DestroyImage(page);
    }
    // The writer is closed only after the last page, and before the path is handed to a test that
    // reads the file.
    if (writer) {
      EXPECT_EQ(ZtImgFmt_CloseImageWriter(writer), 0u);
    }
    return path;
  }

  std::string dir_;
  void* engine_ = nullptr;
};

TEST_F(MvOcrSdkTest, FileCallsCheckKindAgainstTheCall) {
  // A valid PNG signature followed by junk: enough to be taken for an image, but not to be
  // decoded.
  const std::string png = write("page.png", std::string("\x89PNG\r\n\x1a\n", 8) + "rest");
  const std::string pdf = write("doc.pdf", "%PDF-1.4\n");
  // The four bytes are the ZIP local-header signature, as an OFD package is a ZIP archive; nothing
  // follows them.
  const std::string ofd = write("doc.ofd", std::string("PK\3\4", 4));
  const std::string odd = write("blob.bin", "nothing known");
  const std::string missing = dir_ + "/missing.png";
  using Fn = int (*)(const char*, const char*, int, void*, const char*, const char*);
  // The expected code depends on the pair of call and file. The same PDF stub is an unknown format
  // to MVOCR_RecognizeFile, but a PDF that cannot be read to MVOCR_RecognizePDF. A missing file
  // counts as unreadable, whatever its extension.
  struct Case {
    Fn fn;
    std::string source;
    int expected;
  } cases[] = {
      // Files of the right kind whose pages cannot be decoded.
      {MVOCR_RecognizeFile, png, MVOCR_SDK_CANNOT_READ},    {MVOCR_RecognizeFile, pdf, MVOCR_SDK_UNKNOWN_FORMAT},
      {MVOCR_RecognizeFile, odd, MVOCR_SDK_UNKNOWN_FORMAT}, {MVOCR_RecognizeFile, missing, MVOCR_SDK_CANNOT_READ},
      {MVOCR_RecognizePDF, pdf, MVOCR_SDK_CANNOT_READ},     {MVOCR_RecognizePDF, png, MVOCR_SDK_UNKNOWN_FORMAT},
      {MVOCR_RecognizeOFD, ofd, MVOCR_SDK_CANNOT_READ},     {MVOCR_RecognizeOFD, pdf, MVOCR_SDK_UNKNOWN_FORMAT},
  };
  const std::string out = dir_ + "/out.txt";
  for (const Case& c : cases) {
    EXPECT_EQ(c.fn(c.source.c_str(), out.c_str(), 0, engine_, nullptr, dir_.c_str()), c.expected) << c.source;
  }
  EXPECT_EQ(MVOCR_RecognizeFile(png.c_str(), nullptr, 0, engine_, nullptr, dir_.c_str()), MVOCR_SDK_BAD_ARGUMENT);
  // The only argument out of order here is the fifth one, which has to be null.
  EXPECT_EQ(MVOCR_RecognizeFile(png.c_str(), "out.txt", 0, engine_, "x", dir_.c_str()), MVOCR_SDK_BAD_ARGUMENT);
  // The address of a local is a non-null pointer that no initialise call returned, so it must be
  // refused as an engine, not as a bad argument.
  int notAnEngine = 0;
  EXPECT_EQ(MVOCR_RecognizeFile(png.c_str(), "out.txt", 0, &notAnEngine, nullptr, dir_.c_str()),
            MVOCR_SDK_BAD_ENGINE);
}

// Pages without text: every kind is read through to the end and the destination holds no text.
TEST_F(MvOcrSdkTest, PagesOfEveryKindAreReadIntoTheDestination) {
  // The PDF and the OFD get two pages each, which also sends them through the writer branch of
  // savePage.
  const std::string sources[] = {savePage("page.png", ZTBASE_IMGTYPE_GRAY), savePage("page.tif", ZTBASE_IMGTYPE_BINARY),
                                 savePage("doc.pdf", ZTBASE_IMGTYPE_RGB, 2), savePage("doc.ofd", ZTBASE_IMGTYPE_GRAY, 2)};
  for (const std::string& source : sources) {
    const std::string out = dir_ + "/text.txt";
    // Old content is planted before each run: if the call appended or left the file alone, "old"
    // would be found by the check below.
    write("text.txt", "old");
    // The size test comes first because size() - 4 would wrap around for a shorter name.
    const bool pdf = source.size() > 4 && source.substr(source.size() - 4) == ".pdf";
    const bool ofd = source.size() > 4 && source.substr(source.size() - 4) == ".ofd";
    auto fn = pdf ? MVOCR_RecognizePDF : ofd ? MVOCR_RecognizeOFD : MVOCR_RecognizeFile;
    EXPECT_EQ(fn(source.c_str(), out.c_str(), 0, engine_, nullptr, dir_.c_str()), MVOCR_SDK_OK) << source;
    std::ifstream in(out);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Line breaks are allowed, so npos here means that the file is empty or holds nothing but
    // newlines.
    EXPECT_EQ(text.find_first_not_of('\n'), std::string::npos) << source << ": " << text;
    char* answer = nullptr;
    int length = -1;
    EXPECT_EQ(MVOCR_RecognizeFile2Str(source.c_str(), engine_, &answer, &length), MVOCR_SDK_OK) << source;
    // A page without text may give a null answer, and a std::string must not be built from null.
    if (answer) {
      EXPECT_EQ(std::string(answer).find_first_not_of('\n'), std::string::npos) << source;
    }
    MVOCR_FreeStrRst(&answer);
  }
  // The OFD's page images passed through a folder of their own inside the work folder, now gone.
  for (const auto& entry : fs::directory_iterator(dir_))
    EXPECT_EQ(entry.path().filename().string().rfind("mvocr-ofd.", 0), std::string::npos) << entry.path();
  // A destination that cannot be written.
  EXPECT_EQ(MVOCR_RecognizeFile(sources[0].c_str(), (dir_ + "/no/such/folder.txt").c_str(), 0, engine_, nullptr,
                                dir_.c_str()),
            MVOCR_SDK_CANNOT_WRITE);
}

TEST_F(MvOcrSdkTest, BatchChecksEverySourceFirst) {
  // The batch call takes an array of char*, so these strings are not const and hand out their own
  // buffers through data().
  std::string png = savePage("page.png", ZTBASE_IMGTYPE_GRAY);
  std::string broken = write("broken.png", std::string("\x89PNG\r\n\x1a\n", 8));
  std::string missing = dir_ + "/gone.png";
  // Each list ends with a null pointer. The same page appears twice here, and a repeated source is
  // accepted.
  char* good[] = {png.data(), png.data(), nullptr};
  char* bad[] = {png.data(), missing.data(), nullptr};
  char* undecodable[] = {png.data(), broken.data(), nullptr};
  char* empty[] = {nullptr};
  const std::string out = dir_ + "/o";
  EXPECT_EQ(MVOCR_RecognizeFileBatch(good, out.c_str(), 0, engine_, nullptr, dir_.c_str()), MVOCR_SDK_OK);
  EXPECT_TRUE(fs::exists(out));
  // The first source is good in this list and the next, yet one missing or undecodable later entry
  // makes the whole call fail.
  EXPECT_EQ(MVOCR_RecognizeFileBatch(bad, "o", 0, engine_, nullptr, dir_.c_str()), MVOCR_SDK_CANNOT_READ);
  EXPECT_EQ(MVOCR_RecognizeFileBatch(undecodable, "o", 0, engine_, nullptr, dir_.c_str()), MVOCR_SDK_CANNOT_READ);
  // A list that holds only its terminator is an argument error, not a successful run over nothing.
  EXPECT_EQ(MVOCR_RecognizeFileBatch(empty, "o", 0, engine_, nullptr, dir_.c_str()), MVOCR_SDK_BAD_ARGUMENT);
}

TEST_F(MvOcrSdkTest, TextAnswerIsTheFileContentAndIsHandedBack) {
  const std::string gbk = "\xd6\xd0\xce\xc4 OCR";  // "中文 OCR" in GBK
  const std::string txt = write("page.txt", gbk);
  // Starting from a non-null junk pointer and a length of -1 shows that the call sets both outputs
  // itself.
  char* text = reinterpret_cast<char*>(1);
  int length = -1;
  ASSERT_EQ(MVOCR_RecognizeFile2Str(txt.c_str(), engine_, &text, &length), MVOCR_SDK_OK);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::string(text), gbk);
  // The length counts bytes: two GBK characters of two bytes each plus " OCR" make 8, not 6.
  EXPECT_EQ(length, static_cast<int>(gbk.size()));
  // The release call takes the address of the pointer so that it can also reset it to null.
  EXPECT_EQ(MVOCR_FreeStrRst(&text), MVOCR_SDK_OK);
  EXPECT_EQ(text, nullptr);

  const std::string blank = write("blank.txt", "");
  // An empty text file is a success with a null text and length 0, so callers must test the
  // pointer as well as the status.
  EXPECT_EQ(MVOCR_RecognizeFile2Str(blank.c_str(), engine_, &text, &length), MVOCR_SDK_OK);
  EXPECT_EQ(text, nullptr);
  EXPECT_EQ(length, 0);
  const std::string png = write("page.png", std::string("\x89PNG\r\n\x1a\n", 8));
  EXPECT_EQ(MVOCR_RecognizeFile2Str(png.c_str(), engine_, &text, &length), MVOCR_SDK_CANNOT_READ);
  EXPECT_EQ(text, nullptr);
}

TEST_F(MvOcrSdkTest, ImageBlockMustLieInsideTheImage) {
  unsigned char pixels[16 * 8 * 3] = {0};
  // For the 16 by 8 image a right edge of 16 is accepted and 17 is refused, so right and bottom
  // are exclusive. {5, 0, 5, 8} has no width, -1 starts left of the image, and the last row fails
  // on its colour value alone.
  struct Case {
    TOCRLayoutBlockInfo block;
    TColorType colour;
    int expected;
  } cases[] = {
      {{0, 0, 16, 8, 2, 0, 0}, 2, MVOCR_SDK_OK},
      {{0, 0, 16, 8, 2, 0, 0}, 4, MVOCR_SDK_OK},
      {{4, 2, 10, 6, 2, 0, 0}, 1, MVOCR_SDK_OK},
      {{0, 0, 17, 8, 2, 0, 0}, 2, MVOCR_SDK_BAD_ARGUMENT},
      {{5, 0, 5, 8, 2, 0, 0}, 2, MVOCR_SDK_BAD_ARGUMENT},
      {{-1, 0, 8, 8, 2, 0, 0}, 2, MVOCR_SDK_BAD_ARGUMENT},
      {{0, 0, 16, 8, 2, 0, 0}, 9, MVOCR_SDK_BAD_ARGUMENT},
  };
  for (const Case& c : cases) {
    const std::string out = dir_ + "/block.txt";
    EXPECT_EQ(MVOCR_RecognizeImgBlock(pixels, 16, 8, c.block, c.colour, out.c_str(), 0, engine_, nullptr), c.expected)
        << c.block.left << "," << c.block.top << "," << c.block.right << "," << c.block.bottom;
  }
  // The block and colour are those of a row that succeeds, so only the null pixels can cause the
  // refusal.
  EXPECT_EQ(MVOCR_RecognizeImgBlock(nullptr, 16, 8, cases[0].block, 2, "out.txt", 0, engine_, nullptr),
            MVOCR_SDK_BAD_ARGUMENT);
}

TEST(MvOcrSdkPlain, EngineAndPdfBrackets) {
  EXPECT_EQ(MVOCR_SDKInitialize(nullptr), MVOCR_SDK_BAD_ARGUMENT);
  EXPECT_EQ(MVOCR_SDKExit(nullptr), MVOCR_SDK_BAD_ENGINE);
  // Initialisations are counted: after two of them two exits succeed and the third is refused.
  // This first exit is refused only if nothing earlier in the process left an initialisation open.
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
  // The pointer value is kept on purpose after the exit; a second exit must be refused rather than
  // free the engine twice.
  EXPECT_EQ(MVOCR_SDKExit(engine), MVOCR_SDK_BAD_ENGINE);
  // A new engine never takes over the old handle.
  void* next = nullptr;
  ASSERT_EQ(MVOCR_SDKInitialize(&next), MVOCR_SDK_OK);
  EXPECT_NE(next, engine);
  const char* dir = "/tmp";
  using Fn = int (*)(const char*, const char*, int, void*, const char*, const char*);
  // The source is no image, PDF or OFD, so getting the bad-engine code shows that the handle is
  // judged before the file.
  for (Fn fn : {Fn(MVOCR_RecognizeFile), Fn(MVOCR_RecognizePDF), Fn(MVOCR_RecognizeOFD)})
    EXPECT_EQ(fn("/etc/hostname", "out.txt", 0, engine, nullptr, dir), MVOCR_SDK_BAD_ENGINE);
  char source[] = "/etc/hostname";
  char* sources[] = {source, nullptr};
  EXPECT_EQ(MVOCR_RecognizeFileBatch(sources, "out.txt", 0, engine, nullptr, dir), MVOCR_SDK_BAD_ENGINE);
  char* text = nullptr;
  int length = 0;
  EXPECT_EQ(MVOCR_RecognizeFile2Str("/etc/hostname", engine, &text, &length), MVOCR_SDK_BAD_ENGINE);
  const unsigned char pixels[16 * 8] = {};
  // The block lies inside the 16 by 8 image, which leaves the stale handle as the reason for the
  // refusal.
  TOCRLayoutBlockInfo block = {0, 0, 8, 8, 0, 0, 0};
  EXPECT_EQ(MVOCR_RecognizeImgBlock(pixels, 16, 8, block, 2, "out.txt", 0, engine, nullptr), MVOCR_SDK_BAD_ENGINE);
  int local = 0;
  EXPECT_EQ(MVOCR_SDKExit(&local), MVOCR_SDK_BAD_ENGINE);  // a pointer the SDK never made
  // The live engine still exits normally after all the refused calls.
  EXPECT_EQ(MVOCR_SDKExit(next), MVOCR_SDK_OK);
}
