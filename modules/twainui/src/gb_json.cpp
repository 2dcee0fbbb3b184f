// Reference counting and the JSON tree wrapper with '/'-separated paths over cJSON.
#include "gb_json.h"
#include "number_convert.h"

#include <limits.h>
#include <stdio.h>
#include <string.h>

#include <cmath>

namespace gb {

// Wraps a cJSON tree in a reference-counted object and reads or writes its nodes by path. find()
// is the lookup behind the path getters, the setters, remove() and change_key(); for a setter it
// also creates missing nodes, which the setter then fills in place. The tree in obj_ is tied to a
// walk cursor, so a new tree goes in through replace_tree(), and remove() and the tree-moving
// set_value() adjust the cursor. is_array_ decides whether a null path may append to the root.
refer::refer() : ref_(1) {}

refer::~refer() = default;

int64_t refer::add_ref() { return ++ref_; }

// The count is copied first because ref_ is gone after the delete; a result of 0 means the pointer
// is dead.
int64_t refer::release() {
  int64_t left = --ref_;
  if (left == 0) delete this;
  return left;
}

namespace {

// Keeps the non-empty pieces: "/a//b/" gives "a" and "b". A null path, "" and "/" give an empty
// list, which find() answers with null.
std::vector<std::string> split_path(const char* path) {
  std::vector<std::string> segments;
  if (!path) return segments;
  const char* start = path;
  for (const char* p = path;; ++p) {
    if (*p == '/' || *p == '\0') {
      if (p > start) segments.emplace_back(start, p - start);
      if (*p == '\0') break;
      start = p + 1;
    }
  }
  return segments;
}

// Uses cJSON's allocator because the copy becomes a key or value string that cJSON_Delete() or
// cJSON_free() later releases.
char* copy_text(const char* text) {
  size_t bytes = strlen(text) + 1;
  char* copy = static_cast<char*>(cJSON_malloc(bytes));
  if (copy) memcpy(copy, text, bytes);
  return copy;
}

bool is_container(const cJSON* node) { return cJSON_IsObject(node) || cJSON_IsArray(node); }

// Keeps only the flag that says the key is not owned; the value type is set by the caller.
int keep_key_flag(const cJSON* node) { return node->type & cJSON_StringIsConst; }

}  // namespace

json::json(const char* text) {
  memset(&walk_head_, 0, sizeof walk_head_);
  attach_text(text);
}

json::~json() { replace_tree(nullptr); }

// Takes ownership of the new tree and frees the old one. is_array_ is left alone, so a caller that
// changes the kind of root sets it.
void json::replace_tree(cJSON* tree) {
  if (obj_) cJSON_Delete(obj_);
  obj_ = tree;
  cur_child_ = nullptr;  // a cursor never outlives the tree it walked
  walk_head_.next = nullptr;
}

// The old tree goes first, so null or unparsable text leaves the object without a tree.
bool json::attach_text(const char* text) {
  replace_tree(nullptr);
  if (!text) return false;
  cJSON* tree = cJSON_Parse(text);
  if (!tree) return false;
  replace_tree(tree);
  is_array_ = cJSON_IsArray(tree);
  return true;
}

// Copies by printing and parsing again; the node's own key is not in that text, so the copy is an
// unnamed root. The node must not belong to this object's tree, which is freed before the
// printing.
bool json::attach_cjson(cJSON* node) {
  replace_tree(nullptr);
  if (!node) return false;
  std::string text = to_string(node, false);
  if (text.empty()) return false;
  cJSON* tree = cJSON_Parse(text.c_str());
  if (!tree) return false;
  replace_tree(tree);
  is_array_ = cJSON_IsArray(tree);
  return true;
}

bool json::create_empty(bool array) {
  replace_tree(create_element(array));
  is_array_ = array;
  return obj_ != nullptr;
}

void json::clear() { replace_tree(nullptr); }

std::string json::to_string(bool formatted) const { return to_string(obj_, formatted); }

std::string json::to_string(cJSON* node, bool formatted) {
  if (!node) return std::string();
  char* text = formatted ? cJSON_Print(node) : cJSON_PrintUnformatted(node);
  if (!text) return std::string();
  std::string result(text);
  cJSON_free(text);
  return result;
}

int json::count() const { return obj_ ? cJSON_GetArraySize(obj_) : 0; }

cJSON* json::create_element(bool array) { return array ? cJSON_CreateArray() : cJSON_CreateObject(); }

cJSON* json::create_element_with_name(const char* name) {
  cJSON* node = cJSON_CreateObject();
  if (!node) return nullptr;
  node->string = copy_text(name ? name : "");
  if (!node->string) {
    cJSON_Delete(node);
    return nullptr;
  }
  return node;
}

// Keys are compared with exact case and the first match wins; unnamed array items match nothing.
cJSON* json::find_sibling(cJSON* first, const char* name, cJSON** prev) {
  cJSON* before = nullptr;
  for (cJSON* node = first; node; node = node->next) {
    if (node->string && name && strcmp(node->string, name) == 0) {
      if (prev) *prev = before;
      return node;
    }
    before = node;
  }
  if (prev) *prev = before;
  return nullptr;
}

// Empties the value but keeps the key and the sibling links, so a setter can overwrite a member
// without moving it. The node stays a valid null until the caller sets its type. A string marked
// as a reference is not owned and not freed.
void json::free_node_data(cJSON* node) {
  if (node->child) cJSON_Delete(node->child);
  node->child = nullptr;
  if (node->valuestring && !(node->type & cJSON_IsReference)) cJSON_free(node->valuestring);
  node->valuestring = nullptr;
  node->valueint = 0;
  node->valuedouble = 0;
  node->type = keep_key_flag(node) | cJSON_NULL;
}

// Goes down one segment at a time with holder one level behind node. Writing 5 at "a/b" into
// {"a":1} finds a, turns it into an object, adds b, and gives {"a":{"b":5}} once the setter has
// stored the number. Nodes created before a failed allocation stay in the tree.
cJSON* json::find(const char* path, bool create, cJSON** parent) {
  std::vector<std::string> segments = split_path(path);
  if (segments.empty()) return nullptr;
  if (!obj_) {
    if (!create) return nullptr;
    replace_tree(create_element(false));
    if (!obj_) return nullptr;
    is_array_ = false;
  }
  cJSON* holder = nullptr;
  cJSON* node = obj_;
  for (const std::string& segment : segments) {
    cJSON* hit = find_sibling(node->child, segment.c_str(), nullptr);
    if (!hit) {
      if (!create) return nullptr;
      // A member written below a plain value turns that value into an object, so that the write
      // shows in the printed text instead of hanging under a number or a string.
      if (!is_container(node)) {
        free_node_data(node);
        node->type = keep_key_flag(node) | cJSON_Object;
      }
      hit = create_element_with_name(segment.c_str());
      if (!hit || !cJSON_AddItemToArray(node, hit)) {
        if (hit) cJSON_Delete(hit);
        return nullptr;
      }
    }
    holder = node;
    node = hit;
  }
  if (parent) *parent = holder;
  return node;
}

// The number 300 becomes "300" with integer set and "300.000000" without. Strings come out without
// quotes, so the string "true" and the boolean give the same text.
std::string json::get_value_as_string(cJSON* node, bool integer) {
  if (cJSON_IsFalse(node)) return "false";
  if (cJSON_IsTrue(node)) return "true";
  if (cJSON_IsNull(node)) return "null";
  if (cJSON_IsNumber(node)) {
    // Large enough for "%f" of any double (up to 309 integer digits).
    char text[400];
    if (integer)
      snprintf(text, sizeof text, "%d", node->valueint);
    else
      snprintf(text, sizeof text, "%f", node->valuedouble);
    return text;
  }
  if (cJSON_IsString(node)) return node->valuestring ? node->valuestring : "";
  if (is_container(node)) return to_string(node, false);
  return std::string();
}

bool json::child_value(std::string& value, std::string* name) {
  value.clear();
  if (!cur_child_) return false;
  value = get_value_as_string(cur_child_, false);
  if (name && cur_child_->string) *name = cur_child_->string;
  return true;
}

bool json::first_child(std::string& value, std::string* name) {
  cur_child_ = obj_ ? obj_->child : nullptr;
  walk_head_.next = nullptr;
  return child_value(value, name);
}

bool json::next_child(std::string& value, std::string* name) {
  // The cursor may be walk_head_, whose next is the member to visit after a removal at the front.
  // Past the end it stays null until first_child() restarts the walk.
  if (cur_child_) cur_child_ = cur_child_->next;
  return child_value(value, name);
}

// Like the int, double and string getters, it leaves v untouched on a missing node or another
// type, so callers can preset a default.
bool json::get_value(const char* path, bool& v) {
  cJSON* node = find(path, false);
  if (!node || !cJSON_IsBool(node)) return false;
  v = cJSON_IsTrue(node);
  return true;
}

bool json::get_value(const char* path, int& v) {
  cJSON* node = find(path, false);
  if (!node || !cJSON_IsNumber(node)) return false;
  v = node->valueint;
  return true;
}

bool json::get_value(const char* path, double& v) {
  cJSON* node = find(path, false);
  if (!node || !cJSON_IsNumber(node)) return false;
  v = node->valuedouble;
  return true;
}

bool json::get_value(const char* path, std::string& v) {
  cJSON* node = find(path, false);
  if (!node || !cJSON_IsString(node)) return false;
  v = node->valuestring ? node->valuestring : "";
  return true;
}

// A missing node leaves child unwritten, so a caller that tests or releases it afterwards must
// start it at null.
bool json::get_value(const char* path, json*& child) {
  cJSON* node = find(path, false);
  if (!node) return false;
  child = new json();
  if (!child->attach_cjson(node)) {
    child->release();
    child = nullptr;
    return false;
  }
  return true;
}

bool json::get_value_as_string(const char* path, std::string& v, bool integer) {
  cJSON* node = find(path, false);
  if (!node) return false;
  v = get_value_as_string(node, integer);
  return true;
}

bool json::get_as_array(const char* path, std::vector<std::string>& out) {
  out.clear();
  cJSON* node = find(path, false);
  if (!node || !cJSON_IsArray(node)) return false;
  for (cJSON* item = node->child; item; item = item->next) {
    if (cJSON_IsNumber(item))
      out.push_back(std::to_string(item->valueint));
    else if (cJSON_IsString(item))
      out.push_back(item->valuestring ? item->valuestring : "");
    else
      out.push_back(to_string(item, true));
  }
  return true;
}

// Takes ownership of item in every case: it is linked into the root or deleted, also when the
// result is false.
bool json::append_element(cJSON* item) {
  if (!item) return false;
  if (!obj_) {
    replace_tree(create_element(true));
    if (!obj_) {
      cJSON_Delete(item);
      return false;
    }
  }
  if (!cJSON_AddItemToArray(obj_, item)) {
    cJSON_Delete(item);
    return false;
  }
  return true;
}

// A null path appends to an array root and is refused otherwise; an empty path names no node and
// fails.
bool json::set_value(const char* path, bool v) {
  if (!path) {
    if (is_array_) append_element(cJSON_CreateBool(v));
    return is_array_;
  }
  cJSON* node = find(path, true);
  if (!node) return false;
  free_node_data(node);
  node->type = keep_key_flag(node) | (v ? cJSON_True : cJSON_False);
  return true;
}

bool json::set_value(const char* path, int v) {
  if (!path) {
    if (is_array_) append_element(cJSON_CreateNumber(v));
    return is_array_;
  }
  cJSON* node = find(path, true);
  if (!node) return false;
  free_node_data(node);
  node->type = keep_key_flag(node) | cJSON_Number;
  node->valueint = v;
  node->valuedouble = v;
  return true;
}

bool json::set_value(const char* path, double v) {
  if (!path) {
    if (is_array_) {
      cJSON* item = cJSON_CreateNumber(0);
      if (item) {
        item->valuedouble = v;
        item->valueint = saturatingInt(v);
      }
      append_element(item);
    }
    return is_array_;
  }
  cJSON* node = find(path, true);
  if (!node) return false;
  free_node_data(node);
  node->type = keep_key_flag(node) | cJSON_Number;
  node->valuedouble = v;
  node->valueint = saturatingInt(v);
  return true;
}

bool json::set_value(const char* path, std::string v) { return set_value(path, v.c_str()); }

bool json::set_value(const char* path, const char* v) {
  if (!v) v = "";
  if (!path) {
    if (is_array_) append_element(cJSON_CreateString(v));
    return is_array_;
  }
  // Copied before the tree is touched: v may point into the string that free_node_data() frees,
  // and a failed copy leaves the tree unchanged.
  char* text = copy_text(v);
  if (!text) return false;
  cJSON* node = find(path, true);
  if (!node) {
    cJSON_free(text);
    return false;
  }
  free_node_data(node);
  node->type = keep_key_flag(node) | cJSON_String;
  node->valuestring = text;
  return true;
}

// Links the other tree in without copying it. If other has no tree, a path receives a JSON null
// and an append adds nothing.
bool json::set_value(const char* path, json* other) {
  if (!other || other == this) return false;
  if (!path) {
    if (is_array_ && other->obj_) {
      cJSON* moved = other->obj_;
      other->obj_ = nullptr;
      other->replace_tree(nullptr);
      append_element(moved);
    }
    return is_array_;
  }
  cJSON* holder = nullptr;
  cJSON* node = find(path, true, &holder);
  if (!node || !holder) return false;
  cJSON* moved = other->obj_ ? other->obj_ : cJSON_CreateNull();
  if (!moved) return false;
  // Cleared first, so that replace_tree() resets the other object's cursor without deleting the
  // tree being moved.
  other->obj_ = nullptr;
  other->replace_tree(nullptr);

  // The new node takes the old one's key and place in the member list.
  if (moved->string && !(moved->type & cJSON_StringIsConst)) cJSON_free(moved->string);
  moved->string = node->string;
  moved->type = (moved->type & ~cJSON_StringIsConst) | keep_key_flag(node);
  // The key now belongs to moved; left here, it would be freed together with node during the
  // replacement.
  node->string = nullptr;
  node->type &= ~cJSON_StringIsConst;
  if (cur_child_ == node) cur_child_ = moved;
  if (walk_head_.next == node) walk_head_.next = moved;
  cJSON_ReplaceItemViaPointer(holder, node, moved);
  return true;
}

bool json::remove(const char* path) {
  if (!obj_) return false;
  cJSON* holder = nullptr;
  cJSON* node = find(path, false, &holder);
  if (!node || !holder) return false;

  // Keep a running walk in step: the next next_child() yields the member after the removed one.
  if (cur_child_ == node) {
    // The first item's prev in a cJSON list points to the last item, so walk_head_ serves as the
    // place before the first. With a, b, c: removing b while on it puts the cursor on a, and the
    // next step gives c; removing a leaves walk_head_ pointing at b.
    if (node == obj_->child) {
      walk_head_.next = node->next;
      cur_child_ = &walk_head_;
    } else {
      cur_child_ = node->prev;
    }
  } else if (cur_child_ == &walk_head_ && walk_head_.next == node) {
    walk_head_.next = node->next;
  }
  // Detaching clears the node's links, so the cursor has to be adjusted before this step.
  cJSON_Delete(cJSON_DetachItemViaPointer(holder, node));
  return true;
}

// Value and position stay. The new key is one literal name, so a '/' in it would put the member
// out of a path's reach.
bool json::change_key(const char* path, const char* key) {
  if (!obj_ || !key || !*key || !path || !*path) return false;
  cJSON* node = find(path, false);
  if (!node) return false;
  char* text = copy_text(key);
  if (!text) return false;
  if (node->string && !(node->type & cJSON_StringIsConst)) cJSON_free(node->string);
  node->string = text;
  node->type &= ~cJSON_StringIsConst;
  return true;
}

}  // namespace gb
