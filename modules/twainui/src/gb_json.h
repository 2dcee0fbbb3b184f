// Settings-scheme classes: reference counting, the JSON tree, base64, one scheme and a model's scheme file.
#ifndef GB_JSON_H
#define GB_JSON_H

#include <stddef.h>
#include <stdint.h>

#include <map>
#include <string>
#include <vector>

#include <cjson/cJSON.h>

namespace gb {

// Base of every reference-counted scheme object. The count starts at 1 for the creator; every holder
// calls release() once, and the object deletes itself when the count reaches 0. Objects live on the heap.
class refer {
 public:
  refer();
  refer(const refer&) = delete;
  refer& operator=(const refer&) = delete;

  int64_t add_ref();
  int64_t release();

 protected:
  virtual ~refer();

 private:
  int64_t ref_;
};

// One JSON tree (cJSON) with path access: paths are keys separated by '/', empty segments dropped.
// Members keep document order; a member created by a write goes to the end of its parent's members.
class json : public refer {
 public:
  explicit json(const char* text = nullptr);

  bool attach_text(const char* text);
  bool attach_cjson(cJSON* node);  // deep copy; the caller keeps its node
  bool create_empty(bool array = false);
  void clear();
  std::string to_string(bool formatted) const;
  static std::string to_string(cJSON* node, bool formatted);
  int count() const;

  // Walk of the root's members in document order; remove() of the member being looked at is allowed.
  bool first_child(std::string& value, std::string* name = nullptr);
  bool next_child(std::string& value, std::string* name = nullptr);

  bool get_value(const char* path, bool& v);
  bool get_value(const char* path, int& v);
  bool get_value(const char* path, double& v);
  bool get_value(const char* path, std::string& v);
  // `child` receives a new wrapper holding a copy of the node (count 1, the caller releases it).
  bool get_value(const char* path, json*& child);
  bool get_value_as_string(const char* path, std::string& v, bool integer = false);
  bool get_as_array(const char* path, std::vector<std::string>& out);

  bool set_value(const char* path, bool v);
  bool set_value(const char* path, int v);
  bool set_value(const char* path, double v);
  bool set_value(const char* path, std::string v);
  bool set_value(const char* path, const char* v);
  // Moves `other`'s tree into this one; `other` is left without a tree but keeps its own reference.
  bool set_value(const char* path, json* other);

  bool remove(const char* path);
  bool change_key(const char* path, const char* key);

 protected:
  ~json() override;

 private:
  static cJSON* create_element(bool array);
  static cJSON* create_element_with_name(const char* name);
  static cJSON* find_sibling(cJSON* first, const char* name, cJSON** prev);
  // Path lookup; `parent` receives the node that holds the result in its member list.
  cJSON* find(const char* path, bool create, cJSON** parent = nullptr);
  static void free_node_data(cJSON* node);
  static std::string get_value_as_string(cJSON* node, bool integer);
  bool append_element(cJSON* item);
  void replace_tree(cJSON* tree);
  bool child_value(std::string& value, std::string* name);

  cJSON* obj_ = nullptr;
  cJSON* cur_child_ = nullptr;
  cJSON walk_head_;
  bool is_array_ = false;
};

// Base64 with an exchangeable 64-character alphabet of 7-bit characters.
class base64 {
 public:
  base64();
  ~base64();

  bool set_base64_table(const char* table = nullptr);
  bool initialize_base64_table(const char* table);
  bool is_valid_base64_table(const char* table);

  // line_bytes from 4 to 2147483651 breaks lines with "\r\n"; any other value writes one line.
  std::string encode(const char* data, unsigned long bytes, unsigned int line_bytes, bool need_padding);
  // Never fails: CR and LF are skipped, the padding character ends the text, any other character
  // outside the alphabet (bytes of 128 and above included) counts as 0.
  std::string decode(const char* data, unsigned long bytes);

 private:
  void install(const char* table);

  unsigned char base64_ind_[128];
  char base64_chars_[65];
  char padding_char_;
};

extern const char* const base64_default_table;

class scanner_cfg;

// One named settings scheme: option name -> hex of the raw SANE value bytes, plus defaults and numbers.
class sane_config_schm : public refer {
 public:
  // Takes a reference on `scanner` when given.
  explicit sane_config_schm(scanner_cfg* scanner = nullptr);

  bool load_from_mem(const char* mem, bool in_b64);
  bool load_from_file(const char* file);
  bool save_to(const char* file);  // false also when the file could not be written completely
  std::string to_text_stream(bool b64 = true, bool with_ver = true);

  std::string get_scheme_name() const;
  void set_scheme_name(const char* name);
  std::string get_version();

  bool first_config(std::string& name, std::string& val);
  bool next_config(std::string& name, std::string& val);
  bool get_config(const char* name, std::string& val);
  std::string default_value(const char* name);

  void set_value(const char* name, const char* val, size_t bytes, bool extra = false);
  void config_changed(const char* name, const char* val, size_t bytes, bool extra = false);
  void config_changed(int sn, const char* val, size_t bytes, bool extra = false);
  void remove_config(const char* name);
  void set_default_value(int sn, const char* name, const char* val, size_t bytes);
  int id_from_name(const char* name);

  void begin_setting(bool restore = false);
  void end_setting(bool cancel);
  bool has_changed(int* items = nullptr);
  bool is_equal(sane_config_schm* r);

  sane_config_schm* copy();  // count 1, owned by the caller
  void copy_default_value(sane_config_schm* from);
  void update(bool (*test)(int, void*), void* param, const char* (*title2name)(const char*),
              std::string* discard);

  static std::string to_hex_letter(const char* data, size_t bytes);
  static std::string from_hex_letter(const char* hex, size_t len);
  static bool hex_char(const char* two, unsigned char* byte);
  static bool hex(unsigned char digit, unsigned char* byte);
  static bool is_option_data(std::string& name);

  static const std::string opt_data_appendix_;

 protected:
  ~sane_config_schm() override;

 private:
  // key -> value text of every member of `tree` (the first of equal keys wins).
  static std::map<std::string, std::string> gather(json* tree);

  std::string scheme_name_;
  scanner_cfg* scanner_ = nullptr;
  std::string file_;
  json* jsn_ = nullptr;
  json* bkp_ = nullptr;
  json* def_val_ = nullptr;
  bool in_setting_ = false;
  std::map<int, std::string> id_name_;
};

// The scheme file of one scanner model: a global section, named schemes in file order, a default scheme.
class scanner_cfg : public refer {
 public:
  struct _cfg_schm {
    std::string name;
    sane_config_schm* schm;  // one reference held by the entry
    bool operator==(const char* text) const { return text && name == text; }
  };

  // Functions that translate the records of the old single scheme file (see update()).
  struct _update_func {
    void (*trans_number)(const char* name, std::string& value, void* param);
    const char* (*title_2_name)(const char* title, void* param);
    std::string spare_text;
    void* func_param;
  };

  scanner_cfg();

  int load_file(const char* file);
  int load_mem(const char* mem, bool in_b64);
  int save(const char* file = nullptr);  // 0, 22 without a target, or the system error number
  std::string to_text(bool b64);

  void clear();
  void init_version();
  void init_select();
  void get_all_schemes(std::vector<std::string>& schemes);
  std::string get_current_scheme_name();
  sane_config_schm* get_scheme(const char* scheme_name = nullptr);  // the caller releases the result
  bool select_scheme(const char* scheme_name);
  // Takes its own reference on `schm`; the caller keeps and releases its one.
  bool add_scheme(sane_config_schm* schm, const char* name = nullptr);
  bool remove_scheme(const char* scheme_name);
  void remove_all_schemes();
  bool rename_scheme(const char* from, const char* to);
  sane_config_schm* copy_scheme(const char* cp_from_name);  // count 1, owned by the caller

  static std::string user_default_scheme_name();
  // Converts the old single file of all devices' schemes into one scheme file per device.
  static bool update(const char* file, _update_func* func);

  static const std::string global_name_;
  static const std::string cur_sel_;
  static std::string default_setting_name_;

 protected:
  ~scanner_cfg() override;

 private:
  void walk_sibling_schemes(cJSON* first);
  int current_index();
  std::vector<_cfg_schm>::iterator find_scheme(const char* name);

  std::string path_;
  std::string scanner_name_;
  json* global_ = nullptr;
  std::vector<_cfg_schm> schemes_;
  sane_config_schm* def_schm_ = nullptr;
};

// Reads a whole file into `cont`: 0, or the system error number (EFBIG above load_mini_file_limit).
int load_mini_file(const char* file, std::string& cont);
// Largest file that load_mini_file reads, in bytes; scheme files are a few kilobytes.
constexpr long load_mini_file_limit = 16L * 1024 * 1024;

}  // namespace gb

#endif
