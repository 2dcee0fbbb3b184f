// The walk over a scan's Huffman-coded data: a code is looked up with its extra bits in one step,
// and most often with the next code of the block as well, since only the count of bits and the
// place in the block matter, not the coefficients' values.
#include "jpeg_scan.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace imgfmt {

namespace {

// Codes up to this long are found by one look-up; longer ones (rare in scans) by their length.
constexpr int kLookBits = 11;
// The advance that ends a block: an end-of-block code, whatever the place.
constexpr int kBlockEnd = 64;

// A code of a block: the bits it takes (the code and its extra bits) and the coefficients it covers.
struct Code {
  int bits;
  int advance;
};

Code CodeOf(int codeLength, std::uint8_t symbol, bool dc) {
  if (dc) return Code{codeLength + symbol, 1};
  const int run = symbol >> 4, extra = symbol & 15;
  if (extra) return Code{codeLength + extra, run + 1};
  return Code{codeLength, run == 15 ? 16 : kBlockEnd};
}

// One look-up's step: the first code's bits and advance, and those of the first code together with
// the next one when both lie within the looked-up bits (else the first's again). All 0 when the
// first code is longer than kLookBits or none.
struct Step {
  std::uint8_t bits, advance, pairBits, pairAdvance;
};

class Table {
 public:
  // False for a table no decoder takes (more than 256 codes, a code that does not fit its length,
  // a DC size beyond 15): the full decode then answers for the file.
  bool Build(const ScanHuffman& h, bool dc) {
    if (!h.bits || !h.values) return false;
    std::memset(m_look, 0, sizeof m_look);
    int count = 0;
    std::int32_t code = 0;
    for (int length = 1; length <= 16; ++length) {
      const int n = h.bits[length];
      m_first[length] = count;
      m_firstCode[length] = code;
      for (int i = 0; i < n; ++i, ++code, ++count) {
        if (count >= 256) return false;
        const std::uint8_t symbol = h.values[count];
        if (dc && symbol > 15) return false;
        if (length <= kLookBits) {
          const Code c = CodeOf(length, symbol, dc);
          const int shift = kLookBits - length;
          for (std::int32_t j = code << shift, end = (code + 1) << shift; j < end; ++j)
            m_look[j] = Step{static_cast<std::uint8_t>(c.bits), static_cast<std::uint8_t>(c.advance),
                             static_cast<std::uint8_t>(c.bits), static_cast<std::uint8_t>(c.advance)};
        }
      }
      m_lastCode[length] = n ? code - 1 : -1;
      if (code >= (std::int32_t{1} << length)) return false;  // the all-ones code is never a code
      code <<= 1;
    }
    m_values = h.values;
    m_dc = dc;
    // Pairs: a code of the block whose bits leave room in the look-up for the whole next code.
    if (!dc)
      for (std::uint32_t j = 0; j < (1u << kLookBits); ++j) {
        Step& s = m_look[j];
        if (s.bits == 0 || s.advance >= kBlockEnd || s.bits >= kLookBits) continue;
        const int left = kLookBits - s.bits;
        const Step& next = m_look[(j << s.bits) & ((1u << kLookBits) - 1)];
        if (next.bits == 0 || next.bits > left) continue;
        s.pairBits = static_cast<std::uint8_t>(s.bits + next.bits);
        s.pairAdvance = static_cast<std::uint8_t>(std::min(kBlockEnd, s.advance + next.advance));
      }
    return true;
  }

  const Step& Look(std::uint64_t bits) const { return m_look[bits >> (64 - kLookBits)]; }

  // The code longer than kLookBits at the front of `bits`; bits 0 when it is no code.
  Code Long(std::uint64_t bits) const {
    const std::uint32_t front = static_cast<std::uint32_t>(bits >> 48);
    for (int length = kLookBits + 1; length <= 16; ++length) {
      const std::int32_t code = static_cast<std::int32_t>(front >> (16 - length));
      if (code < m_firstCode[length]) break;  // a shorter code's, which the look-up would have found
      if (code <= m_lastCode[length])
        return CodeOf(length, m_values[m_first[length] + (code - m_firstCode[length])], m_dc);
    }
    return Code{0, 0};
  }

 private:
  Step m_look[1 << kLookBits];
  std::int32_t m_lastCode[17] = {};  // -1 when no code has the length
  std::int32_t m_firstCode[17] = {};
  int m_first[17] = {};
  const std::uint8_t* m_values = nullptr;
  bool m_dc = false;
};

// True when one of the eight bytes is 0xFF (a stuffed byte or a marker that the byte walk handles).
inline bool HasFF(std::uint64_t v) {
  const std::uint64_t x = ~v;
  return ((x - 0x0101010101010101ull) & ~x & 0x8080808080808080ull) != 0;
}

// The scan's bits, most significant first, with stuffed zero bytes taken out; it stops before a
// marker or the end of the data and does not read past them. Once stopped, zeros follow the bits
// in hand.
class Bits {
 public:
  Bits(const std::uint8_t* p, const std::uint8_t* end) : m_p(p), m_end(end) {}

  // At least 56 bits in hand unless the marker or the end comes first. Eight bytes without 0xFF
  // are taken whole: the bits of a byte only partly taken lie below the bits in hand, where the
  // next fill puts the same bits again.
  void Fill() {
    if (!m_stopped && m_end - m_p >= 8) {
      std::uint64_t v;
      std::memcpy(&v, m_p, 8);
      v = __builtin_bswap64(v);
      if (!HasFF(v)) {
        m_acc |= v >> m_bits;
        m_p += (63 - m_bits) >> 3;
        m_bits |= 56;
        return;
      }
    }
    FillByBytes();
  }

  void FillByBytes() {
    if (m_stopped) return;
    m_acc = m_bits ? m_acc & (~std::uint64_t{0} << (64 - m_bits)) : 0;  // zeros below the bits in hand
    while (m_bits <= 56) {
      if (m_p == m_end) {
        m_stopped = true;
        return;
      }
      const std::uint8_t b = *m_p;
      if (b == 0xFF) {
        // Only FF 00 is a data byte; fill bytes and markers end what this walk reads.
        if (m_end - m_p < 2 || m_p[1] != 0) {
          m_stopped = true;
          return;
        }
        m_p += 2;
      } else {
        m_p += 1;
      }
      m_acc |= static_cast<std::uint64_t>(b) << (56 - m_bits);
      m_bits += 8;
    }
  }

  std::uint64_t Front() const { return m_acc; }
  bool Take(int n) {
    if (n > m_bits) return false;
    m_acc <<= n;
    m_bits -= n;
    return true;
  }

  // At the end of an interval: only the pad bits of the last byte are left and the marker
  // `marker` comes next; the walk goes on after it.
  bool EndsWith(std::uint8_t marker) {
    if (m_bits >= 8) return false;
    FillByBytes();
    if (m_bits >= 8) return false;
    if (m_end - m_p < 2 || m_p[0] != 0xFF || m_p[1] != marker) return false;
    m_p += 2;
    m_acc = 0;
    m_bits = 0;
    m_stopped = false;
    return true;
  }

 private:
  const std::uint8_t* m_p;
  const std::uint8_t* m_end;
  std::uint64_t m_acc = 0;  // the bits in hand at the top
  int m_bits = 0;
  bool m_stopped = false;
};

// The blocks of one MCU.
bool WalkMcu(Bits* in, const ScanLayout& layout, const Table* const* dc, const Table* const* ac) {
  for (unsigned b = 0; b < layout.blocks; ++b) {
    in->Fill();
    const Step& first = dc[b]->Look(in->Front());
    Code c{first.bits, first.advance};
    if (c.bits == 0) c = dc[b]->Long(in->Front());
    if (c.bits == 0 || !in->Take(c.bits)) return false;
    const Table& table = *ac[b];
    for (int k = 1; k < 64;) {
      in->Fill();
      const Step& s = table.Look(in->Front());
      if (s.bits == 0) {
        c = table.Long(in->Front());
      } else if (k + s.advance < 64) {  // the pair's second code is still of this block
        c = Code{s.pairBits, s.pairAdvance};
      } else {
        c = Code{s.bits, s.advance};
      }
      if (c.bits == 0 || !in->Take(c.bits)) return false;
      k += c.advance;
    }
  }
  return true;
}

}  // namespace

bool ScanLayoutOf(const jpeg_decompress_struct& cinfo, ScanLayout* layout) {
  if (cinfo.progressive_mode || cinfo.arith_code || cinfo.comps_in_scan != cinfo.num_components ||
      cinfo.Ss != 0 || cinfo.Se != DCTSIZE2 - 1 || cinfo.Ah != 0 || cinfo.Al != 0 ||
      cinfo.blocks_in_MCU <= 0 || cinfo.blocks_in_MCU > static_cast<int>(kScanMaxBlocks))
    return false;
  layout->mcus = static_cast<std::uint64_t>(cinfo.MCUs_per_row) * cinfo.MCU_rows_in_scan;
  layout->restartInterval = cinfo.restart_interval;
  layout->blocks = static_cast<unsigned>(cinfo.blocks_in_MCU);
  for (unsigned b = 0; b < layout->blocks; ++b) {
    const int c = cinfo.MCU_membership[b];
    if (c < 0 || c >= cinfo.comps_in_scan || !cinfo.cur_comp_info[c]) return false;
    const jpeg_component_info& comp = *cinfo.cur_comp_info[c];
    if (comp.dc_tbl_no < 0 || comp.dc_tbl_no >= NUM_HUFF_TBLS || comp.ac_tbl_no < 0 || comp.ac_tbl_no >= NUM_HUFF_TBLS)
      return false;
    layout->dcOfBlock[b] = static_cast<unsigned>(comp.dc_tbl_no);
    layout->acOfBlock[b] = static_cast<unsigned>(comp.ac_tbl_no);
  }
  for (int t = 0; t < NUM_HUFF_TBLS; ++t) {
    if (const JHUFF_TBL* h = cinfo.dc_huff_tbl_ptrs[t]) layout->dc[t] = ScanHuffman{h->bits, h->huffval};
    if (const JHUFF_TBL* h = cinfo.ac_huff_tbl_ptrs[t]) layout->ac[t] = ScanHuffman{h->bits, h->huffval};
  }
  return true;
}

bool ScanIsPlainlyWhole(const std::uint8_t* data, std::size_t size, const ScanLayout& layout) {
  if (layout.blocks == 0 || layout.blocks > kScanMaxBlocks || layout.mcus == 0) return false;
  std::vector<Table> tables;
  try {
    tables.resize(8);
  } catch (const std::bad_alloc&) {
    return false;
  }
  bool built[8] = {};
  const Table* dc[kScanMaxBlocks];
  const Table* ac[kScanMaxBlocks];
  for (unsigned b = 0; b < layout.blocks; ++b) {
    const unsigned d = layout.dcOfBlock[b], a = layout.acOfBlock[b];
    if (d > 3 || a > 3) return false;
    if (!built[d] && !(built[d] = tables[d].Build(layout.dc[d], true))) return false;
    if (!built[4 + a] && !(built[4 + a] = tables[4 + a].Build(layout.ac[a], false))) return false;
    dc[b] = &tables[d];
    ac[b] = &tables[4 + a];
  }
  Bits in(data, data + size);
  unsigned restart = 0;
  for (std::uint64_t mcu = 0; mcu < layout.mcus; ++mcu) {
    if (layout.restartInterval && mcu && mcu % layout.restartInterval == 0) {
      if (!in.EndsWith(static_cast<std::uint8_t>(0xD0 + restart))) return false;
      restart = (restart + 1) & 7;
    }
    if (!WalkMcu(&in, layout, dc, ac)) return false;
  }
  return in.EndsWith(0xD9);
}

}  // namespace imgfmt
