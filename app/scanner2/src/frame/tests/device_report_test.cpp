// Device report messages: topics and payloads byte for byte, bounded fields, and valid JSON for hostile texts.
#include <gtest/gtest.h>
#include <stdio.h>

#include "app_test_sandbox.h"
#include "frame/app_cfg.h"
#include "frame/device_report.h"

namespace {

// Checks the device report builders by comparing whole topics and payloads, and lets a real JSON
// parser judge the escaping. The ids in the messages come from config.ini, which the fixture
// deletes before each test, so a test sees either the defaults or exactly what it has saved
// itself. The publish functions are only checked for their result 0. The fixed-field cases need no
// configuration and run without the fixture.
std::string cfgFile() { return app_test::sandboxFolder() + "data/Cfg/config.ini"; }

class AppDeviceReport : public ::testing::Test {
 protected:
  void SetUp() override { std::remove(cfgFile().c_str()); }
};

TEST_F(AppDeviceReport, DefaultsGiveTheDocumentedMessages) {
  const DeviceReport online = buildOnlineReport();
  EXPECT_EQ(online.topic, "/KPRV-NT/testID/online");
  EXPECT_EQ(online.payload, "{\"deviceId\": \"testID\"}");
  const DeviceReport offline = buildOfflineReport();
  EXPECT_EQ(offline.topic, "/KPRV-NT/testID/offline");
  // Online and offline messages carry the same payload and differ only in the topic.
  EXPECT_EQ(offline.payload, online.payload);
  const DeviceReport properties = buildDevicePropertiesReport("192.168.1.20", "1.2.3", "WS-7160", "Zt");
  EXPECT_EQ(properties.topic, "/KPRV-NT/testID/properties/report");
  EXPECT_EQ(properties.payload,
            "{\"deviceId\": \"testID\", \"properties\": {\"ip\": \"192.168.1.20\", \"sysVersion\": \"1.2.3\", "
            "\"deviceModel\": \"WS-7160\", \"companyCode\": \"Zt\"}}");
  const DeviceReport noIp = buildDevicePropertiesReport("", "1.2.3", "WS-7160", "Zt");
  EXPECT_NE(noIp.payload.find("{\"ip\": \"\", \"sysVersion\": \"1.2.3\""), std::string::npos);
  EXPECT_EQ(mqtt_pulish_online(), 0);
  EXPECT_EQ(mqtt_pulish_offline(), 0);
  EXPECT_EQ(mqtt_publish_device_properties("", "", "", ""), 0);
}

TEST_F(AppDeviceReport, IdsComeFromTheMqttSection) {
  saveCfgValue("mqtt", "productId", QString("P/1"));
  saveCfgValue("mqtt", "deviceId", QString(""));
  saveCfgValue("mqtt", "enable", 1);
  // A stored empty id is used as it is and does not fall back to testID, which leaves two slashes
  // in a row. The slash inside P/1 goes into the topic unchanged.
  EXPECT_EQ(buildOnlineReport().topic, "/P/1//online");
  EXPECT_EQ(buildOnlineReport().payload, "{\"deviceId\": \"\"}");
  EXPECT_EQ(mqtt_pulish_online(), 0);  // enabled or not, nothing leaves the program
}

TEST_F(AppDeviceReport, HostileTextsStillGiveValidJson) {
  saveCfgValue("mqtt", "deviceId", QString("id\"\\x"));
  const DeviceReport report =
      buildDevicePropertiesReport("1.2.3.4\"", "v\\1", "Model \"X\"\t\x01", "\xe4\xb8\xad");
  const std::string file = app_test::freshFolder("json") + "payload.json";
  app_test::writeFile(file, report.payload);
  // The expected texts are unescaped three times, by C++, by the shell's double quotes and by
  // Python. The eight backslashes before the x of the device id thus become four, two and finally
  // one.
  const std::string command = "python3 -c \"import json,sys; d=json.load(open(sys.argv[1])); "
                              "assert d['deviceId']=='id\\\"\\\\\\\\x', d; "
                              "assert d['properties']['deviceModel']=='Model \\\"X\\\"\\t\\x01'; "
                              "assert d['properties']['companyCode']=='\\u4e2d'\" '" + file + "'";
  EXPECT_EQ(system(command.c_str()), 0) << report.payload;
  EXPECT_EQ(system(("python3 -m json.tool '" + file + "' > /dev/null").c_str()), 0);
}

TEST(AppFixedField, ReadsNoFurtherThanTheField) {
  char full[32];
  // The field is filled to its last byte with no terminating zero, so a reader that looked for one
  // would run past the array.
  memset(full, 'a', sizeof full);
  EXPECT_EQ(fixedFieldText(full, sizeof full), std::string(32, 'a'));
  char shortText[32] = "10.0.0.7";
  EXPECT_EQ(fixedFieldText(shortText, sizeof shortText), "10.0.0.7");
  EXPECT_EQ(fixedFieldText(nullptr, 32), "");
}

}  // namespace
