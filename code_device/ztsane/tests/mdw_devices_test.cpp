// Tests of the device side of the middleware: device list, opening with login, closing, frame parameters and reading.
#include <algorithm>
#include <vector>

#include "mdw_fixture.h"

namespace {

TEST_F(Mdw, DeviceListOfNoScannerHoldsOnlyTheTerminator) {
  const SANE_Device** list = nullptr;
  ASSERT_EQ(mw()->get_devices(&list, 1), SANE_STATUS_GOOD);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list[0], nullptr);
  // A missing output pointer is refused as an invalid argument.
  EXPECT_EQ(mw()->get_devices(nullptr, 1), SANE_STATUS_INVAL);
}

TEST_F(Mdw, DeviceListAsksWithRoomForFourMoreAndCopiesTheTexts) {
  add_device("a", "", "abc", "abcd");
  add_device("dev-1");
  add_device("dev-2");
  const SANE_Device** list = nullptr;
  ASSERT_EQ(mw()->get_devices(&list, 1), SANE_STATUS_GOOD);
  // Three devices plus four spare places make a capacity of 7, which leaves room if scanners
  // appear between counting and listing.
  EXPECT_EQ(fake::driver().enum_capacity_seen, 7);
  ASSERT_NE(list[2], nullptr);
  EXPECT_EQ(list[3], nullptr);
  EXPECT_STREQ(list[1]->name, "dev-1");
  EXPECT_STREQ(list[2]->model, "W100");
  // Texts of 1, 0, 3 and 4 characters take slots of 4, 4, 4 and 8 bytes.
  const SANE_Device* d = list[0];
  // Pointer differences show that the texts lie back to back in one block. A slot is the length
  // plus terminator rounded up to a multiple of 4: 3 characters need 4 bytes, 4 characters need 5
  // and take 8.
  EXPECT_EQ(d->vendor - d->name, 4);
  EXPECT_EQ(d->model - d->vendor, 4);
  EXPECT_EQ(d->type - d->model, 4);
  EXPECT_EQ(list[1]->name - d->type, 8);
}

TEST_F(Mdw, DeviceListBoundsUnterminatedNamesAndAnOverstatedCount) {
  add_device("x");
  memset(fake::driver().devices[0].name, 'N', 256);  // no terminator inside the field
  fake::driver().enum_count_override = 100;          // more than the room it was given
  const SANE_Device** list = nullptr;
  ASSERT_EQ(mw()->get_devices(&list, 1), SANE_STATUS_GOOD);
  // All 256 bytes of the field arrive, so the copy needs its own terminator behind them.
  EXPECT_EQ(strlen(list[0]->name), 256u);
  int n = 0;
  while (list[n]) ++n;
  EXPECT_EQ(n, 5);  // the capacity: 1 + 4
}

TEST_F(Mdw, DeviceListFailureIsMappedAndLeavesTheCallersPointer) {
  fake::driver().enum_result = ZT_SCANNER_BUSY;
  // The address is only a marker and is never dereferenced; a failed call must leave it in place.
  const SANE_Device** list = reinterpret_cast<const SANE_Device**>(0x1234);
  EXPECT_EQ(mw()->get_devices(&list, 1), SANE_STATUS_DEVICE_BUSY);
  EXPECT_EQ(list, reinterpret_cast<const SANE_Device**>(0x1234));
}

// Plays the application's login dialog: it counts the prompts, notes the resource shown and fills
// in credentials. In the table below, answer 0 accepts the login and 1 cancels it.
struct Login {
  int asked = 0;
  int answer = 0;
  std::string resource;
  const char* user = "admin";
  const char* password = "s3cr3t-pw";
  static int cb(void*, int event, void* data, unsigned int*, void* param) {
    auto* l = static_cast<Login*>(param);
    // Other events are answered with 0 and do not count as prompts.
    if (event != SANE_EX_EVENT_LOGIN) return 0;
    ++l->asked;
    auto* r = static_cast<sane_login_request*>(data);
    l->resource = r->resource;
    strcpy(r->user, l->user);
    strcpy(r->password, l->password);
    strcpy(r->third, "3rd");
    return l->answer;
  }
};

TEST_F(Mdw, OpenWithLogin) {
  struct Case {
    const char* what;
    bool app;
    const char* resource;
    int answer;
    SANE_Status status;
    int asked;
    // Counts the opens that reach the driver. The first carries no user; an accepted login adds a
    // second one with the credentials. Without an application there are two attempts as well,
    // although nobody was asked.
    size_t open_attempts;
  } cases[] = {
      {"login accepted", true, "scanner-1", 0, SANE_STATUS_GOOD, 1, 2},
      {"login declined", true, "scanner-1", 1, SANE_STATUS_CANCELLED, 1, 1},
      {"no resource text", true, "", 0, SANE_STATUS_ACCESS_DENIED, 0, 1},
      {"no application", false, "scanner-1", 0, SANE_STATUS_ACCESS_DENIED, 0, 2},
  };
  for (const Case& c : cases) {
    // Each row needs a fresh driver and no leftover callback, so the fixture's setup and teardown
    // run again inside the loop, nested in the framework's own calls. Both must therefore tolerate
    // being repeated.
    SetUp();
    add_device("dev0");
    auto& d = fake::driver();
    d.need_login = true;
    d.resource = c.resource;
    d.user = "admin";
    d.password = "s3cr3t-pw";
    d.third = "3rd";
    Login login;
    login.answer = c.answer;
    if (c.app) zt_sane_middleware::set_callback(&Login::cb, &login);
    SANE_Handle h = nullptr;
    EXPECT_EQ(mw()->open_device("dev0", &h), c.status) << c.what;
    EXPECT_EQ(login.asked, c.asked) << c.what;
    EXPECT_EQ(d.open_users.size(), c.open_attempts) << c.what;
    EXPECT_EQ(d.open_users[0], "<null>") << c.what;
    if (c.asked) {
      EXPECT_EQ(login.resource, c.resource) << c.what;
    }
    // A refused or cancelled open must not leave a device record behind.
    EXPECT_EQ(mw()->devices().size(), c.status == SANE_STATUS_GOOD ? 1u : 0u) << c.what;
    if (c.status == SANE_STATUS_GOOD) {
      EXPECT_EQ(d.open_users[1], "admin");
      EXPECT_EQ(device(h)->std_opts, nullptr);  // an application was registered
    }
    TearDown();
  }
  // Searches the log after the rows have run: the password went through the callback and to the
  // driver, but must not be written down.
  EXPECT_EQ(log_text().find("s3cr3t-pw"), std::string::npos);
}

TEST_F(Mdw, OpenFailuresAreMappedAndAnOpenWithoutApplicationGetsSyntheticOptions) {
  add_device("dev0");
  fake::driver().open_result = ZT_SCANNER_BUSY;
  SANE_Handle h = nullptr;
  EXPECT_EQ(mw()->open_device("dev0", &h), SANE_STATUS_DEVICE_BUSY);
  EXPECT_EQ(mw()->open_device("dev0", nullptr), SANE_STATUS_INVAL);
  // Clears the forced failure, so the same device name can now be opened.
  fake::driver().open_result = 0;
  add_option("mode", R"({"type":"int","size":4,"cur":1})");
  h = open_device();
  ASSERT_NE(device(h), nullptr);
  ASSERT_NE(device(h)->std_opts, nullptr);
  // One option was added, and option 0, the count, makes it two.
  EXPECT_EQ(device(h)->std_opts->base(), 2);  // the driver's option count
  // The handle given to the front end is a converted value, not the driver's own, so the two must
  // not be mixed up.
  EXPECT_NE(zt_sane_middleware::sane_handle_to_scanner(h), static_cast<void*>(h));
}

TEST_F(Mdw, CloseTakesTheRecordOutAndAClosedHandleIsHarmless) {
  add_device("dev0");
  SANE_Handle h = open_device();
  // The number of driver calls is the yardstick: the first close adds one, and nothing done
  // afterwards with the stale handle may add another.
  size_t before = fake::driver().calls.size();
  EXPECT_EQ(mw()->close_device(h), SANE_STATUS_GOOD);
  EXPECT_EQ(fake::driver().calls.size(), before + 1);
  EXPECT_EQ(mw()->close_device(h), SANE_STATUS_GOOD);
  EXPECT_EQ(fake::driver().calls.size(), before + 1);
  SANE_Parameters p;
  EXPECT_EQ(inner_sane_get_parameters(h, &p), SANE_STATUS_INVAL);  // no null handle reaches the driver
  SANE_Image img;
  EXPECT_EQ(inner_sane_get_parameters_ex(h, &img), SANE_STATUS_INVAL);
  EXPECT_EQ(inner_sane_start(h), SANE_STATUS_INVAL);
  SANE_Byte buf[4];
  SANE_Int len = 4;
  EXPECT_EQ(inner_sane_read(h, buf, 4, &len), SANE_STATUS_INVAL);
  // Cancel returns no status, so the unchanged call count below is the only evidence that it was
  // stopped before the driver.
  inner_sane_cancel(h);
  EXPECT_EQ(fake::driver().calls.size(), before + 1);
}

// Reads a whole frame the way a front end does: until EOF, keeping only bytes of GOOD calls.
std::vector<uint8_t> read_frame(SANE_Handle h, SANE_Int chunk, SANE_Status* last) {
  std::vector<uint8_t> out;
  std::vector<SANE_Byte> buf(size_t(chunk) + 16, 0xEE);
  // The bound keeps a driver that never signals an end from hanging the test; running out returns
  // GOOD, which fails the caller's check for EOF.
  for (int guard = 0; guard < 100000; ++guard) {
    SANE_Int len = -1;
    SANE_Status st = inner_sane_read(h, buf.data(), chunk, &len);
    // Bytes that come along with EOF are dropped here, as a front end would drop them. The
    // middleware must therefore hand out the last bytes with GOOD and report EOF on a later call.
    if (st != SANE_STATUS_GOOD) {
      *last = st;
      return out;
    }
    EXPECT_LE(len, chunk);
    out.insert(out.end(), buf.begin(), buf.begin() + len);
  }
  *last = SANE_STATUS_GOOD;
  return out;
}

TEST_F(Mdw, WholeFrameArrivesEvenWhenTheLastBytesComeWithTheEnd) {
  // 10007 is no multiple of the 4096-byte chunk: two full chunks leave 1815 bytes, so the last
  // read is a short one.
  std::vector<uint8_t> page(10007);
  // Neighbouring bytes differ by 31 modulo 256, so a lost or repeated byte shifts the pattern and
  // shows up in the comparison.
  for (size_t i = 0; i < page.size(); ++i) page[i] = uint8_t(i * 31 + 7);
  // Runs both driver habits: EOF alone after the data, and EOF together with the final bytes.
  for (bool with_data : {false, true}) {
    SetUp();
    add_device("dev0");
    fake::driver().image = page;
    fake::driver().eof_with_data = with_data;
    SANE_Handle h = open_device();
    ASSERT_EQ(inner_sane_start(h), SANE_STATUS_GOOD);
    SANE_Status last = SANE_STATUS_GOOD;
    std::vector<uint8_t> got = read_frame(h, 4096, &last);
    EXPECT_EQ(last, SANE_STATUS_EOF);
    EXPECT_EQ(got, page) << "eof with data: " << with_data;
    TearDown();
  }
}

TEST_F(Mdw, ReadNeverReportsMoreThanTheRoomAndPassesAZeroRoom) {
  add_device("dev0");
  fake::driver().image.assign(100, 1);
  fake::driver().report_extra = 50;  // a driver claiming more bytes than it could write
  SANE_Handle h = open_device();
  inner_sane_start(h);
  SANE_Byte buf[64];
  SANE_Int len = 0;
  EXPECT_EQ(inner_sane_read(h, buf, 64, &len), SANE_STATUS_GOOD);
  // The length is cut to the room offered, so a caller that trusts it stays inside its 64 bytes.
  EXPECT_EQ(len, 64);
  EXPECT_EQ(inner_sane_read(h, buf, 0, nullptr), SANE_STATUS_GOOD);
  // The empty read is not answered by the middleware itself; it reaches the driver with a room of
  // 0, and a null length pointer is accepted with it.
  EXPECT_EQ(fake::driver().read_rooms.back(), 0);
}

}  // namespace
