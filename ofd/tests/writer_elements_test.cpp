// Element writers: exact XML of the objects below the file level, each checked by xmllint.
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <functional>

#include "libofd/CharsetCvt.h"
#include "libofd/exception.h"
#include "libofd/ofd_writer.h"
#include "ofd_test_util.h"

using namespace libofd;

namespace {

// The compact XML of one element filled by a writer.
std::string Render(const char* name, const std::function<void(tinyxml2::XMLElement*)>& fill) {
  // Entity processing is switched on, so markup characters in texts and attributes are escaped
  // when printed. The writers pass on raw text and rely on this.
  tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
  tinyxml2::XMLElement* e = doc.NewElement(name);
  // The document owns the element, and linking it before fill runs means that whatever the writer
  // adds is part of the printed tree.
  doc.InsertEndChild(e);
  fill(e);
  // Without a file the printer collects its output in memory, and the compact mode leaves out line
  // breaks and indentation, so the tests can compare whole strings.
  tinyxml2::XMLPrinter printer(nullptr, true);
  doc.Print(&printer);
  // The returned pointer belongs to the printer; the conversion to std::string copies the text
  // before the printer is destroyed.
  return printer.CStr();
}

// xmllint accepts the element as a document once the ofd prefix is declared.
bool WellFormed(const std::string& xml) {
  std::string doc = xml;
  // The element name ends at the first blank, slash or closing bracket after the opening one. In
  // "<ofd:OFD DocType=..." that is the blank at index 8, in "<ofd:PageArea>" the bracket at index
  // 13. The declaration goes in there as the first attribute.
  std::size_t end = doc.find_first_of(" />", 1);
  doc.insert(end, std::string(" xmlns:ofd=\"") + kOfdNamespace + "\"");
  ofdtest::TempDir dir;
  ofdtest::WriteFile(dir.File("e.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + doc);
  // Only the exit status counts here. No schema is passed, so this proves the syntax of the XML
  // and not that it is a valid OFD element. The tool has to be installed, or the tests that use
  // Expect fail.
  return ofdtest::Run("xmllint --noout '" + dir.File("e.xml") + "' 2>&1") == 0;
}

// Renders and checks in one go. The check is not fatal, so a badly formed text is still returned
// and the caller's comparison shows it too.
std::string Expect(const char* name, const std::function<void(tinyxml2::XMLElement*)>& fill) {
  std::string xml = Render(name, fill);
  EXPECT_TRUE(WellFormed(xml)) << xml;
  return xml;
}

// The element name is arbitrary because the output is thrown away. An empty result means that the
// writer did not throw a WritingException; exceptions of other types are not caught here and fail
// the test.
std::string WritingError(const std::function<void(tinyxml2::XMLElement*)>& fill) {
  try {
    Render("ofd:X", fill);
  } catch (WritingException& e) {
    return e.what();
  }
  return "";
}

// Registers a font under 9 and the text under 6 in the caller's table, so a test using it has to
// keep those two identifiers free.
std::shared_ptr<CT_Text> VisibleText(std::shared_ptr<ID_Table>& table) {
  auto font = std::make_shared<CT_Font>();
  font->SetID(ST_ID(9), table);
  auto text = std::make_shared<CT_Text>();
  text->SetID(ST_ID(6), table);
  text->SetBoundary(10, 20, 100, 12);
  // SetFont takes an identifier and a table, which is why the font is registered before this call.
  text->SetFont(9, table);
  text->SetSize(12);
  text->SetFill(true);
  auto code = std::make_shared<TextCode>();
  // X is left at its default. 10.3125 has an exact binary form, so its six printed decimals
  // 10.312500 involve no rounding.
  code->SetY(10.3125);
  // The text mixes the three markup characters with one outside ASCII, so it covers both escaping
  // and the conversion from wide characters to UTF-8.
  code->SetText(L"A<&>\u4e2d");
  text->GetTextCode().push_back(code);
  return text;
}

TEST(WriterElements, DefaultVisibleTextWritesOnlyItsRequiredAttributes) {
  auto table = std::make_shared<ID_Table>();
  auto text = VisibleText(table);
  // Name, Visible and Fill are missing because they hold their defaults; SetFill(true) is the
  // default for text and writes nothing. X and Y of the TextCode appear even when X is 0. The last
  // character, U+4E2D, becomes the three bytes E4 B8 AD.
  EXPECT_EQ("<ofd:TextObject ID=\"6\" Boundary=\"10.000000 20.000000 100.000000 12.000000\" Font=\"9\" "
            "Size=\"12.000000\"><ofd:TextCode X=\"0.000000\" Y=\"10.312500\">A&lt;&amp;&gt;\xE4\xB8\xAD</ofd:TextCode>"
            "</ofd:TextObject>",
            Expect("ofd:TextObject", [&](tinyxml2::XMLElement* e) { OFDWriter::WriteTextObject(text, e); }));
}

TEST(WriterElements, TextAttributesWrittenWhenTheyDifferFromTheDefaults) {
  auto table = std::make_shared<ID_Table>();
  auto text = VisibleText(table);
  text->SetName("n");
  text->SetVisible(false);
  text->SetFill(false);
  text->SetStroke(true);
  // This differs from 1 by only 0.00000001 and would print as 1.000000. It counts as equal to the
  // default, so no HScale is expected below.
  text->SetHScale(1.00000001);
  text->SetReadDirection(90);
  text->SetWeight(700);
  text->SetItalic(true);
  text->SetFillColor(CT_Color::Parse(ColorRGBA{255, 128, 0, 128}));
  text->GetTextCode()[0]->SetDeltaX("1 2");
  std::string xml = Expect("ofd:TextObject", [&](tinyxml2::XMLElement* e) { OFDWriter::WriteTextObject(text, e); });
  // One unbroken string runs from Boundary to DeltaX. It thus also fixes the order of the
  // attributes, which does not follow the order of the setter calls, and proves that no HScale
  // slipped in between.
  EXPECT_NE(std::string::npos,
            xml.find("Boundary=\"10.000000 20.000000 100.000000 12.000000\" Name=\"n\" Visible=\"false\" Font=\"9\" "
                     "Size=\"12.000000\" Stroke=\"true\" Fill=\"false\" ReadDirection=\"90\" Weight=\"700\" "
                     "Italic=\"true\"><ofd:FillColor Value=\"255 128 0\" Alpha=\"128\"/><ofd:TextCode X=\"0.000000\" "
                     "Y=\"10.312500\" DeltaX=\"1 2\">"))
      << xml;
  // A difference of 0.0001 is visible in six decimals and is written, so the tolerance lies
  // somewhere between this value and the one used before.
  text->SetHScale(1.0001);
  xml = Render("ofd:TextObject", [&](tinyxml2::XMLElement* e) { OFDWriter::WriteTextObject(text, e); });
  EXPECT_NE(std::string::npos, xml.find("HScale=\"1.000100\"")) << xml;
}

TEST(WriterElements, ImageCtmComesFromItsBoundary) {
  auto table = std::make_shared<ID_Table>();
  // The media object is registered first because the image refers to it by the identifier 2.
  auto media = std::make_shared<CT_MultiMedia>();
  media->SetID(ST_ID(2), table);
  auto image = std::make_shared<CT_Image>(2, table);
  image->SetID(ST_ID(3), table);
  image->SetBoundary(0, 0, 210, 297);
  // The matrix is derived from the boundary, not set on the image: the width 210 becomes the first
  // entry and the height 297 the fourth, which scales a unit square to the size of the box. These
  // two are printed with decimals while the four zeros are fixed text.
  EXPECT_EQ("210.000000 0 0 297.000000 0 0", OFDWriter::ConvertCtmString(image->GetBoundary()));
  EXPECT_EQ("<ofd:ImageObject ID=\"3\" Boundary=\"0.000000 0.000000 210.000000 297.000000\" ResourceID=\"2\" "
            "CTM=\"210.000000 0 0 297.000000 0 0\"/>",
            Expect("ofd:ImageObject", [&](tinyxml2::XMLElement* e) { OFDWriter::WriteImageObject(image, e); }));
}

TEST(WriterElements, LayerWritesTextsBeforeImages) {
  auto table = std::make_shared<ID_Table>();
  auto layer = std::make_shared<CT_Layer>("Body");
  layer->SetID(ST_ID(1), table);
  auto media = std::make_shared<CT_MultiMedia>();
  media->SetID(ST_ID(2), table);
  auto image = std::make_shared<CT_Image>(2, table);
  image->SetID(ST_ID(3), table);
  image->SetBoundary(0, 0, 1, 1);
  // The image is added before the texts and the path, yet it is expected after them. The writer
  // goes through the layer's lists by type, in the order texts, paths, images and blocks, so the
  // order of insertion across types is lost.
  layer->GetImageObject().push_back(image);
  for (long id : {4L, 5L}) {
    auto text = std::make_shared<CT_Text>();
    text->SetID(ST_ID(id), table);
    text->SetBoundary(0, 0, 1, 1);
    // The identifier 2 belongs to the media object. The setter only asks that it is registered,
    // not that it names a font, which saves the test a real one.
    text->SetFont(2, table);
    // An empty TextCode is enough here; a text without one makes the writer throw, as
    // MissingRequiredItems shows.
    text->GetTextCode().push_back(std::make_shared<TextCode>());
    layer->GetTextObject().push_back(text);
  }
  // The two flags are stroke and then fill, as the Stroke="false" and Fill="true" expected below
  // confirm.
  auto path = std::make_shared<CT_Path>("M 0 0 L 1 1", false, true, "Even-Odd");
  path->SetID(ST_ID(6), table);
  path->SetBoundary(0, 0, 1, 1);
  layer->GetPathObject().push_back(path);
  auto block = std::make_shared<CT_PageBlock>();
  block->SetID(ST_ID(7), table);
  layer->GetPageBlock().push_back(block);
  // A layer is written in three calls. The first gives the ID, the second the Type, and the third
  // adds the objects as children. Swapping the first two would put Type before ID and break the
  // comparison.
  std::string xml = Expect("ofd:Layer", [&](tinyxml2::XMLElement* e) {
    OFDWriter::WriteBase(layer, e);
    OFDWriter::SetAttributes(layer, e);
    OFDWriter::WritePageBlock(layer, true, e);
  });
  // A position of 0 means that the output starts with this text, so the layer's own attributes and
  // its first child are checked in one comparison.
  EXPECT_EQ(0u, xml.find("<ofd:Layer ID=\"1\" Type=\"Body\"><ofd:TextObject ID=\"4\""));
  EXPECT_LT(xml.find("ID=\"5\""), xml.find("<ofd:PathObject ID=\"6\""));
  EXPECT_NE(std::string::npos, xml.find("<ofd:PathObject ID=\"6\" Boundary=\"0.000000 0.000000 1.000000 1.000000\" "
                                        "Stroke=\"false\" Fill=\"true\" Rule=\"Even-Odd\"><ofd:AbbreviatedData>M 0 0 "
                                        "L 1 1</ofd:AbbreviatedData></ofd:PathObject><ofd:ImageObject ID=\"3\""));
  EXPECT_NE(std::string::npos, xml.find("CTM=\"1.000000 0 0 1.000000 0 0\"/><ofd:PageBlock ID=\"7\"/></ofd:Layer>")) << xml;
}

TEST(WriterElements, ResourceEntries) {
  auto table = std::make_shared<ID_Table>();
  // With these arguments the writer finds nothing that differs from its defaults and leaves only
  // the ID. The limit that counts as default here is 3.528; the 4.234 used further down is written
  // out.
  auto plain = std::make_shared<CT_DrawParam>(0, nullptr, 0.353, "Miter", "Butt", 3.528, 0, "", nullptr, nullptr);
  plain->SetID(ST_ID(1), table);
  EXPECT_EQ("<ofd:DrawParam ID=\"1\"/>",
            Expect("ofd:DrawParam", [&](tinyxml2::XMLElement* e) { OFDWriter::WriteDrawParam(plain, e); }));
  // Relative 1 points to the plain parameter above, which therefore has to be registered first.
  auto fancy = std::make_shared<CT_DrawParam>(1, table, 0.5, "Miter", "Round", 4.234, 0, "3 2",
                                              CT_Color::Parse(ColorRGBA{1, 2, 3, 255}), nullptr);
  fancy->SetID(ST_ID(2), table);
  // This is allowed because the constructor has already received the pattern "3 2".
  fancy->SetDashOffset(1);
  // The fill colour shows no Alpha because 255 is the default, and the null stroke colour yields
  // no element.
  EXPECT_EQ("<ofd:DrawParam ID=\"2\" Relative=\"1\" LineWidth=\"0.500000\" Cap=\"Round\" DashOffset=\"1.000000\" "
            "DashPattern=\"3 2\" MiterLimit=\"4.234000\"><ofd:FillColor Value=\"1 2 3\"/></ofd:DrawParam>",
            Expect("ofd:DrawParam", [&](tinyxml2::XMLElement* e) { OFDWriter::WriteDrawParam(fancy, e); }));
  auto font = std::make_shared<CT_Font>();
  font->SetID(ST_ID(3), table);
  // The name holds an ampersand and double quotes, which have to be escaped inside an attribute.
  // The Chinese characters are expected unchanged as UTF-8.
  font->SetFontName("宋体 & \"Sans\"");
  font->SetBold(true);
  font->SetCharset("prc");
  EXPECT_EQ("<ofd:Font ID=\"3\" FontName=\"宋体 &amp; &quot;Sans&quot;\" Charset=\"prc\" Bold=\"true\"/>",
            Expect("ofd:Font", [&](tinyxml2::XMLElement* e) { OFDWriter::WriteFont(font, e); }));
  // Create registers the colour space under 4, which the indexed colour at the end of this test
  // refers to.
  auto space = CT_ColorSpace::Create(4, table, "GRAY", 1, "p.icc");
  EXPECT_EQ("<ofd:ColorSpace ID=\"4\" Type=\"GRAY\" BitsPerComponent=\"1\" Profile=\"p.icc\"/>",
            Expect("ofd:ColorSpace", [&](tinyxml2::XMLElement* e) { OFDWriter::WriteColorSpace(space, e); }));
  auto media = std::make_shared<CT_MultiMedia>();
  media->SetID(ST_ID(5), table);
  media->SetType("Image");
  media->SetFormat("JPEG");
  EXPECT_EQ("<ofd:MultiMedia ID=\"5\" Format=\"JPEG\" Type=\"Image\"/>",
            Expect("ofd:MultiMedia", [&](tinyxml2::XMLElement* e) { OFDWriter::WriteMultiMedia(media, e); }));
  // A colour given by index is written with its Index and without a Value attribute.
  auto color = std::make_shared<CT_Color>();
  color->SetIndex(2);
  color->SetColorSpace(4, table);
  EXPECT_EQ("<ofd:FillColor Index=\"2\" ColorSpace=\"4\"/>",
            Expect("ofd:FillColor", [&](tinyxml2::XMLElement* e) { OFDWriter::WriteColor(color, e); }));
}

// The tree has one root with one child, and each carries an action with a different kind of
// target: a destination on a page for the root and a bookmark for the child.
TEST(WriterElements, OutlineTreeWithActions) {
  auto root = std::make_shared<CT_OutlineElem>();
  root->SetTitle("第一章");
  root->SetExpanded(false);
  auto child = std::make_shared<CT_OutlineElem>();
  child->SetTitle("1.1");
  root->GetOutlineElem().push_back(child);
  auto action = std::make_shared<CT_Action>();
  action->SetEvent("CLICK");
  auto go = std::make_shared<CT_Action_Act_Goto>();
  go->Dest.SetType("XYZ");
  go->Dest.SetPageId(ST_RefID(1));
  // Only some sides of the destination are set, and the others do not appear in the output.
  // Positions are printed in short form here, 2.5 and 1, not with six decimals as in a Boundary.
  go->Dest.SetRight(2.5);
  go->Dest.SetBottom(1.0);
  go->Dest.SetZoom(100);
  action->SetAct(go);
  root->GetActions().push_back(action);
  auto mark = std::make_shared<CT_Action>();
  mark->SetEvent("CLICK");
  auto byName = std::make_shared<CT_Action_Act_Goto>();
  // With a bookmark name the Goto holds a Bookmark element and no Dest.
  byName->Bookmark = "end";
  mark->SetAct(byName);
  child->GetActions().push_back(mark);
  // Nested entries come before the Actions of their parent. Count is 1 on the root, and the
  // childless entry has no Count at all; its Expanded is left out too, since it was never changed
  // from the default.
  EXPECT_EQ("<ofd:OutlineElem Title=\"第一章\" Expanded=\"false\" Count=\"1\"><ofd:OutlineElem Title=\"1.1\">"
            "<ofd:Actions><ofd:Action Event=\"CLICK\"><ofd:Goto><ofd:Bookmark Name=\"end\"/></ofd:Goto></ofd:Action>"
            "</ofd:Actions></ofd:OutlineElem><ofd:Actions><ofd:Action Event=\"CLICK\"><ofd:Goto>"
            "<ofd:Dest Type=\"XYZ\" PageID=\"1\" Right=\"2.5\" Bottom=\"1\" Zoom=\"64\"/></ofd:Goto></ofd:Action>"
            "</ofd:Actions></ofd:OutlineElem>",
            Expect("ofd:OutlineElem", [&](tinyxml2::XMLElement* e) { OFDWriter::SetAttributes(root, e); }));
}

TEST(WriterElements, PageAreaAndRoot) {
  auto area = std::make_shared<CT_PageArea>();
  area->SetPhysicalBox(0, 0, 210, 297);
  area->SetContentBox(1, 1, 2, 2);
  // Only the boxes that were set appear, so the application and bleed boxes are absent.
  EXPECT_EQ("<ofd:PageArea><ofd:PhysicalBox>0.000000 0.000000 210.000000 297.000000</ofd:PhysicalBox>"
            "<ofd:ContentBox>1.000000 1.000000 2.000000 2.000000</ofd:ContentBox></ofd:PageArea>",
            Expect("ofd:PageArea", [&](tinyxml2::XMLElement* e) { OFDWriter::WritePageArea(area, e); }));
  auto ofd = std::make_shared<OFD>();
  ofd->SetDocType("OFD");
  ofd->SetOfdVersion("1.0");
  // DocType comes before Version although the setters were called in that order only by chance of
  // the test; an OFD without bodies closes itself at once.
  EXPECT_EQ("<ofd:OFD DocType=\"OFD\" Version=\"1.0\"/>",
            Expect("ofd:OFD", [&](tinyxml2::XMLElement* e) { OFDWriter::SetAttributes(ofd, e); }));
}

// The objects are built incomplete on purpose, because the writers and not the constructors report
// what is missing. The text is completed step by step: each refused write is followed by the
// setter for what it lacked, so the next check is reached. This fixes the order ID, Boundary,
// Font.
TEST(WriterElements, MissingRequiredItems) {
  auto table = std::make_shared<ID_Table>();
  auto noId = std::make_shared<CT_Text>();
  EXPECT_EQ("CT_Base类型数据缺少必要的属性ID", WritingError([&](tinyxml2::XMLElement* e) { OFDWriter::WriteTextObject(noId, e); }));
  auto text = std::make_shared<CT_Text>();
  text->SetID(ST_ID(1), table);
  EXPECT_EQ("CT_GraphicUnit类型数据缺少必要的属性Boundary",
            WritingError([&](tinyxml2::XMLElement* e) { OFDWriter::WriteTextObject(text, e); }));
  text->SetBoundary(0, 0, 1, 1);
  EXPECT_EQ("CT_Text类型数据缺少必要的属性Font", WritingError([&](tinyxml2::XMLElement* e) { OFDWriter::WriteTextObject(text, e); }));
  // The identifier 1 is that of the text itself, which is registered and so is accepted as a font
  // reference.
  text->SetFont(1, table);
  EXPECT_EQ("CT_Text类型数据缺少必要的成员TextObject",
            WritingError([&](tinyxml2::XMLElement* e) { OFDWriter::WriteTextObject(text, e); }));
  auto image = std::make_shared<CT_Image>();
  image->SetID(ST_ID(2), table);
  image->SetBoundary(0, 0, 1, 1);
  EXPECT_EQ("CT_Image类型数据缺少必要的属性ResourceID",
            WritingError([&](tinyxml2::XMLElement* e) { OFDWriter::WriteImageObject(image, e); }));
  // The constructor takes an empty path text; it is refused only when the path is written.
  auto path = std::make_shared<CT_Path>("", true, false, "NonZero");
  path->SetID(ST_ID(3), table);
  path->SetBoundary(0, 0, 1, 1);
  EXPECT_EQ("CT_Path类型数据缺少必要的成员AbbreviatedData",
            WritingError([&](tinyxml2::XMLElement* e) { OFDWriter::WritePathObject(path, e); }));
  EXPECT_EQ("CT_PageArea类型数据缺少必要的成员PhysicalBox", WritingError([&](tinyxml2::XMLElement* e) {
              OFDWriter::WritePageArea(std::make_shared<CT_PageArea>(), e);
            }));
  // A new OFD lacks both attributes and the message names DocType, so that one is checked first.
  // The next case sets it to reach the check of Version.
  EXPECT_EQ("OFD类型数据缺少必要的属性DocType",
            WritingError([&](tinyxml2::XMLElement* e) { OFDWriter::SetAttributes(std::make_shared<OFD>(), e); }));
  auto noVersion = std::make_shared<OFD>();
  noVersion->SetDocType("OFD");
  EXPECT_EQ("OFD类型数据缺少必要的属性Version", WritingError([&](tinyxml2::XMLElement* e) { OFDWriter::SetAttributes(noVersion, e); }));
  auto font = std::make_shared<CT_Font>();
  font->SetID(ST_ID(4), table);
  EXPECT_EQ("CT_Font类型数据缺少必要的属性FontName", WritingError([&](tinyxml2::XMLElement* e) { OFDWriter::WriteFont(font, e); }));
  auto space = std::make_shared<CT_ColorSpace>();
  space->SetID(ST_ID(5), table);
  EXPECT_EQ("CT_ColorSpace类型数据缺少必要的属性Type",
            WritingError([&](tinyxml2::XMLElement* e) { OFDWriter::WriteColorSpace(space, e); }));
  EXPECT_EQ("CT_OutlineElem类型数据缺少必要的属性Title", WritingError([&](tinyxml2::XMLElement* e) {
              OFDWriter::SetAttributes(std::make_shared<CT_OutlineElem>(), e);
            }));
}

TEST(WriterElements, TextsThatXmlCannotCarryAreCleaned) {
  auto table = std::make_shared<ID_Table>();
  auto font = std::make_shared<CT_Font>();
  font->SetID(ST_ID(1), table);
  // The name holds a control character that XML 1.0 forbids and a byte that can never occur in
  // UTF-8. Expect also runs xmllint, which would reject either of them if it got through.
  font->SetFontName(std::string("bad\x01\xFF") + "name");
  std::string xml = Expect("ofd:Font", [&](tinyxml2::XMLElement* e) { OFDWriter::WriteFont(font, e); });
  // The two bad bytes are handled differently: 01 is dropped, and FF is replaced by U+FFFD, whose
  // UTF-8 form is EF BF BD.
  EXPECT_EQ("<ofd:Font ID=\"1\" FontName=\"bad\xEF\xBF\xBDname\"/>", xml);
}

}  // namespace
