// The simulated scanner's option catalogue: definitions, paper sizes and fixed ids.
#ifndef WEXADRIVER_OPTION_TABLE_H
#define WEXADRIVER_OPTION_TABLE_H

#include <string>
#include <vector>

namespace wexadriver {

enum class OptionType { Bool, Int, Float, String, Button, Group };

// Which condition list an option carries; the backend reads "depend_or" / "depend_and".
enum class DependKind { None, Any, All };

// One condition "<master><op><value>" (op "==", "!=", ">", ">=", "<", "<="; with `high` set the
// op is "==" or "!=" over the open range [value, high]). An empty master repeats the previous one.
struct Condition {
  std::string master;
  std::string op;
  std::string value;
  std::string high;
};

// What a change of the option does beyond storing the value; decides the set status.
enum class SetEffect {
  None,              // 0 / 261
  Params,            // scan parameters change: 277
  ParamsAndOptions,  // parameters and other options' ranges or states: 278
  Paper,             // resets the scan area and its ranges: 278
  Area,              // 277 while the custom area is in use
  Page,              // 278 when folding starts or stops, else 0
  FoldType,          // 277 while folding
  Restore,           // every option back to its default: 262
};

// Which paper dimension bounds the range of an area option.
enum class AreaAxis { None, X, Y };

struct OptionDef {
  std::string name;
  std::string title;
  OptionType type = OptionType::Bool;
  // Numbers: a range (min, max, step) or, for Int, a list; strings: the list.
  bool has_range = false;
  double min = 0, max = 0, step = 0;
  std::vector<int> int_list;
  std::vector<std::string> text_list;
  // Default value as the option's value text ("true", "%d", "%f" or the text).
  std::string default_text;
  int size = 4;
  bool can_auto = true;
  bool read_only = false;
  bool advanced = false;
  DependKind depend = DependKind::None;
  std::vector<Condition> conditions;
  SetEffect effect = SetEffect::None;
  AreaAxis axis = AreaAxis::None;
  int fixed_id = 0;
};

struct PaperSize {
  const char* name;   // the "paper" value text
  const char* label;  // ASCII label printed on test pages
  double width_mm;
  double height_mm;
};

// Option index i (1-based) is option_table()[i - 1]; option 0 is the count.
const std::vector<OptionDef>& option_table();
int option_count();  // entries + 1
// -1 when there is no such option.
int option_index_by_name(const std::string& name);
int option_index_by_fixed_id(int fixed_id);
const OptionDef* option_def(int index);

// The fixed id of a name in the backend's fixed-id table, 0 when it has none.
int fixed_id_of_name(const std::string& name);

const std::vector<PaperSize>& paper_sizes();
const PaperSize* paper_by_name(const std::string& name);
// "匹配原始尺寸" scans the document's own size, the A4 sheets of the feeder.
extern const char* const kPaperOriginal;

// Value texts the scan code compares with.
extern const char* const kModeColor;
extern const char* const kModeGray;
extern const char* const kModeLineart;
extern const char* const kPageSimplex;
extern const char* const kPageDuplex;
extern const char* const kPageFold;
extern const char* const kFoldTopBottom;
extern const char* const kScanModeCount;
// "double-feed": hand the pair's frames over flagged for checking, hand them over and then stop, or
// drop them and stop at once.
extern const char* const kDoubleFeedCheck;
extern const char* const kDoubleFeedStop;
extern const char* const kDoubleFeedDiscard;

}  // namespace wexadriver

#endif
