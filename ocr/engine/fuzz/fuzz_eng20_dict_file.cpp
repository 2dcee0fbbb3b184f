// Opens mutated dictionary files: a sound file of a few words made once, then changed at the offsets
// and to the bytes the input names (or replaced by the input whole when it starts with 0xFF), opened,
// searched and read by handle.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>

#include "trie_build.h"

namespace {

std::string g_folder;
std::string g_sound;

void WriteBytes(const std::string& path, const void* data, size_t size) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) abort();
  fwrite(data, 1, size, f);
  fclose(f);
}

void MakeSoundFile() {
  char folder[] = "/tmp/fuzzdictXXXXXX";
  if (!mkdtemp(folder)) abort();
  g_folder = folder;
  const char store[] = "\x05\x00\x03\x00" "applered" "\x04\x00\x04\x00" "pearpale" "\x03\x00\x00\x00" "fig";
  WriteBytes(g_folder + "/store", store, sizeof(store) - 1);
  WriteBytes(g_folder + "/keys", "red\r\npale\r\n", 11);
  std::string dict = g_folder + "/sound";
  if (MvDict_Create((g_folder + "/store").c_str(), (g_folder + "/keys").c_str(), &dict[0]) != 0) abort();
  FILE* f = fopen(dict.c_str(), "rb");
  char buffer[65536];
  size_t n = fread(buffer, 1, sizeof(buffer), f);
  fclose(f);
  g_sound.assign(buffer, n);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (g_sound.empty()) MakeSoundFile();
  std::string file;
  if (size > 0 && data[0] == 0xFF) {
    file.assign((const char*)data + 1, size - 1);
  } else {
    file = g_sound;
    // Each three bytes: a 16-bit offset into the file and the byte to put there.
    for (size_t i = 0; i + 3 <= size; i += 3) {
      size_t at = (size_t)(data[i] | (data[i + 1] << 8)) % (file.size() + 1);
      if (at == file.size()) file.resize(file.size() - (data[i + 2] % 16 < file.size() ? data[i + 2] % 16 : 0));
      else file[at] = (char)data[i + 2];
    }
  }
  std::string path = g_folder + "/case";
  WriteBytes(path, file.data(), file.size());
  TrieDictCreator* dict = MvDict_Open(path.c_str());
  if (dict) {
    char text[kDictResultTextSize];
    MvDict_FindReault result = {0, text};
    for (const char* w : {"apple", "pear", "fig", "red", "x"}) {
      std::string word = w;
      if (MvDict_FindWord(dict, &word[0], (int)word.size(), &result, 1) == 1 && strlen(text) >= sizeof(text)) abort();
    }
    for (int handle = -1; handle < dict->storeLength + 2; ++handle) GetExplainByHandle(dict, handle, text, sizeof(text));
    std::string joined = "applepearfig";
    ReleaseSegmentResultList(SegmentWord(dict, &joined[0], (int)joined.size()));
    MvDict_Release(dict);
  }
  return 0;
}
