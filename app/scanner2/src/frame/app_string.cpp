// Path standardisation through the base library's fixed 512-byte work area, and UTF-8 conversions.
#include "frame/app_string.h"

#include <QByteArray>
#include <QUuid>

#include "ZtUtility.h"
#include "frame/app_log.h"

namespace {
// The work area of a standard file name: 511 bytes and the terminator.
constexpr unsigned kStdFileNameArea = 512;
}  // namespace

QString getStdFileName(const QString& path, bool* ok) {
  const std::string utf8 = getStdString(path);
  char area[kStdFileNameArea] = {0};
  // The base library refuses (area untouched) when the collapsed path does not fit.
  const ZtResult result = ZtBase_StandardiseFileName(utf8.c_str(), area, sizeof area);
  const bool fits = result == ZTBASE_ERR_OK || utf8.empty();
  if (ok) *ok = fits;
  if (!fits) {
    ErrorLog(g_hLog, "getStdFileName: path of %zu bytes does not fit %u bytes (result %u)", utf8.size(),
             kStdFileNameArea, static_cast<unsigned>(result));
    return QString();
  }
  return QString::fromUtf8(area);
}

std::string getStdString(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  return std::string(utf8.constData(), static_cast<size_t>(utf8.size()));
}

std::string StdStringToUtf8(const std::string& text) { return text; }

QString newUuidText() {
  char uuid[256] = {0};
  if (ZT_LOGGED(ZtBase_GetUuid(uuid, sizeof uuid)) && uuid[0] != '\0') return QString::fromUtf8(uuid);
  return QUuid::createUuid().toString(QUuid::WithoutBraces);
}
