// Setting option values: clamping and write-back, set statuses, recorded sets and enable blocks.
#include <cmath>
#include <limits>

#include "sim_fixture.h"

using namespace simtest;

namespace {

// Writes options on one open simulated device and checks the returned status, the caller's buffer
// after the call and the option's current text read back. SetUp runs the base fixture's reset
// first and opens the first listed device afterwards, so a test begins with default values. Within
// a test the writes share that device, so a later expectation can depend on an earlier write. The
// last two tests read the simulator's own records, as JSON, to see what the driver was handed by
// option sets and enable blocks.
class DriverOptionSet : public SimTest {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    open_first();
  }
};

enum class Kind { Int, Double, Bool, Word, Text };

// One row of the step table. Only Int, Double and Word rows compare written_back; set_bool and
// set_text keep their buffer to themselves, so nothing is compared for Bool and Text.
struct SetStep {
  const char* option;
  Kind kind;
  double number;         // Int, Double, Bool, Word
  const char* text;      // Text
  uint32_t status;
  double written_back;   // the caller's buffer afterwards (numbers)
  const char* cur;       // "cur" afterwards as cur_text prints it
};

// One device, the steps in order: each sees the state the earlier ones left.
TEST_F(DriverOptionSet, StatusesClampingAndWriteBack) {
  // NaN never equals itself, so a NaN in written_back tells the loop to skip that comparison.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The order of rows carries the meaning. Setting resolution to 300 twice gives a change status
  // first and plain OK the second time. An adjusted value reports VALUE_ADJUSTED even when the
  // stored value also changed, as with 50 becoming 100 after 300. The fold type and the area edges
  // report changed parameters only once the page is folded or the custom area is on. Edges keep 1
  // mm apart: with tl-x at 30, a br-x of 10 becomes 31.
  const SetStep steps[] = {
      {"resolution", Kind::Int, 300, nullptr, ZT_SCANNER_PARAMS_AND_OPTIONS_CHANGED, 300, "300"},
      {"resolution", Kind::Int, 300, nullptr, ZT_SCANNER_OK, 300, "300"},  // unchanged
      {"resolution", Kind::Int, 50, nullptr, ZT_SCANNER_VALUE_ADJUSTED, 100, "100"},
      {"resolution", Kind::Int, 9000, nullptr, ZT_SCANNER_VALUE_ADJUSTED, 600, "600"},
      {"brightness", Kind::Int, 300, nullptr, ZT_SCANNER_VALUE_ADJUSTED, 255, "255"},
      {"brightness", Kind::Int, 100, nullptr, ZT_SCANNER_OK, 100, "100"},
      {"time-to-sleep", Kind::Int, 7, nullptr, ZT_SCANNER_VALUE_ADJUSTED, 5, "5"},     // nearest entry
      {"time-to-sleep", Kind::Int, 45, nullptr, ZT_SCANNER_VALUE_ADJUSTED, 30, "30"},  // tie: the earlier
      {"gamma", Kind::Double, 9.0, nullptr, ZT_SCANNER_VALUE_ADJUSTED, 5.0, "5"},
      {"gamma", Kind::Double, 1.5, nullptr, ZT_SCANNER_OK, 1.5, "1.5"},
      {"gamma", Kind::Double, nan, nullptr, ZT_SCANNER_INVALID_ARG, nan, "1.5"},
      {"is-anti-skew", Kind::Word, 2, nullptr, ZT_SCANNER_VALUE_ADJUSTED, 1, "true"},
      {"is-anti-skew", Kind::Bool, 0, nullptr, ZT_SCANNER_OK, 0, "false"},
      {"mode", Kind::Text, 0, "黑白", ZT_SCANNER_PARAMS_AND_OPTIONS_CHANGED, 0, "黑白"},
      {"mode", Kind::Text, 0, "colour", ZT_SCANNER_INVALID_ARG, 0, "黑白"},
      {"page", Kind::Text, 0, "单面", ZT_SCANNER_OK, 0, "单面"},
      {"fold-type", Kind::Text, 0, "上下对折", ZT_SCANNER_OK, 0, "上下对折"},  // not folding
      {"page", Kind::Text, 0, "对折", ZT_SCANNER_PARAMS_AND_OPTIONS_CHANGED, 0, "对折"},
      {"fold-type", Kind::Text, 0, "左右对折", ZT_SCANNER_PARAMS_CHANGED, 0, "左右对折"},
      {"page", Kind::Text, 0, "双面", ZT_SCANNER_PARAMS_AND_OPTIONS_CHANGED, 0, "双面"},
      {"tl-x", Kind::Double, 20, nullptr, ZT_SCANNER_OK, 20, "20"},  // area not in use
      {"is-custom-area", Kind::Bool, 1, nullptr, ZT_SCANNER_PARAMS_AND_OPTIONS_CHANGED, 1, "true"},
      {"tl-x", Kind::Double, 30, nullptr, ZT_SCANNER_PARAMS_CHANGED, 30, "30"},
      {"tl-x", Kind::Double, 250, nullptr, ZT_SCANNER_VALUE_ADJUSTED, 209, "209"},  // 1 mm left of br-x
      {"tl-x", Kind::Double, 30, nullptr, ZT_SCANNER_PARAMS_CHANGED, 30, "30"},
      {"br-x", Kind::Double, 10, nullptr, ZT_SCANNER_VALUE_ADJUSTED, 31, "31"},
      {"br-y", Kind::Double, -5, nullptr, ZT_SCANNER_VALUE_ADJUSTED, 1, "1"},
      {"paper", Kind::Text, 0, "A5", ZT_SCANNER_PARAMS_AND_OPTIONS_CHANGED, 0, "A5"},
      {"is-lens-dirty", Kind::Bool, 1, nullptr, ZT_SCANNER_UNSUPPORTED, 1, "false"},  // read-only
      {"group-basic", Kind::Int, 1, nullptr, ZT_SCANNER_UNSUPPORTED, 1, "<none>"},
      {"token", Kind::Text, 0, "abc", ZT_SCANNER_OK, 0, "abc"},
  };
  for (const SetStep& s : steps) {
    // All rows share the same EXPECT lines, so the trace adds the option and its value to a
    // failure message.
    SCOPED_TRACE(std::string(s.option) + (s.text ? std::string(" ") + s.text : " " + std::to_string(s.number)));
    uint32_t status = 0;
    switch (s.kind) {
      case Kind::Int: {
        int32_t v = static_cast<int32_t>(s.number);
        // The same variable goes in by value and comes back through the pointer, so v holds the
        // applied number afterwards.
        status = set_int(h, s.option, v, &v);
        EXPECT_EQ(v, static_cast<int32_t>(s.written_back));
        break;
      }
      case Kind::Double: {
        double v = s.number;
        status = set_double(h, s.option, v, &v);
        if (!std::isnan(s.written_back)) {
          EXPECT_DOUBLE_EQ(v, s.written_back);
        }
        break;
      }
      case Kind::Bool:
        status = set_bool(h, s.option, s.number != 0);
        break;
      // A switch option handed over as a four-byte integer instead of one byte. Any value but 0
      // and 1 is adjusted: 2 comes back as 1 and the option reads "true".
      case Kind::Word: {
        int32_t w = static_cast<int32_t>(s.number);
        long len = 4;
        // Called directly because set_bool always passes a length of 1.
        status = zt_scanner_set_parameter(h, s.option, &w, &len);
        EXPECT_EQ(w, static_cast<int32_t>(s.written_back));
        break;
      }
      case Kind::Text:
        status = set_text(h, s.option, s.text);
        break;
    }
    EXPECT_EQ(status, s.status);
    // Checked after refused sets too, which shows that they left the old value: after "colour" the
    // mode still reads "黑白".
    EXPECT_EQ(cur_text(h, s.option), s.cur);
  }
  // The paper change reset the area to the whole A5 sheet.
  EXPECT_EQ(cur_text(h, "tl-x"), "0");
  // A5 is 148 by 210 mm. The steps had left br-x at 31 and br-y at 1, so these values can only
  // come from the reset.
  EXPECT_EQ(cur_text(h, "br-x"), "148");
  EXPECT_EQ(cur_text(h, "br-y"), "210");
}

// Both options are first moved off their defaults, 200 dpi and 24-bit colour; otherwise the checks
// after the restore would pass even if it did nothing. The restore takes neither a value nor a
// length.
TEST_F(DriverOptionSet, RestoreSetsEveryDefaultAndReportsOtherOptions) {
  ASSERT_EQ(set_int(h, "resolution", 300), ZT_SCANNER_PARAMS_AND_OPTIONS_CHANGED);
  ASSERT_EQ(set_text(h, "mode", "256级灰度"), ZT_SCANNER_PARAMS_AND_OPTIONS_CHANGED);
  EXPECT_EQ(zt_scanner_set_parameter(h, "restore", nullptr, nullptr), ZT_SCANNER_OTHER_OPTIONS_CHANGED);
  EXPECT_EQ(cur_text(h, "resolution"), "200");
  EXPECT_EQ(cur_text(h, "mode"), "24位彩色");
}

// Each refusal comes from a length, a pointer or a name that doesn't fit the option. The length is
// assigned again between most calls because the driver receives it by pointer.
TEST_F(DriverOptionSet, BadValueBuffersAreRefused) {
  int32_t v = 300;
  // Two bytes are too short for a four-byte integer option.
  long len = 2;
  EXPECT_EQ(zt_scanner_set_parameter(h, "resolution", &v, &len), ZT_SCANNER_INVALID_ARG);
  double d = 1.0;
  // Four bytes would do for an integer, but a double needs eight.
  len = 4;
  EXPECT_EQ(zt_scanner_set_parameter(h, "gamma", &d, &len), ZT_SCANNER_INVALID_ARG);
  len = 4;
  EXPECT_EQ(zt_scanner_set_parameter(h, "resolution", nullptr, &len), ZT_SCANNER_INVALID_ARG);
  // A text of length zero is refused as well, so it can't serve to clear the mode.
  len = 0;
  EXPECT_EQ(zt_scanner_set_parameter(h, "mode", &v, &len), ZT_SCANNER_INVALID_ARG);
  EXPECT_EQ(zt_scanner_set_parameter(h, "no-such-option", &v, &len), ZT_SCANNER_INVALID_ARG);
  // The resolution calls above offered 300 or no value, and the default of 200 still stands.
  EXPECT_EQ(cur_text(h, "resolution"), "200");
  // A text without a NUL inside the given length is read up to the length.
  char a4[2] = {'A', '5'};
  len = 2;
  // The array has no third byte, so looking for a terminator beyond the length would read outside
  // it.
  EXPECT_EQ(zt_scanner_set_parameter(h, "paper", a4, &len), ZT_SCANNER_PARAMS_AND_OPTIONS_CHANGED);
  EXPECT_EQ(cur_text(h, "paper"), "A5");
}

TEST_F(DriverOptionSet, LongTokenIsCutOnACharacterBoundary) {
  std::string token;
  while (token.size() < 80) token += "令";  // three bytes each
  // The text is copied to a writable buffer because the driver puts the shortened text back into
  // it. The loop stops at 27 characters, 81 bytes, and the terminator makes 82.
  std::vector<char> buf(token.begin(), token.end());
  buf.push_back('\0');
  long len = static_cast<long>(buf.size());
  EXPECT_EQ(zt_scanner_set_parameter(h, "token", buf.data(), &len), ZT_SCANNER_VALUE_ADJUSTED);
  const std::string cur = cur_text(h, "token");
  // 63 bytes are 21 whole characters of three bytes, so no character is split.
  EXPECT_EQ(cur.size(), 63u);
  // Building the string from the bare pointer stops at the first NUL, so this also needs the
  // driver to end the shortened text with one.
  EXPECT_EQ(std::string(buf.data()), cur) << "the cut text is written back";
}

// The record keeps the raw bytes the caller passed beside the value that resulted, so an adjusted
// set can be told from an exact one.
TEST_F(DriverOptionSet, SetsAreRecordedAsGiven) {
  int32_t dpi = 9000;
  long len = 4;
  // The option is given by number here, yet the record below names it "resolution".
  ASSERT_EQ(zt_scanner_set_parameter(h, ZT_SCANNER_OPTION_INDEX(0x8818), &dpi, &len), ZT_SCANNER_VALUE_ADJUSTED);
  ASSERT_EQ(set_login(h, "user", "password"), ZT_SCANNER_OK);
  long room = 0;
  // With no buffer and no room the call reports the size it needs in room, which then sizes the
  // buffer for the second call.
  ASSERT_EQ(wexadriver_sim_recorded_sets(h, nullptr, &room), ZT_SCANNER_INSUFFICIENT_MEMORY);
  std::vector<char> buf(static_cast<size_t>(room));
  ASSERT_EQ(wexadriver_sim_recorded_sets(h, buf.data(), &room), ZT_SCANNER_OK);
  JsonPtr list = parse(buf.data());
  ASSERT_TRUE(cJSON_IsArray(list.get()));
  ASSERT_EQ(cJSON_GetArraySize(list.get()), 2);
  const cJSON* first = cJSON_GetArrayItem(list.get(), 0);
  EXPECT_STREQ(cJSON_GetObjectItemCaseSensitive(first, "option")->valuestring, "resolution");
  EXPECT_EQ(cJSON_GetObjectItemCaseSensitive(first, "len")->valueint, 4);
  // The bytes are in memory order: 9000 is 0x2328, which little-endian storage writes as 28 23 00
  // 00.
  EXPECT_STREQ(cJSON_GetObjectItemCaseSensitive(first, "value")->valuestring, "28230000");  // 9000 as given
  EXPECT_EQ(cJSON_GetObjectItemCaseSensitive(first, "status")->valueint, 261);
  EXPECT_STREQ(cJSON_GetObjectItemCaseSensitive(first, "cur")->valuestring, "600");
  const cJSON* second = cJSON_GetArrayItem(list.get(), 1);
  EXPECT_STREQ(cJSON_GetObjectItemCaseSensitive(second, "value")->valuestring, "***") << "no password recorded";
  EXPECT_EQ(wexadriver_sim_clear_records(h), ZT_SCANNER_OK);
  // The length was in use by the earlier call, so the full buffer size is set again before the
  // cleared list is read.
  room = static_cast<long>(buf.size());
  ASSERT_EQ(wexadriver_sim_recorded_sets(h, buf.data(), &room), ZT_SCANNER_OK);
  EXPECT_STREQ(buf.data(), "[]");
}

// Builds an enable block as the backend lays it out; `values` must outlive the call.
struct EnableBlock {
  std::vector<uint8_t> bytes;
  // The layout is a 64-byte name, the enabled flag at 64, the master count at 68, then entries of
  // 72 bytes from offset 72. An entry is a 64-byte name followed by the address of its value.
  EnableBlock(const char* name, int32_t enabled, const std::vector<std::pair<const char*, const void*>>& masters) {
    // The header and the entries take 72 + 72 * n bytes, so the buffer ends in 72 spare zero
    // bytes: four masters use 360 of 432.
    bytes.assign(144 + 72 * masters.size(), 0);
    // Copying at most 63 bytes into zeroed storage keeps byte 63 as the terminator, however long
    // the name.
    std::strncpy(reinterpret_cast<char*>(bytes.data()), name, 63);
    const int32_t count = static_cast<int32_t>(masters.size());
    std::memcpy(bytes.data() + 64, &enabled, 4);
    std::memcpy(bytes.data() + 68, &count, 4);
    for (size_t i = 0; i < masters.size(); ++i) {
      std::strncpy(reinterpret_cast<char*>(bytes.data() + 72 + 72 * i), masters[i].first, 63);
      // Stores the pointer itself, not what it points to. For the second master it lands at 72 +
      // 72 + 64 = 208.
      std::memcpy(bytes.data() + 72 + 72 * i + 64, &masters[i].second, sizeof(void*));
    }
  }
};

TEST_F(DriverOptionSet, EnableBlocksAreCheckedAndRecorded) {
  const char mode[] = "黑白";
  const uint8_t on[8] = {1};
  const int32_t dpi[2] = {300, 0};
  const double gamma = 1.5;
  // An entry holds only a name and an address, with no type or length, so the driver has to pick
  // the type by option name. The four masters cover a text, a switch, an integer and a double.
  EnableBlock block("filter", 1, {{"mode", mode}, {"is-multiout", on}, {"resolution", dpi}, {"gamma", &gamma}});
  ASSERT_EQ(zt_scanner_control(h, ZT_SCANNER_IO_CTRL_CODE_OPTION_ENABLED, block.bytes.data(), nullptr),
            ZT_SCANNER_OK);

  EnableBlock too_many("noise-size", 0, {});
  const int32_t huge = 100000;
  // Overwrites the count field alone, so the block claims 100000 masters while its buffer holds
  // none.
  std::memcpy(too_many.bytes.data() + 68, &huge, 4);
  EXPECT_EQ(zt_scanner_control(h, ZT_SCANNER_IO_CTRL_CODE_OPTION_ENABLED, too_many.bytes.data(), nullptr),
            ZT_SCANNER_INVALID_ARG);
  EnableBlock unterminated("x", 0, {});
  // Fills the whole name field, leaving no NUL within its 64 bytes.
  std::memset(unterminated.bytes.data(), 'a', 64);
  EXPECT_EQ(zt_scanner_control(h, ZT_SCANNER_IO_CTRL_CODE_OPTION_ENABLED, unterminated.bytes.data(), nullptr),
            ZT_SCANNER_INVALID_ARG);
  EnableBlock one("noise-size", 0, {{"is-noise-optimize", on}});
  unsigned int short_len = 100;  // the header and one entry need 144
  EXPECT_EQ(zt_scanner_control(h, ZT_SCANNER_IO_CTRL_CODE_OPTION_ENABLED, one.bytes.data(), &short_len),
            ZT_SCANNER_INVALID_ARG);
  EXPECT_EQ(zt_scanner_control(h, ZT_SCANNER_IO_CTRL_CODE_OPTION_ENABLED, nullptr, nullptr), ZT_SCANNER_INVALID_ARG);
  // An unknown control code gets its own status, distinct from that of a malformed block.
  EXPECT_EQ(zt_scanner_control(h, 0x1234, nullptr, nullptr), ZT_SCANNER_UNSUPPORTED);

  long room = 4096;
  std::vector<char> buf(4096);
  ASSERT_EQ(wexadriver_sim_recorded_enable_blocks(h, buf.data(), &room), ZT_SCANNER_OK);
  JsonPtr list = parse(buf.data());
  ASSERT_EQ(cJSON_GetArraySize(list.get()), 1) << "refused blocks are not recorded";
  const cJSON* r = cJSON_GetArrayItem(list.get(), 0);
  EXPECT_STREQ(cJSON_GetObjectItemCaseSensitive(r, "name")->valuestring, "filter");
  EXPECT_EQ(cJSON_GetObjectItemCaseSensitive(r, "enabled")->valueint, 1);
  const cJSON* masters = cJSON_GetObjectItemCaseSensitive(r, "masters");
  ASSERT_EQ(cJSON_GetArraySize(masters), 4);
  // Recorded doubles carry six decimals, unlike the "1.5" that cur_text prints. The masters are
  // expected in the order they were passed.
  const char* expected[][2] = {{"mode", "黑白"}, {"is-multiout", "true"}, {"resolution", "300"}, {"gamma", "1.500000"}};
  for (int i = 0; i < 4; ++i) {
    const cJSON* m = cJSON_GetArrayItem(masters, i);
    EXPECT_STREQ(cJSON_GetObjectItemCaseSensitive(m, "name")->valuestring, expected[i][0]);
    EXPECT_STREQ(cJSON_GetObjectItemCaseSensitive(m, "value")->valuestring, expected[i][1]);
  }
}

}  // namespace
