// New model names of the old driver's device names, built from the product's firm and model data.
#include "model_from_pid.h"

#include <string.h>

#include "product_config_data.h"

namespace updater {

namespace {

// Turns an old device name into a new one in two stages: the start of the name picks a firm, then
// that firm's rule makes the model part from the text after the model-series fragment. Each rule
// first looks for an exact match in its firm's fixed rows and builds a stem from the id only when
// no row fits. The functions share no state, so they can be called in any order.
template <size_t N>
const char* fixed_model(const product_config::FixedModelRow (&rows)[N], const std::string& pid) {
  for (const auto& row : rows) {
    if (pid == row.pid) return row.model;
  }
  return nullptr;
}

// Character `index` of the product id, or nothing when the id is shorter.
std::string pid_char(const std::string& pid, size_t index) {
  return index < pid.size() ? pid.substr(index, 1) : std::string();
}

bool starts_with(const std::string& text, const char* start) { return text.compare(0, strlen(start), start) == 0; }

}  // namespace

std::string zt_model_from_pid(const char* pid) {
  const std::string id = pid ? pid : "";
  if (const char* model = fixed_model(product_config::kMakerFixedRows, id)) return model;
  // Without a fixed row, "2100" gives "G200 - 2100": only the first character of the id enters the
  // stem.
  return std::string(1, product_config::kSeriesLetter) + pid_char(id, 0) + "00 - " + id;
}

std::string pnr_model_from_pid(const char* pid) {
  const std::string id = pid ? pid : "";
  if (const char* model = fixed_model(product_config::kSecondOemFixedRows, id)) return model;
  // This stem reads the second and third characters instead: "2400" gives "G40S - 2400".
  return std::string(1, product_config::kSeriesLetter) + pid_char(id, 1) + pid_char(id, 2) +
         product_config::kStemSuffixLetter + " - " + id;
}

std::string mk_model_from_pid(const char* pid) {
  const std::string id = pid ? pid : "";
  const char* model = fixed_model(product_config::kFirstOemFixedRows, id);
  // These fixed rows hold the bare model, so the id is appended either way: "1060" gives "MK960 -
  // 1060", "5000" gives "MKS5000 - 5000".
  return (model ? std::string(model) : product_config::kFirstOemModelPrefix + id) + " - " + id;
}

std::string device_name_from_old_name(const std::string& old_name) {
  using Rule = std::string (*)(const char*);
  struct FirmRule {
    const product_config::Firm& firm;
    Rule rule;
  };
  const FirmRule firms[] = {
      {product_config::kMaker, zt_model_from_pid},
      {product_config::kFirstOem, mk_model_from_pid},
      {product_config::kSecondOem, pnr_model_from_pid},
  };
  for (const FirmRule& entry : firms) {
    if (!starts_with(old_name, entry.firm.old_name_start)) continue;
    const size_t at = old_name.find(product_config::kModelSeriesFragment);
    // Without the fragment the rule still runs, on an empty id.
    const std::string pid =
        at == std::string::npos ? std::string() : old_name.substr(at + strlen(product_config::kModelSeriesFragment));
    return entry.firm.new_name_prefix + entry.rule(pid.c_str());
  }
  if (!old_name.empty() && static_cast<unsigned char>(old_name[0]) >= 128) return std::string();
  return old_name;
}

}  // namespace updater
