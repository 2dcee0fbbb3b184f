// The writer's element level: identifiers, page areas, layers, graphic objects, colours,
// resource entries, the package root's attributes and the outline tree.
#include <charconv>
#include <cmath>

#include "libofd/CharsetCvt.h"
#include "libofd/exception.h"
#include "libofd/ofd_writer.h"
#include "ofd_writer_internal.h"

namespace libofd {

namespace writer {

tinyxml2::XMLElement* Child(tinyxml2::XMLElement* parent, const char* name) {
  return parent->InsertNewChildElement(name);
}

tinyxml2::XMLElement* TextChild(tinyxml2::XMLElement* parent, const char* name, const std::string& text) {
  tinyxml2::XMLElement* e = Child(parent, name);
  e->SetText(Utf8ForXml(text).c_str());
  return e;
}

void Attr(tinyxml2::XMLElement* e, const char* name, const std::string& value) {
  e->SetAttribute(name, Utf8ForXml(value).c_str());
}

void NumberAttr(tinyxml2::XMLElement* e, const char* name, double value) {
  char buf[64];
  auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 17);
  e->SetAttribute(name, std::string(buf, result.ptr).c_str());
}

void Missing(const char* cls, bool attribute, const char* item) {
  throw WritingException(std::string(cls) + "类型数据缺少必要的" + (attribute ? "属性" : "成员") + item);
}

}  // namespace writer

using namespace writer;

void OFDWriter::WriteBase(const std::shared_ptr<CT_Base>& obj, tinyxml2::XMLElement* e) {
  if (obj->GetID().IsNull()) Missing("CT_Base", true, "ID");
  Attr(e, "ID", std::to_string(obj->GetID().GetID()));
}

void OFDWriter::WritePageArea(const std::shared_ptr<CT_PageArea>& area, tinyxml2::XMLElement* e) {
  if (area->GetPhysicalBox().IsNull()) Missing("CT_PageArea", false, "PhysicalBox");
  TextChild(e, "ofd:PhysicalBox", area->GetPhysicalBox().ToString());
  if (!area->GetApplicationBox().IsNull()) TextChild(e, "ofd:ApplicationBox", area->GetApplicationBox().ToString());
  if (!area->GetContentBox().IsNull()) TextChild(e, "ofd:ContentBox", area->GetContentBox().ToString());
  if (!area->GetBleedBox().IsNull()) TextChild(e, "ofd:BleedBox", area->GetBleedBox().ToString());
}

void OFDWriter::WritePageBlock(const std::shared_ptr<CT_PageBlock>& block, bool isLayer, tinyxml2::XMLElement* e) {
  if (!isLayer) WriteBase(block, e);
  for (const auto& text : block->GetTextObject()) WriteTextObject(text, Child(e, "ofd:TextObject"));
  for (const auto& path : block->GetPathObject()) WritePathObject(path, Child(e, "ofd:PathObject"));
  for (const auto& image : block->GetImageObject()) WriteImageObject(image, Child(e, "ofd:ImageObject"));
  for (const auto& nested : block->GetPageBlock()) WritePageBlock(nested, false, Child(e, "ofd:PageBlock"));
}

void OFDWriter::WriteTextObject(const std::shared_ptr<CT_Text>& text, tinyxml2::XMLElement* e) {
  WriteGraphicUnitAttributes(text, e);
  SetAttributes(text, e);
  WriteGraphicUnitMembers(text, e);
  if (text->GetTextCode().empty()) Missing("CT_Text", false, "TextObject");
  for (const auto& code : text->GetTextCode()) {
    tinyxml2::XMLElement* c = Child(e, "ofd:TextCode");
    SetAttributes(code, c);
    c->SetText(code->GetUTF8Text().c_str());  // ws2utfs already gives XML-safe UTF-8
  }
}

void OFDWriter::WritePathObject(const std::shared_ptr<CT_Path>& path, tinyxml2::XMLElement* e) {
  WriteGraphicUnitAttributes(path, e);
  SetAttributes(path, e);
  WriteGraphicUnitMembers(path, e);
  if (path->GetAbbreviatedData().empty()) Missing("CT_Path", false, "AbbreviatedData");
  TextChild(e, "ofd:AbbreviatedData", path->GetAbbreviatedData());
}

void OFDWriter::WriteImageObject(const std::shared_ptr<CT_Image>& image, tinyxml2::XMLElement* e) {
  WriteGraphicUnitAttributes(image, e);
  SetAttributes(image, e);
  WriteGraphicUnitMembers(image, e);
}

void OFDWriter::WriteGraphicUnitAttributes(const std::shared_ptr<CT_GraphicUnit>& unit, tinyxml2::XMLElement* e) {
  WriteBase(unit, e);
  SetAttributes(unit, e);
}

void OFDWriter::WriteGraphicUnitMembers(const std::shared_ptr<CT_GraphicUnit>& unit, tinyxml2::XMLElement* e) {
  if (unit->GetFillColor()) WriteColor(unit->GetFillColor(), Child(e, "ofd:FillColor"));
  if (unit->GetStrokeColor()) WriteColor(unit->GetStrokeColor(), Child(e, "ofd:StrokeColor"));
}

void OFDWriter::WriteColor(const std::shared_ptr<CT_Color>& color, tinyxml2::XMLElement* e) { SetAttributes(color, e); }

void OFDWriter::WriteColorSpace(const std::shared_ptr<CT_ColorSpace>& space, tinyxml2::XMLElement* e) {
  WriteBase(space, e);
  SetAttributes(space, e);
}

void OFDWriter::WriteDrawParam(const std::shared_ptr<CT_DrawParam>& param, tinyxml2::XMLElement* e) {
  WriteBase(param, e);
  SetAttributes(param, e);
  if (param->FillColorUsed()) WriteColor(param->GetFillColor(), Child(e, "ofd:FillColor"));
  if (param->StrokeColorUsed()) WriteColor(param->GetStrokeColor(), Child(e, "ofd:StrokeColor"));
}

void OFDWriter::WriteFont(const std::shared_ptr<CT_Font>& font, tinyxml2::XMLElement* e) {
  WriteBase(font, e);
  SetAttributes(font, e);
}

void OFDWriter::WriteMultiMedia(const std::shared_ptr<CT_MultiMedia>& media, tinyxml2::XMLElement* e) {
  WriteBase(media, e);
  SetAttributes(media, e);
}

void OFDWriter::SetAttributes(const std::shared_ptr<OFD>& ofd, tinyxml2::XMLElement* e) {
  if (ofd->GetDocType().empty()) Missing("OFD", true, "DocType");
  Attr(e, "DocType", ofd->GetDocType());
  if (ofd->GetOfdVersion().empty()) Missing("OFD", true, "Version");
  Attr(e, "Version", ofd->GetOfdVersion());
}

void OFDWriter::SetAttributes(const std::shared_ptr<CT_Layer>& layer, tinyxml2::XMLElement* e) {
  Attr(e, "Type", layer->GetType());
  if (!layer->GetDrawParam().IsNull()) Attr(e, "DrawParam", std::to_string(layer->GetDrawParam().GetRefID()));
}

void OFDWriter::SetAttributes(const std::shared_ptr<CT_GraphicUnit>& unit, tinyxml2::XMLElement* e) {
  if (unit->GetBoundary().IsNull()) Missing("CT_GraphicUnit", true, "Boundary");
  Attr(e, "Boundary", unit->GetBoundary().ToString());
  if (!unit->GetName().empty()) Attr(e, "Name", unit->GetName());
  if (!unit->GetVisible()) Attr(e, "Visible", "false");
}

void OFDWriter::SetAttributes(const std::shared_ptr<CT_Color>& color, tinyxml2::XMLElement* e) {
  if (!color->GetValue().IsNull()) Attr(e, "Value", color->GetValue().GetAllContent());
  if (color->IndexUsed()) Attr(e, "Index", std::to_string(color->GetIndex()));
  if (!color->GetColorSpace().IsNull()) Attr(e, "ColorSpace", std::to_string(color->GetColorSpace().GetRefID()));
  if (color->GetAlpha() != 255) Attr(e, "Alpha", std::to_string(color->GetAlpha()));
}

void OFDWriter::SetAttributes(const std::shared_ptr<CT_Text>& text, tinyxml2::XMLElement* e) {
  if (text->GetFont().IsNull()) Missing("CT_Text", true, "Font");
  Attr(e, "Font", std::to_string(text->GetFont().GetRefID()));
  Attr(e, "Size", FormatDouble(text->GetSize()));
  if (text->GetStroke()) Attr(e, "Stroke", "true");
  if (!text->GetFill()) Attr(e, "Fill", "false");
  if (std::fabs(text->GetHScale() - 1.0) > 1e-08) Attr(e, "HScale", FormatDouble(text->GetHScale()));
  if (text->GetReadDirection() != 0) Attr(e, "ReadDirection", std::to_string(text->GetReadDirection()));
  if (text->GetWeight() != 400) Attr(e, "Weight", std::to_string(text->GetWeight()));
  if (text->GetItalic()) Attr(e, "Italic", "true");
}

void OFDWriter::SetAttributes(const std::shared_ptr<TextCode>& code, tinyxml2::XMLElement* e) {
  Attr(e, "X", FormatDouble(code->GetX()));
  Attr(e, "Y", FormatDouble(code->GetY()));
  const ST_Array deltaX = code->GetDeltaX(), deltaY = code->GetDeltaY();
  if (!deltaX.IsNull()) Attr(e, "DeltaX", deltaX.GetAllContent());
  if (!deltaY.IsNull()) Attr(e, "DeltaY", deltaY.GetAllContent());
}

void OFDWriter::SetAttributes(const std::shared_ptr<CT_Path>& path, tinyxml2::XMLElement* e) {
  if (!path->GetStroke()) Attr(e, "Stroke", "false");
  if (path->GetFill()) Attr(e, "Fill", "true");
  if (path->GetRule() != "NonZero") Attr(e, "Rule", path->GetRule());
}

void OFDWriter::SetAttributes(const std::shared_ptr<CT_Image>& image, tinyxml2::XMLElement* e) {
  if (image->GetResourceID().IsNull()) Missing("CT_Image", true, "ResourceID");
  Attr(e, "ResourceID", std::to_string(image->GetResourceID().GetRefID()));
  if (!image->GetSubstitution().IsNull()) Attr(e, "Substitution", std::to_string(image->GetSubstitution().GetRefID()));
  Attr(e, "CTM", ConvertCtmString(image->GetBoundary()));
}

void OFDWriter::SetAttributes(const std::shared_ptr<CT_ColorSpace>& space, tinyxml2::XMLElement* e) {
  if (space->GetType().empty()) Missing("CT_ColorSpace", true, "Type");
  Attr(e, "Type", space->GetType());
  if (space->GetBitsPerComponent() != 8) Attr(e, "BitsPerComponent", std::to_string(space->GetBitsPerComponent()));
  if (!space->GetProfile().IsNull()) Attr(e, "Profile", space->GetProfile().GetPath());
}

void OFDWriter::SetAttributes(const std::shared_ptr<CT_DrawParam>& param, tinyxml2::XMLElement* e) {
  if (!param->GetRelative().IsNull()) Attr(e, "Relative", std::to_string(param->GetRelative().GetRefID()));
  if (std::fabs(param->GetLineWidth() - kDefaultLineWidth) > 1e-07) Attr(e, "LineWidth", FormatDouble(param->GetLineWidth()));
  if (param->GetJoin() != "Miter") Attr(e, "Join", param->GetJoin());
  if (param->GetCap() != "Butt") Attr(e, "Cap", param->GetCap());
  if (std::fabs(param->GetDashOffset()) > 1e-07) Attr(e, "DashOffset", FormatDouble(param->GetDashOffset()));
  if (!param->GetDashPattern().IsNull()) Attr(e, "DashPattern", param->GetDashPattern().GetAllContent());
  // The format's default miter limit, which the model classes do not start from.
  if (std::fabs(param->GetMiterLimit() - 3.528) > 1e-07) Attr(e, "MiterLimit", FormatDouble(param->GetMiterLimit()));
}

void OFDWriter::SetAttributes(const std::shared_ptr<CT_Font>& font, tinyxml2::XMLElement* e) {
  if (font->GetFontName().empty()) Missing("CT_Font", true, "FontName");
  Attr(e, "FontName", font->GetFontName());
  if (!font->GetFamilyName().empty()) Attr(e, "FamilyName", font->GetFamilyName());
  if (font->GetCharset() != "unicode") Attr(e, "Charset", font->GetCharset());
  if (font->GetItalic()) Attr(e, "Italic", "true");
  if (font->GetBold()) Attr(e, "Bold", "true");
  if (font->GetSerif()) Attr(e, "Serif", "true");
  if (font->GetFixedWidth()) Attr(e, "FixedWidth", "true");
}

void OFDWriter::SetAttributes(const std::shared_ptr<CT_MultiMedia>& media, tinyxml2::XMLElement* e) {
  if (!media->GetFormat().empty()) Attr(e, "Format", media->GetFormat());
  if (!media->GetType().empty()) Attr(e, "Type", media->GetType());
}

void OFDWriter::SetAttributes(const std::shared_ptr<CT_OutlineElem>& outline, tinyxml2::XMLElement* e) {
  if (outline->GetTitle().empty()) Missing("CT_OutlineElem", true, "Title");
  Attr(e, "Title", outline->GetTitle());
  if (!outline->GetExpanded()) e->SetAttribute("Expanded", false);
  auto& children = outline->GetOutlineElem();
  if (!children.empty()) {
    e->SetAttribute("Count", static_cast<int64_t>(children.size()));
    for (const auto& child : children) SetAttributes(child, Child(e, "ofd:OutlineElem"));
  }
  auto& actions = outline->GetActions();
  if (actions.empty()) return;
  tinyxml2::XMLElement* list = Child(e, "ofd:Actions");
  for (const auto& action : actions) {
    tinyxml2::XMLElement* a = Child(list, "ofd:Action");
    Attr(a, "Event", action->GetEvent());
    if (!action->GetAct()) continue;
    auto go = std::static_pointer_cast<CT_Action_Act_Goto>(action->GetAct());
    tinyxml2::XMLElement* g = Child(a, "ofd:Goto");
    if (go->Bookmark.empty()) {
      const CT_Dest& dest = go->Dest;
      tinyxml2::XMLElement* d = Child(g, "ofd:Dest");
      Attr(d, "Type", dest.GetType());
      d->SetAttribute("PageID", static_cast<int64_t>(dest.GetPageId().GetRefID()));
      if (dest.GetLeft() > 0) NumberAttr(d, "Left", dest.GetLeft());
      if (dest.GetTop() > 0) NumberAttr(d, "Top", dest.GetTop());
      if (dest.GetRight() > 0) NumberAttr(d, "Right", dest.GetRight());
      if (dest.GetBottom() > 0) NumberAttr(d, "Bottom", dest.GetBottom());
      if (dest.GetZoom() > 0) NumberAttr(d, "Zoom", dest.GetZoom());
    } else {
      Attr(Child(g, "ofd:Bookmark"), "Name", go->Bookmark);
    }
  }
}

std::string OFDWriter::ConvertCtmString(const ST_Box& box) {
  return FormatDouble(box.GetDeltaX()) + " 0 0 " + FormatDouble(box.GetDeltaY()) + " 0 0";
}

}  // namespace libofd
