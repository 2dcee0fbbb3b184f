// Colours, colour spaces, drawing parameters, fonts and multimedia: defaults and checked setters.
#include <gtest/gtest.h>

#include "libofd/CT_Color.h"
#include "libofd/CT_ColorSpace.h"
#include "libofd/CT_DrawParam.h"
#include "libofd/CT_Font.h"
#include "libofd/CT_MultiMedia.h"
#include "libofd/CT_Shading.h"
#include "libofd/exception.h"
#include "ofd_test_util.h"

using namespace libofd;
using ofdtest::Thrown;

namespace {

// Parse puts the three colour channels into the value array as text separated by spaces and keeps
// alpha apart, so 255, 128, 0 with alpha 10 gives "255 128 0" and GetAlpha() 10.
TEST(Resources, ColourFromChannels) {
  auto black = CT_Color::Parse(ColorRGBA{0, 0, 0, 255});
  EXPECT_EQ("0 0 0", black->GetValue().GetAllContent());
  EXPECT_EQ("Value", black->GetValue().GetName());
  EXPECT_EQ(255, black->GetAlpha());
  EXPECT_FALSE(black->IndexUsed());
  // Reading an index that was never set throws instead of returning some default, so callers have
  // to ask IndexUsed() first.
  EXPECT_EQ("OFD Editing Exception with Illegal Access: Try To Access Uninitialized Value: "
            "Try to access uninitialized value Index in CT_Color",
            Thrown([&] { black->GetIndex(); }));
  EXPECT_TRUE(black->GetColorSpace().IsNull());
  auto orange = CT_Color::Parse(ColorRGBA{255, 128, 0, 10});
  EXPECT_EQ("255 128 0", orange->GetValue().GetAllContent());
  EXPECT_EQ(10, orange->GetAlpha());
}

TEST(Resources, ColourChecks) {
  CT_Color c;
  // Zero is a valid index; the refusal starts below it, as the -1 further down shows.
  c.SetIndex(0);
  EXPECT_TRUE(c.IndexUsed());
  CT_Color d;
  EXPECT_EQ("OFD Editing Exception with Invalid Value:Try to assign a negative value to Index in CT_Color",
            Thrown([&] { d.SetIndex(-1); }));
  // The refused -1 must not mark the index as used, so the check has to come before the store.
  EXPECT_FALSE(d.IndexUsed());
  EXPECT_EQ("OFD Editing Exception with Invalid Value:CT_Color的Alpha属性使用了无效的属性值： 256",
            Thrown([&] { d.SetAlpha(256); }));
  // 256 is the first value above the range of a byte. After the refusal the earlier alpha of 255
  // is still there.
  EXPECT_EQ(255, d.GetAlpha());
  auto table = std::make_shared<ID_Table>();
  // A colour space can only be referred to once its identifier is in the table. The same call with
  // 3 fails here and succeeds after Create has registered a colour space under 3.
  EXPECT_EQ("OFD Editing Exception with Invalid ID:CT_Color的ColorSpace属性引用了未被注册的ID: 3",
            Thrown([&] { d.SetColorSpace(3, table); }));
  auto space = CT_ColorSpace::Create(3, table, "RGB", 8, "");
  d.SetColorSpace(3, table);
  EXPECT_EQ(3, d.GetColorSpace().GetRefID());
}

TEST(Resources, ColourSpaceTypesAndDepths) {
  CT_ColorSpace s;
  // The loop ends on "CMYK", and the check after the refused types relies on that being the last
  // accepted value.
  for (const char* ok : {"GRAY", "RGB", "CMYK"}) {
    s.SetType(ok);
    EXPECT_EQ(ok, s.GetType());
  }
  // The comparison is case-sensitive, so "rgb" is refused although "RGB" is accepted.
  EXPECT_EQ("OFD Editing Exception with Invalid Value:新建CT_ColorSpace对象时Type属性使用了无效的值：rgb",
            Thrown([&] { s.SetType("rgb"); }));
  EXPECT_EQ("OFD Editing Exception with Invalid Value:新建CT_ColorSpace对象时Type属性使用了无效的值：",
            Thrown([&] { s.SetType(""); }));
  EXPECT_EQ("CMYK", s.GetType());
  EXPECT_EQ("OFD Editing Exception with Invalid Value:新建CT_ColorSpace对象时BitsPerComponent属性使用了无效的值： 0",
            Thrown([&] { s.SetBitsPerComponent(0); }));
  for (int bits : {1, 8, 16}) {
    s.SetBitsPerComponent(bits);
    EXPECT_EQ(bits, s.GetBitsPerComponent());
  }
}

TEST(Resources, ColourSpaceRegistration) {
  auto table = std::make_shared<ID_Table>();
  // Identifier 0 asks Create not to register: the object comes back with a null ID and the table
  // stays empty.
  auto none = CT_ColorSpace::Create(0, table, "GRAY", 8, "");
  EXPECT_TRUE(none->GetID().IsNull());
  EXPECT_EQ(0u, table->size());
  // A non-zero identifier is registered by Create itself, and the table hands back the very same
  // object.
  auto five = CT_ColorSpace::Create(5, table, "RGB", 8, "icc/srgb.icc");
  EXPECT_EQ(five, table->GetItem(5));
  EXPECT_EQ("icc/srgb.icc", five->GetProfile().GetPath());
  EXPECT_TRUE(none->GetProfile().IsNull());
  // A taken identifier makes Create throw; it neither replaces the first object nor picks another
  // number.
  EXPECT_EQ("OFD Editing Exception with Invalid ID:新建CT_ColorSpace对象时申请了已被使用的ID: 5",
            Thrown([&] { CT_ColorSpace::Create(5, table, "RGB", 8, ""); }));
  // A refused type leaves the table without the half-made object.
  EXPECT_NE("", Thrown([&] { CT_ColorSpace::Create(6, table, "LAB", 8, ""); }));
  EXPECT_FALSE(table->contains(6));
}

TEST(Resources, DrawParamConstructionAndDependentAttributes) {
  // A miter limit of 4.234 is refused together with Join "Round". The next construction passes the
  // same limit with "Miter" and is accepted, so the constructor checks the two arguments against
  // each other.
  EXPECT_EQ("OFD Editing Exception with Invalid Value:Try to set MiterLimit in CT_DrawParam, when its Join is not Miter",
            Thrown([] { CT_DrawParam p(0, nullptr, 0.353, "Round", "Butt", 4.234, 0, "", nullptr, nullptr); }));
  CT_DrawParam p(0, nullptr, 0.353, "Miter", "Butt", 4.234, 2.5, "", nullptr, nullptr);
  // The constructor keeps an offset of 2.5 although the pattern is empty, while SetDashOffset
  // below insists on a pattern. The two ways of setting the offset do not follow the same rule.
  EXPECT_EQ(2.5, p.GetDashOffset());
  EXPECT_TRUE(p.GetDashPattern().IsNull());
  // Both getters return a black colour even when none was set. Code that must tell a default from
  // a chosen colour has to ask FillColorUsed() or StrokeColorUsed(), since the pointer is not null
  // in either case.
  EXPECT_FALSE(p.FillColorUsed());
  EXPECT_FALSE(p.StrokeColorUsed());
  EXPECT_EQ("0 0 0", p.GetFillColor()->GetValue().GetAllContent());
  // The value array is named after the role of the colour here, whereas a colour straight from
  // CT_Color::Parse has the name "Value".
  EXPECT_EQ("FillColor", p.GetFillColor()->GetValue().GetName());
  EXPECT_EQ("StrokeColor", p.GetStrokeColor()->GetValue().GetName());
  // A null pointer is accepted without an exception and leaves the fill colour unused.
  p.SetFillColor(nullptr);
  EXPECT_FALSE(p.FillColorUsed());
  p.SetFillColor(CT_Color::Parse(ColorRGBA{1, 2, 3, 255}));
  EXPECT_TRUE(p.FillColorUsed());
  EXPECT_EQ("OFD Editing Exception with Invalid Value:CT_DrawParam对象的DashOffset属性，在DashPattern未出现时设置",
            Thrown([&] { p.SetDashOffset(1); }));
  // The pattern has to be set first; only then does the same SetDashOffset(1) that was refused
  // above succeed.
  p.SetDashPattern("3 2");
  p.SetDashOffset(1);
  EXPECT_EQ(1, p.GetDashOffset());
  p.SetDashPattern("");  // an empty text keeps the pattern of a drawing parameter
  EXPECT_EQ("3 2", p.GetDashPattern().GetAllContent());
  EXPECT_EQ("OFD Editing Exception with Invalid Value:CT_DrawParam对象的LineWidth属性使用了非法的值: -0.500000",
            Thrown([&] { p.SetLineWidth(-0.5); }));
  // A width of zero is allowed; only the negative one above was refused.
  p.SetLineWidth(0);
  EXPECT_EQ(0, p.GetLineWidth());
  EXPECT_EQ("OFD Editing Exception with Invalid Value:CT_DrawParam对象的Join属性使用了非法的值: miter",
            Thrown([&] { p.SetJoin("miter"); }));
  EXPECT_EQ("OFD Editing Exception with Invalid Value:CT_DrawParam对象的Cap属性使用了非法的值: flat",
            Thrown([&] { p.SetCap("flat"); }));
  // Leaving "Miter" locks the miter limit: the setter throws and the earlier 4.234 stays readable.
  p.SetJoin("Bevel");
  EXPECT_NE("", Thrown([&] { p.SetMiterLimit(2); }));
  EXPECT_EQ(4.234, p.GetMiterLimit());
  auto table = std::make_shared<ID_Table>();
  // No object was registered under 8 in this fresh table, so the reference to a base parameter is
  // refused.
  EXPECT_EQ("OFD Editing Exception with Invalid ID:CT_DrawParam对象的Relative属性引用了尚未注册的ID: 8",
            Thrown([&] { p.SetRelative(8, table); }));
}

TEST(Resources, FontAndMultiMedia) {
  CT_Font font;
  EXPECT_EQ("unicode", font.GetCharset());
  EXPECT_FALSE(font.GetItalic() || font.GetBold() || font.GetSerif() || font.GetFixedWidth());
  // An empty name counts as missing and is reported as null, while the charset below takes
  // arbitrary text unchecked.
  EXPECT_EQ("OFD Editing Exception with Invalid Value:Invalid value in FontName in CT_Font: null",
            Thrown([&] { font.SetFontName(""); }));
  font.SetCharset("anything");
  EXPECT_EQ("anything", font.GetCharset());
  CT_MultiMedia media;
  EXPECT_EQ("", media.GetType());
  // The media file and its source path are stored apart, so setting one leaves the other as it
  // was.
  media.SetMediaFile("image_1.jpg");
  media.SetMediaFileSourcePath("/tmp/p.jpg");
  EXPECT_EQ("image_1.jpg", media.GetMediaFile());
  EXPECT_EQ("/tmp/p.jpg", media.GetMediaFileSourcePath());
}

// These classes expose their fields directly, so their constructors alone decide the starting
// state: counts of one, null values and an empty list of areas.
TEST(Resources, ConstructorOnlyClassesStartEmpty) {
  CT_CGTransform t;
  EXPECT_EQ(1, t.CodeCount);
  EXPECT_EQ(1, t.GlyphCount);
  CT_AxialShd axial;
  EXPECT_TRUE(axial.StartPoint.IsNull());
  CT_Pattern pattern;
  EXPECT_TRUE(pattern.CTM.IsNull());
  CT_Clip clip;
  EXPECT_TRUE(clip.Areas.empty());
}

}  // namespace
