// Product configuration data: firm and model data of the old driver's device names.
// Used by the conversion of the old scheme file; these are the product's own values, kept here only.
#ifndef PRODUCT_CONFIG_DATA_H
#define PRODUCT_CONFIG_DATA_H

namespace product_config {

// Text of every old device name that the product id follows: "文档扫描-" (13 bytes of UTF-8).
constexpr char kModelSeriesFragment[] = "\xE6\x96\x87\xE6\xA1\xA3\xE6\x89\xAB\xE6\x8F\x8F-";

// One firm: the start of its old device names and the start of its new ones.
struct Firm {
  const char* old_name_start;
  const char* new_name_prefix;
};

constexpr Firm kMaker = {"Sorvet", "OSTRELSCAN "};
constexpr Firm kFirstOem = {"Kaltun", "Marvek "};
constexpr Firm kSecondOem = {"Brinex", "PELLARSCAN "};

// Letters of the 4-character model stems.
constexpr char kSeriesLetter = 'G';
constexpr char kStemSuffixLetter = 'S';
// Model prefix of the first OEM firm's products without a fixed row.
constexpr char kFirstOemModelPrefix[] = "MKS";

// Product id text of an old device name -> the model part that replaces the whole rule's result
// (maker, second OEM firm) or the model name before " - " and the product id (first OEM firm).
struct FixedModelRow {
  const char* pid;
  const char* model;
};

constexpr FixedModelRow kMakerFixedRows[] = {
    {"0F00", "GF00 Plus - 0F00"},
};

constexpr FixedModelRow kSecondOemFixedRows[] = {
    {"1200", "G120D - 1200"},
};

constexpr FixedModelRow kFirstOemFixedRows[] = {
    {"1060", "MK960"}, {"1080", "MK980"}, {"2100", "MK1200"}, {"3100", "MK1500"}, {"7100", "MK7100N"},
};

}  // namespace product_config

#endif
