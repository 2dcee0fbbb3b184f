// Middleware of the backend: open-device records, option records, dependency rules and the operations behind the entry points.
#ifndef ZTSANE_SANE_ZT_MDW_H
#define ZTSANE_SANE_ZT_MDW_H

#include <signal.h>
#include <stdint.h>
#include <stdlib.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <sane/sane.h>

#include "json.h"
#include "paluxlog.h"
#include "sane_ex.h"
#include "zt_scanner.h"

class sane_std_opts;

// An option is named by one pointer-sized value: 0 the option count, 1 to 0x87FF a driver index,
// 0x8800 to 0xFFFF a fixed id or private number, 0x10000 and up the address of an option name.
typedef const void* sane_opt_ref;

namespace local_utility {

extern PaluxLogHandle g_log;  // the backend's log ("driver" module); null logs nothing

inline intptr_t option_number(sane_opt_ref option) { return reinterpret_cast<intptr_t>(option); }
inline bool is_option_name(sane_opt_ref option) { return reinterpret_cast<uintptr_t>(option) >= 0x10000u; }
inline sane_opt_ref option_from_number(intptr_t n) { return reinterpret_cast<sane_opt_ref>(n); }
inline const char* option_for_driver(sane_opt_ref option) { return static_cast<const char*>(option); }

// Driver status <-> SANE_Status.
SANE_Status scanner_err_2_sane_statu(uint32_t err);
uint32_t sane_statu_2_scanner_err(SANE_Status status);
// The status a standard entry point answers: SANE's own statuses as they are, a driver status that
// the map passes on raw (a double feed) as the nearest SANE status. The extensions keep the driver's.
SANE_Status standard_sane_status(int status);
// sane_start at the standard entry point (zt_sane_middleware::start_for_front_end).
SANE_Status front_end_start(SANE_Handle handle);

// Zeroed blocks handed to callers; free_memory accepts null.
void* acquire_memory(size_t size, const char* tag);
void free_memory(void* block);

// Application callback slot, shared with the driver's threads.
void set_callback(sane_ex_callback callback, void* param);
void stop_work();
bool has_callback();
int ui_cb(void* device, int event, void* data, unsigned int* len, void* param);

// Splits the driver's `"name" : {json}` reply in place; returns the start of the JSON text ("" when
// the name is not closed) and the name through `name` (empty when the text has none).
const char* split_option_text(const char* text, std::string& name);

// Text scanning of the dependency conditions.
bool is_space(char c);
bool is_digital(char c);
bool is_hex_num(char c);
bool to_num(char c, int& value, bool hex);
bool skip_space(const char*& p);
bool get_number(const char*& p, double& value);
bool get_limit(const char*& p, std::string& lo, std::string& hi);

void trans_language_if_was_word_id(std::string& text);

// Driver option name and value size of a private option number; "" when the number is none.
std::string un_json_option_name(int number, int* size);

// Fixed id of an option name from the built-in table; 0 when the name has none.
int fixed_id_of_name(const std::string& name);

// A choice of a text option as front ends see and give it, and as the driver spells it.
struct front_end_value {
  std::string sane;    // one name in every language: the driver's English one (SANE's well-known
                       // "Color", "Gray" and "Lineart" for the scan mode)
  std::string driver;  // the driver's text in the current language
};
// The choices of a driver option from its "range" and, where the driver gives them, its English
// names in "range-en" (same order). A choice without one is named by SANE's well-known value or
// by its text in the default language: the same in every language too.
std::vector<front_end_value> front_end_values(const char* option, cJSON* range, cJSON* names);
// A driver text (current or default language) as front ends see it; other texts unchanged.
std::string to_front_end_value(const std::vector<front_end_value>& values, const std::string& text);
// A front end's value as the driver takes it: a choice by its name, its text in the current or
// in the default language becomes the driver's text; other texts unchanged.
std::string to_driver_value(const std::vector<front_end_value>& values, const std::string& text);
// Text of one "range" element: numbers with six decimals.
std::string element_text(cJSON* node);

// Whether an option's values must stay out of the logs.
bool is_secret_option(const std::string& name, int fixed_id);

}  // namespace local_utility

struct _device_option {
  int index = -1;
  int fixed_id = 0;
  std::string name;
  SANE_Option_Descriptor* descriptor = nullptr;  // owned
  std::vector<local_utility::front_end_value> values;  // a text option's choices; empty for other options
};

struct _cur_val {
  std::string name;
  std::string type;
  std::string val;
};

typedef bool (*compare_func)(const char* current, const char* limit_l, const char* limit_r);

struct _master_option {
  std::string name;
  std::string limit_l;
  std::string limit_r;
  compare_func compare = nullptr;
};

struct _slave_option;
typedef bool (*enable_test_func)(void* handle, const std::vector<_master_option>& masters,
                                 std::vector<_cur_val>& values);

struct _slave_option {
  std::string name;
  bool enable_now = true;
  std::vector<_master_option> masters;
  enable_test_func is_enable = nullptr;
};

struct _opt_status {
  std::string name;
  bool enable_now = true;
};

// One open device.
struct _dev_inst {
  void* handle = nullptr;            // the driver's device handle
  std::string name;
  sane_std_opts* std_opts = nullptr;  // owned; null when an application callback was registered at open
  std::vector<_device_option> opts;
  std::vector<_cur_val> cur_vals;
  std::vector<_slave_option> slaves;
  std::vector<std::string> master_names;  // sorted, distinct
  std::map<int, int> fixed_ids;           // fixed id -> option index
  bool eof_pending = false;               // the last read returned bytes together with end of frame
  // A standard front end was handed the frames of a double-fed sheet; the fault is its answer to
  // the next start.
  bool double_feed_delivered = false;
  // Descriptors of options that vanished at a reload: front ends may still hold them, so they
  // live until the device is closed.
  std::vector<SANE_Option_Descriptor*> retired;
};

// Enable-state block for IO_CTRL_CODE_OPTION_ENABLED: 144 + 72 * n bytes.
#pragma pack(push, 1)
struct _opt_enabled_entry {
  char name[64];
  void* value;
};
struct _opt_enabled {
  char name[64];
  int32_t enabled;
  int32_t count;
  _opt_enabled_entry opts[1];
};
#pragma pack(pop)
static_assert(sizeof(_opt_enabled_entry) == 72, "entry is 72 bytes");
static_assert(offsetof(_opt_enabled, opts) == 72, "entries start at byte 72");

typedef void (*value_copier)(void* data, long length, void* target);

// Target of set_value_to_var: the caller's buffer and its room in bytes.
struct var_target {
  void* buffer;
  long room;
  bool text;  // a text: the copy keeps a terminator inside the room
};

class zt_sane_middleware {
 public:
  static zt_sane_middleware* instance();
  static zt_sane_middleware* existing() { return inst_; }
  static void clear();
  static void set_callback(sane_ex_callback callback, void* param);
  static void device_pnp(int signal);
  static void language_changed(int code_page, void* param);
  static void report_device_pnp();

  static SANE_Handle scanner_handle_to_sane(void* handle);
  static void* sane_handle_to_scanner(SANE_Handle handle);

  // Devices, scanning (device list / open / scan).
  SANE_Status get_devices(const SANE_Device*** list, int local_only);
  SANE_Status open_device(const char* name, SANE_Handle* handle);
  SANE_Status open(const char* name, SANE_Handle* handle, const char* user, const char* password, const char* third,
                   char resource[128]);
  SANE_Status close_device(SANE_Handle handle);
  SANE_Status get_image_parameters(SANE_Handle handle, SANE_Parameters* params);
  SANE_Status get_image_parameters_ex(SANE_Handle handle, SANE_Image* image);
  SANE_Status start(SANE_Handle handle, void* reserved);
  // sane_start of a standard front end, which cannot be asked about a double-fed sheet: the
  // sheet's frames are delivered when the driver hands them over, and the fault follows them.
  SANE_Status start_for_front_end(SANE_Handle handle);
  SANE_Status read(SANE_Handle handle, SANE_Byte* buf, SANE_Int* len);
  SANE_Status stop(SANE_Handle handle);
  void* find_openning_device(SANE_Handle handle, bool remove, _dev_inst** inst);
  int find_openning_device_in_que(void* handle);
  _dev_inst* device_of_scanner(void* handle);
  void free_device_inst(_dev_inst* inst, bool destroy);
  static const SANE_Device** to_sane_device(const zt_scanner_device_record* records, int count);

  // Option records.
  std::string get_option_json(void* handle, sane_opt_ref option, std::string* name_out, int* index_out, char** buf,
                              long* len);
  SANE_Option_Descriptor* get_option_descriptor(SANE_Handle handle, sane_opt_ref option, char** buf, long* len);
  SANE_Option_Descriptor* from_json(void* handle, const std::string& name, json* object);
  SANE_Option_Descriptor* find_stored_descriptor(void* handle, sane_opt_ref option, int* index_out,
                                                 int* fixed_id_out);
  const _device_option* find_stored_option(void* handle, sane_opt_ref option);
  bool set_stored_option_enabled(void* handle, sane_opt_ref option, bool enable, int* size_out);
  void reload_options(void* handle);

  static SANE_Option_Descriptor* allocate_descriptor(const char* name, const char* title, const char* desc);
  static void free_descriptor(SANE_Option_Descriptor* descriptor);
  static SANE_Option_Descriptor* string_option_to_SANE_descriptor(const char* name, const char* title,
                                                                  const char* desc,
                                                                  const std::vector<std::string>& list);
  static SANE_Option_Descriptor* number_option_to_SANE_descriptor(const char* name, const char* title,
                                                                  const char* desc, bool as_fixed, double* min,
                                                                  double* max, double* step);
  static SANE_Option_Descriptor* number_option_to_SANE_descriptor(const char* name, const char* title,
                                                                  const char* desc, const std::vector<int>& list);
  static SANE_Option_Descriptor* number_option_to_SANE_descriptor(const char* name, const char* title,
                                                                  const char* desc,
                                                                  const std::vector<double>& list);
  static std::string get_string_in_json(json* object, const char* key);
  static SANE_Fixed double_2_sane_fixed(double value);
  static double sane_fixed_2_double(SANE_Fixed value);

  // Dependency rules.
  bool parse_depends(void* handle, json* conditions, _slave_option& dependent, std::vector<std::string>& master_names);
  static bool parse_master_option(const char* text, _master_option& condition);
  static bool compare_val_equal(const char* current, const char* limit_l, const char* limit_r);
  static bool compare_val_not_equal(const char* current, const char* limit_l, const char* limit_r);
  static bool compare_val_great(const char* current, const char* limit_l, const char* limit_r);
  static bool compare_val_not_great(const char* current, const char* limit_l, const char* limit_r);
  static bool compare_val_less(const char* current, const char* limit_l, const char* limit_r);
  static bool compare_val_not_less(const char* current, const char* limit_l, const char* limit_r);
  static bool compare_val_between(const char* current, const char* limit_l, const char* limit_r);
  static bool compare_val_not_between(const char* current, const char* limit_l, const char* limit_r);
  static bool is_enable_or(void* handle, const std::vector<_master_option>& masters, std::vector<_cur_val>& values);
  static bool is_enable_and(void* handle, const std::vector<_master_option>& masters,
                            std::vector<_cur_val>& values);
  void set_status_by_depends(void* handle, _slave_option& dependent, std::vector<_cur_val>& values,
                             SANE_Option_Descriptor* descriptor);
  int something_after_do(_dev_inst* device, const char* name, const char* value);
  static bool is_associatived(const _slave_option& dependent, const char* name);
  static _opt_enabled* get_control_enalbe_data(_dev_inst* device, const _slave_option& dependent);
  static void free_control_enable_data(_opt_enabled* block);

  // Option values. set_option serves the five actions, one function each below.
  SANE_Status set_option(SANE_Handle handle, sane_opt_ref option, SANE_Action action, void* value, SANE_Int* info);
  // The option of one call: its reference and number, the open device's driver handle and record,
  // and whether it is one of the synthetic options.
  struct option_call {
    sane_opt_ref option;
    intptr_t num;
    void* handle;
    _dev_inst* dev;
    bool synthetic;
  };
  // What a write did, for the log and the dependency rules: the value before and after, the driver
  // option behind a synthetic one with the text it was given, a well-known value in the driver's
  // own text, and whether a synthetic page side was taken at another size.
  struct set_record {
    std::string before, after;
    std::string dependent_master, driver_text;
    std::string driver_value;
    bool snapped = false;
  };
  SANE_Status get_option_value(const option_call& call, void* value, SANE_Int* info);
  SANE_Status get_option_default(const option_call& call, void* value);
  SANE_Status get_option_fixed_id(const option_call& call, void* value);
  SANE_Status set_option_value(const option_call& call, bool automatic, void* value, SANE_Int* info);
  SANE_Status set_private_value(const option_call& call, void* value);
  SANE_Status set_synthetic_value(const option_call& call, void* value, set_record* record, uint32_t* ret);
  SANE_Status auto_value(const option_call& call, SANE_Option_Descriptor* d, const std::string& title, void** value,
                         std::unique_ptr<void, decltype(&free)>* default_block);
  SANE_Status set_described_value(const option_call& call, SANE_Option_Descriptor* d, int index,
                                  const std::string& title, void* value, set_record* record, uint32_t* ret);
  // The info bits of an answered write (and the dependency rules or reload it calls for); returns
  // the status, an int because a driver status outside the map passes through.
  int info_after_set(const option_call& call, uint32_t ret, const std::string& master,
                     const std::string& master_value, const std::string& title, bool is_language, SANE_Int* bits);
  bool get_current_value(void* handle, sane_opt_ref option, value_copier copier, void* target,
                         SANE_Value_Type* type_out);
  static void set_value_to_var(void* data, long length, void* target);
  static void set_value_to_new(void* data, long length, void* target);
  bool get_cur_value(SANE_Handle handle, sane_opt_ref option, void* value, SANE_Value_Type* type_out);
  void* get_cur_value(SANE_Handle handle, sane_opt_ref option, SANE_Value_Type* type_out);
  void* get_default_value(void* handle, sane_opt_ref option, int* size_out, bool log, bool* can_auto);
  void* get_def_value(SANE_Handle handle, sane_opt_ref option, int* size_out, bool log);
  bool refresh_current_value(_dev_inst* device, const char* name, json* object);
  void refresh_current_value(_dev_inst* device, const char* name, const char* value);
  void reload_current_value(void* handle, std::vector<std::string>* changed);
  static std::string option_value_2_string(SANE_Value_Type type, void* value, long size = -1);

  // Private options and io-control.
  SANE_Status io_control(SANE_Handle handle, unsigned long code, void* data, unsigned int* len);
  void on_SCANNER_ERR_CONFIGURATION_CHANGED(_dev_inst* device);

  const std::vector<_dev_inst*>& devices() const { return devices_; }

 private:
  zt_sane_middleware();
  ~zt_sane_middleware();
  SANE_Status driver_log_option(SANE_Handle handle, int action, void* value);

  SANE_Option_Descriptor* count_desc = nullptr;
  std::vector<_dev_inst*> devices_;

  static zt_sane_middleware* inst_;
  static const SANE_Device** dev_list_;
};

#endif
