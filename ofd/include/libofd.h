/* The flat interface of libofd: plain records, their makers, and the functions that write OFD
 * documents from them and read page images and page counts back.
 *
 * Ownership: every record, array and text a caller passes stays the caller's; the library never
 * frees any of them. The records returned by the LibOfdNew* makers are allocated with malloc and
 * are freed by the caller with free(). Texts are NUL-terminated wide strings (32-bit wchar_t). */
#ifndef LIBOFD_H
#define LIBOFD_H

#include <stdint.h>
#include <wchar.h>
#ifndef __cplusplus
#include <stdbool.h>
#endif

#ifdef __cplusplus
extern "C" {
#endif

#define LIBOFD_EXPORT __attribute__((visibility("default")))

/* Coordinates and sizes are in the units of the OFD page (millimetres) and pass unchanged. */
typedef struct LibOfdSize {
  double width;
  double height;
} LibOfdSize;

typedef struct LibOfdRect {
  double x;
  double y;
  double width;
  double height;
} LibOfdRect;

/* Red, green, blue, alpha; 255 is opaque. */
typedef struct LibOfdColorRGBA {
  uint8_t r;
  uint8_t g;
  uint8_t b;
  uint8_t a;
} LibOfdColorRGBA;

/* One recognised text run; rect.height is also its font size. */
typedef struct LibOfdTextData {
  const wchar_t* text;      /* must not be null */
  LibOfdRect rect;
  const wchar_t* font_name; /* null: the default font "simsun" */
  LibOfdColorRGBA color;    /* used only when the text is drawn visibly */
} LibOfdTextData;

typedef struct LibOfdPageData {
  LibOfdSize size;
  const wchar_t* image_path; /* page image, used (and required) in mode 2 */
  LibOfdTextData* text_data;
  long text_data_num;
  long page_id;              /* output: the page's object ID; -1 until the pages are added */
} LibOfdPageData;

/* Each text optional (null = not given). */
typedef struct LibOfdDocInfo {
  const wchar_t* title;
  const wchar_t* author;
  const wchar_t* subject;
  const wchar_t* abstract;
  const wchar_t* doc_usage;
  const wchar_t* creator;
  const wchar_t* creator_version;
} LibOfdDocInfo;

typedef struct LibOfdActionClick {
  const wchar_t* dest_type; /* "XYZ", "Fit", "FitH", "FitV" or "FitR"; null: no action */
  long page_index;          /* target page, from 0; -1 by default */
  LibOfdRect rect;          /* left x, top y, right x + width, bottom y + height */
  double zoom;
} LibOfdActionClick;

typedef struct LibOfdOutline {
  const wchar_t* title; /* must not be null */
  bool expanded;
  struct LibOfdOutline* children;
  long children_num;
  LibOfdActionClick* action; /* or null */
} LibOfdOutline;

/* mode 2 (default): page image in a background layer, text invisible above it;
 * any other mode: the text drawn in its colours and no image. */
typedef struct LibOfdMakeOfdOpt {
  int32_t mode;
} LibOfdMakeOfdOpt;

typedef struct LibOfdDocData {
  LibOfdDocInfo* doc_info;
  LibOfdPageData* page_data;
  long page_data_num;
  LibOfdOutline* outline_data;
  long outline_data_num;
  LibOfdMakeOfdOpt* opt;
} LibOfdDocData;

/* "libofd version: ..." */
LIBOFD_EXPORT extern const char* LIBOFD_VER;

/* Record makers: default values, texts taken as pointers (not copied). */
LIBOFD_EXPORT LibOfdSize LibOfdNewSize(double width, double height);
LIBOFD_EXPORT LibOfdRect LibOfdNewRect(double x, double y, double width, double height);
LIBOFD_EXPORT LibOfdColorRGBA LibOfdNewColorRGBA(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
LIBOFD_EXPORT LibOfdTextData* LibOfdNewTextData(const wchar_t* text, double x, double y, double width, double height);
LIBOFD_EXPORT LibOfdPageData* LibOfdNewPageData(void);
LIBOFD_EXPORT LibOfdDocInfo* LibOfdNewDocInfo(void);
LIBOFD_EXPORT LibOfdActionClick* LibOfdNewActionClick(void);
LIBOFD_EXPORT LibOfdOutline* LibOfdNewOutline(const wchar_t* title);
LIBOFD_EXPORT LibOfdMakeOfdOpt* LibOfdNewMakeOfdOpt(void);
LIBOFD_EXPORT LibOfdDocData* LibOfdNewDocData(void);

/* Writing. The handle of a file being written; created by LibOfdCreateFile, released by
 * LibOfdClose or LibOfdDiscard. Order: LibOfdCreateFile; LibOfdAddDocInfo (optional, before the
 * pages); LibOfdAddPages (once); LibOfdAddOutlines (optional, after the pages); LibOfdClose or
 * LibOfdDiscard. Problems are reported as one "ERROR: [function] ..." line on stderr. A failure
 * while the pages or outlines are added makes the later LibOfdClose fail without writing. */
typedef struct LibOfdFile LibOfdFile;

LIBOFD_EXPORT LibOfdFile* LibOfdCreateFile(const wchar_t* ofd_file);
LIBOFD_EXPORT void LibOfdAddDocInfo(LibOfdFile* file, LibOfdDocInfo* doc_info);
/* Writes each page's object ID into its record's page_id. The records are read here; the page
 * images are read by LibOfdClose, so the records and images must stay until then. */
LIBOFD_EXPORT void LibOfdAddPages(LibOfdFile* file, LibOfdPageData* page_data, long page_data_num);
LIBOFD_EXPORT void LibOfdAddOutlines(LibOfdFile* file, LibOfdOutline* outline_data, long outline_data_num);
/* 0 when the package was written; 1 otherwise (an existing target is then left as it was).
 * The handle is released in both cases. */
LIBOFD_EXPORT int LibOfdClose(LibOfdFile* file);
LIBOFD_EXPORT void LibOfdDiscard(LibOfdFile* file);
/* The whole sequence in one call; doc_data and its opt must be given. 0 on success, else 1. */
LIBOFD_EXPORT int LibOfdMakeOfd(LibOfdDocData* doc_data, const wchar_t* ofd_file);

/* Reading finished OFD files; no handle. Problems are reported on stderr. Only regular files are
 * read (a FIFO or a device is refused at once). What a package may cost is bounded by what it
 * holds, and a package past a bound cannot be read (count 0, extraction 1): at most 100,000 pages
 * over all its documents; per XML part at most 64 MiB, 200,000 elements, 1,000,000 attributes, 64
 * attributes on one element and nesting 100 deep; at most 1 GiB of XML read per call. One
 * extraction call writes at most 64 MiB plus 256 times the package's size, and never more than
 * 2 GiB: a call that would pass that stops, removes the files it wrote and answers 1.
 * The page count, 0 when the file cannot be read. */
LIBOFD_EXPORT long LibOfdPageCount(const wchar_t* ofd_file);
/* Copies every page's image into out_dir as 00000.jpg, 00001.png ... (page index, at least five
 * digits, the media's extension). Each file is written under a new name in out_dir and renamed
 * over its target, so an existing file or link of that name is replaced, never written through;
 * an out_dir that exists but is not a folder is refused. A page whose image entry is empty fails.
 * names (16 wide characters per page) receives the names of the files written, joined by line
 * feeds; it is left untouched when none was. 0 when every page's image was written, else 1. */
LIBOFD_EXPORT int LibOfdExtractPageImageAll(const wchar_t* ofd_file, const wchar_t* out_dir, wchar_t* names);
/* The same for one page (from 0); name (16 wide characters) receives its file name. */
LIBOFD_EXPORT int LibOfdExtractPageImage(const wchar_t* ofd_file, const wchar_t* out_dir, long page_index,
                                         wchar_t* name);

#ifdef __cplusplus
}
#endif

#endif
