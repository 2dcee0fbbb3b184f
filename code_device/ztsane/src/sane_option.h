// Synthetic standard options: page-width and page-height over the driver's "paper", duplex over its "page".
#ifndef ZTSANE_SANE_OPTION_H
#define ZTSANE_SANE_OPTION_H

#include <stdint.h>

#include <string>
#include <vector>

#include <sane/sane.h>

class json;

struct paper_size {
  const char* name;  // the driver's paper text in the default language
  int width_mm;
  int height_mm;
};
// The papers of the suite's scanners; the Letter and Legal rows use the nearest whole millimetres.
extern const paper_size g_paper[17];

class sane_std_opts {
 public:
  struct _opt_map {
    SANE_Option_Descriptor* desc;         // owned; its texts are constants
    int option;                           // our option number
    SANE_Option_Descriptor* driver_desc;  // not owned (the option records keep it)
    int driver_option;
    std::string def_val;
    std::vector<std::string> choices;  // the driver option's choices, in the driver's texts
  };

  explicit sane_std_opts(int base);
  ~sane_std_opts();
  sane_std_opts(const sane_std_opts&) = delete;
  sane_std_opts& operator=(const sane_std_opts&) = delete;

  // `driver_choices`: the driver option's choices in its own texts (its descriptor lists them by the
  // names front ends see); the page sides reach the papers among them.
  void init_known_opt(int driver_number, SANE_Option_Descriptor* driver_desc,
                      const std::vector<std::string>& driver_choices = {});
  SANE_Option_Descriptor* get_option(int option);
  bool is_known_option(int option, SANE_Option_Descriptor** driver_desc = nullptr);
  SANE_Option_Descriptor* get_known_option(int option, int* position);
  SANE_Option_Descriptor* get_known_option(const char* name, int* position);
  int get_value(void* handle, int option, void* value);
  // `applied`, when given, receives the driver option's text after the write (the current language);
  // `snapped`, when given, whether a page side was taken at another size than the one asked for
  // (a limit of the scanner or the nearest paper); `value` then holds the side applied.
  uint32_t set_value(void* handle, int option, void* value, std::string* applied = nullptr,
                     bool* snapped = nullptr);
  // Name of the driver option a synthetic option is mapped onto; null when it has none now.
  const char* driver_option_name(int option);
  void* get_default_value(void* handle, int option);
  void clear();
  // The option records moved a driver descriptor's contents into older storage.
  void rebind_driver_desc(const SANE_Option_Descriptor* from, SANE_Option_Descriptor* to);
  // A reload of the driver's options: the synthetic descriptors stay where front ends hold them
  // and keep their numbers; only their binding to the driver's options is made again.
  void begin_reload();
  // After a reload: a synthetic option is inactive while its driver option is missing or inactive.
  void end_reload();
  // Synthetic options made so far; option 0 counts them after the driver's own.
  int count() const { return int(opts_.size()); }

  int base() const { return base_; }
  int page_width() const { return page_width_; }
  int page_height() const { return page_height_; }

 private:
  json* get_opt_json(void* handle, int driver_number);
  void* get_current_value(void* handle, int driver_number);
  void to_known_opt_value(_opt_map& map, const char* text, void* value);
  // The sides the driver's paper text reads as, inside their ranges.
  void paper_sides(const char* text, int* width, int* height);
  // Whether the synthetic option reads `value` while the driver's option holds `text` (a page side
  // together with the other side as it will be matched).
  bool reads_as(_opt_map& map, const char* text, SANE_Word value);
  // The driver option's current text; empty when it cannot be read.
  std::string current_text(void* handle, const _opt_map& map);
  char* from_known_opt_value(_opt_map& map, void* value, long* len);
  // Before one side is written: the sizes the next paper is matched with are those asked for
  // while the driver still has the paper they chose, else the sides of its current paper.
  // Returns the driver's current paper text (empty when it cannot be read).
  std::string sync_page_size(void* handle, _opt_map& map);
  const paper_size* nearest_paper(const _opt_map& map, int width, int height) const;
  _opt_map* find_map(int option);

  std::vector<_opt_map> opts_;
  int base_;
  int page_width_ = 0;
  int page_height_ = 0;
};

#endif
