// JSON description of one option, the text `"name" : {...}` that the backend parses.
#include "option_json.h"

#include <cjson/cJSON.h>

#include <memory>

#include "language_texts.h"

namespace wexadriver {

namespace {

const char* type_name(OptionType t) {
  switch (t) {
    case OptionType::Bool: return "bool";
    case OptionType::Int: return "int";
    case OptionType::Float: return "float";
    case OptionType::String: return "string";
    case OptionType::Button: return "button";
    case OptionType::Group: return "group";
  }
  return "";
}

// A text of the default language goes out as its word id, so that the backend shows it in the
// language the user chose; a text the language pack does not know (a token) goes out as it is.
cJSON* text_item(const std::string& text) {
  const int id = text.empty() ? -1 : word_id_of(text);
  return id >= 0 ? cJSON_CreateNumber(id) : cJSON_CreateString(text.c_str());
}

void add_text(cJSON* obj, const char* key, const std::string& text) { cJSON_AddItemToObject(obj, key, text_item(text)); }

void add_value(cJSON* obj, const char* key, const OptionDef& def, const OptionValue& v) {
  switch (def.type) {
    case OptionType::Bool: cJSON_AddBoolToObject(obj, key, v.b); break;
    case OptionType::Int: cJSON_AddNumberToObject(obj, key, v.i); break;
    case OptionType::Float: cJSON_AddNumberToObject(obj, key, v.f); break;
    case OptionType::String:
      if (def.text_list.empty())
        cJSON_AddStringToObject(obj, key, v.s.c_str());
      else
        add_text(obj, key, v.s);
      break;
    case OptionType::Button:
    case OptionType::Group: break;
  }
}

cJSON* make_range(const OptionDef& def, const OptionValues& values) {
  if (def.type == OptionType::String) {
    if (def.text_list.empty()) return nullptr;
    cJSON* a = cJSON_CreateArray();
    for (const std::string& t : def.text_list) cJSON_AddItemToArray(a, text_item(t));
    return a;
  }
  if (def.type == OptionType::Int && !def.int_list.empty()) {
    cJSON* a = cJSON_CreateArray();
    for (int e : def.int_list) cJSON_AddItemToArray(a, cJSON_CreateNumber(e));
    return a;
  }
  if (!def.has_range) return nullptr;
  cJSON* r = cJSON_CreateObject();
  cJSON_AddNumberToObject(r, "min", def.min);
  cJSON_AddNumberToObject(r, "max", values.range_max(def));
  cJSON_AddNumberToObject(r, "step", def.step);
  return r;
}

}  // namespace

std::string option_description(const OptionValues& values, int index) {
  const OptionDef* def = option_def(index);
  if (!def) return "";
  std::unique_ptr<cJSON, void (*)(cJSON*)> obj(cJSON_CreateObject(), cJSON_Delete);
  cJSON* o = obj.get();
  add_text(o, "title", def->title);
  add_text(o, "desc", def->title);
  cJSON_AddStringToObject(o, "type", type_name(def->type));
  if (def->fixed_id) cJSON_AddNumberToObject(o, "fix-id", def->fixed_id);
  if (def->name == "language") {
    // The language option shows the language pack's present language, whoever switched it.
    OptionValue cur;
    cur.s = language_of_code_page(current_code_page());
    add_value(o, "cur", *def, cur);
  } else {
    add_value(o, "cur", *def, values.value(index));
  }
  OptionValue dflt = parse_value_text(*def, def->default_text);
  if (def->axis != AreaAxis::None) {
    // The area's defaults follow the chosen paper: the whole sheet.
    const bool high_edge = def->name == "br-x" || def->name == "br-y";
    dflt.f = high_edge ? values.range_max(*def) : 0.0;
  }
  add_value(o, "default", *def, dflt);
  cJSON_AddNumberToObject(o, "size", def->size);
  if (cJSON* r = make_range(*def, values)) cJSON_AddItemToObject(o, "range", r);
  if (def->type == OptionType::String && !def->text_list.empty()) {
    // Beside the choices in the user's language, their English names: what front ends and scripts
    // name them by, whatever the language.
    cJSON* names = cJSON_CreateArray();
    for (const std::string& t : def->text_list)
      cJSON_AddItemToArray(names, cJSON_CreateString(english_text_of(t).c_str()));
    cJSON_AddItemToObject(o, "range-en", names);
  }
  cJSON_AddBoolToObject(o, "auto", def->can_auto);
  cJSON_AddBoolToObject(o, "readonly", def->read_only);
  cJSON_AddStringToObject(o, "cat", def->advanced ? "advanced" : "base");
  cJSON_AddBoolToObject(o, "enable", values.enabled(index));
  if (def->depend != DependKind::None && !def->conditions.empty()) {
    const char* key = def->depend == DependKind::Any ? "depend_or" : "depend_and";
    // A single condition is written as a string, several as an array; the backend reads both.
    if (def->conditions.size() == 1) {
      cJSON_AddStringToObject(o, key, condition_text(def->conditions.front()).c_str());
    } else {
      cJSON* a = cJSON_CreateArray();
      for (const Condition& c : def->conditions)
        cJSON_AddItemToArray(a, cJSON_CreateString(condition_text(c).c_str()));
      cJSON_AddItemToObject(o, key, a);
    }
  }
  char* printed = cJSON_PrintUnformatted(o);
  if (!printed) return "";
  std::string out = "\"" + def->name + "\" : " + printed;
  cJSON_free(printed);
  return out;
}

}  // namespace wexadriver
