// Device report messages (online, offline, device properties): topics and JSON payloads, built and dropped.
#ifndef DEVICE_REPORT_H
#define DEVICE_REPORT_H

#include <string>

// One report: its topic ("/<product id>/<device id>/online", ...) and its single-line JSON payload.
struct DeviceReport {
  std::string topic;
  std::string payload;
};

// The builders read [mqtt] productId (default "KPRV-NT") and deviceId (default "testID") of config.ini on
// every call. Values go into the JSON as escaped strings, so any text gives valid JSON; texts without
// quotes, backslashes or control characters come out exactly as given. A null text counts as empty.
DeviceReport buildOnlineReport();
DeviceReport buildOfflineReport();
DeviceReport buildDevicePropertiesReport(const char* ip, const char* sysVersion, const char* deviceModel,
                                         const char* companyCode);

// No message client is attached: these set up and take down nothing.
void mqtt_init();
void mqtt_deinit();
// The publish step: reads [mqtt] enable and sends nothing. Answers 0.
int mqtt_publish(const char* topic, const char* payload, bool retain);
// Build a report, hand it to the publish step, answer 0.
int mqtt_pulish_online();
int mqtt_pulish_offline();
int mqtt_publish_device_properties(const char* ip, const char* sysVersion, const char* deviceModel,
                                   const char* companyCode);

// A NUL-terminated text read from a fixed field of `size` bytes, never past it (a field without a
// terminator gives its whole content).
std::string fixedFieldText(const char* field, size_t size);

#endif
