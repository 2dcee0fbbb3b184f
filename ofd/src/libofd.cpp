// The flat LibOfd writing interface: a thin layer that checks arguments, drives model building,
// writing and packing, and turns every exception into a message line and a result code.
#include <cstdlib>

#include "libofd.h"
#include "libofd/CharsetCvt.h"
#include "libofd/exception.h"
#include "libofd/libofd_inernals.h"
#include "libofd_file.h"
#include "report.h"

using namespace libofd;

// Drives the writing of an OFD package behind a C interface. LibOfdCreateFile makes a handle with
// its temporary folder, model and writer; the add functions put the caller's pointers into the
// handle's record, and those for pages and outlines build the model from it. LibOfdClose writes
// and packs the result, then ends the handle through LibOfdDiscard, which also removes the folder.
// Outlines need a document in the model, so they follow the pages. A build error in an add
// function sets the failed flag, and LibOfdClose then writes nothing.
LibOfdFile::~LibOfdFile() {
  delete[] ofd_file;
  delete[] temp_dir;
  delete[] uuid;
  // Only the record itself is released; the page, outline and info data it points to stay with the
  // caller.
  std::free(doc_data);
  writer.reset();
  ofd.reset();
}

namespace {

void Error(const char* function, const std::string& problem) {
  ReportError(std::string("ERROR: [") + function + "] " + problem);
}

// The steps of the sequence without their own error handling: LibOfdMakeOfd reports whatever
// they throw under its own name, the single functions under theirs.
void AddPagesSteps(LibOfdFile* file, LibOfdPageData* page_data, long page_data_num) {
  // The pointer is stored before building starts, so PagesAccepted refuses a second call even if
  // the first one failed midway.
  file->doc_data->page_data = page_data;
  file->doc_data->page_data_num = page_data_num;
  FillBaseData(file->ofd, file->doc_data);
  FillDocumentsData(file->ofd, file->doc_data);
}

void AddOutlinesSteps(LibOfdFile* file, LibOfdOutline* outline_data, long outline_data_num) {
  file->doc_data->outline_data = outline_data;
  file->doc_data->outline_data_num = outline_data_num;
  FillOutlines(file->ofd->GetDocuments().back(), file->doc_data);
}

// Checks of LibOfdAddPages; true when the pages are to be built.
bool PagesAccepted(LibOfdFile* file, long page_data_num) {
  // The count is tested before the handle, so a bad count is what gets reported when both are
  // wrong.
  if (page_data_num < 1) {
    Error("LibOfdAddPages", "page_data_num must large 0");
    return false;
  }
  if (file == nullptr) {
    Error("LibOfdAddPages", "file is not ready");
    return false;
  }
  if (file->doc_data->page_data != nullptr) {
    Error("LibOfdAddPages", "Multiple times add pages is not support yet");
    return false;
  }
  return true;
}

bool OutlinesAccepted(LibOfdFile* file, long outline_data_num) {
  // Having no outlines is an ordinary case and is passed over without a message.
  if (outline_data_num <= 0) return false;
  if (file == nullptr) {
    Error("LibOfdAddOutlines", "file is not ready");
    return false;
  }
  // AddOutlinesSteps takes the last document with back(), which is undefined on an empty
  // container.
  if (file->ofd->GetDocuments().empty()) {
    Error("LibOfdAddOutlines", "documents is empty");
    return false;
  }
  return true;
}

std::string Described(const std::exception& e) {
  // The library's own exceptions carry their text in GetMessage, which needs a non-const object,
  // hence the cast.
  if (auto* own = dynamic_cast<const libofd::Exception*>(&e)) return const_cast<libofd::Exception*>(own)->GetMessage();
  return e.what();
}

}  // namespace

extern "C" {

LibOfdFile* LibOfdCreateFile(const wchar_t* ofd_file) {
  LibOfdFile* file = nullptr;
  try {
    // A null path comes back from ws2utfs as an empty string, so one test covers both cases.
    const std::string path = ws2utfs(ofd_file);
    if (path.empty()) throw InvalidValueException("Invalid Value in ofd_file: empty path");
    auto ofd = std::make_shared<OFD>();
    const std::string uuid = GetUUID();
    const std::string temp = OFDWriter::GetTempDirName(OFDWriter::GetParentPath(path), true, kOutputTmpPrefix, uuid);
    file = new LibOfdFile();
    file->temp_dir = NewCharCopy(temp);  // from here on the folder is the handle's to remove
    file->ofd_file = NewCharCopy(path);
    file->uuid = NewCharCopy(uuid);
    file->doc_data = LibOfdNewDocData();
    if (file->doc_data == nullptr) throw std::bad_alloc();
    file->ofd = ofd;
    file->writer = std::make_shared<OFDWriter>(ofd, temp);
    return file;
  } catch (const std::exception& e) {
    ReportError(e.what());
  }
  // Reached only after an exception. The handle may be null or partly filled, and LibOfdDiscard
  // copes with both.
  LibOfdDiscard(file);
  return nullptr;
}

void LibOfdAddDocInfo(LibOfdFile* file, LibOfdDocInfo* doc_info) {
  if (file == nullptr) {
    Error("LibOfdAddDocInfo", "file is not ready");
    return;
  }
  // Replacing earlier information is allowed and only warned about; the pointer is stored, not the
  // contents.
  if (file->doc_data->doc_info != nullptr) ReportWarning("WARN: [LibOfdAddDocInfo] overwrite doc_info");
  file->doc_data->doc_info = doc_info;
}

void LibOfdAddPages(LibOfdFile* file, LibOfdPageData* page_data, long page_data_num) {
  if (!PagesAccepted(file, page_data_num)) return;
  try {
    // Thrown inside the try block so that the handle is marked as failed, which the refusals in
    // PagesAccepted do not do.
    if (page_data == nullptr) throw InvalidValueException("Invalid Value in page_data: null pointer");
    AddPagesSteps(file, page_data, page_data_num);
  } catch (const std::exception& e) {
    file->failed = true;
    Error("LibOfdAddPages", Described(e));
  }
}

void LibOfdAddOutlines(LibOfdFile* file, LibOfdOutline* outline_data, long outline_data_num) {
  if (!OutlinesAccepted(file, outline_data_num)) return;
  try {
    AddOutlinesSteps(file, outline_data, outline_data_num);
  } catch (const std::exception& e) {
    file->failed = true;
    Error("LibOfdAddOutlines", Described(e));
  }
}

// Returns 0 only when writing and packing both succeed, otherwise 1. The handle is gone in either
// case and must not be used again.
int LibOfdClose(LibOfdFile* file) {
  int result = 1;
  if (file == nullptr || !file->writer) {
    Error("LibOfdClose", "file or writer is not ready");
  } else if (file->failed) {
    Error("LibOfdClose", "the document was not built completely; nothing is written");
  } else {
    try {
      PackageParts pages;
      file->writer->WriteOfd(pages);
      // Packing comes after WriteOfd and receives the same pages object along with the folder.
      OFDWriter::ZipToFile(file->temp_dir, file->ofd_file, pages);
      result = 0;
    } catch (const std::exception& e) {
      Error("LibOfdClose", Described(e));
    }
  }
  LibOfdDiscard(file);
  return result;
}

void LibOfdDiscard(LibOfdFile* file) {
  if (file == nullptr) return;
  // Creation can fail before the folder path is stored, and then there is no folder to remove.
  if (file->temp_dir != nullptr) {
    try {
      OFDWriter::RemoveFiles(file->temp_dir);
    } catch (const std::exception& e) {
      // A failed removal is reported but does not stop the handle from being freed.
      Error("LibOfdDiscard", std::string("Remove files failed: ") + e.what());
    }
  }
  delete file;
}

// Runs the whole sequence in one call. It uses the step functions directly, so an exception from
// them lands in the catch block here and is reported once.
int LibOfdMakeOfd(LibOfdDocData* doc_data, const wchar_t* ofd_file) {
  LibOfdFile* file = LibOfdCreateFile(ofd_file);
  if (file == nullptr) {
    Error("LibOfdMakeOfd", "Create file failed");
    return 1;
  }
  try {
    if (doc_data == nullptr) throw InvalidValueException("Invalid Value in doc_data: null pointer");
    if (doc_data->opt == nullptr) throw InvalidValueException("Invalid Value in opt in LibOfdDocData: null pointer");
    // The options and the document information go into the record first, because the page steps
    // hand that record to the model builders.
    file->doc_data->opt = doc_data->opt;
    LibOfdAddDocInfo(file, doc_data->doc_info);
    // A refusal here is reported but does not end the run; the sequence goes on to LibOfdClose.
    if (PagesAccepted(file, doc_data->page_data_num)) {
      if (doc_data->page_data == nullptr) throw InvalidValueException("Invalid Value in page_data: null pointer");
      AddPagesSteps(file, doc_data->page_data, doc_data->page_data_num);
    }
    if (OutlinesAccepted(file, doc_data->outline_data_num))
      AddOutlinesSteps(file, doc_data->outline_data, doc_data->outline_data_num);
  } catch (const std::exception& e) {
    Error("LibOfdMakeOfd", e.what());
    // Discarding instead of closing means that nothing is packed to the target after an error.
    LibOfdDiscard(file);
    return 1;
  }
  return LibOfdClose(file);
}

}  // extern "C"
