// JSON wrapper of the backend: one owned cJSON tree with '/'-path lookup and typed reads.
#ifndef ZTSANE_JSON_H
#define ZTSANE_JSON_H

#include <string>
#include <vector>

#include <cjson/cJSON.h>

// Owns one parsed tree (deleted with the object); nodes handed out by find() belong to the tree.
class json {
 public:
  explicit json(char* text = nullptr);
  ~json();
  json(const json&) = delete;
  json& operator=(const json&) = delete;

  bool attach_text(char* text);
  bool attach_cjson(cJSON* node);  // deep copy; the caller keeps its node
  void clear();

  std::string to_string();
  static std::string to_string(cJSON* node);
  std::string key();

  cJSON* find(const char* path);
  static cJSON* find_child(cJSON* parent, const char* key);

  bool get_value(const char* path, bool& value);
  bool get_value(const char* path, int& value);
  bool get_value(const char* path, double& value);
  bool get_value(const char* path, std::string& value);
  bool get_value(const char* path, json*& value);  // a new object the caller deletes
  bool get_value_as_string(const char* path, std::string& value, bool integer);
  static std::string get_value_as_string(cJSON* node, bool integer);

  bool first_child(std::string& value);
  bool next_child(std::string& value);

  bool value(bool& value);
  bool value(int& value);
  bool value(double& value);
  bool value(std::string& value);

  bool get_as_array(const char* path, std::vector<std::string>& values);

  bool set_value(const char* path, bool value);
  bool set_value(const char* path, int value);
  bool set_value(const char* path, double value);
  bool set_value(const char* path, std::string value);

 private:
  cJSON* root_ = nullptr;
  cJSON* cursor_ = nullptr;  // member of root_, not owned
};

extern "C" {
// Copy of `text` with every three-byte UTF-8 sequence written as \uXXXX; malloc'ed, the caller
// frees it. Null for a null text.
__attribute__((visibility("default"))) char* cJSON_utf8_2_unic(const char* text);
}

#endif
