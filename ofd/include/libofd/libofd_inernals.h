// Model building from the flat interface's records, and the small helpers the interface shares.
#ifndef LIBOFD_LIBOFD_INERNALS_H
#define LIBOFD_LIBOFD_INERNALS_H

#include <memory>
#include <string>
#include <vector>

#include "libofd.h"
#include "libofd/OFD.h"

namespace libofd {

constexpr const wchar_t* LIBOFD_DOC_CREATOR = L"libofd";
constexpr const wchar_t* kLibOfdVersion = L"0.7.0-alpha.7";
// The font of text runs that name none; other OFD readers map it to their Song typeface.
constexpr const char* kDefaultFontName = "simsun";
constexpr const char* kOutputTmpPrefix = ".tmpofd_";

// Package root, its one document entry and the document information.
void FillBaseData(const std::shared_ptr<OFD>& ofd, const LibOfdDocData* doc_data);
// The one document with its common data and all pages; writes each page's id into its record.
void FillDocumentsData(const std::shared_ptr<OFD>& ofd, const LibOfdDocData* doc_data);
// One page (page building); the counters live for one document.
void FillPageData(const std::shared_ptr<Page>& page, long& page_counter, long& image_counter,
                  const std::shared_ptr<Document>& document, const LibOfdDocData* doc_data, long page_index);
// Appends the document data's outline entries to the document's outlines.
void FillOutlines(std::shared_ptr<Document>& document, const LibOfdDocData* doc_data);
void FillOutlinesVec(std::vector<std::shared_ptr<CT_OutlineElem>>& list, const LibOfdOutline* records, long count,
                     const LibOfdDocData* doc_data);
// Fonts and page images are shared between pages as resources of the document.
std::shared_ptr<CT_Font> GetOrCreateFont(const wchar_t* font_name, const std::shared_ptr<Document>& document,
                                         const std::shared_ptr<ID_Table>& id_table);
std::shared_ptr<CT_MultiMedia> GetOrSetImageObject(const std::string& path, long& image_counter,
                                                   const std::shared_ptr<Document>& document,
                                                   const std::shared_ptr<ID_Table>& id_table);

class OFDParser;
struct ExtractBudget;

// Bytes one extraction call may write: a fixed allowance for a page or two plus a multiple of the
// package's own size (deflate packs scans some tens of times tighter), and never more than 2 GiB.
constexpr uint64_t kExtractAllowance = 64ull << 20;
constexpr uint64_t kExtractPerPackageByte = 256;
constexpr uint64_t kMaxExtractBytes = 2ull << 30;
uint64_t ExtractLimit(uint64_t packageSize);

// Reading: page images are copied out as "%05d" + extension, the extension only when it is 1 to
// 8 ASCII letters or digits, so a name from the package never leaves out_dir. Results 0 / 1.
// names receives the files that were written, in page order. When the pages would write more
// than the extraction limit (or `limit`, when it is not 0) the call stops, removes every file it
// wrote and answers 1.
int ExtractPageImageAll(const wchar_t* ofd_path, const wchar_t* out_dir, std::vector<std::wstring>& names);
int ExtractPageImageAll(const wchar_t* ofd_path, const wchar_t* out_dir, std::vector<std::wstring>& names,
                        uint64_t limit);
int ExtractPageImage(const wchar_t* ofd_path, const wchar_t* out_dir, long page_index, std::wstring& name);
// Without a budget the page may write up to the extraction limit of its package. A page whose
// image entry is empty fails.
int ExtractPageImageWithParser(const std::shared_ptr<OFDParser>& parser, const wchar_t* out_dir, long page_index,
                               std::wstring& name, ExtractBudget* budget = nullptr);
// Pages of the package, 0 when it cannot be read.
long PageCount(const wchar_t* ofd_path);

// Local time with its offset, e.g. 2024-03-05T14:07:09+08:00.
std::string GetLocalTime();
// A random uuid as 32 lower-case hexadecimal digits.
std::string GetUUID();
// A NUL-terminated copy; the caller frees it with delete[].
char* NewCharCopy(const std::string& text);

}  // namespace libofd

#endif
