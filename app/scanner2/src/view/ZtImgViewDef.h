// Export macro and the float rectangle shared by the page widgets of the scan application.
#ifndef ZTIMGVIEWDEF_H
#define ZTIMGVIEWDEF_H

// The tree builds with hidden visibility; the page widgets are used from other libraries and programs.
#define ZTIMGVIEW_API __attribute__((visibility("default")))

// Rectangle in widget pixels with float edges; right and bottom are exclusive (width = right - left).
typedef struct ZtRectF {
  float left;
  float top;
  float right;
  float bottom;
} ZtRectF;

#endif
