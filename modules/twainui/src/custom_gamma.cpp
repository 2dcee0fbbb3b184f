// The device's custom gamma record (private option "custom-gamma"): key points, indices, tables.
#include "custom_gamma.h"

#include <algorithm>

namespace custom_gamma {

namespace {

// Reads and writes fields inside a byte record owned by the caller, after checking its size. Key
// points are split: the counts and x bytes sit near the start, while y is looked up in the curve's
// table. writeKeyPoints therefore stores no y, and the caller has to fill the table at tableOffset
// for the points to read back.
const std::size_t kCountOffset = 4;
const std::size_t kKeyXOffset = 12;
const std::size_t kTableOffset = 32;
const int kMaxKeyPoints = 4;

bool validCurve(Curve curve) { return curve >= kGrayCurve && curve <= kBlueCurve; }

}  // namespace

// Does not check the curve. Blue gives 32 + 256 * 4 = 1056, and its table ends at 1312, the record
// size.
std::size_t tableOffset(Curve curve) { return kTableOffset + 256 * static_cast<std::size_t>(curve); }

QList<QPoint> readKeyPoints(const unsigned char* record, std::size_t size, Curve curve) {
  QList<QPoint> keys;
  if (record == nullptr || size < kRecordSize || !validCurve(curve)) {
    return keys;
  }
  const int count = std::min<int>(record[kCountOffset + curve], kMaxKeyPoints);
  const unsigned char* xs = record + kKeyXOffset + kMaxKeyPoints * curve;
  const unsigned char* table = record + tableOffset(curve);
  for (int i = 0; i < count; ++i) {
    // A byte index cannot leave the 256-byte table.
    keys.append(QPoint(xs[i], table[xs[i]]));
  }
  return keys;
}

bool writeKeyPoints(unsigned char* record, std::size_t size, Curve curve, const QList<QPoint>& keys) {
  if (record == nullptr || size < kRecordSize || !validCurve(curve)) {
    return false;
  }
  const int count = std::min(keys.size(), kMaxKeyPoints);
  // An empty list stores 0; x bytes past the count keep their old values.
  record[kCountOffset + curve] = static_cast<unsigned char>(count);
  unsigned char* xs = record + kKeyXOffset + kMaxKeyPoints * curve;
  for (int i = 0; i < count; ++i) {
    xs[i] = static_cast<unsigned char>(std::min(255, std::max(0, keys[i].x())));
  }
  return true;
}

bool readIndices(const unsigned char* record, std::size_t size, int* preset, int* channel) {
  if (record == nullptr || size < kRecordSize || preset == nullptr || channel == nullptr) {
    return false;
  }
  *preset = record[1] & 0x0F;
  *channel = (record[1] >> 4) & 0x0F;
  return true;
}

// Preset 2 and channel 3 make byte 1 0x32. Higher bits are cut off, so preset 17 is stored as 1.
bool writeIndices(unsigned char* record, std::size_t size, int preset, int channel) {
  if (record == nullptr || size < kRecordSize) {
    return false;
  }
  // Byte 0 (bits 0-7) belongs to the device and stays as read.
  record[1] = static_cast<unsigned char>(((channel & 0x0F) << 4) | (preset & 0x0F));
  record[2] = 0;
  record[3] = 0;
  return true;
}

}  // namespace custom_gamma
