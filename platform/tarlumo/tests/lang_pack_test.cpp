// Tests of the language pack: table integrity, translation both ways, word ids and change notifications.
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "lang_texts.h"
#include "tarlumo.h"

using namespace tarlumo;

namespace {

// Exercises the language pack's calls against the table g_texts and against fixed expected texts.
// The current language is shared by the whole process, so the fixture tests start and end in
// Simplified Chinese. The start language can be seen only before a test sets one, so
// start_code_page runs this same binary as a child and reads what the disabled test prints.
// kCodePages is indexed like lang_text::text: one index picks a code page and its column.
const int kCodePages[LANG_COUNT] = {LANG_CODE_PAGE_ZH_CN, LANG_CODE_PAGE_ZH_TW, LANG_CODE_PAGE_EN, LANG_CODE_PAGE_VI};

// Every test leaves the pack in the default language.
class LangPack : public ::testing::Test {
 protected:
  void SetUp() override {
    lang_initialize(nullptr);
    lang_set_code_page(LANG_CODE_PAGE_ZH_CN);
  }
  void TearDown() override { lang_set_code_page(LANG_CODE_PAGE_ZH_CN); }
};

TEST_F(LangPack, TableHasUniqueIdsAndUnambiguousTextsInEveryLanguage) {
  // insert().second is false for a value already present. A text may repeat across languages, but
  // twice in one column would leave to_default_language with two candidate rows.
  std::set<int> ids;
  std::set<std::string> texts[LANG_COUNT];
  for (size_t i = 0; i < g_text_count; ++i) {
    const lang_text& row = g_texts[i];
    EXPECT_TRUE(ids.insert(row.id).second) << "id " << row.id << " twice";
    for (int lang = 0; lang < LANG_COUNT; ++lang) {
      // Stops the test here, since building a std::string from a null pointer in the insert below
      // is undefined.
      ASSERT_NE(row.text[lang], nullptr) << "id " << row.id;
      EXPECT_STRNE(row.text[lang], "") << "id " << row.id << " language " << lang;
      EXPECT_TRUE(texts[lang].insert(row.text[lang]).second)
          << "'" << row.text[lang] << "' twice in language " << lang;
    }
  }
}

TEST_F(LangPack, EveryRowTranslatesBothWaysInEveryLanguage) {
  for (int lang = 0; lang < LANG_COUNT; ++lang) {
    ASSERT_EQ(lang_set_code_page(kCodePages[lang]), 0);
    EXPECT_EQ(lang_get_cur_code_page(), kCodePages[lang]);
    for (size_t i = 0; i < g_text_count; ++i) {
      const lang_text& row = g_texts[i];
      bool flag = false;
      EXPECT_STREQ(from_default_language(row.text[LANG_ZH_CN], &flag), row.text[lang]);
      EXPECT_TRUE(flag);
      EXPECT_STREQ(to_default_language(row.text[lang], nullptr), row.text[LANG_ZH_CN]);
      EXPECT_STREQ(lang_load_string(row.id, nullptr, nullptr), row.text[lang]);
    }
  }
}

TEST_F(LangPack, KnownTextsOfTheScannerOptions) {
  struct Case {
    int code_page;
    const char* def;
    const char* shown;
  } cases[] = {
      {LANG_CODE_PAGE_EN, "单面", "Simplex"},           {LANG_CODE_PAGE_EN, "双面", "Duplex"},
      {LANG_CODE_PAGE_EN, "匹配原始尺寸", "Match original size"}, {LANG_CODE_PAGE_ZH_TW, "256级灰度", "256階灰階"},
      {LANG_CODE_PAGE_VI, "黑白", "Đen trắng"},        {LANG_CODE_PAGE_EN, "A4横向", "A4 landscape"},
      {LANG_CODE_PAGE_ZH_TW, "分辨率", "解析度"},      {LANG_CODE_PAGE_ZH_CN, "灰度+黑白", "灰度+黑白"},
      {LANG_CODE_PAGE_EN, "纸张宽度", "Page Width"},   {LANG_CODE_PAGE_EN, "设置纸张高度", "set page height"},
      {LANG_CODE_PAGE_ZH_TW, "纸张高度", "紙張高度"},  {LANG_CODE_PAGE_VI, "设置单面或双面扫描", "Đặt quét một mặt hoặc hai mặt"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(lang_set_code_page(c.code_page), 0);
    EXPECT_STREQ(from_default_language(c.def, nullptr), c.shown) << c.def;
    EXPECT_STREQ(to_default_language(c.shown, nullptr), c.def) << c.shown;
  }
}

TEST_F(LangPack, UntranslatableTextComesBackItself) {
  ASSERT_EQ(lang_set_code_page(LANG_CODE_PAGE_EN), 0);
  const char* unknown = "no such text";
  bool flag = true;
  // EXPECT_EQ on const char* compares addresses, so the caller's own pointer must come back, not
  // an equal copy; flag started true to show that the call clears it.
  EXPECT_EQ(from_default_language(unknown, &flag), unknown);
  EXPECT_FALSE(flag);
  EXPECT_EQ(to_default_language(unknown, nullptr), unknown);
  // A default-language text is not a text of the current language.
  const char* simplex = "单面";
  EXPECT_EQ(to_default_language(simplex, nullptr), simplex);
  EXPECT_STREQ(from_default_language(nullptr, nullptr), "");
  EXPECT_STREQ(to_default_language(nullptr, nullptr), "");
}

TEST_F(LangPack, WordIdsNeverGiveNull) {
  ASSERT_EQ(lang_set_code_page(LANG_CODE_PAGE_EN), 0);
  ASSERT_NE(lang_load_string(-5, nullptr, nullptr), nullptr);
  EXPECT_STREQ(lang_load_string(999999, nullptr, nullptr), "");
  int id = 3001;
  EXPECT_STREQ(lang_load_string(0, &id, nullptr), "Simplex");  // the address wins
}

TEST_F(LangPack, UnknownCodePageIsRefusedAndChangesNothing) {
  // Starts away from the default language, so a refused page that fell back to the default would
  // show up below.
  ASSERT_EQ(lang_set_code_page(LANG_CODE_PAGE_ZH_TW), 0);
  EXPECT_EQ(lang_set_code_page(437), EINVAL);
  EXPECT_EQ(lang_get_cur_code_page(), LANG_CODE_PAGE_ZH_TW);
}

// The registration passes the object's address as param, which notify casts back. The counts are
// read right after lang_set_code_page returns, so that call must notify before returning.
struct Recorder {
  int calls = 0;
  int last_page = 0;
  static void notify(int code_page, void* param) {
    auto* r = static_cast<Recorder*>(param);
    ++r->calls;
    r->last_page = code_page;
  }
};

TEST_F(LangPack, NotificationsFollowRealChangesOnly) {
  Recorder rec;
  register_language_changed_notify(&Recorder::notify, true, &rec);
  register_language_changed_notify(&Recorder::notify, true, &rec);  // kept once
  ASSERT_EQ(lang_set_code_page(LANG_CODE_PAGE_EN), 0);
  EXPECT_EQ(rec.calls, 1);
  EXPECT_EQ(rec.last_page, LANG_CODE_PAGE_EN);
  ASSERT_EQ(lang_set_code_page(LANG_CODE_PAGE_EN), 0);  // no change, no notice
  EXPECT_EQ(rec.calls, 1);
  EXPECT_EQ(lang_set_code_page(1), EINVAL);
  EXPECT_EQ(rec.calls, 1);
  // rec lives in this stack frame, so it must be unregistered before the test returns: TearDown's
  // change from Vietnamese back to Chinese would otherwise call notify with a dead object.
  register_language_changed_notify(&Recorder::notify, false, &rec);
  ASSERT_EQ(lang_set_code_page(LANG_CODE_PAGE_VI), 0);
  EXPECT_EQ(rec.calls, 1);
}

// A removal from another thread must wait until a running notification has returned, so a
// library may remove its callback and then unload.
std::atomic<bool> g_in_callback{false};
std::atomic<bool> g_callback_done{false};
// Raises g_in_callback first, so the test knows the callback is running, and g_callback_done after
// 100 ms; a removal that did not wait would return while the second flag is still false.
void slow_notify(int, void*) {
  g_in_callback = true;
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  g_callback_done = true;
}

TEST_F(LangPack, RemovalWaitsForRunningNotification) {
  register_language_changed_notify(slow_notify, true, nullptr);
  // SetUp left the language at Simplified Chinese, so English is a real change and does notify;
  // without a notification the wait loop below would not end.
  std::thread changer([] { lang_set_code_page(LANG_CODE_PAGE_EN); });
  while (!g_in_callback) std::this_thread::yield();
  register_language_changed_notify(slow_notify, false, nullptr);
  EXPECT_TRUE(g_callback_done);
  changer.join();
}

TEST_F(LangPack, ConcurrentChangesAndLookupsStayConsistent) {
  std::atomic<bool> stop{false};
  std::thread changer([&] {
    for (int i = 0; i < 2000; ++i) lang_set_code_page(kCodePages[i % LANG_COUNT]);
    stop = true;
  });
  std::set<std::string> allowed = {"双面", "雙面", "Duplex", "Hai mặt"};
  while (!stop) {
    const char* shown = from_default_language("双面", nullptr);
    ASSERT_TRUE(allowed.count(shown)) << shown;
    // The language may change between the two calls; then the text has no translation.
    std::string back = to_default_language(shown, nullptr);
    // For example, "Duplex" read under English but looked up after the switch to Vietnamese is
    // expected back unchanged.
    EXPECT_TRUE(back == "双面" || back == shown) << back;
  }
  changer.join();
}

// Run in a child process by the test below: prints the code page the pack started with.
TEST(LangPackStart, DISABLED_PrintStartCodePage) { printf("start code page %d\n", lang_get_cur_code_page()); }

// The code page a fresh process starts with under the given locale variables.
int start_code_page(const std::string& env) {
  char self[4096] = {};
  if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return -1;
  // env -u drops the inherited locale variables before the case's own are set, so the result does
  // not depend on the shell running the tests. The single quotes keep a path with spaces in one
  // word.
  const std::string cmd = "env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG " + env + " '" + self +
                          "' --gtest_also_run_disabled_tests --gtest_filter=LangPackStart.DISABLED_PrintStartCodePage";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return -1;
  // Remains -1 when the child prints no matching line; the test framework's own lines do not fit
  // the sscanf pattern and leave it alone.
  int code_page = -1;
  char line[256];
  while (fgets(line, sizeof line, p)) sscanf(line, "start code page %d", &code_page);
  pclose(p);
  return code_page;
}

// LANGUAGE beats LC_ALL, and its first entry counts; LC_ALL and LC_MESSAGES each beat LANG. An
// empty LANGUAGE counts as unset, zh_HK maps to Traditional Chinese, and a locale without a
// column, such as de_DE, gives English.
TEST(LangPackStart, FollowsTheProcessLocale) {
  struct Case {
    const char* env;
    int code_page;
  } cases[] = {
      {"", LANG_CODE_PAGE_EN},
      {"LANG=C.UTF-8", LANG_CODE_PAGE_EN},
      {"LANG=zh_CN.UTF-8", LANG_CODE_PAGE_ZH_CN},
      {"LANG=zh_TW.UTF-8", LANG_CODE_PAGE_ZH_TW},
      {"LANG=zh_HK.UTF-8", LANG_CODE_PAGE_ZH_TW},
      {"LANG=vi_VN.UTF-8", LANG_CODE_PAGE_VI},
      {"LANG=de_DE.UTF-8", LANG_CODE_PAGE_EN},
      {"LANG=en_US.UTF-8 LC_MESSAGES=zh_CN.UTF-8", LANG_CODE_PAGE_ZH_CN},
      {"LANG=zh_CN.UTF-8 LC_ALL=vi_VN.UTF-8", LANG_CODE_PAGE_VI},
      {"LC_ALL=en_US.UTF-8 LANGUAGE=zh_TW:zh_CN", LANG_CODE_PAGE_ZH_TW},
      {"LANGUAGE= LANG=zh_CN.UTF-8", LANG_CODE_PAGE_ZH_CN},
  };
  for (const Case& c : cases) EXPECT_EQ(start_code_page(c.env), c.code_page) << c.env;
}

}  // namespace
