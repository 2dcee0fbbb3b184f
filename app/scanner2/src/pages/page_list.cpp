// The typed page list of the export dialog: legality and the pages it names.
#include "pages/page_list.h"

#include <QStringList>
#include <algorithm>

namespace {

// A decimal number of digits only (leading zeros allowed); one too large to read counts as 0.
bool ReadNumber(const QString& text, int* value) {
  if (text.isEmpty()) return false;
  for (const QChar c : text)
    if (c < '0' || c > '9') return false;
  bool ok = false;
  const int n = text.toInt(&ok);
  *value = ok ? n : 0;
  return true;
}

// One piece: "n" or "a-b", within 1..count; the range's ends in *first and *last.
bool ReadPiece(const QString& piece, int count, int* first, int* last) {
  const QStringList parts = piece.split('-');
  if (parts.size() > 2) return false;
  int a = 0;
  if (!ReadNumber(parts[0], &a)) return false;
  int b = a;
  if (parts.size() == 2 && !ReadNumber(parts[1], &b)) return false;
  if (a < 1 || a > count || b < 1 || b > count || a > b) return false;
  *first = a;
  *last = b;
  return true;
}

}  // namespace

bool isNominatedPagesLegal(const QString& text, int count) {
  if (text.isEmpty()) return false;
  int a = 0;
  int b = 0;
  for (const QString& piece : text.split(','))
    if (!ReadPiece(piece, count, &a, &b)) return false;
  return true;
}

std::vector<int> uniqueSorted(std::vector<int> indexes) {
  std::sort(indexes.begin(), indexes.end());
  indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
  return indexes;
}

std::vector<int> nominatedPageIndexes(const QString& text, int count, const std::vector<int>& selected) {
  if (!isNominatedPagesLegal(text, count)) return uniqueSorted(selected);
  std::vector<int> indexes;
  for (const QString& piece : text.split(',')) {
    int a = 0;
    int b = 0;
    ReadPiece(piece, count, &a, &b);
    for (int page = a; page <= b; ++page) indexes.push_back(page - 1);
  }
  return uniqueSorted(indexes);
}
