// Device list from the built-in default and from catalogues, and opening with a login.
#include "sim_fixture.h"

using namespace simtest;

namespace {

// Exercises the device list, opening and closing of the scanner API against simulated catalogues
// and checks statuses, counts and handles. use_catalogue replaces the built-in list with a JSON
// text; a test that does not call it sees the one built-in device. Opened devices go into the
// fixture's `h`, so a test that closes its device by hand sets `h` back to null or opens it again.
class DriverEnumOpen : public SimTest {};

TEST_F(DriverEnumOpen, NullRecordsReport258AndTheCount) {
  int count = 0;
  // Null records make this a size query: the status says there is no room and the count says how
  // much is needed. Without a count there is nowhere to report, so the second call is an argument
  // error.
  EXPECT_EQ(zt_scanner_enum(nullptr, &count, true), ZT_SCANNER_INSUFFICIENT_MEMORY);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(zt_scanner_enum(nullptr, nullptr, true), ZT_SCANNER_INVALID_ARG);
}

TEST_F(DriverEnumOpen, RecordsRespectTheCapacity) {
  use_catalogue(R"({"devices":[{"name":"A"},{"name":"B"},{"name":"C"}]})");
  std::vector<zt_scanner_device_record> records(4);
  // The 0x5A fill marks untouched memory, so the checks on the first name byte can tell an
  // unwritten record from an empty one.
  std::memset(records.data(), 0x5A, records.size() * sizeof records[0]);
  int count = 2;  // too small: nothing written, the count reported
  EXPECT_EQ(zt_scanner_enum(records.data(), &count, true), ZT_SCANNER_INSUFFICIENT_MEMORY);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(static_cast<unsigned char>(records[0].name[0]), 0x5A);
  // The count goes in as capacity and comes out as the number written: 4 in, 3 out.
  count = 4;
  ASSERT_EQ(zt_scanner_enum(records.data(), &count, true), ZT_SCANNER_OK);
  ASSERT_EQ(count, 3);
  EXPECT_STREQ(records[0].name, "A");
  EXPECT_STREQ(records[2].name, "C");
  // The catalogue entries give no vendor, so this is the value the driver fills in.
  EXPECT_STREQ(records[1].vendor, "Wexa");
  // The fourth record was not touched.
  EXPECT_EQ(static_cast<unsigned char>(records[3].name[0]), 0x5A);
  static_assert(sizeof(zt_scanner_device_record) == 1028, "record layout");
}

TEST_F(DriverEnumOpen, EmptyCatalogueListsNothing) {
  use_catalogue(R"({"devices":[]})");
  int count = 7;
  // With nothing to list, even null records have enough room, so the status is OK and not 258. The
  // 7 must be overwritten with 0.
  EXPECT_EQ(zt_scanner_enum(nullptr, &count, true), ZT_SCANNER_OK);
  EXPECT_EQ(count, 0);
}

TEST_F(DriverEnumOpen, CataloguesThatListNoDevice) {
  struct Case {
    const char* text;
  } cases[] = {
      {"not json"},
      {R"({"devices":{}})"},
      {R"({"devices":[1]})"},
      {R"({"devices":[{"name":""}]})"},
      {R"({"devices":[{"name":"A"},{"name":"A"}]})"},
  };
  // One bad entry empties the whole list: the catalogue with two devices named "A" gives 0, not 1.
  // The status stays OK, so callers see no devices rather than an error.
  for (const Case& c : cases) {
    use_catalogue(c.text);
    int count = 7;
    EXPECT_EQ(zt_scanner_enum(nullptr, &count, true), ZT_SCANNER_OK) << c.text;
    EXPECT_EQ(count, 0) << c.text;
  }
  // use_catalogue takes a text, so a missing file needs the path set by hand. It lists nothing and
  // does not fall back to the built-in device.
  setenv("WEXA_SIM_CATALOGUE", "/nonexistent/catalogue.json", 1);
  wexadriver_sim_reset();
  int count = 7;
  EXPECT_EQ(zt_scanner_enum(nullptr, &count, true), ZT_SCANNER_OK);
  EXPECT_EQ(count, 0);
}

TEST_F(DriverEnumOpen, LongNamesAreCutInsideTheirField) {
  const std::string vendor(300, 'v');
  use_catalogue(R"({"devices":[{"name":"N","vendor":")" + vendor + R"("}]})");
  auto devices = list_devices();
  ASSERT_EQ(devices.size(), 1u);
  EXPECT_EQ(std::strlen(devices[0].vendor), 255u);
}

TEST_F(DriverEnumOpen, OpenAndCloseTheBuiltInDevice) {
  open_first();
  // A refused open must leave the handle passed in alone: `h` still names the open device
  // afterwards.
  EXPECT_EQ(zt_scanner_open(&h, "WexaScan WS-7160", nullptr, nullptr, nullptr, nullptr, nullptr), ZT_SCANNER_BUSY)
      << "a device opens once";
  EXPECT_NE(h, nullptr);
  zt_scanner_handle other = nullptr;
  EXPECT_EQ(zt_scanner_open(&other, "no such device", nullptr, nullptr, nullptr, nullptr, nullptr),
            ZT_SCANNER_INVALID_ARG);
  EXPECT_EQ(other, nullptr);
  EXPECT_EQ(zt_scanner_close(h, 1), ZT_SCANNER_OK);
  EXPECT_EQ(zt_scanner_close(h, 1), ZT_SCANNER_INVALID_ARG) << "a closed handle names no device";
  long count = 0;
  EXPECT_EQ(zt_scanner_get_parameter(h, ZT_SCANNER_OPTION_INDEX(0), nullptr, &count, nullptr),
            ZT_SCANNER_INVALID_ARG);
  h = nullptr;
}

TEST_F(DriverEnumOpen, LoginIsAskedUntilUserAndPasswordMatch) {
  use_catalogue(R"({"devices":[{"name":"Locked","login":{"user":"scan","password":"secret"}}]})");
  struct Attempt {
    const char* user;
    const char* password;
    uint32_t status;
  } attempts[] = {
      {nullptr, nullptr, ZT_SCANNER_NEED_LOGIN},
      {"", "", ZT_SCANNER_NEED_LOGIN},
      {"scan", "wrong", ZT_SCANNER_NEED_LOGIN},
      {"other", "secret", ZT_SCANNER_NEED_LOGIN},
      {"scan", "secret", ZT_SCANNER_OK},
  };
  // The matching pair has to come last, because a device opens once and later attempts would
  // report busy.
  for (const Attempt& a : attempts) {
    char resource[128];
    // Cleared for each attempt, so a text left by the previous one cannot satisfy the check.
    std::memset(resource, 0, sizeof resource);
    zt_scanner_handle got = nullptr;
    const uint32_t s = zt_scanner_open(&got, "Locked", a.user, a.password, "third", nullptr, resource);
    EXPECT_EQ(s, a.status) << (a.user ? a.user : "null");
    if (s == ZT_SCANNER_NEED_LOGIN) {
      EXPECT_STREQ(resource, "login:Locked");
      EXPECT_EQ(got, nullptr);
    } else {
      EXPECT_NE(got, nullptr);
      h = got;
    }
  }
}

TEST_F(DriverEnumOpen, UninitialiseClosesOpenDevices) {
  zt_scanner_initialize(nullptr, nullptr);
  open_first();
  // Kept apart because `h` is overwritten by the second open below, while the stale handle must
  // still be refused.
  zt_scanner_handle before = h;
  EXPECT_EQ(zt_scanner_uninitialize(), ZT_SCANNER_OK);
  long count = 0;
  EXPECT_EQ(zt_scanner_get_parameter(before, ZT_SCANNER_OPTION_INDEX(0), nullptr, &count, nullptr),
            ZT_SCANNER_INVALID_ARG);
  // The same device opens again.
  char resource[128] = {};
  EXPECT_EQ(zt_scanner_open(&h, "WexaScan WS-7160", nullptr, nullptr, nullptr, nullptr, resource), ZT_SCANNER_OK);
}

TEST_F(DriverEnumOpen, ForeignHandlesAreRefusedWithoutBeingRead) {
  // A plain int stands where a device is expected; the driver has to recognise handles by address,
  // since reading a device from it would run past the int.
  int not_a_device = 0;
  long len = 16;
  char buf[16];
  EXPECT_EQ(zt_scanner_get_parameter(&not_a_device, "mode", buf, &len, nullptr), ZT_SCANNER_INVALID_ARG);
  EXPECT_EQ(zt_scanner_start(&not_a_device, nullptr, -1), ZT_SCANNER_INVALID_ARG);
  EXPECT_EQ(zt_scanner_get_status(nullptr, 0), ZT_SCANNER_INVALID_ARG);
  EXPECT_EQ(zt_scanner_close(nullptr, 1), ZT_SCANNER_INVALID_ARG);
}

TEST_F(DriverEnumOpen, VersionAndErrorTexts) {
  EXPECT_EQ(zt_scanner_get_version() >> 24, 1u);
  for (uint32_t s : {0u, 256u, 258u, 259u, 266u, 0xDE07u, 0xDE09u, 0xDE0Au, 0x12345u})
    EXPECT_GT(std::strlen(zt_scanner_err_description(s)), 0u) << s;
  EXPECT_STRNE(zt_scanner_err_description(ZT_SCANNER_PAPER_JAM), zt_scanner_err_description(ZT_SCANNER_NO_PAPER));
}

}  // namespace
