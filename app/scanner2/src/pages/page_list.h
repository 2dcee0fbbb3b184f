// The typed page list of the export dialog ("1,3,6" or "3-6"): its legality and the pages it names.
#ifndef PAGE_LIST_H
#define PAGE_LIST_H

#include <QString>
#include <vector>

// True when every comma-separated piece is a page number or a range a-b of page numbers with a <= b,
// all within 1..count. Empty texts, empty pieces and stray minus signs are not legal; repeats are.
bool isNominatedPagesLegal(const QString& text, int count);

// The 0-based pages to export, ascending and each once: the typed list when it is legal, otherwise the
// selected pages (the fallback the dialog's warning announces).
std::vector<int> nominatedPageIndexes(const QString& text, int count, const std::vector<int>& selected);

// Sorted ascending, each index once.
std::vector<int> uniqueSorted(std::vector<int> indexes);

#endif
