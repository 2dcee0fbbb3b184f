// Fixture of the middleware tests: a fresh fake driver, the log in the build folder, helpers to add devices and options.
#ifndef ZTSANE_TESTS_MDW_FIXTURE_H
#define ZTSANE_TESTS_MDW_FIXTURE_H

#include <stdlib.h>
#include <string.h>

#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "fake_driver.h"
#include "sane_option.h"
#include "sane_wexasane.h"
#include "sane_zt_mdw.h"
#include "tarlumo.h"

class Mdw : public ::testing::Test {
 protected:
  void SetUp() override {
    // The static initializer opens the log once per process, however often SetUp runs. The folder
    // must be in the environment before EnableLog is called.
    static PaluxLogHandle log = [] {
      setenv("WEXA_LOG_DIR", ZTSANE_TEST_LOG_DIR, 1);
      return EnableLog(0, "WexaScanTest", "driver");
    }();
    local_utility::g_log = log;
    fake::reset();
    // The language is shared by the whole process, so a test that switches it must not influence
    // the next one.
    lang_set_code_page(LANG_CODE_PAGE_ZH_CN);
    local_utility::stop_work();
  }
  void TearDown() override {
    // Exit comes first, so the language change after it finds no open device whose options it
    // would have to reload.
    inner_sane_exit();
    lang_set_code_page(LANG_CODE_PAGE_ZH_CN);
  }

  static zt_sane_middleware* mw() { return zt_sane_middleware::instance(); }

  static void add_device(const char* name, const char* vendor = "Wexa", const char* model = "W100",
                         const char* type = "sheetfed scanner") {
    zt_scanner_device_record r;
    memset(&r, 0, sizeof r);
    // strncpy leaves no terminator when a text fills its field; shorter texts are padded with
    // zeros.
    strncpy(r.name, name, sizeof r.name);
    strncpy(r.vendor, vendor, sizeof r.vendor);
    strncpy(r.model, model, sizeof r.model);
    strncpy(r.type, type, sizeof r.type);
    fake::driver().devices.push_back(r);
  }

  // The order of the calls decides the option numbers: the first option added becomes number 1.
  static void add_option(const std::string& name, const std::string& json) {
    fake::driver().options.push_back({name, json});
  }

  // Opens a device through the middleware (no 0.5 s pause of sane_init); with `app` an
  // application callback is registered first, so no synthetic options are made.
  static SANE_Handle open_device(sane_ex_callback app = nullptr, void* param = nullptr) {
    // The callback has to be registered before opening, because opening decides whether synthetic
    // options are made.
    if (app) zt_sane_middleware::set_callback(app, param);
    SANE_Handle h = nullptr;
    EXPECT_EQ(mw()->open_device("dev0", &h), SANE_STATUS_GOOD);
    return h;
  }

  static _dev_inst* device(SANE_Handle h) {
    // Starts as null, so an unknown handle yields null when the lookup writes nothing.
    _dev_inst* inst = nullptr;
    mw()->find_openning_device(h, false, &inst);
    return inst;
  }

  static const SANE_Option_Descriptor* desc(SANE_Handle h, const char* name) {
    return mw()->get_option_descriptor(h, name, nullptr, nullptr);
  }

  static int index_of(const std::string& name) {
    auto& opts = fake::driver().options;
    // Numbers start at 1 because option 0 is the count; an unknown name gives -1.
    for (size_t i = 0; i < opts.size(); ++i)
      if (opts[i].name == name) return int(i + 1);
    return -1;
  }

  static int no_app(void*, int, void*, unsigned int*, void*) { return 0; }

  static std::string log_text() {
    std::ifstream f(std::string(ZTSANE_TEST_LOG_DIR) + "/driver.log");
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
};

#endif
