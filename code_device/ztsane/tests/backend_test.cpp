// Integration tests of the backend over the simulated driver: login, whole frames, private options, logs, dependency blocks, reload cycles.
#include <dlfcn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include "sane_wexasane.h"
#include "tarlumo.h"
#include "wexadriver_sim.h"

namespace {

// Drives the backend through its SANE entry points and checks the results against what the
// simulated driver holds. The fixture writes a catalogue, resets the simulator and shuts the
// backend down after each test, so settings do not leak from one test to the next. Tests open the
// device, find options by name and set them, then look at the simulator through the folded handle
// that driver_handle computes. The login test instead loads the shared library at run time and
// supplies its own application callback.
const char kDevice[] = "WexaScan WS-7160 #1";

// One folder per test process: CTest runs the tests of this file in parallel processes, which
// must not share the catalogue or the log.
std::string work_dir() {
  // mkdir creates one level at a time, so the parent comes first. Its result is ignored because
  // the folder already exists from the second call on.
  std::string dir = std::string(ZTSANE_TEST_WORK_DIR);
  mkdir(dir.c_str(), 0777);
  dir += "/" + std::to_string(getpid());
  mkdir(dir.c_str(), 0777);
  return dir;
}

// Every test starts from a catalogue of one device that asks for a login (or not).
void write_catalogue(bool login) {
  // The login object is spliced in before the closing brackets, so both variants stay valid JSON.
  // The file is closed, and so flushed, before the environment variable points the simulator at
  // it.
  std::string path = work_dir() + "/catalogue.json";
  std::ofstream f(path);
  f << R"({"devices":[{"name":"WexaScan WS-7160 #1","serial":"WS7160SIM0001","sheets":2,"duplex":true)";
  if (login) f << R"(,"login":{"user":"scan","password":"secret"})";
  f << "}]}";
  f.close();
  setenv("WEXA_SIM_CATALOGUE", path.c_str(), 1);
}

// Folds the upper 32 bits of the handle into the lower ones to get the handle the simulator knows.
// For example 0x100000010 becomes 0x100000011. The upper half stays unchanged, so applying the
// fold twice gives back the first value.
void* driver_handle(SANE_Handle h) {
  uintptr_t v = reinterpret_cast<uintptr_t>(h);
  return reinterpret_cast<void*>(v ^ (v >> 32));
}

// Works in two calls: the first, without a buffer, only obtains the length, and the second fetches
// the text. The string has one spare byte for a terminator, which the final resize cuts off again.
std::string driver_json(zt_scanner_status (*fn)(zt_scanner_handle, char*, long*), void* handle) {
  long len = 0;
  fn(handle, nullptr, &len);
  std::string text(size_t(len) + 1, '\0');
  EXPECT_EQ(fn(handle, &text[0], &len), 0u);
  text.resize(size_t(len));
  return text;
}

class Backend : public ::testing::Test {
 protected:
  // Runs once before the first test, so the log folder is set before a backend is initialised.
  // Clearing WEXA_SIM_SHEETS keeps a value inherited from the shell out of the tests.
  static void SetUpTestSuite() {
    setenv("WEXA_LOG_DIR", (work_dir() + "/log").c_str(), 1);
    unsetenv("WEXA_SIM_SHEETS");
  }
  // The catalogue without a login is the default. A test that needs another one must write it and
  // reset the simulator again before it opens the device.
  void SetUp() override {
    write_catalogue(false);
    wexadriver_sim_reset();
  }
  // Runs after a failed ASSERT too, so a test that stops early still shuts the backend down. The
  // language goes back to Chinese because one test switches to English while others set the mode
  // by its Chinese text.
  void TearDown() override {
    sane_wexasane_exit();
    lang_set_code_page(LANG_CODE_PAGE_ZH_CN);
  }
  // Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a failed
  // open the caller therefore still gets h, which starts as null.
  SANE_Handle open(bool with_app = false) {
    if (with_app)
      EXPECT_EQ(sane_wexasane_init_ex(nullptr, &Backend::quiet_app, nullptr), SANE_STATUS_GOOD);
    else
      EXPECT_EQ(sane_wexasane_init(nullptr, nullptr), SANE_STATUS_GOOD);
    SANE_Handle h = nullptr;
    EXPECT_EQ(sane_wexasane_open(kDevice, &h), SANE_STATUS_GOOD);
    return h;
  }
  // Answers 0 to each event and leaves its data untouched, for tests that need an application
  // callback but no dialogue.
  static int quiet_app(void*, int, void*, unsigned int*, void*) { return 0; }
  static int find_option(SANE_Handle h, const char* name) {
    SANE_Int count = 0;
    sane_wexasane_control_option(h, 0, SANE_ACTION_GET_VALUE, &count, nullptr);
    // Option 0 holds the number of options and counts itself, so a count of 5 means that indexes 1
    // to 4 are searched. The result is -1 if no descriptor carries the name.
    for (int i = 1; i < count; ++i) {
      const SANE_Option_Descriptor* d = sane_wexasane_get_option_descriptor(h, i);
      if (d && d->name && strcmp(d->name, name) == 0) return i;
    }
    return -1;
  }
};

// The application side of a login, as the suite's front end answers event 3.
struct LoginAnswer {
  // Counts login events only, so that a test can tell how often the user would have been prompted.
  int asked = 0;
  // Returned to the backend as the callback's result: 0 goes on with the credentials filled in,
  // while the test expects 1 to cancel the open.
  int answer = 0;
  const char* password = "secret";
  // param is the LoginAnswer given to init_ex, so that object must outlive the backend session.
  // Other events return 0 before data is cast, since only a login event carries a
  // sane_login_request.
  static int cb(void* device, int event, void* data, unsigned int*, void* param) {
    auto* a = static_cast<LoginAnswer*>(param);
    if (event != SANE_EX_EVENT_LOGIN) return 0;
    ++a->asked;
    auto* r = static_cast<sane_login_request*>(data);
    EXPECT_NE(r->resource, nullptr);
    EXPECT_NE(strstr(r->resource, "WexaScan"), nullptr);
    strcpy(r->user, "scan");
    strcpy(r->password, a->password);
    return a->answer;
  }
};

TEST_F(Backend, LoginThroughTheApplicationCallbackOfADynamicallyLoadedBackend) {
  write_catalogue(true);
  wexadriver_sim_reset();
  // Bind the entry points by name, as the suite's SANE client library does.
  void* lib = dlopen("libsane-wexasane.so.1", RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << dlerror();
  auto init_ex = reinterpret_cast<SANE_Status (*)(SANE_Int*, sane_ex_callback, void*)>(dlsym(lib, "sane_wexasane_init_ex"));
  auto open = reinterpret_cast<SANE_Status (*)(SANE_String_Const, SANE_Handle*)>(dlsym(lib, "sane_wexasane_open"));
  auto close = reinterpret_cast<void (*)(SANE_Handle)>(dlsym(lib, "sane_wexasane_close"));
  auto exit_fn = reinterpret_cast<void (*)()>(dlsym(lib, "sane_wexasane_exit"));
  ASSERT_TRUE(init_ex && open && close && exit_fn);
  EXPECT_EQ(dlsym(lib, "_ZN18zt_sane_middleware8instanceEv"), nullptr);  // internals stay hidden
  // The lookup shows that this name is exported from the library, in contrast to the C++ symbol
  // above.
  EXPECT_NE(dlsym(lib, "inner_sane_open"), nullptr);
  // The first row pairs the right password with a cancel, which shows that the answer decides
  // before the credentials do. The second goes on with a wrong password and must be denied, and
  // the third must open.
  struct Case {
    int answer;
    const char* password;
    SANE_Status status;
  } cases[] = {{1, "secret", SANE_STATUS_CANCELLED},
               {0, "wrong", SANE_STATUS_ACCESS_DENIED},
               {0, "secret", SANE_STATUS_GOOD}};
  for (const Case& c : cases) {
    LoginAnswer app;
    app.answer = c.answer;
    app.password = c.password;
    SANE_Int version = 0;
    ASSERT_EQ(init_ex(&version, &LoginAnswer::cb, &app), SANE_STATUS_GOOD);
    EXPECT_EQ(version, SANE_VERSION_CODE(1, 0, 24289));
    SANE_Handle h = nullptr;
    EXPECT_EQ(open(kDevice, &h), c.status) << c.password << " " << c.answer;
    // One prompt per open is expected, with a wrong password as well: a refusal goes back to the
    // caller and does not ask again.
    EXPECT_EQ(app.asked, 1);
    // Only a successful open leaves a handle to close. The exit call is needed in each round,
    // because app is a local that dies at the end of the round while the backend was given its
    // address.
    if (c.status == SANE_STATUS_GOOD) close(h);
    exit_fn();
  }
  dlclose(lib);
  std::ifstream logf(work_dir() + "/log/driver.log");
  std::stringstream log;
  log << logf.rdbuf();
  // Two of the three rounds hand over this password, and it must not turn up in the log text.
  EXPECT_EQ(log.str().find("secret"), std::string::npos);
}

TEST_F(Backend, WholeFrameEqualsThePageTheDriverDrew) {
  SANE_Handle h = open();
  for (const char* mode : {"24位彩色", "256级灰度", "黑白"}) {
    // The control call takes a writable buffer, so the literal is copied into an array first.
    char value[64] = {0};
    strcpy(value, mode);
    SANE_Int info = 0;
    int opt = find_option(h, "mode");
    ASSERT_GT(opt, 0);
    ASSERT_EQ(sane_wexasane_control_option(h, opt, SANE_ACTION_SET_VALUE, value, &info), SANE_STATUS_GOOD);
    // Each mode gets one sheet of its own, loaded before the expected page is rendered and the
    // scan starts.
    wexadriver_sim_load_feeder(driver_handle(h), 1);
    long expected_len = 0;
    SANE_Parameters expected_params;
    // Without a buffer the simulator answers 258 and reports the size needed. The second call then
    // fills a vector of just that size, along with the parameters to compare with.
    ASSERT_EQ(wexadriver_sim_render_page(driver_handle(h), 1, 0, nullptr, &expected_len, nullptr), 258u);
    std::vector<unsigned char> expected(static_cast<size_t>(expected_len));
    ASSERT_EQ(wexadriver_sim_render_page(driver_handle(h), 1, 0, expected.data(), &expected_len, &expected_params), 0u);

    ASSERT_EQ(sane_wexasane_start(h), SANE_STATUS_GOOD) << mode;
    SANE_Parameters p;
    ASSERT_EQ(sane_wexasane_get_parameters(h, &p), SANE_STATUS_GOOD);
    EXPECT_EQ(p.bytes_per_line, expected_params.bytes_per_line);
    EXPECT_EQ(p.lines, expected_params.lines);
    // Depth counts bits per sample, not per pixel, so colour and grey both give 8 and only black
    // and white gives 1.
    EXPECT_EQ(p.depth, strcmp(mode, "黑白") == 0 ? 1 : 8);
    SANE_Image image;
    memset(&image, 0, sizeof image);
    ASSERT_EQ(sane_wexasane_get_parameters_ex(h, &image), SANE_STATUS_GOOD);
    EXPECT_EQ(memcmp(&image.param, &p, sizeof p), 0);
    EXPECT_NE(image.data, nullptr);
    std::vector<unsigned char> got;
    // The odd size of 65543 bytes puts the end of the first full read 7 bytes past a 64 KiB
    // boundary, so the stream must also join up when reads do not match round block sizes.
    std::vector<SANE_Byte> buf(65536 + 7);
    SANE_Status st;
    SANE_Int len = 0;
    while ((st = sane_wexasane_read(h, buf.data(), SANE_Int(buf.size()), &len)) == SANE_STATUS_GOOD)
      got.insert(got.end(), buf.begin(), buf.begin() + len);
    // The loop appends data only on GOOD. The zero length checked next shows that no bytes came
    // with the end of the frame and were dropped.
    EXPECT_EQ(st, SANE_STATUS_EOF) << mode;
    EXPECT_EQ(len, 0);
    EXPECT_EQ(got.size(), size_t(p.bytes_per_line) * size_t(p.lines));
    EXPECT_TRUE(got == expected) << mode;
    // Ends the frame before the next round changes the mode on the same handle.
    sane_wexasane_cancel(h);
  }
}

// Passes the SANE_IO numbers where an option index normally goes. The text buffers have 255 bytes
// and the numeric ones are one SANE_Word, in line with the sizes in the private option table.
TEST_F(Backend, PrivateOptionsByNumber) {
  SANE_Handle h = open(true);
  char sn[255] = {0};
  EXPECT_EQ(sane_wexasane_control_option(h, SANE_IO_DEV_SN, SANE_ACTION_GET_VALUE, sn, nullptr), SANE_STATUS_GOOD);
  EXPECT_STREQ(sn, "WS7160SIM0001");
  SANE_Word pid = 0;
  EXPECT_EQ(sane_wexasane_control_option(h, SANE_IO_DEV_PID, SANE_ACTION_GET_VALUE, &pid, nullptr), SANE_STATUS_GOOD);
  EXPECT_EQ(pid, 0x7160);
  char ver[255] = {0};
  EXPECT_EQ(sane_wexasane_control_option(h, SANE_IO_DRV_VER, SANE_ACTION_GET_VALUE, ver, nullptr), SANE_STATUS_GOOD);
  EXPECT_STRNE(ver, "");
  // The custom gamma record goes and comes back byte for byte.
  std::vector<unsigned char> gamma(SANE_CUSTOM_GAMMA_SIZE);
  // The pattern starts 5, 18, 31 and wraps at 256. As 13 is odd, 256 neighbouring bytes all
  // differ, so a shifted or shortened copy shows up in the comparison.
  for (size_t i = 0; i < gamma.size(); ++i) gamma[i] = (unsigned char)(i * 13 + 5);
  EXPECT_EQ(sane_wexasane_control_option(h, SANE_IO_CUSTOM_GAMMA, SANE_ACTION_SET_VALUE, gamma.data(), nullptr),
            SANE_STATUS_GOOD);
  std::vector<unsigned char> back(SANE_CUSTOM_GAMMA_SIZE, 0);
  EXPECT_EQ(sane_wexasane_control_option(h, SANE_IO_CUSTOM_GAMMA, SANE_ACTION_GET_VALUE, back.data(), nullptr),
            SANE_STATUS_GOOD);
  EXPECT_EQ(back, gamma);
  SANE_Word rolls = 5;
  EXPECT_EQ(sane_wexasane_control_option(h, SANE_IO_ROLL_CNT, SANE_ACTION_SET_VALUE, &rolls, nullptr), SANE_STATUS_GOOD);
  // Overwrites the variable so that reading 5 afterwards can only come from the get call.
  rolls = -1;
  EXPECT_EQ(sane_wexasane_control_option(h, SANE_IO_ROLL_CNT, SANE_ACTION_GET_VALUE, &rolls, nullptr), SANE_STATUS_GOOD);
  EXPECT_EQ(rolls, 5);
}

TEST_F(Backend, DriverLogLandsAtTheGivenPath) {
  SANE_Handle h = open(true);
  std::string path = work_dir() + "/drv-log-copy.txt";
  // Removes a copy left from before, so the stat below proves that this call created the file.
  unlink(path.c_str());
  char value[255] = {0};
  snprintf(value, sizeof value, "%s", path.c_str());
  // The buffer works as input here although the action is a get: it carries the path where the log
  // is to be written.
  ASSERT_EQ(sane_wexasane_control_option(h, SANE_IO_DRV_LOG, SANE_ACTION_GET_VALUE, value, nullptr), SANE_STATUS_GOOD);
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0) << path;
  EXPECT_GT(st.st_size, 0);
}

TEST_F(Backend, DependencyChainSendsTwoBlocksToTheDriver) {
  SANE_Handle h = open(true);
  int multi = find_option(h, "is-multiout");
  ASSERT_GT(multi, 0);
  EXPECT_TRUE(sane_wexasane_get_option_descriptor(h, find_option(h, "is-rid-multiout-red"))->cap & SANE_CAP_INACTIVE);
  // Opening the device may already have sent blocks, so the records are cleared to leave only
  // those caused by the set below.
  wexadriver_sim_clear_records(driver_handle(h));
  SANE_Word on = SANE_TRUE;
  SANE_Int info = 0;
  ASSERT_EQ(sane_wexasane_control_option(h, multi, SANE_ACTION_SET_VALUE, &on, &info), SANE_STATUS_GOOD);
  EXPECT_TRUE(info & SANE_INFO_RELOAD_OPTIONS);
  EXPECT_FALSE(sane_wexasane_get_option_descriptor(h, find_option(h, "multiout-type"))->cap & SANE_CAP_INACTIVE);
  EXPECT_FALSE(sane_wexasane_get_option_descriptor(h, find_option(h, "is-rid-multiout-red"))->cap & SANE_CAP_INACTIVE);
  // The chain sends multiout-type before is-rid-multiout-red (is-multiout also disables
  // is-rid-answer-sheet-red, a direct dependent, in between).
  std::string blocks = driver_json(&wexadriver_sim_recorded_enable_blocks, driver_handle(h));
  cJSON* arr = cJSON_Parse(blocks.c_str());
  ASSERT_TRUE(cJSON_IsArray(arr)) << blocks;
  std::vector<std::string> names;
  cJSON* type_block = nullptr;
  for (cJSON* b = arr->child; b; b = b->next) {
    names.push_back(cJSON_GetObjectItem(b, "name")->valuestring);
    if (names.back() == "multiout-type") type_block = b;
  }
  // Compares the whole list, so an additional, missing or reordered block fails the test.
  EXPECT_EQ(names, (std::vector<std::string>{"multiout-type", "is-rid-answer-sheet-red", "is-rid-multiout-red"}))
      << blocks;
  ASSERT_NE(type_block, nullptr);
  EXPECT_EQ(cJSON_GetObjectItem(type_block, "enabled")->valueint, 1);
  // The block names the option that caused the change, and its value travels as the text "true",
  // not as a JSON boolean. These items belong to arr, so they are read before it is deleted.
  cJSON* m = cJSON_GetArrayItem(cJSON_GetObjectItem(type_block, "masters"), 0);
  EXPECT_STREQ(cJSON_GetObjectItem(m, "name")->valuestring, "is-multiout");
  EXPECT_STREQ(cJSON_GetObjectItem(m, "value")->valuestring, "true");
  cJSON_Delete(arr);
  // The driver agrees with the backend.
  EXPECT_EQ(wexadriver_sim_option_enabled(driver_handle(h), "is-rid-multiout-red"), 1);
}

TEST_F(Backend, SetAutoWithoutTheAutomaticCapabilityIsRefused) {
  SANE_Handle h = open(true);
  int lang = find_option(h, "language");
  ASSERT_GT(lang, 0);
  const SANE_Option_Descriptor* d = sane_wexasane_get_option_descriptor(h, lang);
  EXPECT_FALSE(d->cap & SANE_CAP_AUTOMATIC);
  // The buffer has the descriptor's full size and a known filling, so the check after the refusal
  // can tell whether the first byte was touched.
  std::vector<char> value(size_t(d->size), 'k');
  EXPECT_EQ(sane_wexasane_control_option(h, lang, SANE_ACTION_SET_AUTO, value.data(), nullptr), SANE_STATUS_UNSUPPORTED);
  EXPECT_EQ(value[0], 'k');
  int res = find_option(h, "resolution");
  SANE_Word dpi = 0;
  EXPECT_EQ(sane_wexasane_control_option(h, res, SANE_ACTION_SET_AUTO, &dpi, nullptr), SANE_STATUS_GOOD);
  // Starting from 0, the value 200 shows that setting the automatic value also writes the chosen
  // value back to the caller.
  EXPECT_EQ(dpi, 200);
  int id = 0;
  EXPECT_EQ(sane_wexasane_control_option(h, res, SANE_ACTION_GET_FIX_ID, &id, nullptr), SANE_STATUS_GOOD);
  EXPECT_EQ(id, 0x8818);
}

TEST_F(Backend, LanguageChangeKeepsDescriptorPointers) {
  SANE_Handle h = open();
  int mode = find_option(h, "mode");
  const SANE_Option_Descriptor* d = sane_wexasane_get_option_descriptor(h, mode);
  ASSERT_EQ(lang_set_code_page(LANG_CODE_PAGE_EN), 0);
  // Compares addresses, not contents: a front end may keep the descriptor pointer across a
  // language change. The option name must stay untranslated, because find_option searches by it.
  EXPECT_EQ(sane_wexasane_get_option_descriptor(h, mode), d);
  EXPECT_STREQ(d->name, "mode");
}

TEST_F(Backend, HundredSetAndReloadCycles) {
  SANE_Handle h = open();
  int mode = find_option(h, "mode");
  int res = find_option(h, "resolution");
  const SANE_Option_Descriptor* d = sane_wexasane_get_option_descriptor(h, mode);
  const char* modes[] = {"24位彩色", "256级灰度", "黑白"};
  for (int i = 0; i < 100; ++i) {
    char value[64] = {0};
    // The mode repeats every 3 rounds and the resolution every 5, so 15 rounds cover all pairs.
    // Round 7, for example, sets the grey mode and 300 dpi.
    strcpy(value, modes[i % 3]);
    SANE_Int info = 0;
    ASSERT_EQ(sane_wexasane_control_option(h, mode, SANE_ACTION_SET_VALUE, value, &info), SANE_STATUS_GOOD);
    // From round 1 on, the mode differs from that of the round before, so a reload must be
    // reported. The first round is left out because it has no such predecessor.
    if (i) {
      ASSERT_TRUE(info & SANE_INFO_RELOAD_OPTIONS) << i;
    }
    SANE_Word dpi = 100 + (i % 5) * 100;
    ASSERT_EQ(sane_wexasane_control_option(h, res, SANE_ACTION_SET_VALUE, &dpi, &info), SANE_STATUS_GOOD);
    ASSERT_EQ(sane_wexasane_get_option_descriptor(h, mode), d);
  }
}

}  // namespace
