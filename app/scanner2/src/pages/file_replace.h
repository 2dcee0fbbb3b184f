// Writing a file through a temporary file in its own folder, renamed over the target only on success.
#ifndef FILE_REPLACE_H
#define FILE_REPLACE_H

#include <QString>
#include <functional>
#include <string>

#include "ZtBaseDef.h"

// The answer of writeReplacing when the write failed because the target's disk is full (no library
// answers this code).
constexpr ZtResult kDiskFullResult = 0x5001u;

// Runs `write` on a fresh temporary name in the target's folder that ends with the target's extension
// (so format-by-extension writers pick the same format), then renames it over the target. On any
// failure the temporary file is removed and the target is left exactly as it was. Answers the write's
// code, kDiskFullResult when it failed on a full disk, 4 when no temporary file can be made or the
// rename fails.
ZtResult writeReplacing(const QString& target, const std::function<ZtResult(const std::string& tempName)>& write);

// "The disk holding <folder> is full: the file did not fit (<n> MB free)." in the user's language, the folder of `target`
// as the user writes paths.
QString diskFullText(const QString& target);

// True when the last component of the path fits the file system's name length (counted in bytes of
// its UTF-8 form).
bool fileNameFits(const QString& path);

// True when both paths name the same file: equal standard forms, or the same existing file.
bool sameFile(const QString& a, const QString& b);

#endif
