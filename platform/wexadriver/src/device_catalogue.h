// The simulated devices: built-in default or a JSON catalogue named by WEXA_SIM_CATALOGUE.
#ifndef WEXADRIVER_DEVICE_CATALOGUE_H
#define WEXADRIVER_DEVICE_CATALOGUE_H

#include <string>
#include <vector>

namespace wexadriver {

struct DeviceProfile {
  std::string name = "WexaScan WS-7160";
  std::string vendor = "Wexa";
  std::string model = "WS-7160";
  std::string type = "sheetfed scanner";
  std::string serial = "WS7160SIM0001";
  std::string firmware = "SIM-1.0.0";
  std::string boot_time = "2024-01-02 08:00:00";
  int vid = 0x5758;
  int pid = 0x7160;
  int sheets = 3;          // sheets in the feeder when the device is opened
  bool duplex = true;      // default of the "page" option: "双面" or "单面"
  int paper_jam_at = 0;    // 1-based sheet that jams, 0 none
  int double_feed_at = 0;  // 1-based sheet fed together with another, 0 none
  bool cover_open = false;
  bool login_required = false;
  std::string user;
  std::string password;
  int total_count = 0;     // sheets fed over the device's life
  int roller_count = 0;    // sheets fed since the roller was changed
  int roller_life = 200000;
  std::string documents;  // folder of page images fed instead of the drawn pages; empty: drawn pages
};

// Reads the catalogue: WEXA_SIM_CATALOGUE names a JSON file {"devices": [{...}, ...]} whose
// entries use the keys "name", "vendor", "model", "type", "serial", "firmware", "boot-time", "vid",
// "pid", "sheets", "duplex", "paper-jam-at", "double-feed-at", "cover-open", "empty-feeder",
// "login": {"user", "password"}, "total-count", "roller-count", "roller-life", "documents". Without
// the variable the built-in device is listed. The environment variables WEXA_SIM_SHEETS,
// WEXA_SIM_PAPER_JAM_AT, WEXA_SIM_DOUBLE_FEED_AT, WEXA_SIM_COVER_OPEN and WEXA_SIM_DOCUMENTS
// override every device.
// An unreadable or malformed file lists no device and `error` tells why.
std::vector<DeviceProfile> load_catalogue(std::string& error);

// Parses catalogue text (exposed for the file loader and the tests).
bool parse_catalogue(const std::string& text, std::vector<DeviceProfile>& out, std::string& error);

}  // namespace wexadriver

#endif
