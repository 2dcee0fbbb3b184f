// Graphic objects, layers and outlines: defaults, checked setters and their exact messages.
#include <gtest/gtest.h>

#include "libofd/CT_Layer.h"
#include "libofd/CT_Outlines.h"
#include "libofd/exception.h"
#include "ofd_test_util.h"

using namespace libofd;
using ofdtest::Thrown;

namespace {

const std::string kValue = "OFD Editing Exception with Invalid Value:";
const std::string kId = "OFD Editing Exception with Invalid ID:";

// Passes a miter limit of 4.234 whatever the join is, so a join other than "Miter" makes the
// constructor itself throw.
CT_GraphicUnit Unit(const std::string& join, const std::string& cap = "Butt", int alpha = 255) {
  return CT_GraphicUnit(0, 0, 0, 0, "", true, 0, nullptr, 0.353, cap, join, 4.234, 0, "", alpha, nullptr, nullptr);
}

TEST(Graphics, NewTextObjectDefaults) {
  CT_Text t;
  EXPECT_TRUE(t.GetBoundary().IsNull());
  EXPECT_TRUE(t.GetVisible());
  EXPECT_EQ("Butt", t.GetCap());
  EXPECT_EQ("Miter", t.GetJoin());
  EXPECT_EQ(0.353, t.GetLineWidth());
  EXPECT_EQ(4.234, t.GetMiterLimit());
  EXPECT_EQ(255, t.GetAlpha());
  EXPECT_EQ(nullptr, t.GetFillColor());
  EXPECT_EQ(nullptr, t.GetStrokeColor());
  EXPECT_EQ(0, t.GetSize());
  // A size of 0 alone would not tell whether it was set, so the object keeps that apart.
  EXPECT_FALSE(t.SizeUsed());
  EXPECT_FALSE(t.GetFill());
  EXPECT_FALSE(t.GetStroke());
  EXPECT_EQ(1.0, t.GetHScale());
  EXPECT_EQ(400, t.GetWeight());
  EXPECT_TRUE(t.GetTextCode().empty());
  // The pattern has its name even while it is null.
  EXPECT_EQ("DashPattern", t.GetDashPattern().GetName());
  EXPECT_TRUE(t.GetDashPattern().IsNull());
}

TEST(Graphics, BoundaryOfZerosStaysNullUntilSet) {
  CT_GraphicUnit u = Unit("Miter");
  EXPECT_TRUE(u.GetBoundary().IsNull());
  // The same four zeros count as a boundary when they are set explicitly, but as "none" when they
  // come through the constructor.
  u.SetBoundary(0, 0, 0, 0);
  EXPECT_FALSE(u.GetBoundary().IsNull());
  // One value other than zero is enough for the constructor to take the four as a boundary.
  CT_GraphicUnit v(1, 0, 0, 0, "n", false, 0, nullptr, -1, "Round", "Miter", 2, 0, "", 9, nullptr, nullptr);
  EXPECT_FALSE(v.GetBoundary().IsNull());
  EXPECT_EQ(-1, v.GetLineWidth());  // only drawing parameters check the width
  EXPECT_EQ(9, v.GetAlpha());
}

TEST(Graphics, MiterLimitNeedsAMiterJoin) {
  EXPECT_EQ(kValue + "Try to set set MiterLimit in CT_GraphicUnit, when its Join is not Miter",
            Thrown([] { Unit("Round"); }));
  CT_GraphicUnit u = Unit("Miter");
  // Changing the join does not touch the stored limit: 4.234 stays readable, and just setting a
  // new one is refused.
  u.SetJoin("Round");
  EXPECT_EQ(4.234, u.GetMiterLimit());
  EXPECT_NE("", Thrown([&] { u.SetMiterLimit(1); }));
  EXPECT_EQ(kValue + "CT_GraphicUnit对象的Join属性使用了非法的值: x", Thrown([&] { u.SetJoin("x"); }));
  // An empty name is refused like an unknown one, so the message ends right after the colon.
  EXPECT_EQ(kValue + "CT_GraphicUnit对象的Cap属性使用了非法的值: ", Thrown([&] { u.SetCap(""); }));
}

TEST(Graphics, DashOffsetNeedsAPattern) {
  CT_GraphicUnit u = Unit("Miter");
  const std::string refused = kValue + "CT_GraphicUnit对象的DashOffset属性，在DashPattern未出现时设置";
  EXPECT_EQ(refused, Thrown([&] { u.SetDashOffset(1); }));
  u.SetDashPattern("3 2");
  u.SetDashOffset(1.5);
  EXPECT_EQ(1.5, u.GetDashOffset());
  // Clearing the pattern is allowed while an offset is set. The offset of 1.5 survives, but it can
  // no longer be changed.
  u.SetDashPattern("");
  EXPECT_EQ(refused, Thrown([&] { u.SetDashOffset(2); }));
  EXPECT_EQ(1.5, u.GetDashOffset());
}

TEST(Graphics, AlphaRange) {
  CT_GraphicUnit u = Unit("Miter");
  u.SetAlpha(0);
  u.SetAlpha(255);
  EXPECT_EQ(kValue + "CT_GraphicUnit的Alpha属性使用了无效的属性值： -1", Thrown([&] { u.SetAlpha(-1); }));
  EXPECT_EQ(kValue + "CT_GraphicUnit的Alpha属性使用了无效的属性值： 256", Thrown([&] { u.SetAlpha(256); }));
  // 255 was the last value accepted; the two refused calls must not have altered it.
  EXPECT_EQ(255, u.GetAlpha());
}

TEST(Graphics, WeightTable) {
  // Hundreds from 100 to 900 are kept and 1000 is cut to 900. The other inputs give the default of
  // 400, be they too small, too large or between two hundreds.
  const struct {
    int in, out;
  } cases[] = {{100, 100}, {700, 700}, {900, 900}, {1000, 900}, {0, 400}, {-100, 400}, {950, 400}, {1100, 400}, {150, 400}};
  for (const auto& c : cases) {
    // A new object for each row keeps the weight of one row from reaching the next.
    CT_Text t;
    t.SetWeight(c.in);
    EXPECT_EQ(c.out, t.GetWeight()) << c.in;
  }
}

TEST(Graphics, ReferencesNeedARegisteredIdentifier) {
  auto table = std::make_shared<ID_Table>();
  auto other = std::make_shared<CT_Layer>();
  // Giving the layer its ID with this table is what registers 3, and the references below can then
  // resolve it.
  other->SetID(ST_ID(3), table);  // any kind of object will do
  CT_Text t;
  t.SetFont(3, table);
  EXPECT_EQ(3, t.GetFont().GetRefID());
  EXPECT_EQ(kId + "CT_Text对象的Font属性引用了未注册的ID: 7", Thrown([&] { t.SetFont(7, table); }));
  // Without a table no ID can be registered, so the message is the same as for an ID that the
  // table lacks.
  EXPECT_EQ(kId + "CT_Text对象的Font属性引用了未注册的ID: 7", Thrown([&] { t.SetFont(7, nullptr); }));
  EXPECT_EQ(kId + "CT_GraphicUnit对象中的DrawParam属性引用了未注册的ID: 8", Thrown([&] { t.SetDrawParam(8, table); }));
  CT_Image image;
  EXPECT_EQ(kId + "CT_Image对象的ResourceID属性引用了未注册的ID: 9", Thrown([&] { image.SetResourceID(9, table); }));
  EXPECT_EQ(kId + "CT_Image对象的Substitution属性引用了未注册的ID: -2", Thrown([&] { image.SetSubstitution(-2, table); }));
  // The constructor takes the same pair of ID and table as the setter, and 3 is registered.
  CT_Image made(3, table);
  EXPECT_EQ(3, made.GetResourceID().GetRefID());
  EXPECT_EQ(kId + "CT_Layer对象中的DrawParam属性引用了未注册的ID: 4", Thrown([&] { other->SetDrawParam(4, table); }));
}

TEST(Graphics, EmptyColourKeepsTheEarlierOne) {
  CT_Text t;
  auto red = CT_Color::Parse(ColorRGBA{255, 0, 0, 255});
  t.SetFillColor(red);
  t.SetFillColor(nullptr);
  // Null does not clear the colour, and the getter hands back the same object that was set.
  EXPECT_EQ(red, t.GetFillColor());
}

TEST(Graphics, PathsAndLayers) {
  EXPECT_EQ(kValue + "CT_Path对象的Rule属性使用了非法值: ", Thrown([] { CT_Path p("M 0 0", true, false, ""); }));
  // The constructor accepts empty path data, while the setter below refuses it.
  CT_Path empty("", true, false, "NonZero");
  EXPECT_EQ("", empty.GetAbbreviatedData());
  EXPECT_EQ(kValue + "Invalid value in AbbreviatedData in CT_Path: null pointer",
            Thrown([&] { empty.SetAbbreviatedData(""); }));
  // The two flags are stroke and then fill, as the getters below show; having them differ would
  // expose a swap.
  CT_Path odd("M 0 0 L 1 1", false, true, "Even-Odd");
  EXPECT_FALSE(odd.GetStroke());
  EXPECT_TRUE(odd.GetFill());
  CT_Layer layer;
  EXPECT_EQ("Body", layer.GetType());
  EXPECT_TRUE(layer.GetDrawParam().IsNull());
  // Type names are compared with their case, so "body" is not "Body".
  EXPECT_EQ(kValue + "CT_Layer对象中的Type属性使用了非法值: body", Thrown([&] { layer.SetType("body"); }));
  layer.SetType("Foreground");
  EXPECT_EQ("Foreground", layer.GetType());
}

TEST(Graphics, TextCodeOffsets) {
  TextCode code;
  // An empty string gives a null array that still carries its name, as with the dash pattern.
  code.SetDeltaX("");
  EXPECT_TRUE(code.GetDeltaX().IsNull());
  EXPECT_EQ("DeltaX", code.GetDeltaX().GetName());
  code.SetDeltaY("1 1 1");
  // The three numbers separated by spaces are counted one by one, while the whole text can be read
  // back as it was given.
  EXPECT_EQ(3u, code.GetDeltaY().size());
  EXPECT_EQ("1 1 1", code.GetDeltaY().GetAllContent());
  code.SetText(L"\u4e2d");
  // The wide character U+4E2D takes three bytes in UTF-8.
  EXPECT_EQ("\xE4\xB8\xAD", code.GetUTF8Text());
}

TEST(Outlines, DestinationTypesAndZoom) {
  EXPECT_TRUE(CT_OutlineElem().GetExpanded());
  CT_Dest d;
  d.SetType("FitR");
  EXPECT_EQ(kValue + "Invalid value in dest_type in CT_Dest", Thrown([&] { d.SetType("FITR"); }));
  EXPECT_NE("", Thrown([&] { d.SetType(""); }));
  EXPECT_NE("", Thrown([&] { d.SetType("fit"); }));
  // The three refused names, two of them wrong just in their case, leave the earlier type in
  // place.
  EXPECT_EQ("FitR", d.GetType());
  const struct {
    // Zoom is clamped to the range from 0 to 64 without an error: 100 becomes 64, -2 becomes 0,
    // and 1.5 passes unchanged.
    double set, get;
  } zooms[] = {{100, 64}, {-2, 0}, {1.5, 1.5}, {2, 2}};
  for (const auto& z : zooms) {
    d.SetZoom(z.set);
    EXPECT_EQ(z.get, d.GetZoom());
  }
  CT_Action action;
  action.SetEvent("ANY");
  EXPECT_EQ("ANY", action.GetEvent());
  EXPECT_TRUE(CT_Action_Act_Goto().Bookmark.empty());
}

}  // namespace
