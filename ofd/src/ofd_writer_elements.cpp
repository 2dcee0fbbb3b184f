// The writer's element level: identifiers, page areas, layers, graphic objects, colours,
// resource entries, the package root's attributes and the outline tree.
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "libofd/CharsetCvt.h"
#include "libofd/exception.h"
#include "libofd/ofd_writer.h"
#include "ofd_writer_internal.h"

namespace libofd {

namespace writer {

// The new element goes in as the parent's last child, so the order of calls is the order in the
// file. It belongs to the parent's document, and callers never free it.
tinyxml2::XMLElement* Child(tinyxml2::XMLElement* parent, const char* name) {
  return parent->InsertNewChildElement(name);
}

// The text passes through Utf8ForXml here, so callers hand in the raw value. The element is
// returned so that a caller can still add attributes, as RewriteOfdXml does with the Name of a
// CustomData entry; a tree accepts attributes after text.
tinyxml2::XMLElement* TextChild(tinyxml2::XMLElement* parent, const char* name, const std::string& text) {
  tinyxml2::XMLElement* e = Child(parent, name);
  e->SetText(Utf8ForXml(text).c_str());
  return e;
}

void Attr(tinyxml2::XMLElement* e, const char* name, const std::string& value) {
  e->SetAttribute(name, Utf8ForXml(value).c_str());
}

// Seventeen significant digits are enough for every double to read back as the same value, and
// to_chars ignores the locale, so the decimal sign is always a point. 120.5 gives "120.5", while
// 0.1 gives "0.10000000000000001". to_chars writes no terminating zero, which is why the string is
// built from the range up to result.ptr.
void NumberAttr(tinyxml2::XMLElement* e, const char* name, double value) {
  char buf[64];
  auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 17);
  e->SetAttribute(name, std::string(buf, result.ptr).c_str());
}

// The declaration a document tree gets from NewDeclaration().
PartPrinter::PartPrinter() : m_printer(nullptr, true) { m_printer.PushDeclaration("xml version=\"1.0\" encoding=\"UTF-8\""); }

// An element is known only by its depth: whatever is open at the new element's depth or below it
// is closed first. With a parent at depth 2 and depth 4 open, CloseTo(3) closes 4 and 3, and the
// new element becomes depth 3. The parent itself must still be open, because the depth alone
// cannot tell it from a later element at the same level.
StreamElement PartPrinter::Open(int parentDepth, const char* name) {
  CloseTo(parentDepth + 1);
  m_printer.OpenElement(name, true);
  m_open = parentDepth + 1;
  return StreamElement{this, m_open};
}

// Gives access to the printer only while the element is the innermost open one. Once a child has
// been opened at depth 3, a call for its parent at depth 2 throws. Attributes must also come
// before the element's own text, since printing text ends the start tag.
tinyxml2::XMLPrinter& PartPrinter::Printer(const StreamElement& e) {
  // Attributes and text belong to the innermost open element; anything else is a writer that
  // went back to an element after its children, which a tree would take but a stream cannot.
  if (e.depth != m_open) throw std::logic_error("part printer: element is no longer open");
  return m_printer;
}

// Closes from the innermost element outwards, down to and including the given depth. If nothing
// that deep is open, the loop does not run, so opening a first child closes nothing.
void PartPrinter::CloseTo(int depth) {
  for (; m_open >= depth; --m_open) m_printer.CloseElement(true);
}

// Closing down to depth 1 includes the root, so this call ends the part. CStrSize counts the
// terminating zero, hence the minus one; without it the package entry would end in a stray zero
// byte.
std::string PartPrinter::Finish() {
  CloseTo(1);
  return std::string(m_printer.CStr(), static_cast<std::size_t>(m_printer.CStrSize() - 1));
}

// Has the same name and shape as the tree version, which lets one template serve both targets.
// Opening a child here also closes the previous sibling, so that sibling must be complete by then.
StreamElement Child(const StreamElement& parent, const char* name) { return parent.out->Open(parent.depth, name); }

// Text does no cleaning of its own, so the value is cleaned here before it is passed on.
StreamElement TextChild(const StreamElement& parent, const char* name, const std::string& text) {
  StreamElement e = Child(parent, name);
  Text(e, Utf8ForXml(text));
  return e;
}

// A cleaned copy is a temporary that lives until the end of the full expression, so its pointer
// stays valid for the PushAttribute call.
void Attr(const StreamElement& e, const char* name, const std::string& value) {
  // Numbers and names are plain: they are printed without a cleaned copy.
  e.out->Printer(e).PushAttribute(name, IsPlainXmlText(value) ? value.c_str() : Utf8ForXml(value).c_str());
}

// Expects text that is already fit for XML: unlike TextChild and Attr, neither Text overload runs
// Utf8ForXml. Other callers must clean the string first.
void Text(const StreamElement& e, const std::string& text) { e.out->Printer(e).PushText(text.c_str()); }

void Text(tinyxml2::XMLElement* e, const std::string& text) { e->SetText(text.c_str()); }

// Never returns, so callers go on to use the value without an else branch. The flag picks the
// Chinese word for attribute or for member: ("CT_Base", true, "ID") gives "CT_Base类型数据缺少必要的属性ID".
void Missing(const char* cls, bool attribute, const char* item) {
  throw WritingException(std::string(cls) + "类型数据缺少必要的" + (attribute ? "属性" : "成员") + item);
}

}  // namespace writer

using namespace writer;

namespace {

// The element writers of page content, for a document tree (tinyxml2::XMLElement*) and for a
// part printed as it is walked (StreamElement) alike: page files are the bulk of a package.

template <class E>
void BaseOf(const std::shared_ptr<CT_Base>& obj, E e) {
  // An object without an identifier aborts the write with an exception instead of producing an
  // element that nothing can refer to.
  if (obj->GetID().IsNull()) Missing("CT_Base", true, "ID");
  Attr(e, "ID", std::to_string(obj->GetID().GetID()));
}

// Only the physical box is required; each of the other boxes is left out when null.
template <class E>
void PageAreaOf(const std::shared_ptr<CT_PageArea>& area, E e) {
  if (area->GetPhysicalBox().IsNull()) Missing("CT_PageArea", false, "PhysicalBox");
  TextChild(e, "ofd:PhysicalBox", area->GetPhysicalBox().ToString());
  if (!area->GetApplicationBox().IsNull()) TextChild(e, "ofd:ApplicationBox", area->GetApplicationBox().ToString());
  if (!area->GetContentBox().IsNull()) TextChild(e, "ofd:ContentBox", area->GetContentBox().ToString());
  if (!area->GetBleedBox().IsNull()) TextChild(e, "ofd:BleedBox", area->GetBleedBox().ToString());
}

template <class E>
void LayerAttributesOf(const std::shared_ptr<CT_Layer>& layer, E e) {
  Attr(e, "Type", layer->GetType());
  if (!layer->GetDrawParam().IsNull()) Attr(e, "DrawParam", std::to_string(layer->GetDrawParam().GetRefID()));
}

// Visible is written only when false, so a missing attribute stands for a visible object. A null
// boundary throws.
template <class E>
void GraphicUnitOf(const std::shared_ptr<CT_GraphicUnit>& unit, E e) {
  if (unit->GetBoundary().IsNull()) Missing("CT_GraphicUnit", true, "Boundary");
  Attr(e, "Boundary", unit->GetBoundary().ToString());
  if (!unit->GetName().empty()) Attr(e, "Name", unit->GetName());
  if (!unit->GetVisible()) Attr(e, "Visible", "false");
}

// Writes attributes only, so it can run on a stream element that has just been opened. Full
// opacity is the unwritten default: alpha 255 leaves no attribute, 128 gives Alpha="128".
template <class E>
void ColorOf(const std::shared_ptr<CT_Color>& color, E e) {
  const ST_Array value = color->GetValue();
  if (!value.IsNull()) Attr(e, "Value", value.GetAllContent());
  if (color->IndexUsed()) Attr(e, "Index", std::to_string(color->GetIndex()));
  if (!color->GetColorSpace().IsNull()) Attr(e, "ColorSpace", std::to_string(color->GetColorSpace().GetRefID()));
  if (color->GetAlpha() != 255) Attr(e, "Alpha", std::to_string(color->GetAlpha()));
}

// Font and Size are always written; the rest appear only when they differ from the default. Text
// is filled and not stroked by default, the reverse of a path. HScale is compared with a
// tolerance, so a value such as 1.000000001, off by rounding alone, is still taken as 1.
template <class E>
void TextAttributesOf(const std::shared_ptr<CT_Text>& text, E e) {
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

template <class E>
void TextCodeAttributesOf(const std::shared_ptr<TextCode>& code, E e) {
  Attr(e, "X", FormatDouble(code->GetX()));
  Attr(e, "Y", FormatDouble(code->GetY()));
  const ST_Array deltaX = code->GetDeltaX(), deltaY = code->GetDeltaY();
  if (!deltaX.IsNull()) Attr(e, "DeltaX", deltaX.GetAllContent());
  if (!deltaY.IsNull()) Attr(e, "DeltaY", deltaY.GetAllContent());
}

// Paths are stroked and not filled by default, so Stroke appears only as "false" and Fill only as
// "true".
template <class E>
void PathAttributesOf(const std::shared_ptr<CT_Path>& path, E e) {
  if (!path->GetStroke()) Attr(e, "Stroke", "false");
  if (path->GetFill()) Attr(e, "Fill", "true");
  if (path->GetRule() != "NonZero") Attr(e, "Rule", path->GetRule());
}

// The matrix is derived from the boundary rather than read from the image. ImageObjectOf has
// already rejected a null boundary through GraphicUnitAttributesOf; this function does not check
// it again.
template <class E>
void ImageAttributesOf(const std::shared_ptr<CT_Image>& image, E e) {
  if (image->GetResourceID().IsNull()) Missing("CT_Image", true, "ResourceID");
  Attr(e, "ResourceID", std::to_string(image->GetResourceID().GetRefID()));
  if (!image->GetSubstitution().IsNull()) Attr(e, "Substitution", std::to_string(image->GetSubstitution().GetRefID()));
  Attr(e, "CTM", OFDWriter::ConvertCtmString(image->GetBoundary()));
}

template <class E>
void GraphicUnitAttributesOf(const std::shared_ptr<CT_GraphicUnit>& unit, E e) {
  BaseOf(unit, e);
  GraphicUnitOf(unit, e);
}

// These are child elements, so every attribute of the unit must be written before this call. On a
// stream, the first colour ends the chance to add attributes to the unit.
template <class E>
void GraphicUnitMembersOf(const std::shared_ptr<CT_GraphicUnit>& unit, E e) {
  if (unit->GetFillColor()) ColorOf(unit->GetFillColor(), Child(e, "ofd:FillColor"));
  if (unit->GetStrokeColor()) ColorOf(unit->GetStrokeColor(), Child(e, "ofd:StrokeColor"));
}

// The order matters: all attributes, then the colours, then the text codes. A tree would accept
// attributes after the colours, but the part printer would throw. A text object without any text
// code is an error, not an empty element.
template <class E>
void TextObjectOf(const std::shared_ptr<CT_Text>& text, E e) {
  GraphicUnitAttributesOf(text, e);
  TextAttributesOf(text, e);
  GraphicUnitMembersOf(text, e);
  if (text->GetTextCode().empty()) Missing("CT_Text", false, "TextObject");
  for (const auto& code : text->GetTextCode()) {
    E c = Child(e, "ofd:TextCode");
    TextCodeAttributesOf(code, c);
    Text(c, code->GetUTF8Text());  // ws2utfs already gives XML-safe UTF-8
  }
}

template <class E>
void PathObjectOf(const std::shared_ptr<CT_Path>& path, E e) {
  GraphicUnitAttributesOf(path, e);
  PathAttributesOf(path, e);
  GraphicUnitMembersOf(path, e);
  if (path->GetAbbreviatedData().empty()) Missing("CT_Path", false, "AbbreviatedData");
  TextChild(e, "ofd:AbbreviatedData", path->GetAbbreviatedData());
}

template <class E>
void ImageObjectOf(const std::shared_ptr<CT_Image>& image, E e) {
  GraphicUnitAttributesOf(image, e);
  ImageAttributesOf(image, e);
  GraphicUnitMembersOf(image, e);
}

// Objects come out grouped by kind, each group in the order of its own list, with nested blocks
// last. For a layer the caller has already written the ID; writing it again would put a duplicate
// attribute into a streamed part. Nested blocks pass false and so need an ID of their own.
template <class E>
void PageBlockOf(const std::shared_ptr<CT_PageBlock>& block, bool isLayer, E e) {
  if (!isLayer) BaseOf(block, e);
  for (const auto& text : block->GetTextObject()) TextObjectOf(text, Child(e, "ofd:TextObject"));
  for (const auto& path : block->GetPathObject()) PathObjectOf(path, Child(e, "ofd:PathObject"));
  for (const auto& image : block->GetImageObject()) ImageObjectOf(image, Child(e, "ofd:ImageObject"));
  for (const auto& nested : block->GetPageBlock()) PageBlockOf(nested, false, Child(e, "ofd:PageBlock"));
}

// Shared by BuildPage and PrintPage, which keeps a page the same whether it is saved to disk or
// packed from memory. A page with no layers gets no Content element at all.
template <class E>
void PageContentOf(const std::shared_ptr<Page>& page, E root) {
  if (page->GetArea()) PageAreaOf(page->GetArea(), Child(root, "ofd:Area"));
  for (const auto& loc : page->GetPageResLocations()) TextChild(root, "ofd:PageRes", loc.GetPath());
  if (page->GetContent().empty()) return;
  E content = Child(root, "ofd:Content");
  for (const auto& layer : page->GetContent()) {
    // Skipped before BaseOf, so an empty layer is not checked for an ID either. If all layers are
    // empty, an empty Content element remains.
    if (!layer->HasObjects()) continue;
    E l = Child(content, "ofd:Layer");
    BaseOf(layer, l);
    LayerAttributesOf(layer, l);
    PageBlockOf(layer, true, l);
  }
}

}  // namespace

namespace writer {

// The two overloads fix the template's element type, a tree pointer or a stream handle. The
// template is local to this file, so the page functions reach it through these.
void PageContent(const std::shared_ptr<Page>& page, tinyxml2::XMLElement* root) { PageContentOf(page, root); }
void PageContent(const std::shared_ptr<Page>& page, const StreamElement& root) { PageContentOf(page, root); }

}  // namespace writer

void OFDWriter::WriteBase(const std::shared_ptr<CT_Base>& obj, tinyxml2::XMLElement* e) { BaseOf(obj, e); }

void OFDWriter::WritePageArea(const std::shared_ptr<CT_PageArea>& area, tinyxml2::XMLElement* e) { PageAreaOf(area, e); }

// With isLayer true no ID is written, and the caller has to add it along with the layer's
// attributes.
void OFDWriter::WritePageBlock(const std::shared_ptr<CT_PageBlock>& block, bool isLayer, tinyxml2::XMLElement* e) {
  PageBlockOf(block, isLayer, e);
}

void OFDWriter::WriteTextObject(const std::shared_ptr<CT_Text>& text, tinyxml2::XMLElement* e) { TextObjectOf(text, e); }

void OFDWriter::WritePathObject(const std::shared_ptr<CT_Path>& path, tinyxml2::XMLElement* e) { PathObjectOf(path, e); }

void OFDWriter::WriteImageObject(const std::shared_ptr<CT_Image>& image, tinyxml2::XMLElement* e) {
  ImageObjectOf(image, e);
}

void OFDWriter::WriteGraphicUnitAttributes(const std::shared_ptr<CT_GraphicUnit>& unit, tinyxml2::XMLElement* e) {
  GraphicUnitAttributesOf(unit, e);
}

void OFDWriter::WriteGraphicUnitMembers(const std::shared_ptr<CT_GraphicUnit>& unit, tinyxml2::XMLElement* e) {
  GraphicUnitMembersOf(unit, e);
}

void OFDWriter::WriteColor(const std::shared_ptr<CT_Color>& color, tinyxml2::XMLElement* e) { ColorOf(color, e); }

void OFDWriter::SetAttributes(const std::shared_ptr<CT_Layer>& layer, tinyxml2::XMLElement* e) {
  LayerAttributesOf(layer, e);
}

// Writes Boundary, Name and Visible but no ID; WriteGraphicUnitAttributes writes both.
void OFDWriter::SetAttributes(const std::shared_ptr<CT_GraphicUnit>& unit, tinyxml2::XMLElement* e) {
  GraphicUnitOf(unit, e);
}

void OFDWriter::SetAttributes(const std::shared_ptr<CT_Color>& color, tinyxml2::XMLElement* e) { ColorOf(color, e); }

void OFDWriter::SetAttributes(const std::shared_ptr<CT_Text>& text, tinyxml2::XMLElement* e) {
  TextAttributesOf(text, e);
}

void OFDWriter::SetAttributes(const std::shared_ptr<TextCode>& code, tinyxml2::XMLElement* e) {
  TextCodeAttributesOf(code, e);
}

void OFDWriter::SetAttributes(const std::shared_ptr<CT_Path>& path, tinyxml2::XMLElement* e) {
  PathAttributesOf(path, e);
}

void OFDWriter::SetAttributes(const std::shared_ptr<CT_Image>& image, tinyxml2::XMLElement* e) {
  ImageAttributesOf(image, e);
}

void OFDWriter::WriteColorSpace(const std::shared_ptr<CT_ColorSpace>& space, tinyxml2::XMLElement* e) {
  WriteBase(space, e);
  SetAttributes(space, e);
}

// The two flags decide whether a colour is written, and ColorOf dereferences it unchecked, so a
// set flag requires a colour that is not null.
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

// The MediaFile child is not written here: WriteResFile adds it afterwards, once it has settled on
// a file name that is not yet taken.
void OFDWriter::WriteMultiMedia(const std::shared_ptr<CT_MultiMedia>& media, tinyxml2::XMLElement* e) {
  WriteBase(media, e);
  SetAttributes(media, e);
}

// WriteOfd reaches this before it saves any file, so a missing DocType or Version stops the write
// with nothing on disk.
void OFDWriter::SetAttributes(const std::shared_ptr<OFD>& ofd, tinyxml2::XMLElement* e) {
  if (ofd->GetDocType().empty()) Missing("OFD", true, "DocType");
  Attr(e, "DocType", ofd->GetDocType());
  if (ofd->GetOfdVersion().empty()) Missing("OFD", true, "Version");
  Attr(e, "Version", ofd->GetOfdVersion());
}

void OFDWriter::SetAttributes(const std::shared_ptr<CT_ColorSpace>& space, tinyxml2::XMLElement* e) {
  if (space->GetType().empty()) Missing("CT_ColorSpace", true, "Type");
  Attr(e, "Type", space->GetType());
  if (space->GetBitsPerComponent() != 8) Attr(e, "BitsPerComponent", std::to_string(space->GetBitsPerComponent()));
  if (!space->GetProfile().IsNull()) Attr(e, "Profile", space->GetProfile().GetPath());
}

// Nothing here is required: each value equal to its default is left out. Lengths are compared with
// a tolerance of 1e-07 because they are doubles; the dash offset is compared by size, so a
// negative one is written too.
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

// Only the name is required. The charset is left out when it is exactly "unicode"; the comparison
// is case-sensitive.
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

// Writes one outline entry and, by calling itself, the whole tree below it. Nested entries come
// before the entry's own actions. An empty title anywhere in the tree throws, and the document
// file is then not saved.
void OFDWriter::SetAttributes(const std::shared_ptr<CT_OutlineElem>& outline, tinyxml2::XMLElement* e) {
  if (outline->GetTitle().empty()) Missing("CT_OutlineElem", true, "Title");
  Attr(e, "Title", outline->GetTitle());
  if (!outline->GetExpanded()) e->SetAttribute("Expanded", false);
  auto& children = outline->GetOutlineElem();
  if (!children.empty()) {
    // Counts direct children only: an entry with two children that have three each gets Count 2,
    // not 8. An entry without children has no Count.
    e->SetAttribute("Count", static_cast<int64_t>(children.size()));
    for (const auto& child : children) SetAttributes(child, Child(e, "ofd:OutlineElem"));
  }
  auto& actions = outline->GetActions();
  if (actions.empty()) return;
  tinyxml2::XMLElement* list = Child(e, "ofd:Actions");
  for (const auto& action : actions) {
    tinyxml2::XMLElement* a = Child(list, "ofd:Action");
    Attr(a, "Event", action->GetEvent());
    // An action without a target keeps its element, with the Event attribute alone.
    if (!action->GetAct()) continue;
    // The cast is not checked at run time, so the act must be a CT_Action_Act_Goto. Another kind
    // of act would need a type test before this line.
    auto go = std::static_pointer_cast<CT_Action_Act_Goto>(action->GetAct());
    tinyxml2::XMLElement* g = Child(a, "ofd:Goto");
    // A bookmark takes precedence: the destination is used only when the bookmark name is empty,
    // so exactly one of the two is written.
    if (go->Bookmark.empty()) {
      const CT_Dest& dest = go->Dest;
      tinyxml2::XMLElement* d = Child(g, "ofd:Dest");
      Attr(d, "Type", dest.GetType());
      d->SetAttribute("PageID", static_cast<int64_t>(dest.GetPageId().GetRefID()));
      // Only positive values are written, so zero reads the same as not set. Left 0, Top 120.5 and
      // Zoom 0 give just Top="120.5".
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

// Builds the matrix "a b c d e f" that stretches a unit square to the size of the box: with deltas
// of 210 and 297, the point (1, 1) lands on (210, 297). The box's position is not part of it, so
// both offsets are zero; the Boundary attribute carries the position.
std::string OFDWriter::ConvertCtmString(const ST_Box& box) {
  return FormatDouble(box.GetDeltaX()) + " 0 0 " + FormatDouble(box.GetDeltaY()) + " 0 0";
}

}  // namespace libofd
