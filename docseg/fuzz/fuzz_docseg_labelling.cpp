// Feeds the page-map cleaning and the component labelling pages of random sides (up to 16,000
// pixels wide), resolution, working rectangle and bytes; checks that the components lie on the
// page in the order of their first run and that their pixel counts add up to the runs, then fails
// each allocation of one labelling in turn: every such run must give 0, no components and no leak.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <new>

#include "Doc.h"
#include "NCRec.h"
#include "alloc.h"

namespace {

int U16(const uint8_t* p) { return p[0] | (p[1] << 8); }

// Pixels the labelling's runs cover in a page whose in-byte gaps of one or two white pixels are
// filled: the sum the components' counts must reach.
long long RunPixels(const uint8_t* bits, int lb, int height) {
  long long n = 0;
  for (int y = 0; y < height; y++) {
    for (int i = 0; i < lb; i++) {
      uint8_t v = bits[(size_t)y * lb + i];
      int first = -1, last = -1;
      for (int k = 0; k < 8; k++) {
        if (!((v >> (7 - k)) & 1)) continue;
        if (first >= 0 && k - last <= 3) n += k - last - 1;
        if (first < 0) first = k;
        last = k;
        n++;
      }
    }
  }
  return n;
}

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

void LabelAndCheck(const MAPINFO& map) {
  CNCRec cnc;
  Check(cnc.CreateNCRec(map.pBits, map.nWidth, map.nHeight) == 1);
  docseg_alloc_fail_at(0);
  Check(cnc.RecNameCard() == 1);
  const long calls = docseg_alloc_count();
  long long sum = 0;
  for (int i = 0; i < cnc.nCNCNum; i++) {
    const BlockIndex& b = cnc.pCNCs[i];
    Check(b.rect.left >= 0 && b.rect.left <= b.rect.right && b.rect.right < map.nWidth);
    Check(b.rect.top >= 0 && b.rect.top <= b.rect.bottom && b.rect.bottom < map.nHeight);
    Check(b.nPixelNum > 0);
    if (i > 0) Check(cnc.pCNCs[i - 1].rect.top <= b.rect.top);
    sum += b.nPixelNum;
  }
  Check(sum == RunPixels(map.pBits, map.nLineBytes, map.nHeight));
  for (long n = 1; n <= calls; n++) {
    CNCRec failing;
    Check(failing.CreateNCRec(map.pBits, map.nWidth, map.nHeight) == 1);
    docseg_alloc_fail_at(n);
    Check(failing.RecNameCard() == 0);
    Check(failing.nCNCNum == 0 && failing.pCNCs == nullptr && failing.pImage == nullptr);
  }
  docseg_alloc_fail_at(0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 14) return 0;
  const int width = 1 + U16(data) % 16000;
  const int height = 1 + data[2] % 96;
  const int dpi = 50 + U16(data + 3) % 1151;
  const int flags = data[5];
  int l = U16(data + 6) % width, r = U16(data + 8) % width;
  int t = data[10] % height, b = data[11] % height;
  if (l > r) { int s = l; l = r; r = s; }
  if (t > b) { int s = t; t = b; b = s; }
  data += 12;
  size -= 12;

  const int lb = (width + 7) / 8;
  const size_t bytes = (size_t)lb * height;
  Doc* doc = static_cast<Doc*>(operator new(sizeof(Doc)));
  DocInit(*doc);
  doc->nDpi = dpi;
  MAPINFO& m = doc->PageMap;
  m.nWidth = width;
  m.nHeight = height;
  m.nLineBytes = lb;
  m.nBitsSize = (int)bytes;
  m.nLeft = l;
  m.nRight = r;
  m.nTop = t;
  m.nBottom = b;
  m.pBits = (uint8_t*)docseg_malloc(bytes);
  if (!m.pBits) __builtin_trap();
  // The input repeats over the page; pad bits are cleared as the entry points clear them.
  for (size_t i = 0; i < bytes; i++) m.pBits[i] = data[i % size];
  if (width % 8)
    for (int y = 0; y < height; y++) m.pBits[(size_t)y * lb + lb - 1] &= (uint8_t)(0xFF00 >> (width % 8));

  if (flags & 1) {
    doc->CutBookSide(2);
    doc->CutBookSide(10);
  }
  doc->CutBlackRubbish();
  doc->CutBlackRubbish();
  Check(m.nLeft >= 0 && m.nLeft <= m.nRight && m.nRight < width && m.nTop >= 0 && m.nTop <= m.nBottom &&
        m.nBottom < height);
  doc->CutSide();

  // The undilated page first (the underline cut labels raw crops), then the dilated working copy.
  if (flags & 2) LabelAndCheck(m);
  MAPINFO cncMap = m;
  cncMap.pBits = (uint8_t*)docseg_malloc(bytes);
  if (!cncMap.pBits) __builtin_trap();
  memcpy(cncMap.pBits, m.pBits, bytes);
  Check(doc->CompressMap() == 0);
  doc->DilateMap(cncMap);
  LabelAndCheck(cncMap);

  CNCRec cnc;
  if (cnc.CreateNCRec(cncMap.pBits, width, height) && cnc.RecNameCard()) doc->PickTinyBlocks(cnc);
  int rc = doc->DelPot(doc->SmallMap);
  Check(rc == 0 || rc == DOCSEG_TOO_LARGE);
  rc = doc->DelPot(m);
  Check(rc == 0 || rc == DOCSEG_TOO_LARGE);

  docseg_free(cncMap.pBits);
  doc->~Doc();
  operator delete(doc);
  return 0;
}
