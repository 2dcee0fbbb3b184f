// Device report messages: a cJSON tree per payload, printed on one line with ", " and ": " separators.
#include "frame/device_report.h"

#include <cjson/cJSON.h>
#include <string.h>

#include <memory>

#include "frame/app_cfg.h"
#include "frame/app_string.h"

namespace {

using JsonPtr = std::unique_ptr<cJSON, decltype(&cJSON_Delete)>;

// A JSON string literal (quotes and escapes) through cJSON's own printer.
std::string jsonString(const char* text) {
  // cJSON allocates the printed text separately from the item, so it is copied and released with
  // cJSON_free. If creating or printing the item fails, the empty JSON string keeps the
  // surrounding payload well formed.
  JsonPtr item(cJSON_CreateString(text ? text : ""), &cJSON_Delete);
  char* printed = item ? cJSON_PrintUnformatted(item.get()) : nullptr;
  if (!printed) return "\"\"";
  std::string result(printed);
  cJSON_free(printed);
  return result;
}

// Prints objects and strings in member order with the report's spacing: {"a": "x", "b": {...}}.
std::string printCompact(const cJSON* item) {
  if (cJSON_IsObject(item)) {
    std::string out = "{";
    for (const cJSON* child = item->child; child; child = child->next) {
      if (child != item->child) out += ", ";
      out += jsonString(child->string) + ": " + printCompact(child);
    }
    return out + "}";
  }
  if (cJSON_IsString(item)) return jsonString(item->valuestring);
  return "null";  // reports hold nothing else
}

struct Ids {
  std::string product;
  std::string device;
};

// Both ids are read once per report and then shared by topic and payload, so the two name the same
// device even if config.ini changes between reports.
Ids readIds() {
  Ids ids;
  ids.product = getStdString(getCfgValue("mqtt", "productId", QString("KPRV-NT")));
  ids.device = getStdString(getCfgValue("mqtt", "deviceId", QString("testID")));
  return ids;
}

// `kind` brings its own leading slash: with the default ids, "/online" gives
// "/KPRV-NT/testID/online".
std::string topicOf(const Ids& ids, const char* kind) { return "/" + ids.product + "/" + ids.device + kind; }

void addText(cJSON* object, const char* key, const char* value) {
  // The object takes over the new string item and cJSON copies the key, so neither needs releasing
  // here and `value` may be a temporary.
  cJSON_AddItemToObject(object, key, cJSON_CreateString(value ? value : ""));
}

DeviceReport presenceReport(const char* kind) {
  const Ids ids = readIds();
  DeviceReport report;
  report.topic = topicOf(ids, kind);
  // Deleting the root frees the whole tree; the payload is a separate std::string and outlives it.
  // With the default id it reads {"deviceId": "testID"}.
  JsonPtr root(cJSON_CreateObject(), &cJSON_Delete);
  addText(root.get(), "deviceId", ids.device.c_str());
  report.payload = printCompact(root.get());
  return report;
}

}  // namespace

DeviceReport buildOnlineReport() { return presenceReport("/online"); }

DeviceReport buildOfflineReport() { return presenceReport("/offline"); }

DeviceReport buildDevicePropertiesReport(const char* ip, const char* sysVersion, const char* deviceModel,
                                         const char* companyCode) {
  const Ids ids = readIds();
  DeviceReport report;
  report.topic = topicOf(ids, "/properties/report");
  JsonPtr root(cJSON_CreateObject(), &cJSON_Delete);
  addText(root.get(), "deviceId", ids.device.c_str());
  // A plain pointer, because the root takes this object over when it is attached below; a JsonPtr
  // here would free it a second time. Members are printed in the order they are added, so deviceId
  // comes before properties.
  cJSON* properties = cJSON_CreateObject();
  addText(properties, "ip", ip);
  addText(properties, "sysVersion", sysVersion);
  addText(properties, "deviceModel", deviceModel);
  addText(properties, "companyCode", companyCode);
  cJSON_AddItemToObject(root.get(), "properties", properties);
  report.payload = printCompact(root.get());
  return report;
}

void mqtt_init() {}

void mqtt_deinit() {}

int mqtt_publish(const char* /*topic*/, const char* /*payload*/, bool /*retain*/) {
  // The switch is read as the publish step would; with no transport nothing leaves the program.
  (void)getCfgValue("mqtt", "enable", 0);
  return 0;
}

int mqtt_pulish_online() {
  const DeviceReport report = buildOnlineReport();
  // The pointers refer to the local report and end with it, so a publish step that keeps the texts
  // beyond its return needs its own copies.
  return mqtt_publish(report.topic.c_str(), report.payload.c_str(), false);
}

int mqtt_pulish_offline() {
  const DeviceReport report = buildOfflineReport();
  return mqtt_publish(report.topic.c_str(), report.payload.c_str(), false);
}

int mqtt_publish_device_properties(const char* ip, const char* sysVersion, const char* deviceModel,
                                   const char* companyCode) {
  const DeviceReport report = buildDevicePropertiesReport(ip, sysVersion, deviceModel, companyCode);
  return mqtt_publish(report.topic.c_str(), report.payload.c_str(), false);
}

std::string fixedFieldText(const char* field, size_t size) {
  if (!field) return std::string();
  // The search stops at `size`, so a full field is never read past its end: the four bytes 'a',
  // 'b', 0, 'x' give "ab", while 'a', 'b', 'c', 'd' give all four. A null field gives an empty
  // text.
  const void* end = memchr(field, '\0', size);
  return std::string(field, end ? static_cast<const char*>(end) - field : size);
}
