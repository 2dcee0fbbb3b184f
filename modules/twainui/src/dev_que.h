// Device queue of the scheme code: the scanners with their scheme files, and the old scheme file's translations.
#ifndef DEV_QUE_H
#define DEV_QUE_H

#include <string>
#include <vector>

namespace gb {
class scanner_cfg;
}

class dev_que {
 public:
  // One listed scanner. The entry holds one counted reference on `cfg` (may be null), released by the queue.
  struct _scanner {
    std::string name;   // SANE device name, UTF-8
    std::string model;  // model name of the scheme file
    bool online = false;
    gb::scanner_cfg* cfg = nullptr;
  };

  dev_que() = default;
  ~dev_que();
  dev_que(const dev_que&) = delete;
  dev_que& operator=(const dev_que&) = delete;

  // Appends a scanner; the queue takes its own reference on `cfg`.
  void add_scanner(const std::string& name, const std::string& model, bool online, gb::scanner_cfg* cfg);
  const std::vector<_scanner>& scanners() const { return scanners_; }
  void set_opened_scanner_name(const std::string& name) { opened_scanner_ = name; }
  const std::string& opened_scanner_name() const { return opened_scanner_; }

  // Option name of an old displayed title (leading spaces skipped); the title itself when unknown. The
  // result points into `title` or into static text.
  static const char* title_2_name(const char* title, void* param);
  // Turns the value text of option `name` into the option's 4 raw bytes (fixed-point, integer, true and
  // false); any other text stays as it is.
  static void trans_number(const char* name, std::string& value, void* param);

 private:
  std::vector<_scanner> scanners_;
  std::string opened_scanner_;  // name of the current device
};

#endif
