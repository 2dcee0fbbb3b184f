// One simulated scanner: its options, feeder, scan session, private values, logs and call records.
#ifndef WEXADRIVER_SIM_DEVICE_H
#define WEXADRIVER_SIM_DEVICE_H

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "device_catalogue.h"
#include "option_values.h"
#include "scan_session.h"
#include "text_log.h"

namespace wexadriver {

struct PrivateOption;

class SimDevice {
 public:
  explicit SimDevice(DeviceProfile profile);
  SimDevice(const SimDevice&) = delete;
  SimDevice& operator=(const SimDevice&) = delete;

  const DeviceProfile& profile() const { return profile_; }
  void* handle() { return this; }

  // Opening checks the login when the profile asks for one; 259 and `resource` until the user
  // and password match. A successful open resets the options and loads the feeder.
  uint32_t open(const char* user, const char* password, char* resource);
  uint32_t close();
  bool is_open() const;

  uint32_t get_parameter(const char* option, void* buf, long* len, int* index_out);
  uint32_t set_parameter(const char* option, void* value, long* len);
  uint32_t get_status();
  uint32_t start(int count);
  uint32_t stop();
  uint32_t get_img_info(void* record, int size);
  uint32_t read(void* buf, long* len);
  uint32_t control(unsigned int code, void* data, unsigned int* len);

  // Test-only views and controls (wexadriver_sim.h).
  std::string recorded_sets() const;
  std::string recorded_enable_blocks() const;
  void clear_records();
  int option_enabled(const char* name) const;
  uint32_t load_feeder(int sheets);
  int feeder_sheets() const;
  uint32_t inject(int kind, int value);
  uint32_t render_page(int sheet, int side, void* buf, long* len, void* parameters);

 private:
  // set_parameter under the device lock; a language to switch to afterwards comes back in `language`.
  uint32_t set_parameter_locked(const char* option, void* value, long* len, int* language);
  // Resolves an option argument: an index, a fixed id or a name. Returns the option index, or -1
  // with `priv` set for a private option, or -1 with `priv` null when there is no such option.
  int resolve(const char* option, const PrivateOption** priv) const;
  uint32_t get_private(const PrivateOption& p, void* buf, long* len);
  uint32_t set_private(const PrivateOption& p, void* value, long* len);
  uint32_t take_enable_block(const void* data, const unsigned int* len);
  void record_set(const char* option, int index, const std::string& name, const void* value, long len_in,
                  long natural, uint32_t status);
  bool login_ok() const { return !profile_.login_required || logged_in_; }

  mutable std::mutex lock_;
  DeviceProfile profile_;
  bool open_ = false;
  bool logged_in_ = false;
  std::string user_;

  OptionValues options_;
  Feeder feeder_;
  FeedCounters counters_;
  ScanSession session_;
  std::vector<uint8_t> gamma_;        // "custom-gamma", 1312 bytes
  std::vector<uint8_t> image_format_; // "trans-img-fmt", 80 bytes
  bool original_image_ = false;
  std::string upload_file_;
  uint32_t injected_state_ = 0;
  TextLog device_log_;

  struct SetRecord {
    std::string option;
    int index;
    long len;
    std::string value_hex;
    uint32_t status;
    std::string cur;
  };
  struct EnableRecord {
    std::string name;
    int enabled;
    int count;
    std::vector<std::pair<std::string, std::string>> masters;
  };
  std::vector<SetRecord> sets_;
  std::vector<EnableRecord> enables_;
};

}  // namespace wexadriver

#endif
