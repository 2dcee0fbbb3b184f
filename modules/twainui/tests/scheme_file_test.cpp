// Tests of a model's scheme file: exact stored text (via `base64 -d`), byte-identical reload, selection.
#include <gtest/gtest.h>
#include <string.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <string>
#include <vector>

#include "gb_json.h"
#include "twainui_test_util.h"

namespace {

using twainui_test::Held;
using twainui_test::TempFolder;

const char kDefaultName[] = "默认设置";
// Upper-case hex of the name's UTF-8 bytes: the first character is E9BB98, and four characters of
// three bytes each give 24 digits. Scheme names are stored as keys in this form.
const char kDefaultKey[] = "E9BB98E8AEA4E8AEBEE7BDAE";
// The text of an object without named schemes. A "cur" of -1 selects the default scheme, which is
// written even when it is empty.
const char kNewFileText[] = "{\"global\":{\"ver\":\"4.52\",\"cur\":-1},\"E9BB98E8AEA4E8AEBEE7BDAE\":{}}";

// This must produce the same layout as save(), because LoadThenSaveIsByteIdentical compares files
// made here with saved ones byte for byte. A line break added by either side would fail that test.
std::string b64(const std::string& text) {
  gb::base64 codec;
  return codec.encode(text.data(), text.size(), (unsigned)-1, true);
}

// Works on bytes, not characters: "ab" becomes "6162", and a Chinese character gives six digits.
std::string hexOf(const std::string& name) { return gb::sane_config_schm::to_hex_letter(name.data(), name.size()); }

// A scheme file object with named schemes holding one value each.
gb::scanner_cfg* cfgWith(const std::vector<std::string>& names) {
  // The caller receives the object with its first reference and has to release it. Each scheme
  // stores its own name as the value of "mode", so tests can tell from the content which scheme
  // they got, even after a rename.
  gb::scanner_cfg* cfg = new gb::scanner_cfg();
  for (const std::string& name : names) {
    // The test's hold on the scheme ends with each pass of the loop, so the file object must keep
    // a reference of its own for the scheme to survive.
    Held<gb::sane_config_schm> scheme(new gb::sane_config_schm());
    scheme->set_value("mode", name.data(), name.size());
    EXPECT_TRUE(cfg->add_scheme(scheme.get(), name.c_str())) << name;
  }
  return cfg;
}

// Gives the position of the current scheme within `names`, or -1 when it is not among them, as for
// the default scheme. This matches the meaning of "cur" in the file as long as `names` has the
// file's order.
int currentIndex(gb::scanner_cfg* cfg, const std::vector<std::string>& names) {
  const std::string current = cfg->get_current_scheme_name();
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] == current) return static_cast<int>(i);
  }
  return -1;
}

TEST(SchemeFile, NewFileIsTheDocumentedText) {
  TempFolder folder;
  // The file name contains a space, which is why the path is quoted in the shell command below.
  const std::string path = folder.file("ABC 1a2b.cfg");
  Held<gb::scanner_cfg> cfg(new gb::scanner_cfg());
  EXPECT_EQ(cfg->to_text(false), kNewFileText);
  ASSERT_EQ(cfg->save(path.c_str()), 0);

  // The file is plain base64 on one line: the system's decoder reads it back to the exact JSON text.
  int status = -1;
  const std::string decoded = twainui_test::runCommand("base64 -d '" + path + "'", &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(decoded, kNewFileText);
  const std::string stored = twainui_test::readFile(path).value_or("");
  EXPECT_EQ(stored.find_first_of("\r\n"), std::string::npos);

  QJsonParseError error;
  // Qt's parser serves as a second reader, independent of the JSON wrapper that produced the text.
  const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(decoded), &error);
  ASSERT_EQ(error.error, QJsonParseError::NoError);
  const QJsonObject top = document.object();
  EXPECT_EQ(top.keys().size(), 2);
  EXPECT_EQ(top["global"].toObject()["ver"].toString(), "4.52");
  EXPECT_EQ(top["global"].toObject()["cur"].toInt(), -1);
  EXPECT_TRUE(top[kDefaultKey].toObject().isEmpty());
  // Decoding the key has to give the visible name back, which ties the two constants together.
  EXPECT_EQ(QString::fromUtf8(QByteArray::fromHex(kDefaultKey)), QString::fromUtf8(kDefaultName));
}

// "cur" counts the named schemes from 0 in the order they were added, so selecting the second one
// writes 1. The default scheme is written after them and has no index of its own.
TEST(SchemeFile, SchemesInListOrderDefaultLast) {
  Held<gb::scanner_cfg> cfg(cfgWith({"ab", "办公"}));
  cfg->select_scheme("办公");
  Held<gb::sane_config_schm> def(cfg->get_scheme(kDefaultName));
  // The length is passed because the value contains zero bytes; measured as a C string it would
  // end after two. The four bytes are stored in memory order as "2C010000". The change shows up in
  // the file's text, so get_scheme hands out the live scheme and not a copy.
  def->set_value("resolution", "\x2C\x01\x00\x00", 4);
  const std::string expected = std::string("{\"global\":{\"ver\":\"4.52\",\"cur\":1},\"6162\":{\"mode\":\"6162\"},\"") +
                               hexOf("办公") + "\":{\"mode\":\"" + hexOf("办公") + "\"},\"" + kDefaultKey +
                               "\":{\"resolution\":\"2C010000\"}}";
  EXPECT_EQ(cfg->to_text(false), expected);

  TempFolder folder;
  const std::string path = folder.file("model.cfg");
  ASSERT_EQ(cfg->save(path.c_str()), 0);
  EXPECT_EQ(twainui_test::runCommand("base64 -d '" + path + "'"), expected);
}

// Whatever was loaded is written back byte for byte, other global members and versions included.
TEST(SchemeFile, LoadThenSaveIsByteIdentical) {
  // The texts cover what a rewrite could easily lose: an unknown global member, a newer version
  // number, a scheme with a "ver" of its own, an empty value, an empty scheme, and a name with a
  // space and non-ASCII letters.
  const std::vector<std::string> texts = {
      kNewFileText,
      std::string("{\"global\":{\"ver\":\"4.52\",\"cur\":0,\"extra\":[1,\"x\"]},\"6162\":{\"mode\":\"01\",\"mode_data\":"
                  "\"FF00\"},\"") + kDefaultKey + "\":{\"paper\":\"4134\"}}",
      std::string("{\"global\":{\"ver\":\"5.1\",\"cur\":1},\"61\":{},\"62\":{\"ver\":\"4.52\",\"x\":\"\"},\"") +
          kDefaultKey + "\":{}}",
      std::string("{\"global\":{\"ver\":\"4.52\",\"cur\":-1},\"") + hexOf("扫描 ü") + "\":{\"a\":\"00\"},\"" +
          kDefaultKey + "\":{}}",
  };
  for (const std::string& text : texts) {
    TempFolder folder;
    const std::string source = folder.file("in.cfg");
    const std::string target = folder.file("out.cfg");
    twainui_test::writeFile(source, b64(text));
    Held<gb::scanner_cfg> cfg(new gb::scanner_cfg());
    EXPECT_EQ(cfg->load_file(source.c_str()), 0);
    ASSERT_EQ(cfg->save(target.c_str()), 0);
    EXPECT_EQ(twainui_test::readFile(target), twainui_test::readFile(source)) << text;
  }
}

// A missing or empty version becomes 4.52, but another version such as 5.1 is kept. A selection
// that is missing, not a number or out of range becomes -1. Corrected members stay where they were
// and added ones go to the end, so {"cur":-1,"other":7} gets "ver" last.
TEST(SchemeFile, GlobalVersionRules) {
  struct Case {
    std::string global;
    std::string written;
  };
  const Case cases[] = {
      {"{\"cur\":-1,\"other\":7}", "{\"cur\":-1,\"other\":7,\"ver\":\"4.52\"}"},
      {"{\"ver\":\"\",\"cur\":-1}", "{\"ver\":\"4.52\",\"cur\":-1}"},
      {"{\"ver\":\"5.1\",\"cur\":-1}", "{\"ver\":\"5.1\",\"cur\":-1}"},
      {"{\"ver\":\"4.52\"}", "{\"ver\":\"4.52\",\"cur\":-1}"},
      {"{\"ver\":\"4.52\",\"cur\":\"x\"}", "{\"ver\":\"4.52\",\"cur\":-1}"},
      {"{\"ver\":\"4.52\",\"cur\":7}", "{\"ver\":\"4.52\",\"cur\":-1}"},
  };
  for (const Case& c : cases) {
    Held<gb::scanner_cfg> cfg(new gb::scanner_cfg());
    // The text holds no named scheme, so a "cur" of 7 points at nothing.
    const std::string text = "{\"global\":" + c.global + ",\"" + kDefaultKey + "\":{}}";
    // With false the text is taken as plain JSON; with true, as in BrokenTextLeavesObjectAsItWas,
    // it is base64.
    ASSERT_EQ(cfg->load_mem(text.c_str(), false), 0) << c.global;
    EXPECT_EQ(cfg->to_text(false), "{\"global\":" + c.written + ",\"" + kDefaultKey + "\":{}}") << c.global;
  }
}

TEST(SchemeFile, RemoveAdjustsSelection) {
  struct Case {
    int cur;
    const char* removed;
    int cur_after;
  };
  // The selection follows the scheme, not the number. With c selected (2), removing b moves c to
  // 1; removing c itself falls back to the default, -1. Removing a scheme behind the selected one,
  // or an unknown name, changes nothing.
  const Case cases[] = {
      {2, "b", 1}, {2, "c", -1}, {0, "b", 0}, {1, "a", 0}, {-1, "a", -1}, {1, "none", 1},
  };
  const std::vector<std::string> names = {"a", "b", "c"};
  for (const Case& c : cases) {
    Held<gb::scanner_cfg> cfg(cfgWith(names));
    // A null name selects the default scheme, which stands for -1 in the table.
    cfg->select_scheme(c.cur >= 0 ? names[c.cur].c_str() : nullptr);
    EXPECT_EQ(cfg->remove_scheme(c.removed), std::string(c.removed) != "none");
    std::vector<std::string> left;
    // The expected list is rebuilt without the removed name, so the index is counted as it stands
    // after the removal.
    for (const std::string& name : names) {
      if (name != c.removed) left.push_back(name);
    }
    EXPECT_EQ(currentIndex(cfg.get(), left), c.cur_after) << c.cur << " " << c.removed;
  }

  Held<gb::scanner_cfg> cfg(cfgWith(names));
  cfg->select_scheme("c");
  EXPECT_TRUE(cfg->remove_scheme("b"));
  EXPECT_EQ(cfg->get_current_scheme_name(), "c");
  EXPECT_TRUE(cfg->remove_scheme("c"));
  EXPECT_EQ(cfg->get_current_scheme_name(), kDefaultName);
}

// Index 7 with two named schemes selects the default. A null or empty name asks get_scheme for the
// current scheme, while an unknown name gives null instead of a fallback.
TEST(SchemeFile, OutOfRangeSelectionMeansDefault) {
  Held<gb::scanner_cfg> cfg(new gb::scanner_cfg());
  const std::string text = std::string("{\"global\":{\"ver\":\"4.52\",\"cur\":7},\"61\":{\"x\":\"01\"},\"62\":{},\"") +
                           kDefaultKey + "\":{\"d\":\"02\"}}";
  ASSERT_EQ(cfg->load_mem(text.c_str(), false), 0);
  Held<gb::sane_config_schm> current(cfg->get_scheme(nullptr));
  Held<gb::sane_config_schm> def(cfg->get_scheme(kDefaultName));
  // Both lookups must return the same object, so a change made through one is seen through the
  // other.
  EXPECT_EQ(current.get(), def.get());
  EXPECT_EQ(current->get_scheme_name(), kDefaultName);
  // The bad index is corrected in the object, so the next save would not write the 7 back.
  EXPECT_NE(cfg->to_text(false).find("\"cur\":-1"), std::string::npos);

  cfg->select_scheme("b");
  Held<gb::sane_config_schm> chosen(cfg->get_scheme(""));
  EXPECT_EQ(chosen->get_scheme_name(), "b");
  EXPECT_EQ(cfg->get_scheme("zz"), nullptr);
  // An unknown name does not keep the earlier choice: b was selected, and the default is current
  // afterwards.
  cfg->select_scheme("zz");
  EXPECT_EQ(cfg->get_current_scheme_name(), kDefaultName);
}

TEST(SchemeFile, AddRefusesNames) {
  struct Case {
    const char* name;
    bool accepted;
  };
  // "global" is refused in this exact spelling, while "Global" passes. An empty name and the name
  // of an existing scheme are refused too.
  const Case cases[] = {{"global", false}, {"", false}, {"a", false}, {"b", true}, {"Global", true}};
  for (const Case& c : cases) {
    Held<gb::scanner_cfg> cfg(cfgWith({"a"}));
    Held<gb::sane_config_schm> scheme(new gb::sane_config_schm());
    EXPECT_EQ(cfg->add_scheme(scheme.get(), c.name), c.accepted) << c.name;
    if (c.accepted) {
      // The scheme takes on the name under which it was added.
      EXPECT_EQ(scheme->get_scheme_name(), c.name);
    }
  }
  Held<gb::scanner_cfg> cfg(new gb::scanner_cfg());
  Held<gb::sane_config_schm> named(new gb::sane_config_schm());
  named->set_scheme_name("own");
  EXPECT_TRUE(cfg->add_scheme(named.get()));  // its own name
  // A null scheme is refused even with a usable name.
  EXPECT_FALSE(cfg->add_scheme(nullptr, "x"));
  Held<gb::sane_config_schm> found(cfg->get_scheme("own"));
  // The file object stores the scheme it was given, not a copy, so the caller's pointer and the
  // stored one are the same.
  EXPECT_EQ(found.get(), named.get());
}

// Text that is not base64 of JSON is kept in "err_cfg.txt" beside the file and changes nothing.
TEST(SchemeFile, BrokenTextLeavesObjectAsItWas) {
  TempFolder folder;
  const std::string path = folder.file("model.cfg");
  Held<gb::scanner_cfg> cfg(cfgWith({"a", "b"}));
  cfg->select_scheme("b");
  // A missing file is not an error, and the schemes already in the object stay. The call is needed
  // here because its folder is where the rejected text is written below.
  EXPECT_EQ(cfg->load_file(path.c_str()), 0);  // missing: only the folder and name are taken
  const std::string before = cfg->to_text(false);
  EXPECT_EQ(cfg->load_mem(b64("{\"global\":").c_str(), true), 22);
  // What is kept is the decoded text, not the base64 that was passed in.
  EXPECT_EQ(twainui_test::readFile(folder.file("err_cfg.txt")), std::optional<std::string>("{\"global\":"));
  EXPECT_EQ(cfg->to_text(false), before);

  twainui_test::writeFile(path, "@@@@");
  // The 0 returned here is the same as for a good or a missing file, so a caller cannot tell from
  // it whether anything was loaded.
  EXPECT_EQ(cfg->load_file(path.c_str()), 0);  // the broken file is reported by load_mem only
  EXPECT_EQ(cfg->to_text(false), before);
}

// The default scheme is recognised by its key wherever it stands, here as the first member, and
// the text needs no "global" part. In the list of names it appears first, as "default_setting",
// although it is looked up by its visible name and saved last.
TEST(SchemeFile, DefaultSchemeFromItsKey) {
  Held<gb::scanner_cfg> cfg(new gb::scanner_cfg());
  const std::string text = std::string("{\"") + kDefaultKey + "\":{\"d\":\"01\"},\"61\":{}}";
  ASSERT_EQ(cfg->load_mem(text.c_str(), false), 0);
  std::vector<std::string> names;
  cfg->get_all_schemes(names);
  EXPECT_EQ(names, (std::vector<std::string>{"default_setting", "a"}));
  Held<gb::sane_config_schm> def(cfg->get_scheme(kDefaultName));
  std::string value;
  EXPECT_TRUE(def->get_config("d", value));

  // A second load replaces the schemes of the first. As this text has no default scheme, a new
  // empty one is created instead of keeping the value d.
  ASSERT_EQ(cfg->load_mem("{\"61\":{}}", false), 0);
  Held<gb::sane_config_schm> fresh(cfg->get_scheme(kDefaultName));
  EXPECT_EQ(fresh->to_text_stream(false, false), "{}");
  EXPECT_EQ(fresh->get_scheme_name(), kDefaultName);
  // The earlier default scheme stays usable by whoever holds it.
  EXPECT_TRUE(def->get_config("d", value));

  // The names are appended to the caller's list, so a list that is reused has to be cleared first.
  std::vector<std::string> appended = {"first"};
  cfg->get_all_schemes(appended);
  EXPECT_EQ(appended, (std::vector<std::string>{"first", "default_setting", "a"}));
}

TEST(SchemeFile, SaveTargets) {
  TempFolder folder;
  Held<gb::scanner_cfg> unnamed(new gb::scanner_cfg());
  // Without a path from a load or an argument, save() has no target and returns an error code.
  EXPECT_EQ(unnamed->save(), 22);

  // After loading an existing file, save() writes that file again.
  const std::string path = folder.file("ABC 1a2b.cfg");
  twainui_test::writeFile(path, b64(kNewFileText));
  Held<gb::scanner_cfg> cfg(new gb::scanner_cfg());
  cfg->load_file(path.c_str());
  Held<gb::sane_config_schm> scheme(new gb::sane_config_schm());
  ASSERT_TRUE(cfg->add_scheme(scheme.get(), "x"));
  ASSERT_EQ(cfg->save(), 0);
  // The folder holds just the one file after the save, so no temporary file is left behind on
  // success either.
  EXPECT_EQ(twainui_test::namesIn(folder.path()), (std::vector<std::string>{"ABC 1a2b.cfg"}));
  Held<gb::scanner_cfg> again(new gb::scanner_cfg());
  again->load_file(path.c_str());
  Held<gb::sane_config_schm> found(again->get_scheme("x"));
  EXPECT_NE(found.get(), nullptr);

  // A failed write is reported with the system error and leaves the old file and no temporary file.
  twainui_test::fs::create_directory(folder.file("dir.cfg"));
  // The target is an existing folder, which a file cannot replace. The next call fails earlier,
  // since the parent folder does not exist.
  EXPECT_NE(cfg->save(folder.file("dir.cfg").c_str()), 0);
  EXPECT_NE(cfg->save(folder.file("none/x.cfg").c_str()), 0);
  EXPECT_EQ(twainui_test::namesIn(folder.path()), (std::vector<std::string>{"ABC 1a2b.cfg", "dir.cfg"}));
}

// A rename is refused when the new name is taken or null, or when the old one is unknown. Copying
// an unknown or null name gives null; unlike in get_scheme, null does not mean the current scheme.
TEST(SchemeFile, RenameCopyAndRemoveAll) {
  Held<gb::scanner_cfg> cfg(cfgWith({"a", "b"}));
  EXPECT_FALSE(cfg->rename_scheme("a", "b"));
  EXPECT_FALSE(cfg->rename_scheme("a", nullptr));
  EXPECT_FALSE(cfg->rename_scheme("zz", "c"));
  EXPECT_TRUE(cfg->rename_scheme("a", "c"));
  Held<gb::sane_config_schm> renamed(cfg->get_scheme("c"));
  ASSERT_NE(renamed.get(), nullptr);
  EXPECT_EQ(renamed->get_scheme_name(), "c");

  Held<gb::sane_config_schm> copied(cfg->copy_scheme("c"));
  ASSERT_NE(copied.get(), nullptr);
  // The copy is detached and has no name yet, so it needs one before it can be added to a file.
  EXPECT_EQ(copied->get_scheme_name(), "");
  // The value is still "61", the hex of the old name a: renaming changes the key under which a
  // scheme is stored, not its content. The copy's text also carries a version member.
  EXPECT_EQ(copied->to_text_stream(false, false), "{\"mode\":\"61\",\"ver\":\"4.52\"}");
  EXPECT_EQ(cfg->copy_scheme("zz"), nullptr);
  EXPECT_EQ(cfg->copy_scheme(nullptr), nullptr);

  // Both a selection and a value in the default scheme are set up first, so that the reset of each
  // can be seen: afterwards the text equals that of a new file, and d is gone from the default
  // scheme.
  cfg->select_scheme("b");
  Held<gb::sane_config_schm> def(cfg->get_scheme(kDefaultName));
  def->set_value("d", "\x01", 1);
  cfg->remove_all_schemes();
  EXPECT_EQ(cfg->get_current_scheme_name(), kDefaultName);
  EXPECT_EQ(cfg->to_text(false), kNewFileText);
  EXPECT_EQ(cfg->user_default_scheme_name(), kDefaultName);
}

// A scheme keeps working after its file object is gone, and nothing leaks (LeakSanitizer).
TEST(SchemeFile, SchemesOutliveTheirFile) {
  gb::scanner_cfg* cfg = cfgWith({"a"});
  gb::sane_config_schm* scheme = cfg->get_scheme("a");
  gb::sane_config_schm* def = cfg->get_scheme(nullptr);
  // The count reaches 0 although two of its schemes are still held, so a scheme made without an
  // owner does not keep the file object alive.
  EXPECT_EQ(cfg->release(), 0);
  std::string value;
  EXPECT_TRUE(scheme->get_config("mode", value));
  // In memory the value is the raw byte "a"; the hex form "61" appears in the text.
  EXPECT_EQ(value, "a");
  EXPECT_EQ(def->get_scheme_name(), kDefaultName);
  // A result of 0 proves that the file object gave up its reference when it was destroyed and that
  // this was the last one.
  EXPECT_EQ(scheme->release(), 0);
  EXPECT_EQ(def->release(), 0);

  gb::scanner_cfg* owner = cfgWith({});
  // A scheme constructed with an owner takes a reference to it, which brings the count to 2, so
  // the release below returns 1. The owner pointer must not be used after the scheme is released.
  gb::sane_config_schm* tied = new gb::sane_config_schm(owner);
  EXPECT_EQ(owner->release(), 1);  // the scheme's reference keeps the object
  EXPECT_EQ(tied->release(), 0);   // and frees it with the scheme
}

}  // namespace
