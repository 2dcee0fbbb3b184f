// One settings scheme: raw option values as hex text, defaults, change tracking and old-format conversion.
#include <string.h>

#include "gb_file_io.h"
#include "gb_json.h"

namespace gb {

// Keeps one set of option values as a JSON object whose members map option names to the hex text
// of their raw bytes. A second JSON object holds the device defaults: reads fall back on it, and
// config_changed removes values that equal it. On disk the JSON text is wrapped in Base64. An edit
// is bracketed by begin_setting and end_setting, which park the earlier object as a backup and
// then drop or restore it. The current object is null after a failed load, and the methods that
// use it check for that. Defaults must be registered before update runs on a scheme without a
// version, since unknown names are discarded there.
const std::string sane_config_schm::opt_data_appendix_ = "_data";

namespace {

const char kSchemeVersion[] = "4.52";

// Leading decimal number of `text` (0 when there is none), the way version parts are read.
int leading_number(const char* text) {
  int value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    // A value of at most 100000 can still take one more digit, reaching 1000009 at most, which
    // fits an int.
    if (value > 100000) break;  // versions are small; stop before overflow
    value = value * 10 + (*text - '0');
  }
  return value;
}

}  // namespace

// Takes a reference on the scanner, which the destructor gives back; a null scanner is accepted.
sane_config_schm::sane_config_schm(scanner_cfg* scanner)
    : scanner_(scanner), jsn_(new json("{}")), def_val_(new json()) {
  if (scanner_) scanner_->add_ref();
}

sane_config_schm::~sane_config_schm() {
  if (jsn_) jsn_->release();
  if (bkp_) bkp_->release();
  if (def_val_) def_val_->release();
  if (scanner_) scanner_->release();
}

// The old values and any backup are released before the new text is examined, so a failed load
// leaves the object without values rather than with the previous ones.
bool sane_config_schm::load_from_mem(const char* mem, bool in_b64) {
  if (jsn_) jsn_->release();
  jsn_ = nullptr;
  if (bkp_) bkp_->release();
  bkp_ = nullptr;
  if (!mem) return false;

  std::string text;
  if (in_b64) {
    base64 codec;
    text = codec.decode(mem, strlen(mem));
    // The pointer now refers to the decoded string, which is declared outside this block so that
    // it stays alive until attach_text has read it.
    mem = text.c_str();
  }
  jsn_ = new json();
  if (!jsn_->attach_text(mem)) {
    jsn_->release();
    jsn_ = nullptr;
    return false;
  }
  return true;
}

bool sane_config_schm::load_from_file(const char* file) {
  if (jsn_) jsn_->release();
  jsn_ = nullptr;
  if (bkp_) bkp_->release();
  bkp_ = nullptr;
  // The path is remembered even when reading fails; save_to uses it when it gets no file name.
  file_ = file ? file : "";
  std::string content;
  if (load_mini_file(file, content) != 0) return false;
  return load_from_mem(content.c_str(), true);
}

// With with_ver set, the version is written into the live object as well as into the returned
// text. Without a current object the result is empty, which save_to treats as failure.
std::string sane_config_schm::to_text_stream(bool b64, bool with_ver) {
  if (!jsn_) return std::string();
  if (with_ver) jsn_->set_value("ver", kSchemeVersion);
  std::string text = jsn_->to_string(false);
  if (b64 && !text.empty()) {
    base64 codec;
    text = codec.encode(text.c_str(), text.size(), (unsigned int)-1, true);
  }
  return text;
}

bool sane_config_schm::save_to(const char* file) {
  std::string text = to_text_stream(true, true);
  std::string target = file && *file ? file : file_;
  if (text.empty() || target.empty()) return false;
  return write_file_replace(target, text) == 0;
}

std::string sane_config_schm::get_scheme_name() const { return scheme_name_; }

void sane_config_schm::set_scheme_name(const char* name) { scheme_name_ = name ? name : ""; }

std::string sane_config_schm::get_version() {
  std::string version;
  if (jsn_) jsn_->get_value("ver", version);
  return version;
}

bool sane_config_schm::first_config(std::string& name, std::string& val) {
  std::string hex;
  if (!jsn_ || !jsn_->first_child(hex, &name)) return false;
  // Values are decoded from hex here. The "ver" member holds plain text, so "4.52" stops at the
  // dot and comes back as an empty value.
  val = from_hex_letter(hex.c_str(), hex.size());
  return true;
}

bool sane_config_schm::next_config(std::string& name, std::string& val) {
  std::string hex;
  if (!jsn_ || !jsn_->next_child(hex, &name)) return false;
  val = from_hex_letter(hex.c_str(), hex.size());
  return true;
}

bool sane_config_schm::get_config(const char* name, std::string& val) {
  std::string hex;
  if (!name) return false;
  // The current value wins and the default is consulted only when there is none. If neither
  // exists, the caller's val stays unchanged.
  if ((jsn_ && jsn_->get_value(name, hex)) || def_val_->get_value(name, hex)) {
    val = from_hex_letter(hex.c_str(), hex.size());
    return true;
  }
  return false;
}

// Returns the stored hex text, not raw bytes, so that config_changed can compare it directly with
// its own hex. An option without a default gives an empty string.
std::string sane_config_schm::default_value(const char* name) {
  std::string hex;
  if (name) def_val_->get_value(name, hex);
  return hex;
}

// Stores the value even if it equals the default, unlike config_changed.
void sane_config_schm::set_value(const char* name, const char* val, size_t bytes, bool extra) {
  if (!jsn_ || !name) return;
  std::string key = extra ? name + opt_data_appendix_ : std::string(name);
  jsn_->set_value(key.c_str(), to_hex_letter(val, bytes));
}

void sane_config_schm::config_changed(const char* name, const char* val, size_t bytes, bool extra) {
  if (!jsn_ || !name) return;
  std::string hex = to_hex_letter(val, bytes);
  if (extra) {
    jsn_->set_value((name + opt_data_appendix_).c_str(), hex);
  } else if (hex == default_value(name)) {
    // A scheme never stores a device default, nor the extra data of such an option.
    jsn_->remove(name);
    jsn_->remove((name + opt_data_appendix_).c_str());
  } else {
    jsn_->set_value(name, hex);
  }
}

// Translates the option number through the table filled by set_default_value; unregistered numbers
// are ignored.
void sane_config_schm::config_changed(int sn, const char* val, size_t bytes, bool extra) {
  auto found = id_name_.find(sn);
  if (found == id_name_.end()) return;
  std::string name = found->second;
  config_changed(name.c_str(), val, bytes, extra);
}

// A null name clears the whole scheme.
void sane_config_schm::remove_config(const char* name) {
  if (!jsn_) return;
  if (name)
    jsn_->remove(name);
  else
    jsn_->create_empty(false);
}

// Registers the default together with the number-to-name link that id_from_name and the numbered
// config_changed depend on.
void sane_config_schm::set_default_value(int sn, const char* name, const char* val, size_t bytes) {
  if (!name) return;
  id_name_[sn] = name;
  def_val_->set_value(name, to_hex_letter(val, bytes));
}

int sane_config_schm::id_from_name(const char* name) {
  if (!name) return -1;
  for (const auto& entry : id_name_) {
    if (entry.second == name) return entry.first;
  }
  return -1;
}

// Starts an edit. With restore the working object starts out empty, otherwise as a copy of the
// current values made through their text. A backup left from an earlier edit is dropped.
void sane_config_schm::begin_setting(bool restore) {
  if (bkp_) bkp_->release();
  in_setting_ = true;
  // Ownership moves to the backup here, so the old object must not be released at this point.
  bkp_ = jsn_;
  jsn_ = new json();
  if (!restore && bkp_) jsn_->attach_text(bkp_->to_string(false).c_str());
}

void sane_config_schm::end_setting(bool cancel) {
  // Without a preceding begin_setting there is nothing to undo, and a cancel must not replace the
  // current values with a null backup.
  if (in_setting_) {
    if (cancel) {
      if (jsn_) jsn_->release();
      jsn_ = bkp_;
    } else if (bkp_) {
      bkp_->release();
    }
    bkp_ = nullptr;
  }
  in_setting_ = false;
}

std::map<std::string, std::string> sane_config_schm::gather(json* tree) {
  std::map<std::string, std::string> members;
  std::string value, name;
  if (!tree) return members;
  for (bool more = tree->first_child(value, &name); more; more = tree->next_child(value, &name)) {
    members.emplace(name, value);
    name.clear();
  }
  return members;
}

// Compares the current values with the backup taken by begin_setting; without a backup nothing
// counts as changed. Matched names are erased from the map, so whatever remains was removed during
// the edit: with a and b before and only a now, b remains and the result is true.
bool sane_config_schm::has_changed(int* items) {
  if (items) *items = jsn_ ? jsn_->count() : 0;
  if (!bkp_) return false;
  std::map<std::string, std::string> before = gather(bkp_);
  std::string value, name;
  if (jsn_) {
    for (bool more = jsn_->first_child(value, &name); more; more = jsn_->next_child(value, &name)) {
      auto found = before.find(name);
      // A missing name counts as an empty value, so adding a member with an empty value is not a
      // change.
      const std::string old = found == before.end() ? std::string() : found->second;
      if (old != value) return true;
      if (found != before.end()) before.erase(found);
      name.clear();
    }
  }
  return !before.empty();
}

// Compares members regardless of their order, including "ver" if present. Scheme names and
// defaults play no part, and two schemes without values are not equal.
bool sane_config_schm::is_equal(sane_config_schm* r) {
  if (!r || !r->jsn_ || !jsn_) return false;
  std::map<std::string, std::string> other = gather(r->jsn_);
  std::string value, name;
  for (bool more = jsn_->first_child(value, &name); more; more = jsn_->next_child(value, &name)) {
    auto found = other.find(name);
    if (found == other.end() || found->second != value) return false;
    other.erase(found);
    name.clear();
  }
  return other.empty();
}

// The twin gets its own copies of values and defaults but shares the scanner, on which its
// constructor takes another reference. A running edit and its backup are not carried over.
sane_config_schm* sane_config_schm::copy() {
  sane_config_schm* twin = new sane_config_schm(scanner_);
  twin->scheme_name_ = scheme_name_;
  twin->file_ = file_;
  if (jsn_) {
    twin->jsn_->attach_text(jsn_->to_string(false).c_str());
  } else {
    twin->jsn_->release();
    twin->jsn_ = nullptr;
  }
  twin->def_val_->attach_text(def_val_->to_string(false).c_str());
  twin->id_name_ = id_name_;
  return twin;
}

void sane_config_schm::copy_default_value(sane_config_schm* from) {
  if (!from || from == this) return;
  def_val_->attach_text(from->def_val_->to_string(false).c_str());
  id_name_ = from->id_name_;
}

// Brings an older scheme up to the current version in place. Title keys are converted before
// unknown options are discarded, because id_from_name recognises only real option names.
void sane_config_schm::update(bool (*test)(int, void*), void* param, const char* (*title2name)(const char*),
                              std::string* discard) {
  if (!jsn_) return;
  const std::string version = get_version();
  const int major = leading_number(version.c_str());
  const size_t dot = version.find('.');
  // The part after the dot is read as a whole number: "4.52" gives 52 and "4.5" gives 5, which
  // counts as older than 4.30. An empty version gives 0 and 0 and passes through both steps below.
  const int minor = dot == std::string::npos ? 0 : leading_number(version.c_str() + dot + 1);
  bool changed = false;

  // Before 4.30 keys were the hex of the option's displayed title.
  if (major < 5 && (dot == std::string::npos || minor < 30) && title2name) {
    std::string value, key;
    for (bool more = jsn_->first_child(value, &key); more; more = jsn_->next_child(value, &key)) {
      const std::string title = from_hex_letter(key.c_str(), key.size());
      const char* name = title2name(title.c_str());
      if (name && jsn_->change_key(key.c_str(), name)) changed = true;
      key.clear();
    }
  }

  // A scheme without version may hold options the device does not have, or ones the caller rejects.
  if (version.empty()) {
    std::string value, key;
    for (bool more = jsn_->first_child(value, &key); more; more = jsn_->next_child(value, &key)) {
      const int sn = id_from_name(key.c_str());
      // A true result from test means the option is to be dropped; test is not called for names
      // without a number.
      if (sn == -1 || (test && test(sn, param))) {
        if (jsn_->remove(key.c_str())) {
          changed = true;
          if (discard) *discard += key + "\r\n";
        }
      }
      key.clear();
    }
  }

  jsn_->set_value("ver", kSchemeVersion);
  // Stamping the version alone does not count as a change, so an otherwise untouched scheme is
  // updated only in memory.
  if (changed) save_to(nullptr);
}

// Writes two upper-case digits per byte, so the bytes 01 AF become "01AF". Values are compared as
// this text, so the letter case must stay the same for equal bytes to match.
std::string sane_config_schm::to_hex_letter(const char* data, size_t bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  if (!data) return hex;
  hex.reserve(bytes * 2);
  for (size_t i = 0; i < bytes; ++i) {
    const unsigned char byte = static_cast<unsigned char>(data[i]);
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 15];
  }
  return hex;
}

// Stops at the first invalid pair and keeps the bytes before it; an odd last digit is ignored, so
// "41424" gives "AB".
std::string sane_config_schm::from_hex_letter(const char* hex, size_t len) {
  std::string bytes;
  if (!hex || len < 2) return bytes;
  bytes.reserve(len / 2);
  for (size_t i = 0; i + 1 < len; i += 2) {
    unsigned char byte = 0;
    if (!hex_char(hex + i, &byte)) break;
    bytes += static_cast<char>(byte);
  }
  return bytes;
}

bool sane_config_schm::hex_char(const char* two, unsigned char* byte) {
  unsigned char value = 0;
  if (!two || !hex(static_cast<unsigned char>(two[0]), &value)) return false;
  // The first digit moves to the high half and the next call fills the low half: "41" goes from
  // 0x04 to 0x40 to 0x41.
  value = static_cast<unsigned char>(value << 4);
  if (!hex(static_cast<unsigned char>(two[1]), &value)) return false;
  if (byte) *byte = value;
  return true;
}

bool sane_config_schm::hex(unsigned char digit, unsigned char* byte) {
  unsigned char nibble;
  if (digit >= '0' && digit <= '9')
    nibble = digit - '0';
  else if (digit >= 'a' && digit <= 'f')
    nibble = digit - 'a' + 10;
  else if (digit >= 'A' && digit <= 'F')
    nibble = digit - 'A' + 10;
  else
    return false;
  // Replaces only the low four bits, which preserves the high digit hex_char has already placed.
  if (byte) *byte = static_cast<unsigned char>((*byte & 0xF0) | nibble);
  return true;
}

// Tells an option's extra data from the option itself and, only when returning true, cuts the
// suffix off: "resolution_data" becomes "resolution".
bool sane_config_schm::is_option_data(std::string& name) {
  const size_t at = name.find(opt_data_appendix_);
  if (at == std::string::npos || at + opt_data_appendix_.size() != name.size()) return false;
  name.erase(at);
  return true;
}

}  // namespace gb
