// libFuzzer target: arbitrary text as the simulator's device catalogue, whole and as one device entry.
#include <stdint.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "device_catalogue.h"

namespace {

void parse(const std::string& text) {
  std::vector<wexadriver::DeviceProfile> devices;
  std::string error;
  const bool parsed = wexadriver::parse_catalogue(text, devices, error);
  // A refused catalogue lists nothing and says why.
  if (!parsed && (!devices.empty() || error.empty())) abort();
  for (const wexadriver::DeviceProfile& d : devices) {
    if (d.sheets < 0 || d.roller_life < 0 || d.paper_jam_at < 0 || d.double_feed_at < 0) abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  parse(text);
  // The same bytes as the one device of a catalogue, so that mutations reach the entry's keys.
  parse("{\"devices\": [" + text + "]}");
  return 0;
}
