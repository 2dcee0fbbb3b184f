// Private options: raw sizes by name and number, custom gamma round trip, login, driver and device logs.
#include <dirent.h>

#include <random>

#include "sim_fixture.h"

using namespace simtest;

namespace {

// Reads and writes the driver's private options by name and by number and checks sizes, statuses
// and stored values. The helpers read through one guarded buffer, which get_int and get_text then
// decode. Most tests use the device opened in SetUp, while the login test closes it and opens a
// locked one from a catalogue. The log tests work the other way round from a normal read: the
// value buffer carries a file path in, and the driver writes the log to that file.
class DriverPrivateOptions : public SimTest {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    open_first();
  }
  // Reads an option into a buffer with 16 extra bytes, all preset to 0xEE, so a write past the
  // given room shows up. The status and the length the driver reports are handed out only if asked
  // for.
  std::vector<uint8_t> get(const char* option, long room, uint32_t* status = nullptr, long* len_out = nullptr) {
    std::vector<uint8_t> buf(static_cast<size_t>(room) + 16, 0xEE);
    long len = room;
    const uint32_t s = zt_scanner_get_parameter(h, option, buf.data(), &len, nullptr);
    if (status) *status = s;
    if (len_out) *len_out = len;
    return buf;
  }
  // The status isn't checked: a read that wrote nothing would come back as 0xEEEEEEEE, which fails
  // the comparisons in these tests.
  int32_t get_int(const char* option) {
    std::vector<uint8_t> b = get(option, 4);
    int32_t v;
    std::memcpy(&v, b.data(), 4);
    return v;
  }
  // Relies on the value holding its own NUL, which the size test checks for every 255-byte option.
  std::string get_text(const char* option) {
    std::vector<uint8_t> b = get(option, 255);
    return reinterpret_cast<const char*>(b.data());
  }
};

struct Private {
  const char* name;
  int number;
  // The exact byte count: one byte less is refused, and a successful read reports this length.
  int size;
};

const Private kTable[] = {
    {"total-cnt", 0x8849, 4},     {"drv-ver", 0x884A, 255},       {"company", 0x884B, 255},
    {"copyright", 0x884C, 255},   {"co-url", 0x884D, 255},        {"co-tel", 0x884E, 255},
    {"co-addr", 0x884F, 255},     {"co-gps", 0x8850, 255},        {"help", 0x8851, 4},
    {"dev-vid", 0x8852, 4},       {"dev-pid", 0x8853, 4},         {"dev-name", 0x8854, 255},
    {"dev-model", 0x8855, 255},   {"dev-sn", 0x8856, 255},        {"fmw-ver", 0x8857, 255},
    {"ip-addr", 0x8858, 255},     {"mac-addr", 0x8859, 255},      {"custom-gamma", 0x885A, 1312},
    {"roller-life", 0x885B, 4},   {"motor-ver", 0x885D, 255},     {"trans-img-fmt", 0x885E, 80},
    {"free-buf", 0x885F, 8},      {"initial-boot-time", 0x8866, 255}, {"json-device-type", 0x886D, 255},
    {"button-count", 0x886E, 4},  {"original-image", 0x886F, 1},  {"upload-file", 0x8870, 255},
    {"login", 0x9900, 255},       {"roll-cnt", 0x9902, 4},
};

TEST_F(DriverPrivateOptions, SizesByNameAndByNumber) {
  for (const Private& p : kTable) {
    SCOPED_TRACE(p.name);
    uint32_t s;
    long len;
    get(p.name, p.size - 1, &s, &len);
    // With one byte too little the call fails but still reports the full size, so a caller can
    // learn how much room to provide.
    EXPECT_EQ(s, ZT_SCANNER_INSUFFICIENT_MEMORY);
    EXPECT_EQ(len, p.size);
    std::vector<uint8_t> by_name = get(p.name, p.size, &s, &len);
    ASSERT_EQ(s, ZT_SCANNER_OK);
    EXPECT_EQ(len, p.size);
    EXPECT_EQ(by_name[static_cast<size_t>(p.size)], 0xEE) << "nothing written past the size";
    if (p.size == 255) {
      EXPECT_EQ(by_name[254], 0) << "texts are NUL-terminated inside the value";
    }
    std::vector<uint8_t> by_number = get(ZT_SCANNER_OPTION_INDEX(p.number), p.size, &s, &len);
    ASSERT_EQ(s, ZT_SCANNER_OK);
    // Compares the guard bytes as well, so the read by number must also stay within the size.
    EXPECT_EQ(by_number, by_name);
  }
  EXPECT_EQ(get_int("dev-pid"), 0x7160);
  EXPECT_EQ(get_int("dev-vid"), 0x5758);
  EXPECT_EQ(get_text("dev-sn"), "WS7160SIM0001");
  EXPECT_EQ(get_text("dev-name"), "WexaScan WS-7160");
  EXPECT_EQ(get_text("initial-boot-time"), "2024-01-02 08:00:00");
  EXPECT_TRUE(parse(get_text("json-device-type"))) << "the device type is JSON";
  uint32_t s;
  get("logout", 255, &s);
  EXPECT_EQ(s, ZT_SCANNER_UNSUPPORTED) << "logout cannot be read";
}

TEST_F(DriverPrivateOptions, CustomGammaRoundTripsByteForByte) {
  std::vector<uint8_t> initial = get("custom-gamma", 1312);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(initial[static_cast<size_t>(i)], 0);
  // After 32 zero bytes come five tables of 256 entries that map each value to itself: byte 287
  // holds 255 and byte 288 starts again at 0.
  for (int i = 32; i < 1312; ++i) ASSERT_EQ(initial[static_cast<size_t>(i)], (i - 32) % 256);
  // The fixed seed gives the same bytes on every run, so a failure can be repeated.
  std::mt19937 rng(7);
  std::vector<uint8_t> record(1312);
  for (uint8_t& b : record) b = static_cast<uint8_t>(rng());
  long len = 1312;
  ASSERT_EQ(zt_scanner_set_parameter(h, "custom-gamma", record.data(), &len), ZT_SCANNER_OK);
  std::vector<uint8_t> back = get(ZT_SCANNER_OPTION_INDEX(0x885A), 1312);
  // Drops the 16 guard bytes that get adds, leaving only the record to compare.
  back.resize(1312);
  EXPECT_EQ(back, record);
  // The record has a fixed size, so even one byte less is refused.
  len = 1311;
  EXPECT_EQ(zt_scanner_set_parameter(h, "custom-gamma", record.data(), &len), ZT_SCANNER_INVALID_ARG);
}

TEST_F(DriverPrivateOptions, WritableAndReadOnlyValues) {
  int32_t v = 5;
  long len = 4;
  EXPECT_EQ(zt_scanner_set_parameter(h, "dev-pid", &v, &len), ZT_SCANNER_UNSUPPORTED);
  EXPECT_EQ(zt_scanner_set_parameter(h, "total-cnt", &v, &len), ZT_SCANNER_UNSUPPORTED);
  EXPECT_EQ(zt_scanner_set_parameter(h, "roll-cnt", &v, &len), ZT_SCANNER_OK);
  EXPECT_EQ(get_int("roll-cnt"), 5);
  v = -1;
  EXPECT_EQ(zt_scanner_set_parameter(h, "roll-cnt", &v, &len), ZT_SCANNER_INVALID_ARG);
  // The refused -1 left the earlier 5 in place.
  EXPECT_EQ(get_int("roll-cnt"), 5);
  // The private path may pass no length: the value has the table's size.
  v = 0;
  EXPECT_EQ(zt_scanner_set_parameter(h, "roll-cnt", &v, nullptr), ZT_SCANNER_OK);
  EXPECT_EQ(get_int("roll-cnt"), 0);
  uint8_t flag = 1;
  len = 1;
  EXPECT_EQ(zt_scanner_set_parameter(h, "original-image", &flag, &len), ZT_SCANNER_OK);
  EXPECT_EQ(get("original-image", 1)[0], 1);
  // The path is checked when the option is set, so a file that can't be found fails here.
  EXPECT_EQ(set_text(h, "upload-file", "/nonexistent/firmware.bin", 255), ZT_SCANNER_IO_ERROR_269);
  const std::string file = write_temp_file("firmware.bin", "x");
  EXPECT_EQ(set_text(h, "upload-file", file, 255), ZT_SCANNER_OK);
  EXPECT_EQ(get_text("upload-file"), file);
}

TEST_F(DriverPrivateOptions, CountersFollowTheSheetsFed) {
  // The starting counts are read first, so the test depends only on the increase.
  const int total = get_int("total-cnt");
  const int roller = get_int("roll-cnt");
  // With single-sided pages one frame is one sheet, so two frames must raise both counters by 2.
  ASSERT_EQ(set_text(h, "page", "单面"), ZT_SCANNER_OK);
  for (int i = 0; i < 2; ++i) ASSERT_EQ(scan_frame(h).end_status, ZT_SCANNER_END_OF_IMAGE);
  EXPECT_EQ(get_int("total-cnt"), total + 2);
  EXPECT_EQ(get_int("roll-cnt"), roller + 2);
}

TEST_F(DriverPrivateOptions, LoginAndLogoutGuardTheDevice) {
  zt_scanner_close(h, 1);
  // Cleared so that TearDown won't close the old handle again if the open below fails.
  h = nullptr;
  use_catalogue(R"({"devices":[{"name":"Locked","login":{"user":"scan","password":"secret"}}]})");
  char resource[128] = {};
  // Opening with the right user and password counts as a login, so the name can be read back at
  // once.
  ASSERT_EQ(zt_scanner_open(&h, "Locked", "scan", "secret", nullptr, nullptr, resource), ZT_SCANNER_OK);
  EXPECT_EQ(get_text("login"), "scan");
  EXPECT_EQ(set_text(h, "logout", "", 255), ZT_SCANNER_OK);
  EXPECT_EQ(get_text("login"), "");
  // After the logout the handle stays open, but setting options and starting are refused until a
  // login succeeds. The login option itself must remain writable, or there would be no way back
  // in.
  EXPECT_EQ(set_int(h, "resolution", 300), ZT_SCANNER_NEED_LOGIN);
  EXPECT_EQ(zt_scanner_start(h, nullptr, -1), ZT_SCANNER_NEED_LOGIN);
  // A wrong password gives the same status as no login at all.
  EXPECT_EQ(set_login(h, "scan", "wrong"), ZT_SCANNER_NEED_LOGIN);
  EXPECT_EQ(set_login(h, "scan", "secret"), ZT_SCANNER_OK);
  EXPECT_EQ(set_int(h, "resolution", 300), ZT_SCANNER_PARAMS_AND_OPTIONS_CHANGED);
  EXPECT_EQ(zt_scanner_start(h, nullptr, -1), ZT_SCANNER_OK);
}

// Counts the directory entries whose name begins with prefix; rfind from position 0 can match only
// at the start. A folder that can't be opened counts as 0.
size_t files_starting_with(const std::string& dir, const std::string& prefix) {
  size_t n = 0;
  DIR* d = opendir(dir.c_str());
  if (!d) return 0;
  while (dirent* e = readdir(d)) n += std::string(e->d_name).rfind(prefix, 0) == 0;
  closedir(d);
  return n;
}

TEST_F(DriverPrivateOptions, DriverLogIsWrittenToTheGivenPathWithAnyHandle) {
  const std::string path = write_temp_file("drv.log", "old contents\n");
  // Keeps the trailing slash, leaving the bare file name for base.
  const std::string dir = path.substr(0, path.rfind('/') + 1);
  const std::string base = path.substr(path.rfind('/') + 1);
  set_int(h, "resolution", 300);
  // Runs once with the open device and once with a null handle, as the driver log belongs to no
  // single device.
  for (zt_scanner_handle handle : {h, static_cast<zt_scanner_handle>(nullptr)}) {
    std::vector<char> value(255, 0);
    // Copies the path without its NUL; the zeroed buffer ends it, so the path must be shorter than
    // 255 bytes.
    std::memcpy(value.data(), path.c_str(), path.size());
    long len = 255;
    ASSERT_EQ(zt_scanner_get_parameter(handle, "drv-log", value.data(), &len, nullptr), ZT_SCANNER_OK);
    const std::string log = read_file(path);
    EXPECT_EQ(log.find("old contents"), std::string::npos) << "the file is replaced";
    EXPECT_NE(log.find("opened WexaScan WS-7160"), std::string::npos);
    // 278 is the status number of the change from the default 200 to 300 dpi made above.
    EXPECT_NE(log.find("set resolution -> 278"), std::string::npos);
    EXPECT_EQ(files_starting_with(dir, base), 1u) << "no temporary file left beside it";
  }
  // An empty value clears the log.
  char empty[255] = {};
  long len = 255;
  // Reading this option writes the log out, while setting it to an empty text empties the log.
  // This also works without a handle.
  ASSERT_EQ(zt_scanner_set_parameter(nullptr, "drv-log", empty, &len), ZT_SCANNER_OK);
  std::vector<char> value(255, 0);
  std::memcpy(value.data(), path.c_str(), path.size());
  ASSERT_EQ(zt_scanner_get_parameter(h, "drv-log", value.data(), &len, nullptr), ZT_SCANNER_OK);
  EXPECT_EQ(read_file(path).find("set resolution"), std::string::npos);
  // A folder that does not exist: an error, not success.
  std::vector<char> bad(255, 0);
  std::strcpy(bad.data(), "/nonexistent/folder/drv.log");
  EXPECT_EQ(zt_scanner_get_parameter(h, "drv-log", bad.data(), &len, nullptr), ZT_SCANNER_IO_ERROR_269);
}

TEST_F(DriverPrivateOptions, DeviceLogTellsTheSheetsAndKeepsNoSecret) {
  // Set before the logs are written, so that the set has already happened when they are searched.
  ASSERT_EQ(set_text(h, "token", "TOPSECRET"), ZT_SCANNER_OK);
  ASSERT_EQ(scan_frame(h).end_status, ZT_SCANNER_END_OF_IMAGE);
  const std::string path = write_temp_file("devs.log", "");
  std::vector<char> value(255, 0);
  std::memcpy(value.data(), path.c_str(), path.size());
  long len = 255;
  ASSERT_EQ(zt_scanner_get_parameter(h, ZT_SCANNER_OPTION_INDEX(0x9904), value.data(), &len, nullptr),
            ZT_SCANNER_OK);
  // The environment is cleared before each test, so the simulator's default stack applies: one
  // sheet fed and two left makes three.
  EXPECT_NE(read_file(path).find("sheet 1 fed, 2 left"), std::string::npos);
  // The value buffer still names the same file, so the driver log takes the place of the device
  // log there. That log has a line per set, as in "set resolution -> 278", so it is where the
  // token's text could turn up.
  ASSERT_EQ(zt_scanner_get_parameter(nullptr, "drv-log", value.data(), &len, nullptr), ZT_SCANNER_OK);
  EXPECT_EQ(read_file(path).find("TOPSECRET"), std::string::npos);
}

}  // namespace
