// The pieces of a path text: folder, file name, name without suffix, suffix and a cleaned form.
#include <string>

#include "ZtNoThrow.h"
#include "ZtTextResult.h"
#include "ZtUtility.h"

// Splits and tidies path text without touching the file system, so the path need not exist. Each
// function checks its arguments, works on a string copy inside a wrapper meant to stop exceptions,
// and hands the piece to a shared copy helper that fails when the buffer is too small. The folder
// piece keeps its final slash.
ZtResult ZtBase_GetFilePath(const ZtChar* fileName, ZtChar* path, ZtUInt size) {
  if (!fileName || !path || size == 0) return ZTBASE_ERR_INVALIDARG;
  return ztbase::AnswerWithoutThrowing([&]() -> ZtResult {
    const std::string text(fileName);
    size_t slash = text.rfind('/');
    if (slash == std::string::npos) return ZTBASE_ERR_FAIL;
    return ztbase::CopyTextResult(text.substr(0, slash + 1), path, size);
  });
}

ZtResult ZtBase_GetFileName(const ZtChar* fileName, ZtChar* name, ZtUInt size) {
  if (!fileName || !name || size == 0) return ZTBASE_ERR_INVALIDARG;
  return ztbase::AnswerWithoutThrowing([&]() -> ZtResult {
    const std::string text(fileName);
    size_t slash = text.rfind('/');
    if (slash == std::string::npos) return ZTBASE_ERR_FAIL;
    // A path ending in a slash succeeds with an empty name, while text without a slash fails
    // above.
    return ztbase::CopyTextResult(text.substr(slash + 1), name, size);
  });
}

ZtResult ZtBase_GetFilePrefix(const ZtChar* fileName, ZtChar* prefix, ZtUInt size) {
  if (!fileName || !prefix || size == 0) return ZTBASE_ERR_INVALIDARG;
  return ztbase::AnswerWithoutThrowing([&]() -> ZtResult {
    const std::string text(fileName);
    size_t dot = text.rfind('.');
    // A dot inside a folder name ("/a.b/c") is no suffix: the whole text is the prefix.
    if (dot == std::string::npos || text.find('/', dot) != std::string::npos) {
      return ztbase::CopyTextResult(text, prefix, size);
    }
    // Only the last suffix goes and the folder stays: "/a/b.tar.gz" gives "/a/b.tar".
    return ztbase::CopyTextResult(text.substr(0, dot), prefix, size);
  });
}

ZtResult ZtBase_GetFileSuffix(const ZtChar* fileName, ZtChar* suffix, ZtUInt size) {
  if (!fileName || !suffix || size == 0) return ZTBASE_ERR_INVALIDARG;
  return ztbase::AnswerWithoutThrowing([&]() -> ZtResult {
    const std::string text(fileName);
    size_t dot = text.rfind('.');
    // A missing suffix is a failure, unlike a trailing dot: "/a/b." succeeds with empty text.
    if (dot == std::string::npos || text.find('/', dot) != std::string::npos) return ZTBASE_ERR_FAIL;
    return ztbase::CopyTextResult(text.substr(dot + 1), suffix, size);
  });
}

ZtResult ZtBase_StandardiseFileName(const ZtChar* fileName, ZtChar* result, ZtUInt size) {
  if (!fileName || !result || size == 0) return ZTBASE_ERR_INVALIDARG;
  return ztbase::AnswerWithoutThrowing([&]() -> ZtResult {
    std::string cleaned;
    for (const ZtChar* p = fileName; *p; ++p) {
      // Skips a slash that follows one already kept, so "//a///b/" becomes "/a/b/". Segments such
      // as ".." and a trailing slash stay.
      if (*p == '/' && !cleaned.empty() && cleaned.back() == '/') continue;
      cleaned += *p;
    }
    return ztbase::CopyTextResult(cleaned, result, size);
  });
}
