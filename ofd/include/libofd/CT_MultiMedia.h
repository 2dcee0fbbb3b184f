// Multimedia resources: the page images of a document.
#ifndef LIBOFD_CT_MULTIMEDIA_H
#define LIBOFD_CT_MULTIMEDIA_H

#include <string>

#include "libofd/common.h"

namespace libofd {

class CT_MultiMedia : public CT_Base {
 public:
  std::string GetType() const { return m_type; }
  void SetType(const std::string& type) { m_type = type; }
  std::string GetFormat() const { return m_format; }
  void SetFormat(const std::string& format) { m_format = format; }
  // The file name inside the resource folder (for a package read back: the whole entry name).
  std::string GetMediaFile() const { return m_mediaFile; }
  void SetMediaFile(const std::string& file) { m_mediaFile = file; }
  // Where the writer copies the medium from; empty for resources read from a package.
  std::string GetMediaFileSourcePath() const { return m_sourcePath; }
  void SetMediaFileSourcePath(const std::string& path) { m_sourcePath = path; }

 private:
  std::string m_type;
  std::string m_format;
  std::string m_mediaFile;
  std::string m_sourcePath;
};

}  // namespace libofd

#endif
