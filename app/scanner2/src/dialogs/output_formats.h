// Rows of the output-format lists shared by the scan-to-folder, save-as and export dialogs.
#ifndef DIALOGS_OUTPUT_FORMATS_H
#define DIALOGS_OUTPUT_FORMATS_H

enum OutputFormat {
  kFormatJpeg = 0,
  kFormatBmp = 1,
  kFormatPng = 2,
  kFormatPpm = 3,
  kFormatPgm = 4,
  kFormatPbm = 5,
  kFormatTiff = 6,
  kFormatPdf = 7,
  kFormatOfd = 8,
  kFormatGif = 9,
  kFormatOcrPdf = 10,
  kFormatOcrOfd = 11,
  kFormatOcrRtf = 12,  // save-as form only
};

// The compression button opens Dialog_WriteSettings only for these rows.
inline bool formatHasCompression(int row) {
  return row == kFormatJpeg || row == kFormatTiff || row == kFormatPdf || row == kFormatOfd;
}

#endif
