// The scheme file of one scanner model: base64 of {"global":{...}, <hex name>:{scheme}..., <default>:{...}}.
#include <string.h>

#include <mutex>

#include <QCoreApplication>

#include "gb_file_io.h"
#include "gb_json.h"

namespace gb {

// Keeps a scanner's schemes in memory and turns them into file text and back. Loading decodes and
// parses the text, splits the root's members into the global section and the scheme list, then
// moves the default scheme out of the list into its own slot; saving joins the parts again and
// replaces the file. The selection is a position in schemes_, stored in the global section under
// "cur", with -1 for the default scheme, so code that shifts the list has to correct it. Each list
// entry holds one reference on its scheme.
const std::string scanner_cfg::global_name_ = "global";
const std::string scanner_cfg::cur_sel_ = "cur";
// Empty until the first scanner_cfg is constructed.
std::string scanner_cfg::default_setting_name_;

namespace {

const char kDefaultSchemeName[] = "\xE9\xBB\x98\xE8\xAE\xA4\xE8\xAE\xBE\xE7\xBD\xAE";  // 默认设置
const char kFileVersion[] = "4.52";
const int kErrNotJson = 22;

// An empty scheme object stands in for a scheme whose values are missing, so the file stays JSON.
std::string scheme_text_or_empty(sane_config_schm* scheme) {
  std::string text = scheme ? scheme->to_text_stream(false, false) : std::string();
  return text.empty() ? std::string("{}") : text;
}

}  // namespace

// The default scheme that this object makes for itself holds no reference on it: with one, the object and
// its default scheme would keep each other alive and neither would ever be freed.
scanner_cfg::scanner_cfg() : global_(new json("{}")) {
  // Set once: objects are made on the caller's thread and on the interface thread.
  static std::once_flag named;
  std::call_once(named, [] { default_setting_name_ = kDefaultSchemeName; });
  init_version();
  init_select();
  def_schm_ = new sane_config_schm();
  def_schm_->set_scheme_name(default_setting_name_.c_str());
}

scanner_cfg::~scanner_cfg() {
  // Must run before global_ is released, because clear() writes to it.
  clear();
  global_->release();
  if (def_schm_) def_schm_->release();
}

// Keeps path_ and the default scheme. The emptied version makes to_text() fill in kFileVersion
// unless a load brings another one.
void scanner_cfg::clear() {
  global_->set_value("ver", "");
  global_->set_value(cur_sel_.c_str(), -1);
  for (_cfg_schm& entry : schemes_) entry.schm->release();
  schemes_.clear();
  scanner_name_.clear();
}

void scanner_cfg::init_version() { global_->set_value("ver", kFileVersion); }

void scanner_cfg::init_select() { global_->set_value(cur_sel_.c_str(), -1); }

// "/a/M1.cfg" gives the folder "/a/" and the name "M1", which save() joins again. Both are set
// before the reading, so a missing file still leaves a save target. The result is 0 in every case,
// also when nothing was loaded.
int scanner_cfg::load_file(const char* file) {
  if (!file) return 0;
  const std::string path(file);
  const size_t slash = path.rfind('/');
  if (slash != std::string::npos) path_ = path.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  scanner_name_ = name;

  std::string content;
  if (load_mini_file(file, content) != 0) return 0;
  load_mem(content.c_str(), true);
  // Loading clears the object, the model name included; the file just read stays the save target.
  scanner_name_ = name;
  return 0;
}

// The text is parsed before clear(), so unparsable input does not cost the schemes already held.
int scanner_cfg::load_mem(const char* mem, bool in_b64) {
  if (!mem) return kErrNotJson;
  std::string text;
  if (in_b64) {
    base64 codec;
    text = codec.decode(mem, strlen(mem));
  } else {
    text = mem;
  }

  cJSON* root = cJSON_Parse(text.c_str());
  if (!root) {
    // Kept for a look at what could not be read; the object stays as it was.
    write_file_replace(path_ + "err_cfg.txt", text);
    return kErrNotJson;
  }

  clear();
  walk_sibling_schemes(root->child);
  cJSON_Delete(root);

  def_schm_->release();
  def_schm_ = nullptr;
  auto found = find_scheme(default_setting_name_.c_str());
  if (found != schemes_.end()) {
    def_schm_ = found->schm;  // the entry's reference moves to the default slot
    // Erasing does not release the scheme, as an entry has no destructor that would. to_text()
    // writes the default scheme last, so taking it out does not shift the positions that "cur"
    // refers to.
    schemes_.erase(found);
  } else {
    def_schm_ = new sane_config_schm();
  }
  def_schm_->set_scheme_name(default_setting_name_.c_str());
  return 0;
}

void scanner_cfg::walk_sibling_schemes(cJSON* first) {
  for (cJSON* member = first; member; member = member->next) {
    if (!member->string) continue;  // only keyed members name a section or a scheme
    if (global_name_ == member->string) {
      // A copy, since load_mem() deletes the parsed tree after the walk.
      global_->attach_cjson(member);
      continue;
    }
    sane_config_schm* scheme = new sane_config_schm();
    const std::string text = json::to_string(member, false);
    if (!text.empty() && scheme->load_from_mem(text.c_str(), false)) {
      const std::string name = sane_config_schm::from_hex_letter(member->string, strlen(member->string));
      scheme->set_scheme_name(name.c_str());
      // The creator's reference passes to the entry, so there is no release here.
      schemes_.push_back({name, scheme});
    } else {
      scheme->release();
    }
  }
}

int scanner_cfg::save(const char* file) {
  std::string target;
  if (file && *file) {
    target = file;
  } else {
    if (path_.empty() && scanner_name_.empty()) return kErrNotJson;
    target = path_ + scanner_name_ + ".cfg";
  }
  return write_file_replace(target, to_text(true));
}

// Also repairs the global section itself: a missing version is filled in, and a selection outside
// the list, such as 3 with three schemes, becomes -1.
std::string scanner_cfg::to_text(bool b64) {
  std::string version;
  if (!global_->get_value("ver", version) || version.empty()) init_version();
  int cur = -1;
  if (!global_->get_value(cur_sel_.c_str(), cur) || cur < 0 || cur >= static_cast<int>(schemes_.size()))
    init_select();

  std::string global = global_->to_string(false);
  if (global.empty()) global = "{}";
  std::string text = "{\"" + global_name_ + "\":" + global;
  for (_cfg_schm& entry : schemes_) {
    text += ",\"" + sane_config_schm::to_hex_letter(entry.name.c_str(), entry.name.size()) + "\":";
    text += scheme_text_or_empty(entry.schm);
  }
  text += ",\"" + sane_config_schm::to_hex_letter(default_setting_name_.c_str(), default_setting_name_.size()) +
          "\":" + scheme_text_or_empty(def_schm_);
  text += "}";
  if (b64) {
    base64 codec;
    // The largest unsigned value lies above the range in which encode() breaks lines, so the text
    // is one line.
    text = codec.encode(text.c_str(), text.size(), (unsigned int)-1, true);
  }
  return text;
}

// Appends to the caller's list without clearing it. The first name is a translated label, which
// may differ from the default_setting_name_ that the lookups compare with.
void scanner_cfg::get_all_schemes(std::vector<std::string>& schemes) {
  schemes.push_back(QCoreApplication::translate("QObject", "default_setting").toUtf8().toStdString());
  for (const _cfg_schm& entry : schemes_) schemes.push_back(entry.name);
}

int scanner_cfg::current_index() {
  int cur = -1;
  if (!global_->get_value(cur_sel_.c_str(), cur)) return -1;
  return cur >= 0 && cur < static_cast<int>(schemes_.size()) ? cur : -1;
}

std::vector<scanner_cfg::_cfg_schm>::iterator scanner_cfg::find_scheme(const char* name) {
  for (auto it = schemes_.begin(); it != schemes_.end(); ++it) {
    if (*it == name) return it;
  }
  return schemes_.end();
}

std::string scanner_cfg::get_current_scheme_name() {
  const int cur = current_index();
  return cur >= 0 ? schemes_[cur].name : default_setting_name_;
}

// No name means the selected scheme, and an unknown name gives null. The added reference keeps the
// result alive even if the scheme is removed from the list.
sane_config_schm* scanner_cfg::get_scheme(const char* scheme_name) {
  sane_config_schm* found = nullptr;
  if (!scheme_name || !*scheme_name) {
    const int cur = current_index();
    found = cur >= 0 ? schemes_[cur].schm : def_schm_;
  } else if (default_setting_name_ == scheme_name) {
    found = def_schm_;
  } else {
    auto it = find_scheme(scheme_name);
    if (it != schemes_.end()) found = it->schm;
  }
  if (found) found->add_ref();
  return found;
}

// A name that is not in the list, the default scheme's included, selects -1; the result is true
// either way.
bool scanner_cfg::select_scheme(const char* scheme_name) {
  auto it = find_scheme(scheme_name);
  const int index = it == schemes_.end() ? -1 : static_cast<int>(it - schemes_.begin());
  global_->set_value(cur_sel_.c_str(), index);
  return true;
}

// The scheme is renamed and referenced after the checks, so a refused one is left unchanged.
bool scanner_cfg::add_scheme(sane_config_schm* schm, const char* name) {
  if (!schm) return false;
  const std::string scheme_name = name ? std::string(name) : schm->get_scheme_name();
  if (scheme_name.empty() || scheme_name == global_name_) return false;
  if (find_scheme(scheme_name.c_str()) != schemes_.end()) return false;
  schm->set_scheme_name(scheme_name.c_str());
  schm->add_ref();
  schemes_.push_back({scheme_name, schm});
  return true;
}

bool scanner_cfg::remove_scheme(const char* scheme_name) {
  auto it = find_scheme(scheme_name);
  if (it == schemes_.end()) return false;
  const int removed = static_cast<int>(it - schemes_.begin());
  it->schm->release();
  schemes_.erase(it);

  int cur = -1;
  if (global_->get_value(cur_sel_.c_str(), cur)) {
    // Keeps the selection on the same scheme: with A, B, C and position 2, removing A gives 1,
    // still C, while removing C itself falls back to -1.
    if (cur == removed)
      global_->set_value(cur_sel_.c_str(), -1);
    else if (cur > removed)
      global_->set_value(cur_sel_.c_str(), cur - 1);
  }
  return true;
}

void scanner_cfg::remove_all_schemes() {
  for (_cfg_schm& entry : schemes_) entry.schm->release();
  schemes_.clear();
  def_schm_->remove_config(nullptr);
}

// The entry's name and the scheme's own name change together, because lookups use the former. The
// position stays, so the selection holds. Renaming a scheme to its present name fails as a
// duplicate.
bool scanner_cfg::rename_scheme(const char* from, const char* to) {
  if (!to || find_scheme(to) != schemes_.end()) return false;
  auto it = find_scheme(from);
  if (it == schemes_.end()) return false;
  it->name = to;
  it->schm->set_scheme_name(to);
  return true;
}

// Goes through the scheme's text, so the twin shares no data with the source. It is not added to
// the list, and a null name gives null, not the selected scheme.
sane_config_schm* scanner_cfg::copy_scheme(const char* cp_from_name) {
  if (!cp_from_name) return nullptr;
  sane_config_schm* source = nullptr;
  if (default_setting_name_ == cp_from_name) {
    source = def_schm_;
  } else {
    auto it = find_scheme(cp_from_name);
    if (it == schemes_.end()) return nullptr;
    source = it->schm;
  }
  sane_config_schm* twin = new sane_config_schm();
  twin->load_from_mem(source->to_text_stream(true, true).c_str(), true);
  return twin;
}

std::string scanner_cfg::user_default_scheme_name() { return default_setting_name_; }

}  // namespace gb
