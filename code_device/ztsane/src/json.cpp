// JSON wrapper of the backend: path lookup, typed reads and writes, iteration, UTF-8 escaping.
#include "json.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {

// Typed reads shared by get_value and value.
bool read_bool(cJSON* node, bool& value) {
  // On a missing node or another type the readers return false and leave value as it was, so a
  // caller can preset a default.
  if (!node || !cJSON_IsBool(node)) return false;
  value = cJSON_IsTrue(node);
  return true;
}
bool read_int(cJSON* node, int& value) {
  if (!node || !cJSON_IsNumber(node)) return false;
  // cJSON fills valueint by truncating and clamping to the int range: 2.7 reads as 2.
  value = node->valueint;
  return true;
}
bool read_double(cJSON* node, double& value) {
  if (!node || !cJSON_IsNumber(node)) return false;
  value = node->valuedouble;
  return true;
}
bool read_string(cJSON* node, std::string& value) {
  if (!node || !cJSON_IsString(node)) return false;
  value = node->valuestring ? node->valuestring : "";
  return true;
}

std::string print_node(cJSON* node) {
  // cJSON_Print allocates the text, so it is copied and then released with cJSON_free. A failed
  // print gives an empty string.
  char* text = cJSON_Print(node);
  if (!text) return "";
  std::string out(text);
  cJSON_free(text);
  return out;
}

// Turns a node into a plain value: its text and its members go.
void strip_node(cJSON* node) {
  // A node flagged as a reference borrows its text and members, so these are only unlinked, not
  // freed. Callers must therefore clear cJSON_IsReference after this call, not before.
  if (node->valuestring && !(node->type & cJSON_IsReference)) free(node->valuestring);
  node->valuestring = nullptr;
  if (node->child && !(node->type & cJSON_IsReference)) cJSON_Delete(node->child);
  node->child = nullptr;
}

}  // namespace

json::json(char* text) { attach_text(text); }

json::~json() { clear(); }

// The previous tree goes first, even when text is null or does not parse; after a failure the
// object is empty. The text buffer is not freed here.
bool json::attach_text(char* text) {
  clear();
  if (text) root_ = cJSON_Parse(text);
  return root_ != nullptr;
}

// Copies by printing and parsing again, so the caller keeps its node and the two trees share
// nothing. The node must not belong to this object's own tree, which clear() frees before the
// print. The node's own member name is not printed and so is not copied.
bool json::attach_cjson(cJSON* node) {
  clear();
  if (!node) return false;
  char* text = cJSON_Print(node);
  if (!text) return false;
  root_ = cJSON_Parse(text);
  cJSON_free(text);
  return root_ != nullptr;
}

void json::clear() {
  if (root_) cJSON_Delete(root_);
  root_ = nullptr;
  // The cursor points into the tree just deleted, so it must be reset with it.
  cursor_ = nullptr;
}

std::string json::to_string() { return root_ ? print_node(root_) : ""; }

std::string json::to_string(cJSON* node) { return node ? print_node(node) : ""; }

std::string json::key() { return root_ && root_->string ? root_->string : ""; }

// Walks member names separated by slashes; a null or empty path means the root. Extra slashes are
// skipped, so "/a//b/" finds the same node as "a/b". The result still belongs to the tree and is
// valid until the tree changes.
cJSON* json::find(const char* path) {
  if (!path || !*path) return root_;
  cJSON* node = root_;
  const char* p = path;
  while (node && *p) {
    while (*p == '/') ++p;
    if (!*p) break;
    const char* end = strchr(p, '/');
    size_t n = end ? size_t(end - p) : strlen(p);
    std::string segment(p, n);
    // A missing segment makes node null, which ends the loop and is returned as not found.
    node = find_child(node, segment.c_str());
    p += n;
  }
  return node;
}

cJSON* json::find_child(cJSON* parent, const char* key) {
  if (!parent || !key) return nullptr;
  // Names are compared with case, and the first of duplicate names wins. Array elements carry no
  // name, so a path cannot reach them.
  for (cJSON* c = parent->child; c; c = c->next) {
    if (c->string && strcmp(c->string, key) == 0) return c;
  }
  return nullptr;
}

bool json::get_value(const char* path, bool& value) { return read_bool(find(path), value); }
bool json::get_value(const char* path, int& value) { return read_int(find(path), value); }
bool json::get_value(const char* path, double& value) { return read_double(find(path), value); }
bool json::get_value(const char* path, std::string& value) { return read_string(find(path), value); }

// Gives the caller a separate copy to delete; changes to it do not reach this tree. True means
// that the path exists, while value is null if the copy could not be made, so the pointer needs
// its own check.
bool json::get_value(const char* path, json*& value) {
  cJSON* node = find(path);
  if (!node) return false;
  value = new json();
  if (!value->attach_cjson(node)) {
    delete value;
    value = nullptr;
  }
  return true;
}

bool json::get_value_as_string(const char* path, std::string& value, bool integer) {
  cJSON* node = find(path);
  if (!node) return false;
  value = get_value_as_string(node, integer);
  return true;
}

// Strings come back without quotes, arrays and objects as JSON text. The integer flag affects
// numbers only: 2.5 gives "2" with it and "2.500000" without.
std::string json::get_value_as_string(cJSON* node, bool integer) {
  if (!node) return "";
  if (cJSON_IsFalse(node)) return "false";
  if (cJSON_IsTrue(node)) return "true";
  if (cJSON_IsNull(node)) return "null";
  if (cJSON_IsNumber(node)) {
    char buf[40];
    if (integer)
      snprintf(buf, sizeof buf, "%d", node->valueint);
    else
      snprintf(buf, sizeof buf, "%f", node->valuedouble);
    return buf;
  }
  if (cJSON_IsString(node)) return node->valuestring ? node->valuestring : "";
  return print_node(node);
}

// Starts the iteration that next_child continues. The return value, not the text, marks the end,
// since a child holding an empty string also yields an empty value.
bool json::first_child(std::string& value) {
  cursor_ = root_ ? root_->child : nullptr;
  value.clear();
  if (!cursor_) return false;
  value = get_value_as_string(cursor_, false);
  return true;
}

bool json::next_child(std::string& value) {
  // Past the last child the cursor stays null, so further calls keep returning false until
  // first_child starts again.
  if (cursor_ && cursor_->next) cursor_ = cursor_->next;
  else cursor_ = nullptr;
  value.clear();
  if (!cursor_) return false;
  value = get_value_as_string(cursor_, false);
  return true;
}

bool json::value(bool& value) { return read_bool(root_, value); }
bool json::value(int& value) { return read_int(root_, value); }
bool json::value(double& value) { return read_double(root_, value); }
bool json::value(std::string& value) { return read_string(root_, value); }

// Numbers are written as integers whatever their fraction: [1.9, "a", true] gives "1", "a" and
// "true". The list is emptied even when the path is missing or is no array.
bool json::get_as_array(const char* path, std::vector<std::string>& values) {
  values.clear();
  cJSON* node = find(path);
  if (!node || !cJSON_IsArray(node)) return false;
  for (cJSON* c = node->child; c; c = c->next) {
    if (cJSON_IsNumber(c)) {
      char buf[40];
      snprintf(buf, sizeof buf, "%d", c->valueint);
      values.push_back(buf);
    } else if (cJSON_IsString(c)) {
      values.push_back(c->valuestring ? c->valuestring : "");
    } else {
      values.push_back(print_node(c));
    }
  }
  return true;
}

bool json::set_value(const char* path, bool value) {
  cJSON* node = find(path);
  if (!node) return false;
  strip_node(node);
  // The low byte holds the node's type and the higher bits its flags. Keeping those preserves
  // cJSON_StringIsConst, which tells cJSON not to free the member name.
  node->type = (node->type & ~0xFF) | (value ? cJSON_True : cJSON_False);
  node->type &= ~cJSON_IsReference;
  return true;
}

// A double holds every int exactly, so going through the double overload loses nothing.
bool json::set_value(const char* path, int value) { return set_value(path, double(value)); }

bool json::set_value(const char* path, double value) {
  cJSON* node = find(path);
  if (!node) return false;
  strip_node(node);
  node->type = (node->type & ~0xFF & ~cJSON_IsReference) | cJSON_Number;
  // The helper sets valueint and valuedouble together, clamping the integer, so read_int and
  // read_double both see the new number.
  cJSON_SetNumberHelper(node, value);
  return true;
}

bool json::set_value(const char* path, std::string value) {
  cJSON* node = find(path);
  if (!node) return false;
  // Allocated before the node is stripped, so a failed allocation leaves the old value in place.
  // The node owns the copy afterwards.
  char* copy = static_cast<char*>(malloc(value.size() + 4));
  if (!copy) return false;
  memcpy(copy, value.c_str(), value.size() + 1);
  strip_node(node);
  node->type = (node->type & ~0xFF & ~cJSON_IsReference) | cJSON_String;
  node->valuestring = copy;
  return true;
}

extern "C" char* cJSON_utf8_2_unic(const char* text) {
  if (!text) return nullptr;
  size_t n = strlen(text);
  char* out = static_cast<char*>(malloc(n * 3 + 8));
  if (!out) return nullptr;
  const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
  size_t o = 0;
  for (size_t i = 0; i < n;) {
    if (s[i] >= 0xE0 && s[i] <= 0xEF && i + 2 < n && (s[i + 1] & 0xC0) == 0x80 && (s[i + 2] & 0xC0) == 0x80) {
      unsigned cp = ((s[i] & 0x0Fu) << 12) | ((s[i + 1] & 0x3Fu) << 6) | (s[i + 2] & 0x3Fu);
      // 6 characters plus the terminator snprintf writes; the block has room for 3 per input byte.
      snprintf(out + o, 7, "\\u%04X", cp);
      o += 6;
      i += 3;
    } else {
      out[o++] = static_cast<char>(s[i++]);
    }
  }
  out[o] = '\0';
  return out;
}
