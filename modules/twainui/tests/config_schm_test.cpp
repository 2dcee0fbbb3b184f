// Tests of one configuration scheme: changes, editing phases, comparison, hex text, files, old versions.
#include <gtest/gtest.h>
#include <stdint.h>
#include <string.h>

#include <functional>
#include <string>
#include <vector>

#include "gb_json.h"
#include "twainui_test_util.h"

namespace {

using twainui_test::Held;
using twainui_test::TempFolder;

// The integer's bytes in memory order, as option values are stored. The expected hex texts assume
// a little-endian machine: 300 is 0x012C and becomes "2C010000".
std::string word(int32_t value) {
  char bytes[4];
  memcpy(bytes, &value, 4);
  return std::string(bytes, 4);
}

// The scheme's values as printed JSON (without "ver", which to_text_stream would add).
std::string values(gb::sane_config_schm* scheme) { return scheme->to_text_stream(false, false); }

// Hands a new scheme to the caller, who puts it into a Held. A failed load is reported but the
// scheme is still returned, because a fatal assertion cannot be used in a function that returns a
// value.
gb::sane_config_schm* schemeFrom(const char* json_text) {
  gb::sane_config_schm* scheme = new gb::sane_config_schm();
  EXPECT_TRUE(scheme->load_from_mem(json_text, false)) << json_text;
  return scheme;
}

TEST(ConfigScheme, NewSchemeIsEmptyObject) {
  Held<gb::sane_config_schm> scheme(new gb::sane_config_schm());
  EXPECT_EQ(values(scheme.get()), "{}");
  EXPECT_EQ(scheme->get_scheme_name(), "");
  EXPECT_EQ(scheme->get_version(), "");
  scheme->set_scheme_name(nullptr);
  EXPECT_EQ(scheme->get_scheme_name(), "");
}

TEST(ConfigScheme, ChangesMatchingTheDefaultAreDropped) {
  Held<gb::sane_config_schm> scheme(new gb::sane_config_schm());
  // Ties number 5 to the name "resolution" and records 200 (0xC8) as its default. Later steps can
  // then address the option by number, and a change back to 200 can be recognised.
  scheme->set_default_value(5, "resolution", word(200).data(), 4);
  EXPECT_EQ(scheme->default_value("resolution"), "C8000000");

  struct Step {
    std::function<void()> act;
    const char* expected;
  };
  // The steps build on each other: each expected text is the whole scheme after all steps so far.
  // Going back to 200 removes the value together with its "_data" companion, and removing a null
  // name empties the scheme.
  const Step steps[] = {
      {[&] { scheme->config_changed("resolution", word(300).data(), 4); }, "{\"resolution\":\"2C010000\"}"},
      {[&] { scheme->config_changed("resolution", "\x01\x02", 2, true); },
       "{\"resolution\":\"2C010000\",\"resolution_data\":\"0102\"}"},
      {[&] { scheme->config_changed("resolution", word(200).data(), 4); }, "{}"},
      {[&] { scheme->config_changed(5, word(600).data(), 4); }, "{\"resolution\":\"58020000\"}"},
      {[&] { scheme->config_changed(6, word(1).data(), 4); }, "{\"resolution\":\"58020000\"}"},  // unknown number
      {[&] { scheme->config_changed("mode", "Color", 5); }, "{\"resolution\":\"58020000\",\"mode\":\"436F6C6F72\"}"},
      // No default recorded: an empty value equals the empty default and is dropped.
      {[&] { scheme->config_changed("mode", "", 0); }, "{\"resolution\":\"58020000\"}"},
      {[&] { scheme->set_value("paper", word(200).data(), 4); }, "{\"resolution\":\"58020000\",\"paper\":\"C8000000\"}"},
      {[&] { scheme->remove_config("resolution"); }, "{\"paper\":\"C8000000\"}"},
      {[&] { scheme->remove_config(nullptr); }, "{}"},
  };
  for (size_t i = 0; i < sizeof steps / sizeof steps[0]; ++i) {
    steps[i].act();
    EXPECT_EQ(values(scheme.get()), steps[i].expected) << "step " << i;
  }
}

TEST(ConfigScheme, NumbersAndDefaults) {
  Held<gb::sane_config_schm> scheme(new gb::sane_config_schm());
  scheme->set_default_value(3, "mode", "Gray", 4);
  scheme->set_default_value(4, "paper", "A4", 2);
  EXPECT_EQ(scheme->id_from_name("mode"), 3);
  EXPECT_EQ(scheme->id_from_name("paper"), 4);
  EXPECT_EQ(scheme->id_from_name("other"), -1);
  // A number belongs to one name at a time, so registering 3 again makes "mode" unknown.
  scheme->set_default_value(3, "page", "Duplex", 6);  // number 3 renamed
  EXPECT_EQ(scheme->id_from_name("mode"), -1);
  EXPECT_EQ(scheme->id_from_name("page"), 3);

  std::string value;
  // A stored value wins over the default. With neither, the call answers false and leaves the
  // output as it was, which is why "A3" is still there at the end.
  EXPECT_TRUE(scheme->get_config("paper", value));  // the default when nothing is stored
  EXPECT_EQ(value, "A4");
  scheme->set_value("paper", "A3", 2);
  EXPECT_TRUE(scheme->get_config("paper", value));
  EXPECT_EQ(value, "A3");
  EXPECT_FALSE(scheme->get_config("missing", value));
  EXPECT_EQ(value, "A3");
}

TEST(ConfigScheme, HasChangedAgainstSnapshot) {
  struct Case {
    const char* before;
    std::function<void(gb::sane_config_schm*)> edit;
    bool changed;
    // The number of members the scheme holds after the edit, not the number of changes: removing
    // one of two gives 1, and adding the "_data" companion of "a" gives 2.
    int items;
  };
  // A new member with an empty value does not count as a change, though it is counted in items.
  // Writing the same value again is no change either.
  const Case cases[] = {
      {"{\"a\":\"01\",\"b\":\"02\"}", [](gb::sane_config_schm*) {}, false, 2},
      {"{\"a\":\"01\",\"b\":\"02\"}", [](gb::sane_config_schm* s) { s->remove_config("b"); }, true, 1},
      {"{\"a\":\"01\"}", [](gb::sane_config_schm* s) { s->set_value("n", "", 0); }, false, 2},
      {"{\"a\":\"01\"}", [](gb::sane_config_schm* s) { s->set_value("n", "\x05", 1); }, true, 2},
      {"{\"a\":\"01\"}", [](gb::sane_config_schm* s) { s->set_value("a", "\x02", 1); }, true, 1},
      {"{\"a\":\"01\"}", [](gb::sane_config_schm* s) { s->set_value("a", "\x01", 1); }, false, 1},
      {"{\"a\":\"01\"}", [](gb::sane_config_schm* s) { s->set_value("a", "\x01", 1, true); }, true, 2},
      {"{}", [](gb::sane_config_schm*) {}, false, 0},
  };
  for (const Case& c : cases) {
    Held<gb::sane_config_schm> scheme(schemeFrom(c.before));
    EXPECT_FALSE(scheme->has_changed()) << "no snapshot yet: " << c.before;
    // Takes the snapshot that has_changed compares with and, given false, keeps the current values
    // for editing.
    scheme->begin_setting(false);
    c.edit(scheme.get());
    // Starts at -1, which no count can be, so a call that fails to set it is noticed.
    int items = -1;
    EXPECT_EQ(scheme->has_changed(&items), c.changed) << c.before;
    EXPECT_EQ(items, c.items) << c.before;
    scheme->end_setting(false);
    EXPECT_FALSE(scheme->has_changed()) << "snapshot released: " << c.before;
  }
}

TEST(ConfigScheme, EditingPhaseRestoreAndCancel) {
  Held<gb::sane_config_schm> scheme(schemeFrom("{\"a\":\"01\",\"b\":\"02\"}"));
  // With true the phase starts without values, and the text is then empty rather than "{}". The
  // snapshot keeps the old values for end_setting.
  scheme->begin_setting(true);
  EXPECT_EQ(values(scheme.get()), "");  // no values until something is written
  EXPECT_TRUE(scheme->has_changed());    // the snapshot's members are all gone
  scheme->set_value("c", "\x03", 1);
  EXPECT_EQ(values(scheme.get()), "{\"c\":\"03\"}");
  // Cancelling puts the snapshot back: "c" disappears and "a" and "b" return. With false, as in
  // the next phase, the edits stay.
  scheme->end_setting(true);
  EXPECT_EQ(values(scheme.get()), "{\"a\":\"01\",\"b\":\"02\"}");

  scheme->begin_setting(false);
  scheme->set_value("a", "\x09", 1);
  scheme->end_setting(false);
  EXPECT_EQ(values(scheme.get()), "{\"a\":\"09\",\"b\":\"02\"}");

  scheme->end_setting(true);  // no phase open: nothing happens
  EXPECT_EQ(values(scheme.get()), "{\"a\":\"09\",\"b\":\"02\"}");
}

TEST(ConfigScheme, IsEqual) {
  struct Case {
    const char* left;
    const char* right;
    bool equal;
  };
  // Stricter than has_changed: a member with an empty value on one side and none on the other
  // makes the schemes differ.
  const Case cases[] = {
      {"{}", "{}", true},
      {"{\"a\":\"01\",\"b\":\"02\"}", "{\"b\":\"02\",\"a\":\"01\"}", true},  // order does not matter
      {"{\"a\":\"01\"}", "{\"a\":\"02\"}", false},
      {"{\"a\":\"01\"}", "{\"a\":\"01\",\"b\":\"\"}", false},  // right holds more
      {"{\"a\":\"01\",\"b\":\"\"}", "{\"a\":\"01\"}", false},  // left holds more
      {"{\"a\":\"01\"}", "{}", false},
  };
  for (const Case& c : cases) {
    Held<gb::sane_config_schm> left(schemeFrom(c.left));
    Held<gb::sane_config_schm> right(schemeFrom(c.right));
    EXPECT_EQ(left->is_equal(right.get()), c.equal) << c.left << " vs " << c.right;
  }
  Held<gb::sane_config_schm> some(schemeFrom("{}"));
  EXPECT_FALSE(some->is_equal(nullptr));
  // After a failed load a scheme holds no values at all, which is not the same as the empty object
  // "{}".
  Held<gb::sane_config_schm> broken(new gb::sane_config_schm());
  EXPECT_FALSE(broken->load_from_mem("not json", false));
  EXPECT_FALSE(some->is_equal(broken.get()));
}

TEST(ConfigScheme, HexText) {
  struct Case {
    std::string hex;
    std::string bytes;
  };
  // Decoding takes pairs of digits in either case and stops at the first pair that is not hex:
  // "4142zz43" gives "AB" and the final 43 is lost. A single digit at the end is ignored, so "414"
  // gives "A".
  const Case cases[] = {
      {"4142zz43", "AB"}, {"414", "A"},       {"4", ""},        {"", ""},
      {"6a6B", "jk"},     {"00FF", std::string("\0\xff", 2)}, {"4G41", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(gb::sane_config_schm::from_hex_letter(c.hex.c_str(), c.hex.size()), c.bytes) << c.hex;
  // The length is passed separately, so the leading zero byte is written as "00" instead of ending
  // the data. Letters come out in upper case.
  EXPECT_EQ(gb::sane_config_schm::to_hex_letter("\x00\xab\x7f", 3), "00AB7F");
  EXPECT_EQ(gb::sane_config_schm::to_hex_letter("x", 0), "");

  // hex fills just the low four bits, so 0xA0 with '5' becomes 0xA5. hex_char reads two digits and
  // replaces the whole byte.
  unsigned char byte = 0xA0;
  EXPECT_TRUE(gb::sane_config_schm::hex('5', &byte));
  EXPECT_EQ(byte, 0xA5);  // high four bits kept
  EXPECT_FALSE(gb::sane_config_schm::hex('g', &byte));
  EXPECT_TRUE(gb::sane_config_schm::hex_char("e9", &byte));
  EXPECT_EQ(byte, 0xE9);
}

TEST(ConfigScheme, OptionDataSuffix) {
  struct Case {
    const char* name;
    bool is_data;
    const char* after;
  };
  const Case cases[] = {
      {"is-custom-gamma_data", true, "is-custom-gamma"},
      {"x_datay", false, "x_datay"},
      {"_data", true, ""},
      {"a_data_data", false, "a_data_data"},  // the first "_data" does not end the name
      {"plain", false, "plain"},
  };
  for (const Case& c : cases) {
    // The call changes its argument, so each case works on a copy: the suffix is cut off when the
    // answer is true, and the name stays whole when it is false.
    std::string name = c.name;
    EXPECT_EQ(gb::sane_config_schm::is_option_data(name), c.is_data) << c.name;
    EXPECT_EQ(name, c.after) << c.name;
  }
}

TEST(ConfigScheme, WalkDecodesValues) {
  Held<gb::sane_config_schm> scheme(schemeFrom("{\"mode\":\"436F6C6F72\",\"resolution\":\"2C010000\"}"));
  std::vector<std::pair<std::string, std::string>> seen;
  std::string name, value;
  // The scheme itself keeps the position between the calls, so first_config has to come first.
  // Values arrive decoded from hex, in the order of the text.
  for (bool more = scheme->first_config(name, value); more; more = scheme->next_config(name, value))
    seen.emplace_back(name, value);
  const std::vector<std::pair<std::string, std::string>> expected = {{"mode", "Color"}, {"resolution", word(300)}};
  EXPECT_EQ(seen, expected);
}

TEST(ConfigScheme, FileRoundTripAndFailedWrites) {
  TempFolder folder;
  const std::string path = folder.file("one.schm");
  gb::base64 codec;
  const std::string original = "{\"resolution\":\"2C010000\"}";
  // Scheme files hold the JSON text as Base64 without line breaks, so the test encodes and decodes
  // around each file access.
  twainui_test::writeFile(path, codec.encode(original.data(), original.size(), (unsigned)-1, true));

  Held<gb::sane_config_schm> scheme(new gb::sane_config_schm());
  ASSERT_TRUE(scheme->load_from_file(path.c_str()));
  scheme->set_value("mode", "Gray", 4);
  // A null path saves to the file the scheme was loaded from. Saving adds "ver" as the last
  // member.
  ASSERT_TRUE(scheme->save_to(nullptr));
  const std::string saved = twainui_test::readFile(path).value_or("");
  EXPECT_EQ(codec.decode(saved.data(), saved.size()),
            "{\"resolution\":\"2C010000\",\"mode\":\"47726179\",\"ver\":\"4.52\"}");
  EXPECT_EQ(scheme->get_version(), "4.52");

  // A write that cannot complete is reported and leaves no temporary file behind.
  EXPECT_FALSE(scheme->save_to(folder.file("missing/one.schm").c_str()));
  // A folder in the target's place makes the write fail at a path whose parent exists, unlike the
  // missing folder above.
  twainui_test::fs::create_directory(folder.file("dir"));
  EXPECT_FALSE(scheme->save_to(folder.file("dir").c_str()));
  // The exact listing is what would reveal a left-over temporary file.
  EXPECT_EQ(twainui_test::namesIn(folder.path()), (std::vector<std::string>{"dir", "one.schm"}));

  Held<gb::sane_config_schm> missing(new gb::sane_config_schm());
  EXPECT_FALSE(missing->load_from_file(folder.file("none").c_str()));
  EXPECT_EQ(missing->to_text_stream(true, true), "");
  std::string name, value;
  EXPECT_FALSE(missing->first_config(name, value));
  // A scheme without values refuses to be saved, even to a path that can be written.
  EXPECT_FALSE(missing->save_to(path.c_str()));
}

TEST(ConfigScheme, CopyAndDefaults) {
  Held<gb::sane_config_schm> scheme(schemeFrom("{\"a\":\"01\"}"));
  scheme->set_scheme_name("office");
  // The default differs from the stored "01", so the checks below can tell a copied value from a
  // copied default.
  scheme->set_default_value(9, "a", "\x02", 1);
  Held<gb::sane_config_schm> twin(scheme->copy());
  EXPECT_EQ(twin->get_scheme_name(), "office");
  EXPECT_EQ(values(twin.get()), "{\"a\":\"01\"}");
  EXPECT_EQ(twin->id_from_name("a"), 9);
  EXPECT_EQ(twin->default_value("a"), "02");
  // The twin has its own values: a change in it must not show in the scheme it was copied from.
  twin->set_value("a", "\x03", 1);
  EXPECT_EQ(values(scheme.get()), "{\"a\":\"01\"}");

  Held<gb::sane_config_schm> other(new gb::sane_config_schm());
  other->copy_default_value(scheme.get());
  EXPECT_EQ(other->id_from_name("a"), 9);
  EXPECT_EQ(other->default_value("a"), "02");
  // A null source is ignored and the defaults copied before stay.
  other->copy_default_value(nullptr);
  EXPECT_EQ(other->default_value("a"), "02");
}

// Receives the title already decoded from its hex key. An unknown title is returned as it came, so
// the result may point into the caller's text.
const char* oldTitleToName(const char* title) {
  if (strcmp(title, "分辨率") == 0) return "resolution";
  if (strcmp(title, "颜色模式") == 0) return "mode";
  return title;
}

// True marks an option as unknown, which makes update remove it when the scheme has no version.
bool rejectNumberSeven(int sn, void*) { return sn == 7; }

// Keys of versions before 4.30 are hex titles; a scheme without version is also cleaned of unknown options.
TEST(ConfigScheme, UpdateOfOlderVersions) {
  // The key is the hex of the title's UTF-8 bytes. strlen counts bytes, not characters: three
  // characters of three bytes each give 18 hex digits.
  const std::string resolution_key = gb::sane_config_schm::to_hex_letter("分辨率", strlen("分辨率"));
  const std::string mode_key = gb::sane_config_schm::to_hex_letter("颜色模式", strlen("颜色模式"));
  struct Case {
    std::string version_member;  // "" for none
    bool converted;
    bool saved;
    std::string expected;
    std::string discarded;
  };
  // "4.52" and "5.1" are not before 4.30, so their keys stay and their files are not rewritten,
  // although the printed version reads "4.52" for both. "4.20" is converted but keeps "mode",
  // because the removal of unknown options applies to a scheme without a version.
  const Case cases[] = {
      {",\"ver\":\"4.52\"", false, false,
       "{\"" + resolution_key + "\":\"01\",\"" + mode_key + "\":\"02\",\"ver\":\"4.52\"}", ""},
      {",\"ver\":\"5.1\"", false, false,
       "{\"" + resolution_key + "\":\"01\",\"" + mode_key + "\":\"02\",\"ver\":\"4.52\"}", ""},
      {",\"ver\":\"4.20\"", true, true, "{\"resolution\":\"01\",\"mode\":\"02\",\"ver\":\"4.52\"}", ""},
      // No version: converted, then "mode" (number 7, rejected) is removed; "resolution" has number 5.
      {"", true, true, "{\"resolution\":\"01\",\"ver\":\"4.52\"}", "mode\r\n"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    const std::string path = folder.file("s.schm");
    // version_member brings its own leading comma, so the text is valid JSON with and without it.
    const std::string text = "{\"" + resolution_key + "\":\"01\",\"" + mode_key + "\":\"02\"" + c.version_member + "}";
    gb::base64 codec;
    twainui_test::writeFile(path, codec.encode(text.data(), text.size(), (unsigned)-1, true));

    Held<gb::sane_config_schm> scheme(new gb::sane_config_schm());
    ASSERT_TRUE(scheme->load_from_file(path.c_str()));
    // The defaults supply the numbers 5 and 7 that update passes to rejectNumberSeven, so they
    // have to be set before it runs.
    scheme->set_default_value(5, "resolution", "\x00", 1);
    scheme->set_default_value(7, "mode", "\x00", 1);
    std::string discarded;
    scheme->update(rejectNumberSeven, nullptr, oldTitleToName, &discarded);
    EXPECT_EQ(scheme->to_text_stream(false, false), c.expected) << c.version_member;
    // Each removed name is listed with a line break after it.
    EXPECT_EQ(discarded, c.discarded) << c.version_member;

    const std::string on_disk = twainui_test::readFile(path).value_or("");
    const std::string decoded = codec.decode(on_disk.data(), on_disk.size());
    // update writes the file itself when it converts; otherwise the original text, old "ver"
    // included, must still be on disk.
    EXPECT_EQ(decoded, c.saved ? c.expected : text) << c.version_member;
  }
}

}  // namespace
