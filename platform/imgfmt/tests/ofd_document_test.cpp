// OFD documents through libWexaImgFmt: pages saved with the multi-page writer come back as the
// images the writer stored, a package made by another tool opens with its page image, and the
// scratch folders of killed readers go at the next open.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ZtImgFmt.h"
#include "test_pages.h"

using namespace imgtest;

namespace {

// A minimal package as GB/T 33190 lays it out, written by Python's zipfile (another tool).
const char kOtherTool[] = R"PY(
import sys, zipfile
out, image = sys.argv[1], open(sys.argv[2], "rb").read()
ns = 'xmlns:ofd="http://www.ofdspec.org/2016"'
with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("OFD.xml", '<?xml version="1.0" encoding="UTF-8"?><ofd:OFD %s DocType="OFD" Version="1.1">'
               '<ofd:DocBody><ofd:DocInfo><ofd:DocID>0f1e2d3c4b5a69788796a5b4c3d2e1f0</ofd:DocID></ofd:DocInfo>'
               '<ofd:DocRoot>Doc_0/Document.xml</ofd:DocRoot></ofd:DocBody></ofd:OFD>' % ns)
    z.writestr("Doc_0/Document.xml", '<?xml version="1.0" encoding="UTF-8"?><ofd:Document %s><ofd:CommonData>'
               '<ofd:MaxUnitID>4</ofd:MaxUnitID><ofd:PageArea><ofd:PhysicalBox>0 0 50 30</ofd:PhysicalBox>'
               '</ofd:PageArea><ofd:DocumentRes>DocumentRes.xml</ofd:DocumentRes></ofd:CommonData><ofd:Pages>'
               '<ofd:Page ID="1" BaseLoc="Pages/Page_0/Content.xml"/></ofd:Pages></ofd:Document>' % ns)
    z.writestr("Doc_0/DocumentRes.xml", '<?xml version="1.0" encoding="UTF-8"?><ofd:Res %s BaseLoc="Res">'
               '<ofd:MultiMedias><ofd:MultiMedia ID="2" Type="Image"><ofd:MediaFile>scan.png</ofd:MediaFile>'
               '</ofd:MultiMedia></ofd:MultiMedias></ofd:Res>' % ns)
    z.writestr("Doc_0/Pages/Page_0/Content.xml", '<?xml version="1.0" encoding="UTF-8"?><ofd:Page %s>'
               '<ofd:Content><ofd:Layer ID="3"><ofd:ImageObject ID="4" ResourceID="2" Boundary="0 0 50 30" '
               'CTM="50 0 0 30 0 0"/></ofd:Layer></ofd:Content></ofd:Page>' % ns)
    z.writestr("Doc_0/Res/scan.png", image)
)PY";

TEST(OfdDocuments, MultiPageWriterPagesComeBackAsStored) {
  TempDir dir;
  std::vector<ImagePtr> pages;
  pages.push_back(MakePage(120, 90, ZTBASE_IMGTYPE_RGB, Pattern::Smooth, 1));
  pages.push_back(MakePage(64, 48, ZTBASE_IMGTYPE_GRAY, Pattern::Smooth, 2, 200, 200));
  pages.push_back(MakePage(75, 40, ZTBASE_IMGTYPE_BINARY, Pattern::Noise, 3));
  const std::string path = dir.File("three.ofd");
  ZtImgFmtWriter__* writer = nullptr;
  ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_OpenImageWriter(path.c_str(), 0, &writer));
  for (const auto& page : pages) ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_SaveImageToWriter(writer, page.get(), nullptr));
  ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_CloseImageWriter(writer));
  ZtUInt type = 0;
  ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_GetImgFmtType(path.c_str(), &type));
  EXPECT_EQ(ZTIMGFMT_TYPE_OFD, type);
  int status = -1;
  RunCommand("unzip -tq '" + path + "'", &status);
  EXPECT_EQ(0, status);
  // Image-only pages: no text layer is written.
  EXPECT_EQ(std::string::npos, RunCommand("unzip -p '" + path + "' 'Doc_0/Pages/*'").find("TextObject"));
  // The 1-bit page is stored as a G4 TIFF.
  const std::string binaryPage = dir.File("binary_page.tif");
  RunCommand("unzip -p '" + path + "' Doc_0/Res/image_3.tif > '" + binaryPage + "'", &status);
  ASSERT_EQ(0, status);
  EXPECT_NE(std::string::npos, RunCommand("tiffinfo '" + binaryPage + "' 2>&1").find("CCITT Group 4"));

  ZtImgFmtReader__* reader = nullptr;
  ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_OpenImageReader(path.c_str(), 0, &reader));
  ZtUInt count = 0;
  ZtImgFmt_GetImagePageCount(reader, &count);
  ASSERT_EQ(3u, count);
  for (ZtUInt i = 0; i < count; ++i) {
    SCOPED_TRACE(i);
    // What the writer stored: the JPEG of the page at the default quality (the 1-bit page losslessly).
    const bool binary = InfoOf(pages[i].get()).type == ZTBASE_IMGTYPE_BINARY;
    const std::string stored = dir.File("stored" + std::to_string(i) + (binary ? ".png" : ".jpg"));
    ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_SaveImage(pages[i].get(), 0, nullptr, stored.c_str()));
    ImagePtr expected = Load(stored);
    ASSERT_TRUE(expected);
    ZtImage loaded = nullptr;
    ZtImgFmtImageInfo info{};
    ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_LoadImageFromReader(reader, i, &info, 0, 1, &loaded));
    ImagePtr got(loaded);
    EXPECT_EQ(InfoOf(pages[i].get()).width, info.width);
    EXPECT_EQ(InfoOf(pages[i].get()).height, info.height);
    EXPECT_EQ(0, DifferentPixels(expected.get(), got.get()));
  }
  ZtImage none = nullptr;
  EXPECT_NE(ZTBASE_ERR_OK, ZtImgFmt_LoadImageFromReader(reader, 3, nullptr, 0, 1, &none));
  EXPECT_EQ(nullptr, none);
  ZtImgFmt_CloseImageReader(reader);
  // Nothing is left beside the document but what the test wrote.
  for (const auto& name : dir.Entries())
    EXPECT_TRUE(name == "three.ofd" || name == "binary_page.tif" || name.rfind("stored", 0) == 0) << name;
}

TEST(OfdDocuments, SinglePageSaveAndAWriterWithoutPages) {
  TempDir dir;
  ImagePtr page = MakePage(40, 30, ZTBASE_IMGTYPE_RGB, Pattern::Smooth, 5);
  ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_SaveImage(page.get(), 0, nullptr, dir.File("one.ofd").c_str()));
  ImagePtr back = Load(dir.File("one.ofd"));
  ASSERT_TRUE(back);
  EXPECT_EQ(40u, InfoOf(back.get()).width);
  ZtImgFmtWriter__* writer = nullptr;
  ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_OpenImageWriter(dir.File("empty.ofd").c_str(), 0, &writer));
  EXPECT_EQ(ZTBASE_ERR_FAIL, ZtImgFmt_CloseImageWriter(writer));
  EXPECT_FALSE(FileExists(dir.File("empty.ofd")));
}

TEST(OfdDocuments, PackageOfAnotherToolShowsItsPageImage) {
  TempDir dir;
  ImagePtr page = MakePage(50, 30, ZTBASE_IMGTYPE_RGB, Pattern::Noise, 9);
  ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_SaveImage(page.get(), 0, nullptr, dir.File("scan.png").c_str()));
  WriteBytes(dir.File("make.py"), std::vector<std::uint8_t>(kOtherTool, kOtherTool + sizeof kOtherTool - 1));
  int status = -1;
  const std::string out = RunCommand("python3 '" + dir.File("make.py") + "' '" + dir.File("other.ofd") + "' '" +
                                     dir.File("scan.png") + "'", &status);
  ASSERT_EQ(0, status) << out;
  ZtResult result = 0;
  ImagePtr shown = Load(dir.File("other.ofd"), &result);
  ASSERT_TRUE(shown) << result;
  EXPECT_EQ(0, DifferentPixels(page.get(), shown.get()));
}

// A package of a few tens of kilobytes that declares a million pages (written by Python's zipfile).
const char kMillionPages[] = R"PY(
import sys, zipfile
ns = 'xmlns:ofd="http://www.ofdspec.org/2016"'
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED, compresslevel=1) as z:
    z.writestr("OFD.xml", '<ofd:OFD %s DocType="OFD" Version="1.0"><ofd:DocBody>'
               '<ofd:DocRoot>Doc_0/Document.xml</ofd:DocRoot></ofd:DocBody></ofd:OFD>' % ns)
    z.writestr("Doc_0/Document.xml", '<ofd:Document %s><ofd:Pages>%s</ofd:Pages></ofd:Document>'
               % (ns, '<ofd:Page ID="1" BaseLoc="a"/>' * 1000000))
)PY";

// The reader answers 11 at once: the package is refused by what it holds, not read page by page.
TEST(OfdDocuments, AMillionPagesAreRefusedAtOnce) {
  TempDir dir;
  WriteBytes(dir.File("make.py"), std::vector<std::uint8_t>(kMillionPages, kMillionPages + sizeof kMillionPages - 1));
  int status = -1;
  const std::string out = RunCommand("python3 '" + dir.File("make.py") + "' '" + dir.File("million.ofd") + "'", &status);
  ASSERT_EQ(0, status) << out;
  ZtImgFmtReader__* reader = nullptr;
  struct timespec start, end;
  clock_gettime(CLOCK_MONOTONIC, &start);
  EXPECT_EQ(ZTIMGFMT_ERR_FILEDATA, ZtImgFmt_OpenImageReader(dir.File("million.ofd").c_str(), 0, &reader));
  clock_gettime(CLOCK_MONOTONIC, &end);
  const long ms = (end.tv_sec - start.tv_sec) * 1000 + (end.tv_nsec - start.tv_nsec) / 1000000;
  RecordProperty("refused_ms", std::to_string(ms));
  std::printf("a million pages refused in %ld ms\n", ms);
}

void AgeEntry(const std::string& path, int seconds) {
  struct timespec times[2];
  clock_gettime(CLOCK_REALTIME, &times[0]);
  times[0].tv_sec -= seconds;
  times[1] = times[0];
  ASSERT_EQ(0, utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW)) << path;
}

// A reader killed while it holds an OFD document leaves its scratch folder behind; the next OFD
// reader made removes the folders of that name that are a minute old and locked by nobody, and
// nothing else.
TEST(OfdDocuments, ScratchFoldersOfKilledReadersGoAtTheNextOpen) {
  TempDir dir;
  ImagePtr page = MakePage(40, 30, ZTBASE_IMGTYPE_RGB, Pattern::Smooth, 5);
  const std::string package = dir.File("one.ofd");
  ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_SaveImage(page.get(), 0, nullptr, package.c_str()));
  TempDir base;
  const char* oldTmp = getenv("TMPDIR");
  const std::string restore = oldTmp ? oldTmp : "";
  setenv("TMPDIR", base.path().c_str(), 1);

  const pid_t child = fork();
  ASSERT_NE(-1, child);
  if (child == 0) {
    ZtImgFmtReader__* reader = nullptr;
    ZtImgFmtImageInfo info;
    if (ZtImgFmt_OpenImageReader(package.c_str(), 0, &reader) == ZTBASE_ERR_OK)
      ZtImgFmt_LoadImageFromReader(reader, 0, &info, 0, 0, nullptr);
    raise(SIGKILL);  // in the middle of its work, the reader still open
  }
  int status = 0;
  ASSERT_EQ(child, waitpid(child, &status, 0));
  const std::vector<std::string> killed = base.Entries();
  ASSERT_EQ(1u, killed.size());
  EXPECT_EQ(0u, killed[0].rfind("wexaofd.", 0)) << killed[0];
  AgeEntry(base.File(killed[0]), 120);

  // Another dead one with a page image still inside; and what must stay: a young folder, an old
  // one whose owner holds its lock, other names, and a link of our name to a folder elsewhere.
  ASSERT_EQ(0, mkdir(base.File("wexaofd.full01").c_str(), 0700));
  WriteBytes(base.File("wexaofd.full01/00000.jpg"), {1, 2, 3});
  AgeEntry(base.File("wexaofd.full01"), 120);
  ASSERT_EQ(0, mkdir(base.File("wexaofd.young1").c_str(), 0700));
  ASSERT_EQ(0, mkdir(base.File("wexaofd.held01").c_str(), 0700));
  AgeEntry(base.File("wexaofd.held01"), 120);
  const int holder = open(base.File("wexaofd.held01").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_LE(0, holder);
  ASSERT_EQ(0, flock(holder, LOCK_EX));
  ASSERT_EQ(0, mkdir(base.File("wexaofd.x").c_str(), 0700));
  AgeEntry(base.File("wexaofd.x"), 120);
  TempDir elsewhere;
  WriteBytes(elsewhere.File("keep.jpg"), {4});
  ASSERT_EQ(0, symlink(elsewhere.path().c_str(), base.File("wexaofd.link01").c_str()));
  AgeEntry(base.File("wexaofd.link01"), 120);

  ZtImgFmtReader__* reader = nullptr;
  ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_OpenImageReader(package.c_str(), 0, &reader));
  ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_CloseImageReader(reader));
  close(holder);
  if (restore.empty()) unsetenv("TMPDIR");
  else setenv("TMPDIR", restore.c_str(), 1);

  EXPECT_EQ((std::vector<std::string>{"wexaofd.held01", "wexaofd.link01", "wexaofd.x", "wexaofd.young1"}),
            base.Entries());
  EXPECT_TRUE(FileExists(elsewhere.File("keep.jpg")));
}

}  // namespace
