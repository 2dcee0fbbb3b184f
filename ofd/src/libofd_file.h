// The handle of an OFD file being written through the flat interface.
#ifndef LIBOFD_LIBOFD_FILE_H
#define LIBOFD_LIBOFD_FILE_H

#include <memory>

#include "libofd.h"
#include "libofd/OFD.h"
#include "libofd/ofd_writer.h"

struct LibOfdFile {
  LibOfdFile() = default;
  ~LibOfdFile();
  LibOfdFile(const LibOfdFile&) = delete;
  LibOfdFile& operator=(const LibOfdFile&) = delete;

  char* ofd_file = nullptr;  // UTF-8 target path
  char* temp_dir = nullptr;  // UTF-8 path of the temporary folder beside the target
  char* uuid = nullptr;      // the uuid text in the folder's name
  LibOfdDocData* doc_data = nullptr;  // the handle's own record; its pointers lead to the caller's
  std::shared_ptr<libofd::OFDWriter> writer;
  std::shared_ptr<libofd::OFD> ofd;
  // Set when building the model failed: the model is incomplete and must not be written.
  bool failed = false;
};

#endif
