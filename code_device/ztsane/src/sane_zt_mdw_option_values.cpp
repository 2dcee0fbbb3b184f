// Middleware option values: control_option (get, set, auto, default, fixed id), current and default values, value texts.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <memory>

#include "sane_option.h"
#include "sane_zt_mdw.h"
#include "tarlumo.h"

using namespace local_utility;

namespace {

// Logged in place of an option's value when is_secret_option picks it out, after a read in
// get_current_value and after a write in set_option_value. Its fixed length does not show how long
// the real value is.
const char kMasked[] = "********";

// Buttons and groups carry no value: get and default requests on them answer
// SANE_STATUS_UNSUPPORTED, and SET_AUTO skips the default lookup. A null descriptor counts as
// neither, so options without a stored descriptor go on to the later steps.
bool is_button_or_group(const SANE_Option_Descriptor* d) {
  return d && (d->type == SANE_TYPE_BUTTON || d->type == SANE_TYPE_GROUP);
}

// Copies a value block into the caller's buffer of `room` bytes; a text stays terminated inside it.
void copy_bounded(void* to, const void* from, long length, long room, bool text) {
  // With nothing to copy, a text buffer that has room still becomes an empty string, while a
  // non-text buffer keeps what it held.
  if (room <= 0 || length <= 0) {
    if (text && room > 0) static_cast<char*>(to)[0] = '\0';
    return;
  }
  long n = std::min(length, room);
  memcpy(to, from, size_t(n));
  // A terminator is added when the copied bytes hold none: behind them if there is room, else over
  // the last byte. Six bytes "abcdef" into a room of 4 leave "abc"; three bytes "abc" into a room
  // of 8 get their zero at index 3.
  if (text && !memchr(to, 0, size_t(n))) static_cast<char*>(to)[(n < room ? n : room - 1)] = '\0';
}

// A choice in the caller's buffer by the name front ends know it by.
void show_front_end_value(const _device_option* option, void* value) {
  const SANE_Option_Descriptor* d = option ? option->descriptor : nullptr;
  // The buffer stays as it is for non-text options and for texts without a list of choices. The
  // size must be positive because it bounds both the read and the write below.
  if (!d || d->type != SANE_TYPE_STRING || d->size <= 0 || !value || option->values.empty()) return;
  const char* s = static_cast<const char*>(value);
  // strnlen keeps the read inside the descriptor's size even if the text has no terminator, and
  // the std::string copy is made before the same buffer is overwritten.
  std::string shown = to_front_end_value(option->values, std::string(s, strnlen(s, size_t(d->size))));
  copy_bounded(value, shown.c_str(), long(shown.size() + 1), d->size, true);
}

// SANE's bools are SANE_FALSE and SANE_TRUE; any other word is no value.
bool is_bool_word(const void* value) {
  // Copied out with memcpy, so the buffer need not be aligned for a word. It must not be null; the
  // callers check that first.
  SANE_Word w;
  memcpy(&w, value, sizeof w);
  return w == SANE_FALSE || w == SANE_TRUE;
}

}  // namespace

// The text form serves the logs and the before/after comparison in set_option_value. A null value
// gives an empty text for the types that carry one.
std::string zt_sane_middleware::option_value_2_string(SANE_Value_Type type, void* value, long size) {
  char buf[40];
  switch (type) {
    case SANE_TYPE_BOOL:
      if (!value) return "";
      return *static_cast<SANE_Word*>(value) ? "true" : "false";
    case SANE_TYPE_INT:
      if (!value) return "";
      snprintf(buf, sizeof buf, "%d", *static_cast<SANE_Word*>(value));
      return buf;
    case SANE_TYPE_FIXED:
      if (!value) return "";
      snprintf(buf, sizeof buf, "%f", sane_fixed_2_double(*static_cast<SANE_Word*>(value)));
      return buf;
    case SANE_TYPE_STRING: {
      if (!value) return "";
      const char* s = static_cast<const char*>(value);
      // The size bounds the scan for the terminator; a negative size means there is no bound, so
      // the text must then be terminated.
      return size >= 0 ? std::string(s, strnlen(s, size_t(size))) : std::string(s);
    }
    case SANE_TYPE_BUTTON: return "Button";
    case SANE_TYPE_GROUP: return "Group";
    default: return "unknown";
  }
}

// One of the two copiers for get_current_value: it fills a buffer the caller owns. The room must
// already be settled, because copy_bounded copies nothing when it is negative; get_current_value
// replaces -1 before it calls this.
void zt_sane_middleware::set_value_to_var(void* data, long length, void* target) {
  auto* t = static_cast<var_target*>(target);
  copy_bounded(t->buffer, data, length, t->room, t->text);
}

// The other copier: target is a void** that receives a new block, which then belongs to the
// caller. If no memory was acquired, the null is passed on.
void zt_sane_middleware::set_value_to_new(void* data, long length, void* target) {
  void* block = acquire_memory(size_t(length > 0 ? length : 0), "value");
  if (block && length > 0) memcpy(block, data, size_t(length));
  *static_cast<void**>(target) = block;
}

// Numbers that un_json_option_name knows are read raw from the driver under the name it gives;
// other options are read as JSON and their "cur" is turned into a SANE word or a text. The result
// goes out through the copier, and comparing the copier with set_value_to_var is how the code
// knows that target is a var_target.
bool zt_sane_middleware::get_current_value(void* handle, sane_opt_ref option, value_copier copier, void* target,
                                           SANE_Value_Type* type_out) {
  intptr_t num = option_number(option);
  if (!is_option_name(option)) {
    int size = 0;
    std::string pname = un_json_option_name(int(num), &size);
    if (!pname.empty()) {
      // Zeroed, so bytes not filled from the caller or the driver read as zero; the extra bytes
      // make room for the terminator at index size.
      char* block = static_cast<char*>(calloc(1, size_t(size) + 4));
      if (!block) return false;
      if (copier == &set_value_to_var) {
        // The caller's buffer may carry input, such as a file path.
        auto* t = static_cast<var_target*>(target);
        // A room of -1 means the caller's buffer holds the option's whole size. With a size of
        // 256, a room of 64 copies 64 bytes in and a room of -1 copies 256.
        memcpy(block, t->buffer, size_t(std::min<long>(size, t->room < 0 ? size : t->room)));
      }
      block[size] = '\0';
      long len = size;
      uint32_t ret = zt_scanner_get_parameter(handle, pname.c_str(), block, &len, nullptr);
      if (ret == ZT_SCANNER_OK) {
        len = std::max(0L, std::min<long>(len, size));  // never more than the option's size
        if (copier == &set_value_to_var) {
          // Bounds go into a copy, so the caller's var_target stays unchanged. The text flag is
          // off because these are raw bytes: copy_bounded must not put a terminator over the last
          // one.
          var_target bounded = *static_cast<var_target*>(target);
          bounded.room = bounded.room < 0 ? size : std::min<long>(bounded.room, size);
          bounded.text = false;
          copier(block, len, &bounded);
        } else {
          copier(block, len, target);
        }
      }
      free(block);
      // This path does not write *type_out, so a caller that looks at it for such an id must give
      // it a value first.
      return ret == ZT_SCANNER_OK;
    }
  }

  // A fixed id reaches the driver as the option's own index when the option is loaded.
  sane_opt_ref ref = option;
  int index = -1, fixed = 0;
  SANE_Option_Descriptor* desc = find_stored_descriptor(handle, option, &index, &fixed);
  // If an id such as 0x8805 was stored at index 12, the JSON is asked for as option 12. Names and
  // plain indexes keep the reference they came with.
  if (!is_option_name(option) && num >= 0x8800 && desc && index > 0) ref = option_from_number(index);

  std::string name;
  std::string text = get_option_json(handle, ref, &name, nullptr, nullptr, nullptr);
  json object;
  std::string type;
  // An option whose JSON is empty, does not parse or has no type cannot be read. The copier has
  // not run by then, so the target is unchanged.
  if (text.empty() || !object.attach_text(const_cast<char*>(text.c_str())) || !object.get_value("type", type))
    return false;

  SANE_Value_Type vtype;
  std::vector<char> block;
  bool is_text = false;
  // The size the value has by itself. It becomes the room when the caller gave -1 and no
  // descriptor was found.
  long natural = sizeof(SANE_Word);
  if (type == "int" || type == "bool" || type == "float") {
    // These three types leave as one SANE word: a bool as 0 or 1, a float as SANE_Fixed, where 1.5
    // becomes 98304 (1.5 * 65536).
    SANE_Word w = 0;
    if (type == "int") {
      int v = 0;
      object.get_value("cur", v);
      w = v;
      vtype = SANE_TYPE_INT;
    } else if (type == "bool") {
      bool b = false;
      object.get_value("cur", b);
      w = b ? 1 : 0;
      vtype = SANE_TYPE_BOOL;
    } else {
      double d = 0;
      object.get_value("cur", d);
      w = double_2_sane_fixed(d);
      vtype = SANE_TYPE_FIXED;
    }
    block.resize(sizeof w);
    memcpy(block.data(), &w, sizeof w);
  } else {
    std::string cur = get_string_in_json(&object, "cur");
    int size = 0;
    object.get_value("size", size);
    natural = size > 0 ? size : 0;
    long length = natural;
    // The block takes the declared size or the text with its terminator, whichever is larger. A
    // size of 10 and "abc" give 10 zero-padded bytes; a size of 3 and "abc" give 4.
    if (length <= long(cur.size())) length = long(cur.size()) + 1;
    block.assign(size_t(length), '\0');
    memcpy(block.data(), cur.c_str(), cur.size() + 1);
    vtype = SANE_TYPE_STRING;
    is_text = true;
  }
  if (copier == &set_value_to_var) {
    var_target bounded = *static_cast<var_target*>(target);
    // The descriptor's size comes before the JSON's own. A text longer than the room is cut and
    // still terminated, because the text flag is set for the copier.
    if (bounded.room < 0) bounded.room = desc ? desc->size : natural;
    bounded.text = is_text;
    copier(block.data(), long(block.size()), &bounded);
  } else {
    copier(block.data(), long(block.size()), target);
  }
  if (type_out) *type_out = vtype;
  // A read also brings the device's cached entry up to date, under the name get_option_json filled
  // in, so this works for numbers too. Whether the entry changed does not matter here.
  if (_dev_inst* dev = device_of_scanner(handle)) refresh_current_value(dev, name.c_str(), &object);
  // A fixed id of 0 means the descriptor lookup gave none, so the id is looked up by name before
  // deciding whether to mask the value.
  std::string shown = is_secret_option(name, fixed ? fixed : fixed_id_of_name(name))
                          ? kMasked
                          : option_value_2_string(vtype, block.data(), long(block.size()));
  DebugLog(g_log, "<--Get option(%d - %s) value: %s", int(num), get_string_in_json(&object, "title").c_str(),
           shown.c_str());
  return true;
}

// No room is passed, so the caller's buffer must hold the option's full size: the descriptor's, or
// without one the size the JSON or the private table gives.
bool zt_sane_middleware::get_cur_value(SANE_Handle handle, sane_opt_ref option, void* value,
                                       SANE_Value_Type* type_out) {
  void* h = find_openning_device(handle, false, nullptr);
  if (!h || !value) return false;
  var_target t{value, -1, false};
  return get_current_value(h, option, &set_value_to_var, &t, type_out);
}

// Returns a new block that the caller must free, or null if the device is not open or the read
// fails.
void* zt_sane_middleware::get_cur_value(SANE_Handle handle, sane_opt_ref option, SANE_Value_Type* type_out) {
  void* h = find_openning_device(handle, false, nullptr);
  if (!h) return nullptr;
  void* block = nullptr;
  if (!get_current_value(h, option, &set_value_to_new, &block, type_out)) {
    free(block);
    return nullptr;
  }
  return block;
}

// The JSON's "default" is tried first, then std_opts for options given by number. The block
// returned is the caller's to free; null means that neither source had a default, and *size_out is
// then not set.
void* zt_sane_middleware::get_default_value(void* handle, sane_opt_ref option, int* size_out, bool log,
                                           bool* can_auto) {
  std::string text = get_option_json(handle, option, nullptr, nullptr, nullptr, nullptr);
  json object;
  std::string type;
  if (!text.empty() && object.attach_text(const_cast<char*>(text.c_str())) && object.get_value("type", type)) {
    // Written only once the option's JSON was read, and true if "auto" is missing. Otherwise the
    // caller's own value stands, so it must be initialised, as auto_value does.
    if (can_auto) {
      *can_auto = true;
      bool a;
      if (object.get_value("auto", a)) *can_auto = a;
    }
    std::string title = get_string_in_json(&object, "title");
    int num = int(option_number(option));
    void* block = nullptr;
    int size = 0;
    if (type == "bool") {
      bool b = false;
      object.get_value("default", b);
      block = calloc(1, 4);
      if (block) static_cast<unsigned char*>(block)[0] = b ? 1 : 0;
      size = 4;
      if (log) DebugLog(g_log, "option %d(%s) default value is: %s", num, title.c_str(), b ? "true" : "false");
    } else if (type == "int") {
      int v = 0;
      object.get_value("default", v);
      block = calloc(1, 4);
      if (block) memcpy(block, &v, 4);
      size = 4;
      if (log) DebugLog(g_log, "option %d(%s) default value is: %d", num, title.c_str(), v);
    } else if (type == "float") {
      double v = 0;
      object.get_value("default", v);
      SANE_Fixed f = double_2_sane_fixed(v);
      block = calloc(1, 4);
      if (block) memcpy(block, &f, 4);
      size = 4;
      if (log) DebugLog(g_log, "option %d(%s) default value is: %f", num, title.c_str(), v);
    } else if (type == "string") {
      std::string def = get_string_in_json(&object, "default");
      int jsize = 0;
      object.get_value("size", jsize);
      // The block covers the declared size, but the size reported is that of the text with its
      // terminator: "A4" with a declared size of 32 gives a block of 36 bytes and a size of 3.
      size_t room = std::max<size_t>(jsize > 0 ? size_t(jsize) : 0, def.size()) + 4;
      block = calloc(1, room);
      if (block) memcpy(block, def.c_str(), def.size() + 1);
      size = int(def.size() + 1);
      if (log) DebugLog(g_log, "option %d(%s) default value is: %s", num, title.c_str(), def.c_str());
    } else {
      DebugLog(g_log, "option %d(%s) is '%s' and no value action.", num, title.c_str(), type.c_str());
    }
    // An unknown type or a failed allocation leaves the block null and falls through to std_opts
    // below.
    if (block) {
      if (size_out) *size_out = size;
      return block;
    }
  }
  _dev_inst* dev = device_of_scanner(handle);
  if (dev && dev->std_opts && !is_option_name(option)) {
    void* block = dev->std_opts->get_default_value(handle, int(option_number(option)));
    if (block && size_out) {
      // std_opts reports no size, so it is worked out from the type: a text counts its terminator,
      // anything else is one 4-byte word.
      SANE_Option_Descriptor* d = dev->std_opts->get_option(int(option_number(option)));
      *size_out = d && d->type == SANE_TYPE_STRING ? int(strlen(static_cast<char*>(block)) + 1) : 4;
    }
    return block;
  }
  return nullptr;
}

void* zt_sane_middleware::get_def_value(SANE_Handle handle, sane_opt_ref option, int* size_out, bool log) {
  void* h = find_openning_device(handle, false, nullptr);
  if (!h) return nullptr;
  return get_default_value(h, option, size_out, log, nullptr);
}

// Returns true only if an entry that was already there got a different text. An option seen for
// the first time is added and reported as unchanged, so a first load does not list it as a change.
bool zt_sane_middleware::refresh_current_value(_dev_inst* device, const char* name, json* object) {
  _cur_val* existing = nullptr;
  for (auto& v : device->cur_vals) {
    if (v.name == name) {
      existing = &v;
      break;
    }
  }
  std::string json_type;
  object->get_value("type", json_type);
  // Once an entry exists its stored type decides how a number is written. This may refer into
  // cur_vals, which holds because an entry is added only when none was found.
  const std::string& type = existing ? existing->type : json_type;
  cJSON* cur = object->find("cur");
  std::string text;
  if (cur) {
    if (cJSON_IsNumber(cur)) {
      text = json::get_value_as_string(cur, type == "int");
      // A string option's number is a word id: the value text is what a front end reads back
      // (get_current_value), or the dependency rules would compare "3010.000000" with texts.
      if (type == "string") trans_language_if_was_word_id(text);
    } else if (cJSON_IsBool(cur)) {
      text = cJSON_IsTrue(cur) ? "true" : "false";
    } else if (cJSON_IsString(cur)) {
      text = cur->valuestring ? cur->valuestring : "";
      if (type == "string") trans_language_if_was_word_id(text);
    } else {
      text = json::get_value_as_string(cur, false);
    }
  }
  if (!existing) {
    device->cur_vals.push_back({name, json_type, text});
    return false;
  }
  // Without a "cur" in the JSON a known entry keeps its last value, whereas a new entry above
  // starts with an empty text.
  if (!cur) return false;
  bool changed = existing->val != text;
  existing->val = text;
  return changed;
}

// Sets a value that is already known as text. Names without an entry are ignored, not added.
void zt_sane_middleware::refresh_current_value(_dev_inst* device, const char* name, const char* value) {
  for (auto& v : device->cur_vals) {
    if (v.name == name) {
      v.val = value;
      return;
    }
  }
}

// Reads the driver's options again one by one and collects the names whose cached value differs
// from before. The list is cleared first, so it holds the changes of this run alone.
void zt_sane_middleware::reload_current_value(void* handle, std::vector<std::string>* changed) {
  if (changed) changed->clear();
  _dev_inst* dev = device_of_scanner(handle);
  long count = 0;
  // Option 0 is the option count; it comes back through the length argument, with no data buffer.
  zt_scanner_get_parameter(handle, option_for_driver(option_from_number(0)), nullptr, &count, nullptr);
  // Numbers from 0x8800 on are treated as fixed ids elsewhere, so plain indexes must stay below
  // that.
  if (count > 0x8800) count = 0x8800;
  // The same buffer and length are handed to each get_option_json call in the loop and freed once
  // after it.
  char* buf = nullptr;
  long len = 0;
  for (long i = 1; i < count; ++i) {
    std::string name;
    std::string text = get_option_json(handle, option_from_number(i), &name, nullptr, &buf, &len);
    json object;
    std::string type;
    if (text.empty() || !object.attach_text(const_cast<char*>(text.c_str())) || !object.get_value("type", type))
      continue;
    // The refresh stands before the test of changed on purpose: the cache must be updated even
    // when the caller wants no list.
    if (dev && refresh_current_value(dev, name.c_str(), &object) && changed) changed->push_back(name);
  }
  free(buf);
}

SANE_Status zt_sane_middleware::driver_log_option(SANE_Handle handle, int action, void* value) {
  int size = 0;
  std::string name = un_json_option_name(SANE_IO_DRV_LOG, &size);
  // The driver wants its own handle, whether or not the device is open here.
  void* h = sane_handle_to_scanner(handle);
  // The length comes from the private option table, so the caller's buffer must hold that many
  // bytes.
  long len = size;
  uint32_t ret;
  if (action == SANE_ACTION_GET_VALUE)
    ret = zt_scanner_get_parameter(h, name.c_str(), value, &len, nullptr);
  else if (action == SANE_ACTION_SET_VALUE)
    ret = zt_scanner_set_parameter(h, name.c_str(), value, &len);
  else
    return SANE_STATUS_INVAL;
  return scanner_err_2_sane_statu(ret);
}

// Sorts a request by action. The driver log option goes first because it needs no device opened
// here. Reading a value has its own status check in get_option_value; the other actions are
// refused at this point when the scanner reports ZT_SCANNER_DEVICE_STATE.
SANE_Status zt_sane_middleware::set_option(SANE_Handle handle, sane_opt_ref option, SANE_Action action, void* value,
                                           SANE_Int* info) {
  // The suite's actions 100 and 101 are no SANE_Action enumerators: read the argument as an int.
  int act;
  memcpy(&act, &action, sizeof act);
  intptr_t num = option_number(option);
  if (num < 0) {
    CriticalLog(g_log, "set_option error, option id = %d.", int(num));
    return SANE_STATUS_INVAL;
  }
  if (num == SANE_IO_DRV_LOG || (is_option_name(option) && strcmp(static_cast<const char*>(option), "drv-log") == 0))
    return driver_log_option(handle, act, value);

  option_call call{};
  call.option = option;
  call.num = num;
  call.handle = find_openning_device(handle, false, &call.dev);
  if (!call.handle) return SANE_STATUS_INVAL;
  // std_opts knows its options by number, so an option given by name is never treated as
  // synthetic.
  call.synthetic = call.dev->std_opts && !is_option_name(option) && call.dev->std_opts->is_known_option(int(num));

  if (act == SANE_ACTION_GET_VALUE) return get_option_value(call, value, info);
  uint32_t st = zt_scanner_get_status(call.handle, 0);
  if (st == ZT_SCANNER_DEVICE_STATE) return scanner_err_2_sane_statu(st);
  if (act == SANE_ACTION_GET_DEFAULT_VALUE) return get_option_default(call, value);
  if (act == SANE_ACTION_GET_FIX_ID) return get_option_fixed_id(call, value);
  if (act == SANE_ACTION_SET_VALUE || act == SANE_ACTION_SET_AUTO)
    return set_option_value(call, act == SANE_ACTION_SET_AUTO, value, info);
  return SANE_STATUS_INVAL;
}

SANE_Status zt_sane_middleware::get_option_value(const option_call& call, void* value, SANE_Int* info) {
  void* h = call.handle;
  if (!value) return SANE_STATUS_INVAL;
  uint32_t st = zt_scanner_get_status(h, 0);
  if (st == ZT_SCANNER_DEVICE_STATE) return scanner_err_2_sane_statu(st);
  if (info) *info = 0;
  // With a base of 40 and 5 synthetic options the answer is 45, whatever the driver counts now,
  // and a front end walks options 1 to 44.
  if (call.num == 0) {
    long count = 0;
    zt_scanner_get_parameter(h, option_for_driver(call.option), nullptr, &count, nullptr);
    // Plain front ends list options 1 to count - 1 only: the synthetic ones must be counted, and
    // they stand from the count the driver had when the device was opened.
    if (call.dev->std_opts && call.dev->std_opts->count() > 0)
      count = call.dev->std_opts->base() + call.dev->std_opts->count();
    *static_cast<SANE_Word*>(value) = SANE_Word(count);
    InfoLog(g_log, "get option count = %d.", int(count));
    return SANE_STATUS_GOOD;
  }
  SANE_Option_Descriptor* d = find_stored_descriptor(h, call.option, nullptr, nullptr);
  if (is_button_or_group(d)) return SANE_STATUS_UNSUPPORTED;
  if (call.synthetic) {
    call.dev->std_opts->get_value(h, int(call.num), value);
    return SANE_STATUS_GOOD;
  }
  // With a descriptor its size limits the copy; without one, -1 leaves get_current_value to settle
  // the size.
  var_target t{value, d ? long(d->size) : -1, false};
  if (!get_current_value(h, call.option, &set_value_to_var, &t, nullptr)) return SANE_STATUS_IO_ERROR;
  // Must come after the read: it replaces the driver's text in the buffer with the name of the
  // choice.
  show_front_end_value(find_stored_option(h, call.option), value);
  return SANE_STATUS_GOOD;
}

SANE_Status zt_sane_middleware::get_option_default(const option_call& call, void* value) {
  SANE_Option_Descriptor* d = find_stored_descriptor(call.handle, call.option, nullptr, nullptr);
  if (is_button_or_group(d)) return SANE_STATUS_UNSUPPORTED;
  if (!value) return SANE_STATUS_INVAL;
  int size = 0;
  void* block = get_default_value(call.handle, call.option, &size, false, nullptr);
  if (!block) return SANE_STATUS_UNSUPPORTED;
  // A synthetic option has no stored descriptor, so std_opts supplies one. With neither, the
  // block's own size is the room and the bytes are copied as they are.
  SANE_Option_Descriptor* shown = d ? d : (call.synthetic ? call.dev->std_opts->get_option(int(call.num)) : nullptr);
  bool text = shown ? shown->type == SANE_TYPE_STRING : false;
  long room = shown ? shown->size : size;
  copy_bounded(value, block, size, room, text);
  free(block);
  show_front_end_value(find_stored_option(call.handle, call.option), value);
  return SANE_STATUS_GOOD;
}

SANE_Status zt_sane_middleware::get_option_fixed_id(const option_call& call, void* value) {
  int fixed = 0;
  SANE_Option_Descriptor* d = find_stored_descriptor(call.handle, call.option, nullptr, &fixed);
  // Fixed ids start at SANE_OPT_ID_IS_MULTIOUT; a smaller number, such as the initial 0, means the
  // option has none.
  if (!d || fixed < SANE_OPT_ID_IS_MULTIOUT) return SANE_STATUS_UNSUPPORTED;
  if (!value) return SANE_STATUS_INVAL;
  memcpy(value, &fixed, sizeof fixed);
  return SANE_STATUS_GOOD;
}

// Refuses inactive options, then hands the value to one of three writers: private, synthetic or
// described. The last two fill a set_record, from which the log line, the dependency rules and the
// info bits are worked out. A private write returns at once and leaves *info alone.
SANE_Status zt_sane_middleware::set_option_value(const option_call& call, bool automatic, void* value,
                                                 SANE_Int* info) {
  void* h = call.handle;
  const int num = int(call.num);
  int index = -1, fixed = 0;
  SANE_Option_Descriptor* d = find_stored_descriptor(h, call.option, &index, &fixed);
  std::string name = d && d->name ? d->name : "";
  std::string title = d && d->title ? d->title : "";

  // An inactive option does not apply now: refuse the value instead of dropping it silently.
  SANE_Option_Descriptor* shown = d ? d : (call.synthetic ? call.dev->std_opts->get_option(num) : nullptr);
  if (shown && (shown->cap & SANE_CAP_INACTIVE)) {
    WarnLog(g_log, "Option %d(%s) is inactive, the value is refused.", num, shown->title ? shown->title : "");
    return SANE_STATUS_INVAL;
  }

  set_record record;
  uint32_t ret;
  if (!d) {
    if (!call.synthetic) return set_private_value(call, value);
    if (!value) return SANE_STATUS_INVAL;
    // The driver's status in ret is set only when the writer returns SANE_STATUS_GOOD, so a
    // refusal must return before ret is used.
    SANE_Status refused = set_synthetic_value(call, value, &record, &ret);
    if (refused != SANE_STATUS_GOOD) return refused;
  } else {
    // SET_AUTO writes the option's default; without a value buffer of the caller's, into a block
    // of its own that lives until the write is done.
    std::unique_ptr<void, decltype(&free)> default_block(nullptr, &free);
    if (automatic && !is_button_or_group(d)) {
      SANE_Status refused = auto_value(call, d, title, &value, &default_block);
      if (refused != SANE_STATUS_GOOD) return refused;
    }
    SANE_Status refused = set_described_value(call, d, index, title, value, &record, &ret);
    if (refused != SANE_STATUS_GOOD) return refused;
  }

  bool secret = is_secret_option(name, fixed);
  // Equal texts mean the value was kept as given; otherwise the log shows both the requested and
  // the applied one.
  if (record.before == record.after)
    InfoLog(g_log, "-->Set option(%d - %s) value: %s", num, title.c_str(), secret ? kMasked : record.after.c_str());
  else
    InfoLog(g_log, "-->Set option(%d - %s) value: %s(Applied: %s)", num, title.c_str(),
            secret ? kMasked : record.before.c_str(), secret ? kMasked : record.after.c_str());

  auto fixed_it = call.dev->fixed_ids.find(SANE_OPT_ID_LANGUAGE);
  // The language option is recognised by its index. info_after_set then skips reload_options for
  // it.
  bool is_language = d && fixed_it != call.dev->fixed_ids.end() && fixed_it->second == index;
  const std::string& master = record.dependent_master.empty() ? name : record.dependent_master;
  // The rules need the value as the driver option has it: the text std_opts wrote for a synthetic
  // option, the driver's text for a choice, else the applied value. A bool thus arrives as "true"
  // or "false", the form cur_vals uses.
  std::string master_value = !record.dependent_master.empty()
                                 ? record.driver_text
                                 : (!record.driver_value.empty() ? record.driver_value : record.after);
  // A front end may hand a choice over in the default language while the texts are shown in
  // another one (the driver takes both); the current values and the conditions are in the shown
  // language, so the value is kept in that form.
  if (d && d->type == SANE_TYPE_STRING)
    master_value = from_default_language(to_default_language(master_value.c_str(), nullptr), nullptr);
  SANE_Int bits = 0;
  int status = info_after_set(call, ret, master, master_value, title, is_language, &bits);
  // std_opts may have moved the value to one it supports while the driver itself reports plain
  // success, so the front end is told here that the value is inexact.
  if (record.snapped && status == SANE_STATUS_GOOD) bits |= SANE_INFO_INEXACT;
  if (info) *info = bits;
  return static_cast<SANE_Status>(status);
}

// Handles numbers without a descriptor that un_json_option_name knows. An unknown number is
// refused before the value is looked at, and a write here neither refreshes cached values nor
// reloads options.
SANE_Status zt_sane_middleware::set_private_value(const option_call& call, void* value) {
  int size = 0;
  std::string pname = is_option_name(call.option) ? "" : un_json_option_name(int(call.num), &size);
  if (pname.empty()) {
    CriticalLog(g_log, "Option descriptor %d not found.", int(call.num));
    return SANE_STATUS_UNSUPPORTED;
  }
  if (!value) return SANE_STATUS_INVAL;
  long len = size;  // the driver reads the table's size from the caller's buffer
  return scanner_err_2_sane_statu(zt_scanner_set_parameter(call.handle, pname.c_str(), value, &len));
}

SANE_Status zt_sane_middleware::set_synthetic_value(const option_call& call, void* value, set_record* record,
                                                    uint32_t* ret) {
  const int num = int(call.num);
  SANE_Option_Descriptor* sd = call.dev->std_opts->get_option(num);
  // Checked before the write, so a refused bool never reaches the driver.
  if (sd && sd->type == SANE_TYPE_BOOL && !is_bool_word(value)) return SANE_STATUS_INVAL;
  const unsigned char* b = static_cast<const unsigned char*>(value);
  DebugLog(g_log, "$First 4-bytes of origin value for option %d is: %02X%02X%02X%02X", num, b[0], b[1], b[2], b[3]);
  record->before = option_value_2_string(sd->type, value, sd->size);
  *ret = call.dev->std_opts->set_value(call.handle, num, value, &record->driver_text, &record->snapped);
  // Taken again from the same buffer, because set_value may have put the applied value there.
  record->after = option_value_2_string(sd->type, value, sd->size);
  // The dependents hang on the driver option the synthetic one writes.
  const char* driver_name = call.dev->std_opts->driver_option_name(num);
  if (driver_name) record->dependent_master = driver_name;
  return SANE_STATUS_GOOD;
}

// Only puts the option's default where the caller's write will read it; nothing is sent to the
// driver here. A missing default, or "auto" set to false in the JSON, makes the request
// unsupported.
SANE_Status zt_sane_middleware::auto_value(const option_call& call, SANE_Option_Descriptor* d,
                                           const std::string& title, void** value,
                                           std::unique_ptr<void, decltype(&free)>* default_block) {
  WarnLog(g_log, "Option %d(%s) call SANE_ACTION_SET_AUTO, we set default value.", int(call.num), title.c_str());
  int size = 0;
  bool can_auto = true;
  void* block = get_default_value(call.handle, call.option, &size, false, &can_auto);
  if (!block) return SANE_STATUS_UNSUPPORTED;
  if (!can_auto) {
    free(block);
    return SANE_STATUS_UNSUPPORTED;
  }
  bool text = d->type == SANE_TYPE_STRING;
  if (*value) {
    // The caller's own buffer receives the default, so it also sees afterwards which value was
    // set.
    copy_bounded(*value, block, size, d->size, text);
  } else {
    // The driver reads the descriptor's size from the value: give it a block that large.
    size_t room = size_t(std::max(d->size, size)) + 4;
    default_block->reset(calloc(1, room));
    if (!*default_block) {
      free(block);
      return SANE_STATUS_NO_MEM;
    }
    // Only the default's own bytes are copied; the rest stays zero from calloc, which pads a short
    // text up to the descriptor's size.
    memcpy(default_block->get(), block, size_t(size));
    *value = default_block->get();
  }
  free(block);
  return SANE_STATUS_GOOD;
}

// Sends the value in the form the driver takes for its type, then writes what the driver left back
// into the caller's buffer. The return value tells only whether the value was accepted for
// sending; the driver's own answer is in *ret.
SANE_Status zt_sane_middleware::set_described_value(const option_call& call, SANE_Option_Descriptor* d, int index,
                                                    const std::string& title, void* value, set_record* record,
                                                    uint32_t* ret) {
  const int num = int(call.num);
  void* h = call.handle;
  if (!value && d->type != SANE_TYPE_BUTTON) {
    WarnLog(g_log, "Option descriptor %d(%s) need a value!.", num, title.c_str());
    return SANE_STATUS_INVAL;
  }
  // A fixed id reaches the driver as the option's index; names and indexes as given.
  const char* ref = (!is_option_name(call.option) && call.num >= 0x8800 && index > 0)
                        ? option_for_driver(option_from_number(index))
                        : option_for_driver(call.option);
  if (d->type == SANE_TYPE_BOOL && !is_bool_word(value)) {
    WarnLog(g_log, "Option %d(%s) refuses the bool value %d.", num, title.c_str(), *static_cast<SANE_Word*>(value));
    return SANE_STATUS_INVAL;
  }
  record->before = option_value_2_string(d->type, value, d->size);
  if (d->type == SANE_TYPE_BOOL) {
    // The driver takes a bool as a single byte, not as a SANE word, so it is converted here and
    // widened again after the write.
    unsigned char b = *static_cast<SANE_Word*>(value) == SANE_TRUE ? 1 : 0;
    long len = 1;
    *ret = zt_scanner_set_parameter(h, ref, &b, &len);
    *static_cast<SANE_Word*>(value) = b ? SANE_TRUE : SANE_FALSE;
  } else if (d->type == SANE_TYPE_FIXED) {
    // The driver takes a double. The same variable is converted back afterwards, so an adjusted
    // value reaches the caller.
    double v = sane_fixed_2_double(*static_cast<SANE_Word*>(value));
    long len = sizeof v;
    *ret = zt_scanner_set_parameter(h, ref, &v, &len);
    *static_cast<SANE_Word*>(value) = double_2_sane_fixed(v);
  } else if (const _device_option* choices = d->type == SANE_TYPE_STRING && d->size > 0
                                                 ? find_stored_option(h, call.option)
                                                 : nullptr;
             choices && !choices->values.empty()) {
    // A copy: the write may change the language, which reloads the option records under us.
    const std::vector<front_end_value> values = choices->values;
    const char* given = static_cast<const char*>(value);
    std::string text = to_driver_value(values, std::string(given, strnlen(given, size_t(d->size))));
    // The driver's text may be longer than the choice's name: it gets a block of its own.
    std::vector<char> sent(std::max(size_t(d->size), text.size() + 1) + 4, '\0');
    memcpy(sent.data(), text.c_str(), text.size());
    // The spare bytes are not announced to the driver. A descriptor size of 32 and a driver text
    // of 40 characters give a buffer of 45 bytes, of which 41 are announced.
    long len = long(sent.size() - 4);
    *ret = zt_scanner_set_parameter(h, ref, sent.data(), &len);
    // Ends the text even if the driver filled the whole announced length, so it can be read as a C
    // string below.
    sent.back() = '\0';
    // A choice goes to the driver, and to the dependency rules, in the driver's own text.
    record->driver_value = sent.data();
    // The name is looked up from the driver's text after the write, so the caller sees the choice
    // that was applied, not the one it asked for.
    std::string shown = to_front_end_value(values, record->driver_value);
    copy_bounded(value, shown.c_str(), long(shown.size() + 1), d->size, true);
  } else {
    // Ints, texts without choices and buttons go to the driver as they are; a button may come here
    // with a null value.
    long len = d->size;
    *ret = zt_scanner_set_parameter(h, ref, value, &len);
    if (d->type == SANE_TYPE_STRING && value && d->size > 0 && !memchr(value, 0, size_t(d->size)))
      static_cast<char*>(value)[d->size - 1] = '\0';  // the driver rewrote it without a terminator
  }
  // Must follow the write-back above, or before and after would match even when the driver
  // adjusted the value.
  record->after = option_value_2_string(d->type, value, d->size);
  return SANE_STATUS_GOOD;
}

// Turns the driver's answer into a status and info bits. On plain or adjusted success
// something_after_do supplies bits for the dependent options; when the driver says other options
// changed, they are reloaded as a whole instead. On failure *bits keeps the caller's 0.
int zt_sane_middleware::info_after_set(const option_call& call, uint32_t ret, const std::string& master,
                                       const std::string& master_value, const std::string& title, bool is_language,
                                       SANE_Int* bits) {
  // An int: a driver status outside the map passes through and is no SANE_Status enumerator.
  int status = SANE_STATUS_GOOD;
  switch (ret) {
    case ZT_SCANNER_OK:
      *bits = something_after_do(call.dev, master.c_str(), master_value.c_str());
      break;
    case ZT_SCANNER_VALUE_ADJUSTED:
      *bits = SANE_INFO_INEXACT | something_after_do(call.dev, master.c_str(), master_value.c_str());
      break;
    // The language option is left out of the reload because its write already reloads the option
    // records.
    case ZT_SCANNER_OTHER_OPTIONS_CHANGED:
      DebugLog(g_log, "the setting '%s' affects other options value, RELOAD ...", title.c_str());
      *bits = SANE_INFO_RELOAD_OPTIONS;
      if (!is_language) reload_options(call.handle);
      break;
    case ZT_SCANNER_PARAMS_CHANGED:
      DebugLog(g_log, "the setting '%s' affects image parameter, APP should re-get ...", title.c_str());
      *bits = SANE_INFO_RELOAD_PARAMS;
      break;
    case ZT_SCANNER_PARAMS_AND_OPTIONS_CHANGED:
      DebugLog(g_log,
               "the setting '%s' affects image parameter and options, APP should re-get image info and reload "
               "options...",
               title.c_str());
      *bits = SANE_INFO_RELOAD_OPTIONS | SANE_INFO_RELOAD_PARAMS;
      if (!is_language) reload_options(call.handle);
      break;
    // Mapped here directly, so that a front end gets SANE_STATUS_ACCESS_DENIED and can ask for a
    // login.
    case ZT_SCANNER_NEED_LOGIN:
      status = SANE_STATUS_ACCESS_DENIED;
      break;
    default:
      status = scanner_err_2_sane_statu(ret);
      break;
  }
  return status;
}
