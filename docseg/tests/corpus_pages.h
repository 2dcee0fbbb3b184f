// The page corpus of tests/pages: reading a gzipped PBM (P4) page into packed rows, most
// significant bit first, 1 = ink, the library's own input format.
#ifndef DOCSEG_TESTS_CORPUS_PAGES_H
#define DOCSEG_TESTS_CORPUS_PAGES_H

#include <dirent.h>
#include <stdint.h>
#include <stdio.h>
#include <zlib.h>

#include <algorithm>
#include <string>
#include <vector>

struct CorpusPage {
  std::string name;
  int width = 0, height = 0, lineBytes = 0;
  std::vector<uint8_t> bits;  // height rows of lineBytes bytes
  std::vector<uint8_t> pbm;   // the whole file, unpacked
};

// Parses a whole P4 file into the page (name left to the caller); false when it is not one.
inline bool ParseP4Page(const std::vector<uint8_t>& data, CorpusPage* page) {
  // Header: "P4", width, height, one white-space byte, then the rows.
  size_t at = 0;
  auto field = [&]() {
    std::string s;
    while (at < data.size()) {
      if (data[at] == '#') {
        while (at < data.size() && data[at] != '\n') at++;
      } else if (isspace(data[at])) {
        if (!s.empty()) break;
        at++;
      } else {
        s += (char)data[at++];
      }
    }
    return s;
  };
  if (field() != "P4") return false;
  int w = atoi(field().c_str()), h = atoi(field().c_str());
  at++;
  const int lb = (w + 7) / 8;
  if (w <= 0 || h <= 0 || data.size() < at + (size_t)lb * h) return false;
  page->width = w;
  page->height = h;
  page->lineBytes = lb;
  page->bits.assign(data.begin() + at, data.begin() + at + (size_t)lb * h);
  page->pbm = data;
  return true;
}

// Reads NAME.pbm.gz; false when it is missing or not a P4 page.
inline bool ReadCorpusPage(const std::string& path, CorpusPage* page) {
  gzFile f = gzopen(path.c_str(), "rb");
  if (!f) return false;
  std::vector<uint8_t> data;
  uint8_t buf[1 << 16];
  int n;
  while ((n = gzread(f, buf, sizeof buf)) > 0) data.insert(data.end(), buf, buf + n);
  gzclose(f);
  if (!ParseP4Page(data, page)) return false;
  page->name = path.substr(path.find_last_of('/') + 1);
  return true;
}

// The .pbm.gz files of a folder, sorted by name.
inline std::vector<std::string> CorpusPageFiles(const std::string& folder) {
  std::vector<std::string> out;
  if (DIR* d = opendir(folder.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string n = e->d_name;
      if (n.size() > 7 && n.compare(n.size() - 7, 7, ".pbm.gz") == 0) out.push_back(folder + "/" + n);
    }
    closedir(d);
  }
  std::sort(out.begin(), out.end());
  return out;
}

// The box of the first table of a corpus page, from its truth file: false when the page has none.
inline bool ReadCorpusTableBox(const std::string& folder, const std::string& page, int* left, int* top,
                               int* right, int* bottom) {
  FILE* f = fopen((folder + "/" + page + ".truth").c_str(), "r");
  if (!f) return false;
  char line[256];
  bool found = false;
  while (!found && fgets(line, sizeof line, f))
    found = sscanf(line, "table t1 %d %d %d %d", left, top, right, bottom) == 4;
  fclose(f);
  return found;
}

#endif
