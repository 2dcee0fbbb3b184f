// The package's temporary folder and path helpers, and the packing of that folder into the
// zip file that is the OFD package.
#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <boost/filesystem.hpp>
#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid_io.hpp>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>

#include "libofd/exception.h"
#include "libofd/ofd_writer.h"

namespace fs = boost::filesystem;

namespace libofd {

namespace {

// Media that are compressed already (page images) are stored as they are: deflating them again
// costs time and gains nothing.
bool IsCompressedMedia(const std::string& name) {
  std::string ext = fs::path(name).extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* known : {".jpg", ".jpeg", ".png", ".gif", ".jb2", ".tif", ".tiff"})
    if (ext == known) return true;
  return false;
}

std::string ZipError(zip_t* archive) {
  const char* text = zip_strerror(archive);
  return text ? text : "unknown error";
}

// Gives up an archive that is being built: nothing has reached the disk yet.
[[noreturn]] void Discard(zip_t* archive, const std::string& message) {
  zip_discard(archive);
  throw WritingException(std::string(message));
}

// Adds one file entry from its source (taken over by the archive, or freed when refused), with
// the compression its kind wants.
void AddEntry(zip_t* archive, const std::string& name, zip_source_t* source) {
  zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE);
  if (index < 0) {
    zip_source_free(source);
    Discard(archive, "Zip to file add file failed: " + name + ": " + ZipError(archive));
  }
  // The XML parts are deflated at zlib's fastest level: text runs make them large, and the
  // next levels save a few per cent of them at several times the time.
  const bool stored = IsCompressedMedia(name);
  if (zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                               stored ? 0 : 1) < 0)
    Discard(archive, "Zip to file set compression failed: " + name + ": " + ZipError(archive));
}

}  // namespace

std::string OFDWriter::GetTempDirName(const std::string& base, bool create, const std::string& prefix,
                                      const std::string& name) {
  std::string result = base.empty() ? prefix : (fs::path(base) / prefix).string();
  result += name;
  if (create) {
    // Missing parents are made as for any written file; the folder itself is created exclusively
    // and private: one that is there already is someone else's and is neither used nor removed.
    if (!base.empty() && !fs::exists(base)) MakePath(base, false);
    if (::mkdir(result.c_str(), 0700) != 0)
      throw WritingException("Create directory failed: " + result + ": " + std::strerror(errno));
  }
  return result;
}

void OFDWriter::MakePath(const std::string& path, bool recreate) {
  if (path.empty()) throw WritingException("Create directory failed: Convert charset error: " + path);
  if (fs::exists(path)) {
    if (!recreate) return;
    fs::remove_all(path);
  }
  if (!fs::create_directories(path)) throw WritingException("Create directory failed: " + path);
}

std::string OFDWriter::GetParentPath(const std::string& path) { return fs::path(path).parent_path().string(); }

std::string OFDWriter::GetFilename(const std::string& path) { return fs::path(path).filename().string(); }

std::string OFDWriter::GetFilenameExtension(const std::string& path) { return fs::path(path).extension().string(); }

std::string OFDWriter::GetFilenameWithoutExtension(const std::string& path) {
  return fs::path(path).replace_extension().string();
}

void OFDWriter::EnumerateDirectory(const std::string& dir, std::vector<fs::path>& out) {
  for (fs::directory_iterator it(dir), end; it != end; ++it) {
    out.push_back(it->path());
    if (fs::is_directory(it->status())) EnumerateDirectory(it->path().string(), out);
  }
}

void OFDWriter::ZipToFile(const std::string& dir, const std::string& zipFile) { ZipToFile(dir, zipFile, {}); }

void OFDWriter::ZipToFile(const std::string& dir, const std::string& zipFile, const PackageParts& parts) {
  std::vector<fs::path> entries;
  EnumerateDirectory(dir, entries);
  if (entries.empty() && parts.empty()) throw WritingException("Zip to file failed: nothing to pack in " + dir);
  // Readers that sniff the package expect the root file first; the rest keeps the listing order.
  std::stable_partition(entries.begin(), entries.end(),
                        [&](const fs::path& p) { return p == fs::path(dir) / "OFD.xml"; });

  // The archive is built under a temporary name beside the target and renamed over it only once
  // it is complete, so any failure leaves the old target as it was.
  std::string uuid = boost::uuids::to_string(boost::uuids::random_generator()());
  fs::path target(zipFile);
  std::string partial = (target.parent_path() / ("." + target.filename().string() + "." + uuid + ".part")).string();
  int error = 0;
  zip_t* archive = zip_open(partial.c_str(), ZIP_CREATE | ZIP_EXCL, &error);
  if (archive == nullptr) throw WritingException("Zip to file create file failed: " + zipFile);

  std::set<std::string> folders;
  auto addFolder = [&](const std::string& name) {
    if (!folders.insert(name).second) return;
    if (zip_dir_add(archive, name.c_str(), ZIP_FL_OVERWRITE) < 0)
      Discard(archive, "Zip to file add folder failed: " + name + ": " + ZipError(archive));
  };
  const std::size_t skip = dir.size() + 1;
  for (const fs::path& entry : entries) {
    const std::string full = entry.string();
    const std::string name = full.substr(skip);
    if (fs::is_directory(entry)) {
      addFolder(name);
      continue;
    }
    zip_source_t* source = zip_source_file(archive, full.c_str(), 0, 0);
    if (source == nullptr) Discard(archive, "Zip to file read file failed: " + full + ": " + ZipError(archive));
    AddEntry(archive, name, source);
  }
  for (const PackagePart& part : parts) {
    for (std::size_t slash = part.name.find('/'); slash != std::string::npos; slash = part.name.find('/', slash + 1))
      addFolder(part.name.substr(0, slash));
    // The part's bytes stay the caller's and outlive the archive: libzip reads them at the close.
    zip_source_t* source = zip_source_buffer(archive, part.bytes.data(), part.bytes.size(), 0);
    if (source == nullptr) Discard(archive, "Zip to file add part failed: " + part.name + ": " + ZipError(archive));
    AddEntry(archive, part.name, source);
  }
  if (zip_close(archive) != 0) {
    std::string why = ZipError(archive);
    zip_discard(archive);
    std::remove(partial.c_str());
    throw WritingException("Zip to file write failed: " + zipFile + ": " + why);
  }
  if (std::rename(partial.c_str(), zipFile.c_str()) != 0) {
    std::string why = std::strerror(errno);
    std::remove(partial.c_str());
    throw WritingException("Zip to file rename failed: " + zipFile + ": " + why);
  }
}

void OFDWriter::RemoveFiles(const std::string& path) {
  if (fs::exists(fs::symlink_status(path))) fs::remove_all(path);
}

}  // namespace libofd
