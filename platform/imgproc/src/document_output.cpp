// Recognised documents: the writer by extension, and the file that replaces its target only when whole.
#include "document_output.h"

#include <fcntl.h>
#include <stdlib.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "ZtImgProc.h"
#include "ocr_languages.h"
#include "page_picture.h"

namespace imgproc {

void PageDpi(ZtImage image, unsigned* xDpi, unsigned* yDpi) {
  ZtUInt x = 0, y = 0;
  // Zero stands for an unknown resolution, and each axis falls back on its own.
  ZtBase_GetImageDpi(image, &x, &y);
  *xDpi = x ? x : kDefaultDpi;
  *yDpi = y ? y : kDefaultDpi;
}

bool PictureOf(const DocumentPage& page, PagePicture* picture) {
  return page.picture ? page.picture(picture) : PictureOfImage(page.image, ConfiguredJpegQuality(), picture);
}

ReplacingOutput::~ReplacingOutput() {
  // The stream is closed before the unlink. m_path stays empty until a temporary file exists, and
  // after a commit its name has already become the target.
  if (m_file) std::fclose(m_file);
  if (!m_committed && !m_path.empty()) unlink(m_path.c_str());
}

ZtResult ReplacingOutput::Open(const std::string& target) {
  m_target = target;
  const std::size_t slash = target.rfind('/');
  // The temporary file shares the target's folder because rename cannot cross file systems.
  const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  // Only the name is searched, so a dot in a folder is no extension: "a.b/page.pdf" gives the
  // pattern "a.b/.ocr-XXXXXX.pdf".
  const std::size_t dot = name.rfind('.');
  const std::string suffix = dot == std::string::npos ? "" : name.substr(dot);
  // Hidden, and with the document's own extension: libofd packs into it by name.
  std::string pattern = (slash == std::string::npos ? std::string() : folder) + ".ocr-XXXXXX" + suffix;
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  // mkstemps overwrites the X's in place, hence the writable, terminated buffer; the suffix length
  // tells it where they end.
  const int fd = mkstemps(buffer.data(), static_cast<int>(suffix.size()));
  if (fd < 0) return ZTBASE_ERR_OPENFAIL;
  m_path = buffer.data();
  // A replaced document keeps the permissions of the one it replaces.
  struct stat old;
  // mkstemps creates the file readable and writable by its owner alone, so the mode must be set
  // explicitly.
  if (stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) fchmod(fd, old.st_mode & 07777);
  else {
    // umask can only be read by setting it, so it is put back at once; a mask of 022 gives 0644.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
  }
  m_file = fdopen(fd, "wb");
  if (!m_file) {
    // Without a stream nothing else owns the descriptor; the destructor still removes the file by
    // m_path.
    close(fd);
    return ZTBASE_ERR_OPENFAIL;
  }
  return ZTBASE_ERR_OK;
}

bool ReplacingOutput::Write(const void* data, std::size_t size) {
  if (m_failed || !m_file) return false;
  if (size && std::fwrite(data, 1, size, m_file) != size) m_failed = true;
  return !m_failed;
}

bool ReplacingOutput::CloseStream() {
  // A repeated call reports the earlier outcome, so Commit works after a writer has closed the
  // stream itself.
  if (!m_file) return !m_failed;
  // fflush must come first: fsync only reaches data that has left the stdio buffer.
  if (std::fflush(m_file) != 0 || fsync(fileno(m_file)) != 0) m_failed = true;
  if (std::fclose(m_file) != 0) m_failed = true;
  m_file = nullptr;
  return !m_failed;
}

ZtResult ReplacingOutput::Commit() {
  if (!CloseStream()) return ZTBASE_ERR_OPENFAIL;
  // What another writer put under the name (libofd) is made durable as well.
  const int fd = open(m_path.c_str(), O_RDONLY);
  if (fd < 0) return ZTBASE_ERR_OPENFAIL;
  const bool synced = fsync(fd) == 0;
  close(fd);
  // rename swaps the name in one step, so readers see the old document or the whole new one; on
  // failure m_committed stays false and the destructor cleans up.
  if (!synced || rename(m_path.c_str(), m_target.c_str()) != 0) return ZTBASE_ERR_OPENFAIL;
  m_committed = true;
  return ZTBASE_ERR_OK;
}

ZtResult WriteDocument(const std::vector<DocumentPage>& pages, const std::string& fileName) {
  const char* base = std::strrchr(fileName.c_str(), '/');
  const char* dot = std::strrchr(base ? base + 1 : fileName.c_str(), '.');
  if (!dot) return ZTBASE_ERR_NOTSUPPORT;
  if (strcasecmp(dot, ".pdf") == 0) return WriteSearchablePdf(pages, fileName);
  if (strcasecmp(dot, ".ofd") == 0) return WriteSearchableOfd(pages, fileName);
  if (strcasecmp(dot, ".rtf") == 0) return WriteRecognisedRtf(pages, fileName);
  return ZTBASE_ERR_NOTSUPPORT;
}

}  // namespace imgproc
