// tesseract 5 as the Western engine's peer on one thread, with its output in code page 1252.
#include "tesseract_peer.h"

#include <errno.h>
#include <iconv.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

namespace eng20pages {

// Runs tesseract as a reader whose text can be compared with the engine's byte for byte. The
// thread limit is settled first, by starting the program again if need be; Open then loads the
// language, and Read hands over the grey page and passes the text through the conversion here.
// That conversion goes buffer by buffer, and when no converter can be opened the text comes back
// unchanged.
std::string To1252(const std::string& utf8, bool dropUnmapped) {
  iconv_t cd = iconv_open("CP1252//TRANSLIT", "UTF-8");
  if (cd == (iconv_t)-1) return utf8;
  std::string out;
  std::vector<char> in(utf8.begin(), utf8.end());
  char* src = in.data();
  size_t left = in.size();
  char buf[4096];
  while (left > 0) {
    char* dst = buf;
    size_t room = sizeof buf;
    size_t rc = iconv(cd, &src, &left, &dst, &room);
    out.append(buf, (size_t)(dst - buf));
    // E2BIG only means that buf is full; the loop goes on from where iconv stopped.
    if (rc == (size_t)-1 && errno != E2BIG) {
      // Skip the whole UTF-8 sequence that has no code page 1252 form.
      do {
        ++src;
        --left;
      } while (left > 0 && ((unsigned char)*src & 0xC0) == 0x80);
      if (!dropUnmapped) out += '?';
    }
  }
  iconv_close(cd);
  return out;
}

void KeepTesseractOnOneThread(char** argv) {
  const char* limit = getenv("OMP_THREAD_LIMIT");
  if (limit && strcmp(limit, "1") == 0) return;
  setenv("OMP_THREAD_LIMIT", "1", 1);
  // Comes back only on failure; the restarted program finds the limit set and does not restart
  // again.
  execv("/proc/self/exe", argv);
  perror("tesseract peer: cannot run again with OMP_THREAD_LIMIT=1");
  exit(1);
}

bool TesseractPeer::Open(const std::string& language, tesseract::PageSegMode mode) {
  api_.reset(new tesseract::TessBaseAPI);
  if (api_->Init(nullptr, language.c_str(), tesseract::OEM_LSTM_ONLY) != 0) {
    api_.reset();
    return false;
  }
  api_->SetPageSegMode(mode);
  return true;
}

std::string TesseractPeer::Read(const std::vector<uint8_t>& grey, int width, int height, const Box& box) {
  if (!api_) return "";
  api_->SetImage(grey.data(), width, height, 1, width);
  api_->SetSourceResolution(300);
  // Box edges are inclusive: left 10 to right 19 is 10 pixels wide.
  if (!box.Empty()) api_->SetRectangle(box.left, box.top, box.right - box.left + 1, box.bottom - box.top + 1);
  std::unique_ptr<char[]> out(api_->GetUTF8Text());
  return To1252(out ? out.get() : "");
}

TesseractPeer::~TesseractPeer() {
  if (api_) api_->End();
}

}  // namespace eng20pages
