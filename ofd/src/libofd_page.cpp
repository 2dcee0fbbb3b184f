// Page building: a page's image in a background layer with its text runs invisible above it,
// or the runs drawn visibly in their colours.
#include <cwchar>
#include <string>

#include "libofd/CharsetCvt.h"
#include "libofd/exception.h"
#include "libofd/libofd_inernals.h"

namespace libofd {

namespace {

// The mode that puts the page image under an invisible text layer (a searchable scan).
constexpr int32_t kModeImageWithHiddenText = 2;
// Baseline of a run: 55/64 of its box height below the top.
constexpr double kBaselineFactor = 0.859375;
// Fill of a hidden run: black with alpha 0. Viewers that draw text objects regardless of their
// Visible flag then draw nothing.
constexpr ColorRGBA kTransparentFill{0, 0, 0, 0};

// Offsets that spread a run's characters evenly over its box, so that a viewer that draws or
// highlights the hidden text puts each character over the one recognised in the image: one
// advance of width / characters between every two characters. Empty for a single character.
std::string SpreadOffsets(const wchar_t* text, double width) {
  const std::size_t length = std::wcslen(text);
  if (length < 2 || !(width > 0)) return {};
  const std::string advance = FormatDouble(width / static_cast<double>(length));
  std::string offsets;
  offsets.reserve((advance.size() + 1) * (length - 1));
  for (std::size_t i = 1; i < length; ++i) {
    if (!offsets.empty()) offsets += ' ';
    offsets += advance;
  }
  return offsets;
}

}  // namespace

void FillPageData(const std::shared_ptr<Page>& page, long& page_counter, long& image_counter,
                  const std::shared_ptr<Document>& document, const LibOfdDocData* doc_data, long page_index) {
  LibOfdPageData& record = doc_data->page_data[page_index];
  std::shared_ptr<ID_Table> table = document->GetIdTable();
  SetNextID(page, table);
  record.page_id = page->GetID().GetID();
  page->SetBaseLoc("Pages/Page_" + std::to_string(page_counter) + "/Content.xml");
  ++page_counter;
  auto area = std::make_shared<CT_PageArea>();
  page->SetArea(area);
  area->SetPhysicalBox(0, 0, record.size.width, record.size.height);

  // Callers of the step-by-step sequence give no option record: they get the default mode.
  const int32_t mode = doc_data->opt ? doc_data->opt->mode : kModeImageWithHiddenText;
  const bool imageMode = mode == kModeImageWithHiddenText;
  if (record.text_data_num > 0 && record.text_data == nullptr)
    throw InvalidValueException("Invalid Value in text_data in LibOfdPageData: null pointer");
  if (imageMode && record.image_path == nullptr)
    throw InvalidValueException("Invalid Value in image_path in LibOfdPageData: null pointer");

  std::shared_ptr<CT_Layer> background;
  if (imageMode) {
    background = std::make_shared<CT_Layer>(kLayerTypeBackground);
    page->GetContent().push_back(background);
  }
  auto body = std::make_shared<CT_Layer>(kLayerTypeBody);
  page->GetContent().push_back(body);

  if (imageMode) {
    auto media = GetOrSetImageObject(ws2utfs(record.image_path), image_counter, document, table);
    auto image = std::make_shared<CT_Image>();
    background->GetImageObject().push_back(image);
    SetNextID(image, table);
    image->SetResourceID(media->GetID().GetID(), table);
    image->SetBoundary(0, 0, record.size.width, record.size.height);
    SetNextID(background, table);
  }
  SetNextID(body, table);

  // One hidden fill serves every run of the page: graphic units share their colours.
  const std::shared_ptr<CT_Color> hiddenFill = imageMode ? CT_Color::Parse(kTransparentFill) : nullptr;
  for (long i = 0; i < record.text_data_num; ++i) {
    const LibOfdTextData& run = record.text_data[i];
    if (run.text == nullptr) throw InvalidValueException("Invalid Value in text in LibOfdTextData: null pointer");
    auto text = std::make_shared<CT_Text>();
    SetNextID(text, table);
    text->SetBoundary(run.rect.x, run.rect.y, run.rect.width, run.rect.height);
    text->SetSize(run.rect.height);
    auto font = GetOrCreateFont(run.font_name, document, table);
    text->SetFont(font->GetID().GetID(), table);
    if (imageMode) {
      text->SetVisible(false);
      text->SetFill(false);
      text->SetStroke(false);
      text->SetFillColor(hiddenFill);
    } else {
      text->SetVisible(true);
      text->SetFillColor(CT_Color::Parse(ColorRGBA{run.color.r, run.color.g, run.color.b, run.color.a}));
      text->SetFill(true);
    }
    auto code = std::make_shared<TextCode>();
    text->GetTextCode().push_back(code);
    code->SetText(run.text);
    code->SetX(0);
    code->SetY(run.rect.height * kBaselineFactor);
    if (imageMode) {
      const std::string offsets = SpreadOffsets(run.text, run.rect.width);
      if (!offsets.empty()) code->SetDeltaX(offsets);
    }
    body->GetTextObject().push_back(text);
  }
}

}  // namespace libofd
