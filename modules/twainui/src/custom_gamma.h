// The device's custom gamma record (private option "custom-gamma"): key points, indices, tables.
#ifndef CUSTOM_GAMMA_H
#define CUSTOM_GAMMA_H

#include <cstddef>

#include <QList>
#include <QPoint>

// Layout (byte offsets): 0 a little-endian word (bits 8-11 the tone-curve dialog's preset,
// bits 12-15 its channel); 4..8 the key point counts of the gray, RGB, red, green and blue
// curves; 12, 16, 20, 24, 28 four key x bytes per curve in that order; 32, 288, 544, 800, 1056
// the 256-byte lookup tables in that order. A key point's y is its curve's table at its x.
namespace custom_gamma {

const std::size_t kRecordSize = 1312;

enum Curve { kGrayCurve = 0, kRgbCurve = 1, kRedCurve = 2, kGreenCurve = 3, kBlueCurve = 4 };

// Offset of a curve's 256-byte lookup table; the RGB, red, green and blue tables follow each
// other, so the tone-curve dialog's 1024-byte RGB table goes to tableOffset(kRgbCurve).
std::size_t tableOffset(Curve curve);

// The key points of one curve. A count byte above 4, which the device may hold, is read as 4;
// a record shorter than kRecordSize gives no points.
QList<QPoint> readKeyPoints(const unsigned char* record, std::size_t size, Curve curve);

// Stores the count (at most 4) and the x of the first four points, each limited to 0 to 255.
// Returns false, writing nothing, when the record is shorter than kRecordSize.
bool writeKeyPoints(unsigned char* record, std::size_t size, Curve curve, const QList<QPoint>& keys);

// Preset and channel of the first word; false when the record is too short.
bool readIndices(const unsigned char* record, std::size_t size, int* preset, int* channel);

// Keeps bits 0-7 of the first word, stores preset and channel (4 bits each) and clears
// bits 16-31; false, writing nothing, when the record is too short.
bool writeIndices(unsigned char* record, std::size_t size, int preset, int channel);

}  // namespace custom_gamma

#endif
