// Schemes of the settings dialog: add, save, delete, delete all, restore, Cancel, OK, and applying schemes.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

#include "app_cfg.h"
#include "config_apply.h"
#include "settings_fixture.h"

namespace settings_test {
namespace {

QPushButton* buttonNamed(QWidget* dialog, const QString& text) {
  for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
    if (b->text() == text) return b;
  }
  return nullptr;
}

QComboBox* schemeBox(QWidget* dialog) {
  for (QComboBox* box : dialog->findChildren<QComboBox*>()) {
    if (!box->property("controls_id").isValid()) return box;
  }
  return nullptr;
}

QLabel* redNote(QWidget* dialog) {
  for (QLabel* label : dialog->findChildren<QLabel*>()) {
    if (label->styleSheet() == "color:red;") return label;
  }
  return nullptr;
}

// The stored value of one option in a scheme of the file on disk, or "" when absent.
std::string storedInFile(const std::string& path, const char* scheme, const char* option) {
  twainui_test::Held<gb::scanner_cfg> cfg(new gb::scanner_cfg());
  cfg->load_file(path.c_str());
  twainui_test::Held<gb::sane_config_schm> s(cfg->get_scheme(scheme));
  std::string value;
  if (!s.get()) return "<no scheme>";
  std::string name, v;
  for (bool more = s->first_config(name, v); more; more = s->next_config(name, v)) {
    if (name == option) value = v;
  }
  return value;
}

std::string word(SANE_Word w) { return std::string(reinterpret_cast<const char*>(&w), sizeof w); }

TEST_F(SettingsTest, AddSaveDeleteAndDeleteAllKeepBoxAndFileInStep) {
  zt_settingdialog* dialog = openDialog();
  QComboBox* box = schemeBox(dialog);
  ASSERT_NE(box, nullptr);
  ASSERT_EQ(box->count(), 1);
  EXPECT_FALSE(buttonNamed(dialog, "Save")->isEnabled());
  EXPECT_FALSE(buttonNamed(dialog, "Delete")->isEnabled());
  EXPECT_FALSE(buttonNamed(dialog, "Delete all")->isEnabled());

  widgetOf<QSlider>("brightness")->setValue(90);
  {
    ModalAnswerer answers(QMessageBox::Ok, "Office");
    buttonNamed(dialog, "Add new")->click();
    EXPECT_TRUE(answers.texts.empty());
  }
  EXPECT_EQ(box->count(), 2);
  EXPECT_EQ(box->currentText(), QString("Office"));
  EXPECT_EQ(dialog->get_changed_items(), 1);
  EXPECT_TRUE(buttonNamed(dialog, "Save")->isEnabled());
  EXPECT_TRUE(buttonNamed(dialog, "Delete all")->isEnabled());
  EXPECT_EQ(storedInFile(cfgPath_, "Office", "brightness"), word(90));

  // Names already taken are refused with a message and change nothing.
  for (const char* taken : {"Office", "default_setting", "默认设置", "Default setting"}) {
    SCOPED_TRACE(taken);
    ModalAnswerer answers(QMessageBox::Ok, QString::fromUtf8(taken));
    buttonNamed(dialog, "Add new")->click();
    ASSERT_EQ(answers.texts.size(), 1u);
    EXPECT_EQ(answers.texts[0], QString("The configuration scheme already exists"));
    EXPECT_EQ(box->count(), 2);
    EXPECT_EQ(dialog->get_changed_items(), 1);
  }

  // Save takes the present values into the chosen scheme.
  widgetOf<QSlider>("brightness")->setValue(70);
  buttonNamed(dialog, "Save")->click();
  EXPECT_EQ(storedInFile(cfgPath_, "Office", "brightness"), word(70));

  {
    ModalAnswerer answers(QMessageBox::Ok, "Home");
    buttonNamed(dialog, "Add new")->click();
  }
  ASSERT_EQ(box->count(), 3);
  {
    ModalAnswerer answers(QMessageBox::Yes);
    buttonNamed(dialog, "Delete")->click();
    ASSERT_EQ(answers.texts.size(), 1u);
    EXPECT_EQ(answers.texts[0], QString("Are you sure you want to delete the configuration \"Home\" ?"));
  }
  EXPECT_EQ(box->count(), 2);
  EXPECT_EQ(storedInFile(cfgPath_, "Home", "brightness"), "<no scheme>");
  EXPECT_EQ(getWord("brightness"), 70);  // the scheme now chosen (Office) was applied
  EXPECT_EQ(dialog->get_changed_items(), 3);

  {
    ModalAnswerer answers(QMessageBox::Yes);
    buttonNamed(dialog, "Delete all")->click();
  }
  EXPECT_EQ(box->count(), 1);
  EXPECT_EQ(storedInFile(cfgPath_, "Office", "brightness"), "<no scheme>");
  EXPECT_EQ(getWord("brightness"), 128);  // back to the device's defaults
  EXPECT_FALSE(buttonNamed(dialog, "Delete all")->isEnabled());
}

TEST_F(SettingsTest, RedNoteAndRestoreFollowTheChosenScheme) {
  zt_settingdialog* dialog = openDialog();
  {
    ModalAnswerer answers(QMessageBox::Ok, "Office");
    widgetOf<QSlider>("brightness")->setValue(90);
    buttonNamed(dialog, "Add new")->click();
  }
  QLabel* note = redNote(dialog);
  QPushButton* restore = buttonNamed(dialog, "Restore");
  ASSERT_TRUE(note && restore);
  EXPECT_FALSE(note->isVisibleTo(dialog));
  widgetOf<QSlider>("brightness")->setValue(60);
  EXPECT_TRUE(note->isVisibleTo(dialog));
  EXPECT_TRUE(restore->isVisibleTo(dialog));
  EXPECT_TRUE(note->text().contains("'Office'"));
  restore->click();
  EXPECT_EQ(getWord("brightness"), 90);
  EXPECT_EQ(widgetOf<QSpinBox>("brightness")->value(), 90);
  EXPECT_FALSE(note->isVisibleTo(dialog));
  EXPECT_FALSE(restore->isVisibleTo(dialog));
}

TEST_F(SettingsTest, CancelPutsBackEveryValueAndTheGammaRecord) {
  std::vector<unsigned char> gammaBefore(SANE_CUSTOM_GAMMA_SIZE);
  api_.sane_control_option_api(handle_, SANE_IO_CUSTOM_GAMMA, SANE_ACTION_GET_VALUE, gammaBefore.data(), nullptr);
  const std::string page = getText("page");
  zt_settingdialog* dialog = openDialog();
  widgetOf<QSlider>("brightness")->setValue(90);
  widgetOf<QComboBox>("page")->setCurrentText(QString::fromUtf8("单面"));
  widgetOf<QCheckBox>("is-custom-gamma")->click();
  widgetOf<QComboBox>("mode")->setCurrentText(QString::fromUtf8("黑白"));
  std::vector<unsigned char> changed(SANE_CUSTOM_GAMMA_SIZE, 0x5A);
  api_.sane_control_option_api(handle_, SANE_IO_CUSTOM_GAMMA, SANE_ACTION_SET_VALUE, changed.data(), nullptr);

  buttonNamed(dialog, "cancel")->click();
  ASSERT_TRUE(waitFor([this] { return dialog_.isNull(); }));
  EXPECT_EQ(getWord("brightness"), 128);
  EXPECT_EQ(getText("page"), page);
  EXPECT_EQ(getWord("is-custom-gamma"), 0);
  EXPECT_EQ(getText("mode"), "Color");  // SANE's name of the colour mode, shown as 24位彩色
  std::vector<unsigned char> gammaAfter(SANE_CUSTOM_GAMMA_SIZE);
  api_.sane_control_option_api(handle_, SANE_IO_CUSTOM_GAMMA, SANE_ACTION_GET_VALUE, gammaAfter.data(), nullptr);
  EXPECT_EQ(gammaAfter, gammaBefore);
  EXPECT_EQ(results_, std::vector<ui_result>{UI_RESULT_SETTING_CLOSED});
  EXPECT_FALSE(twainui_test::readFile(cfgPath_).has_value());  // nothing was saved
}

TEST_F(SettingsTest, OkOnTheDefaultSchemeSavesItAndReopeningShowsTheCurrentScheme) {
  zt_settingdialog* dialog = openDialog();
  widgetOf<QSlider>("brightness")->setValue(90);
  buttonNamed(dialog, "ok")->click();
  ASSERT_TRUE(waitFor([this] { return dialog_.isNull(); }));
  EXPECT_EQ(storedInFile(cfgPath_, gb::scanner_cfg::user_default_scheme_name().c_str(), "brightness"), word(90))
      << cfg_->to_text(false);

  // A named scheme chosen with OK becomes current; written into a device set back to its defaults (what
  // apply_current_config does when the device opens), the reopened dialog shows it.
  dialog = openDialog();
  {
    ModalAnswerer answers(QMessageBox::Ok, "Office");
    widgetOf<QComboBox>("page")->setCurrentText(QString::fromUtf8("单面"));
    buttonNamed(dialog, "Add new")->click();
  }
  buttonNamed(dialog, "ok")->click();
  ASSERT_TRUE(waitFor([this] { return dialog_.isNull(); }));
  EXPECT_EQ(cfg_->get_current_scheme_name(), "Office");
  zt_settingdialog::apply_scheme(handle_, &api_, nullptr);
  EXPECT_EQ(getText("page"), "Duplex");
  twainui_test::Held<gb::sane_config_schm> current(cfg_->get_scheme());
  zt_settingdialog::apply_scheme(handle_, &api_, current.get());
  EXPECT_EQ(getText("page"), "Simplex");
  dialog = openDialog();
  EXPECT_EQ(schemeBox(dialog)->currentText(), QString("Office"));
  EXPECT_EQ(widgetOf<QComboBox>("page")->currentText(), QString::fromUtf8("单面"));
  EXPECT_FALSE(redNote(dialog)->isVisibleTo(dialog));
}

// The dialog stores the page sides and the duplex switch beside the paper and page they read
// from; applying the scheme writes them back after those, and the paper and page stay as chosen.
TEST_F(SettingsTest, ASchemeKeepsPapersAndPagesThatReadLikeOthers) {
  const struct {
    const char* paper;  // as the dialog shows them in the default language
    const char* page;
    const char* paper_name;  // the device's names
    const char* page_name;
  } cases[] = {
      {"匹配原始尺寸", "对折", "Match original size", "Folded"},
      {"8开", "跳过空白页（通用）", "8K", "Skip blank pages (general)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.paper_name);
    zt_settingdialog* dialog = openDialog();
    {
      ModalAnswerer answers(QMessageBox::Ok, c.paper_name);
      widgetOf<QComboBox>("paper")->setCurrentText(QString::fromUtf8(c.paper));
      widgetOf<QComboBox>("page")->setCurrentText(QString::fromUtf8(c.page));
      buttonNamed(dialog, "Add new")->click();
    }
    buttonNamed(dialog, "ok")->click();
    ASSERT_TRUE(waitFor([this] { return dialog_.isNull(); }));
    zt_settingdialog::apply_scheme(handle_, &api_, nullptr);
    ASSERT_EQ(getText("paper"), "A4");
    twainui_test::Held<gb::sane_config_schm> current(cfg_->get_scheme());
    zt_settingdialog::apply_scheme(handle_, &api_, current.get());
    EXPECT_EQ(getText("paper"), c.paper_name);
    EXPECT_EQ(getText("page"), c.page_name);
  }
}

TEST_F(SettingsTest, ApplyCurrentConfigWritesTheModelsCurrentScheme) {
  // The model's scheme file in the configuration folder, with a current scheme of three values.
  char folder[512] = {0};
  ASSERT_EQ(GetConfigPath(folder, sizeof folder), 0);
  const std::string file = std::string(folder) + ModelNameOf(kDeviceName, 0x7160) + ".cfg";
  twainui_test::runCommand("mkdir -p '" + std::string(folder) + "'");
  {
    twainui_test::Held<gb::scanner_cfg> cfg(new gb::scanner_cfg());
    cfg->load_file(file.c_str());
    twainui_test::Held<gb::sane_config_schm> s(new gb::sane_config_schm());
    s->set_value("brightness", word(77).data(), 4);
    s->set_value("page", "单面", strlen("单面"));
    s->set_value("is-split", word(1).data(), 4);
    cfg->add_scheme(s.get(), "Office");
    cfg->select_scheme("Office");
    ASSERT_EQ(cfg->save(), 0);
  }
  clearRecords();
  char* name = ApplyCurrentConfig(kDeviceName, handle_, &api_);
  ASSERT_NE(name, nullptr);
  EXPECT_STREQ(name, "Office");
  delete[] name;
  EXPECT_EQ(getWord("brightness"), 77);
  EXPECT_EQ(getText("page"), "Simplex");  // stored in the default language's text
  EXPECT_EQ(getWord("is-split"), 1);
  const std::vector<std::string> sets = setOptionNames();
  ASSERT_FALSE(sets.empty());
  EXPECT_EQ(sets.front(), "restore");
}

TEST_F(SettingsTest, StoredValuesThatDoNotFitAreCutOrSkipped) {
  const SANE_Option_Descriptor* token = api_.sane_get_option_descriptor_api(handle_, optionNumber("token"));
  const SANE_Option_Descriptor* paper = api_.sane_get_option_descriptor_api(handle_, optionNumber("paper"));
  ASSERT_TRUE(token && paper);
  twainui_test::Held<gb::sane_config_schm> s(new gb::sane_config_schm());
  // A word of 3 bytes and one of 8, a gamma record that is too short, and a text far longer than its option.
  s->set_value("brightness", "\x20\x00\x00", 3);
  s->set_value("contrast", "\x02\x00\x00\x00\x00\x00\x00\x00", 8);
  s->set_value("is-custom-gamma", std::string(100, '\x33').data(), 100, true);
  const std::string longText(static_cast<size_t>(paper->size) * 4, 'A');
  s->set_value("paper", longText.data(), longText.size());
  s->set_value("resolution", word(300).data(), 4);
  clearRecords();
  zt_settingdialog::apply_scheme(handle_, &api_, s.get());
  EXPECT_EQ(getWord("brightness"), 128);
  EXPECT_EQ(getWord("contrast"), 4);
  EXPECT_EQ(getWord("resolution"), 300);
  for (const QJsonValue& v : recordedSets()) {
    const QJsonObject set = v.toObject();
    EXPECT_NE(set["option"].toString(), QString("custom-gamma"));
    EXPECT_NE(set["option"].toString(), QString("brightness"));
    if (set["option"].toString() == "paper") {
      // The text reaches the driver cut to the option's size, with its NUL inside.
      EXPECT_LE(set["value"].toString().size() / 2, paper->size);
    }
  }
}

TEST_F(SettingsTest, TokenIsNeverWrittenIntoASchemeFile) {
  ASSERT_EQ(setText("token", "secret-token-1234"), SANE_STATUS_GOOD);
  zt_settingdialog* dialog = openDialog();
  {
    ModalAnswerer answers(QMessageBox::Ok, "Office");
    buttonNamed(dialog, "Add new")->click();
  }
  buttonNamed(dialog, "ok")->click();
  ASSERT_TRUE(waitFor([this] { return dialog_.isNull(); }));
  const std::string content = twainui_test::readFile(cfgPath_).value_or("");
  ASSERT_FALSE(content.empty());
  twainui_test::Held<gb::scanner_cfg> cfg(new gb::scanner_cfg());
  cfg->load_file(cfgPath_.c_str());
  const std::string plain = cfg->to_text(false);
  EXPECT_EQ(plain.find("token"), std::string::npos);
  EXPECT_EQ(plain.find(gb::sane_config_schm::to_hex_letter("secret-token", 12)), std::string::npos);
}

}  // namespace
}  // namespace settings_test

namespace settings_test {
namespace {

// Schemes written before the backend named its choices alike in every language hold the choice in
// the default language or in the language then shown; they load in any language and are written
// back by the choice's name.
TEST_F(SettingsTest, SchemesWithOldTranslatedValuesLoadAndAreWrittenByName) {
  const struct {
    int code_page;  // the language shown while the scheme is applied
    const char* page;
    const char* double_feed;
  } cases[] = {
      {LANG_CODE_PAGE_ZH_CN, "单面", "上传图像并校验"},
      {LANG_CODE_PAGE_EN, "单面", "上传图像并校验"},
      {LANG_CODE_PAGE_EN, "單面", "上傳影像並校驗"},
      {LANG_CODE_PAGE_ZH_TW, "Một mặt", "Giữ ảnh và kiểm tra"},
      {LANG_CODE_PAGE_VI, "Simplex", "Keep image and check"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.code_page) + " " + c.page + " " + c.double_feed);
    lang_set_code_page(c.code_page);
    zt_settingdialog::apply_scheme(handle_, &api_, nullptr);
    ASSERT_EQ(getText("page"), "Duplex");
    twainui_test::Held<gb::sane_config_schm> s(new gb::sane_config_schm());
    s->set_value("page", c.page, strlen(c.page));
    s->set_value("double-feed", c.double_feed, strlen(c.double_feed));
    zt_settingdialog::apply_scheme(handle_, &api_, s.get());
    EXPECT_EQ(getText("page"), "Simplex");
    EXPECT_EQ(getText("double-feed"), "Keep image and check");
    std::string stored;
    ASSERT_TRUE(s->get_config("page", stored));
    EXPECT_EQ(stored, "Simplex");
    ASSERT_TRUE(s->get_config("double-feed", stored));
    EXPECT_EQ(stored, "Keep image and check");
  }
}

// The dialog shows the device's names in the user's language through the library's translations,
// and a choice made there reaches the device by its name.
TEST_F(SettingsTest, ChoicesAreShownInTheUsersLanguage) {
  const struct {
    int code_page;
    const char* check;  // how "Keep image and check" is shown
    const char* letter;
  } cases[] = {
      {LANG_CODE_PAGE_ZH_CN, "上传图像并校验", "Letter横向"},
      {LANG_CODE_PAGE_ZH_TW, "上傳影像並校驗", "Letter橫向"},
      {LANG_CODE_PAGE_EN, "Keep image and check", "Letter landscape"},
      {LANG_CODE_PAGE_VI, "Giữ ảnh và kiểm tra", "Letter ngang"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code_page);
    lang_set_code_page(c.code_page);
    openDialog();
    QComboBox* handling = widgetOf<QComboBox>("double-feed");
    ASSERT_NE(handling, nullptr);
    EXPECT_GE(handling->findText(QString::fromUtf8(c.check)), 0);
    handling->setCurrentText(QString::fromUtf8(c.check));
    EXPECT_EQ(getText("double-feed"), "Keep image and check");
    QComboBox* paper = widgetOf<QComboBox>("paper");
    paper->setCurrentText(QString::fromUtf8(c.letter));
    EXPECT_EQ(getText("paper"), "Letter landscape");
    EXPECT_EQ(paper->currentText(), QString::fromUtf8(c.letter));
    delete dialog_.data();
  }
}

}  // namespace
}  // namespace settings_test
