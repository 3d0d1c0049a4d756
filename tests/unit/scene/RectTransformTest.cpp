/*
 * Checks how anchors, pivot, size and scale place a rect on the screen, and the ways back from
 * screen points to local values. The fixture builds a chain of canvas, panel and button whose
 * numbers can be worked out by hand, and the tests change an input and compare the result without
 * running a frame. Y grows upwards, and a rect is given by its lower-left corner and its size.
 * Computed values are compared within 1e-3, values that are only stored exactly.
 */
#include <gtest/gtest.h>

#include "SceneTestSupport.h"

namespace scenetest {
namespace {

using sl::GameObject;
using sl::Rect;
using sl::RectTransform;
using sl::Vec2;

// A failure is reported at a line inside these helpers, so the text passed in has to say which
// check it was.
void ExpectNear(Vec2 actual, Vec2 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
}

void ExpectNear(const Rect& actual, const Rect& expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
  EXPECT_NEAR(actual.width, expected.width, 1e-3) << what;
  EXPECT_NEAR(actual.height, expected.height, 1e-3) << what;
}

// A canvas over a 1000 x 2000 screen, a panel anchored to its bottom centre,
// and a button stretched across the panel's vertical middle with its pivot at
// its top-left corner.
class SceneRects : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    scene.GetScreen().SetSize(1000, 2000);
    canvas = scene.CreateObject("canvas");
    canvas->Transform().StretchToParent();

    panel = canvas->CreateChild("panel");
    RectTransform& p = panel->Transform();
    // Both anchors are the same point, so the size delta is the size itself. The pivot lies at
    // (500, 100) and the 400 px of width spread evenly around it, from 300 to 700.
    p.SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    p.SetPivot({0.5f, 0.0f});
    p.SetAnchoredPosition({0.0f, 100.0f});
    p.SetSizeDelta({400.0f, 300.0f});

    button = panel->CreateChild("button");
    RectTransform& b = button->Transform();
    // The anchors lie apart in x only, so the width is the panel's 400 plus the delta of -40,
    // which is 360, while the height is the plain 50. The pivot is the top-left corner, at 300 +
    // 10 = 310 and 250 + 20 = 270, so the rect's lower edge is at 220.
    b.SetAnchors({0.0f, 0.5f}, {1.0f, 0.5f});
    b.SetPivot({0.0f, 1.0f});
    b.SetAnchoredPosition({10.0f, 20.0f});
    b.SetSizeDelta({-40.0f, 50.0f});
  }

  GameObject* canvas = nullptr;
  GameObject* panel = nullptr;
  GameObject* button = nullptr;
};

TEST_F(SceneRects, NestedAnchorsPivotsAndScalesGiveTheseScreenRects) {
  struct Case {
    const char* name;
    Vec2 panelScale;
    Rect panelRect;
    Rect buttonRect;
    Vec2 buttonPivot;
  };
  // Worked by hand: the panel's pivot sits 100 px above the screen's bottom
  // centre; the button spans the panel's width less 40 px, its top-left corner
  // 10 px right of the panel's left edge and 20 px above its middle.
  const Case cases[] = {
      {"unscaled", {1.0f, 1.0f}, {300, 100, 400, 300}, {310, 220, 360, 50}, {310, 270}},
      {"panel scaled (2, 0.5)", {2.0f, 0.5f}, {100, 100, 800, 150}, {120, 160, 720, 25}, {120, 185}},
      {"panel mirrored", {-1.0f, 1.0f}, {300, 100, 400, 300}, {330, 220, 360, 50}, {690, 270}},
  };
  // The button's pivot is (-190, 170) away from the panel's pivot at (500, 100). Scaled by (2,
  // 0.5) that gives 500 - 380 = 120 and 100 + 85 = 185. Mirrored in x it gives 690, and the button
  // then extends to the left, down to 330; the rect's width stays positive.
  for (const Case& c : cases) {
    panel->Transform().SetLocalScale(c.panelScale);
    ExpectNear(canvas->Transform().WorldRect(), Rect(0, 0, 1000, 2000), std::string(c.name) + ": canvas");
    ExpectNear(panel->Transform().WorldRect(), c.panelRect, std::string(c.name) + ": panel");
    ExpectNear(button->Transform().WorldRect(), c.buttonRect, std::string(c.name) + ": button");
    ExpectNear(button->Transform().WorldPosition(), c.buttonPivot, std::string(c.name) + ": button pivot");
  }
  // The local rect is measured from the button's own pivot at its top-left corner, so y runs from
  // -50 to 0. The panel is still mirrored here, which makes no difference to it.
  ExpectNear(button->Transform().GetRect(), Rect(0, -50, 360, 50), "button local rect");
}

TEST_F(SceneRects, StretchedRectsFollowTheScreenSize) {
  scene.GetScreen().SetSize(800, 600);
  ExpectNear(canvas->Transform().WorldRect(), Rect(0, 0, 800, 600), "canvas");
  // The button stretches with the panel, which keeps its size.
  ExpectNear(panel->Transform().WorldRect(), Rect(200, 100, 400, 300), "panel");

  // A stretched rect 1 unit larger on every side, as a dimming mask is made.
  GameObject* mask = panel->CreateChild("mask");
  // With full-stretch anchors the size delta is added to the parent's size: 400 + 2 and 300 + 2,
  // shared evenly between opposite sides by the centred pivot.
  mask->Transform().SetAnchors({0, 0}, {1, 1});
  mask->Transform().SetSizeDelta({2, 2});
  ExpectNear(mask->Transform().WorldRect(), Rect(199, 99, 402, 302), "mask");
}

TEST_F(SceneRects, ScreenAndLocalPointsConvertBothWays) {
  panel->Transform().SetLocalScale({2.0f, 0.5f});
  RectTransform& b = button->Transform();
  const Vec2 locals[] = {{0, 0}, {5, -10}, {360, -50}, {-7.5f, 3.25f}};
  for (Vec2 local : locals) {
    Vec2 screen = b.LocalPointToScreenPoint(local);
    auto back = b.ScreenPointToLocalPoint(screen);
    ASSERT_TRUE(back.has_value());
    ExpectNear(*back, local, "round trip");
  }
  // The offset is scaled and added to the pivot: 120 + 5 * 2 = 130 and 185 - 10 * 0.5 = 180.
  ExpectNear(b.LocalPointToScreenPoint({5, -10}), {130, 180}, "pivot (120, 185) plus the scaled offset");

  // A zero scale maps every local point to one screen point and none back.
  panel->Transform().SetLocalScale({0.0f, 1.0f});
  // A scale of zero in one axis is enough to make the conversion impossible to reverse. Contains
  // then says no even for the rect's own pivot.
  EXPECT_FALSE(b.ScreenPointToLocalPoint({130, 180}).has_value());
  EXPECT_FALSE(b.Contains(b.WorldPosition()));
}

TEST_F(SceneRects, ContainsIncludesTheMinimumEdgesOnly) {
  RectTransform& b = button->Transform();  // (310, 220) to (670, 270)
  struct Case {
    Vec2 point;
    bool inside;
  };
  // Leaving out the maximum edges means that two rects side by side never both contain a point on
  // their common edge.
  const Case cases[] = {
      {{310, 220}, true},  {{669.9f, 269.9f}, true}, {{500, 245}, true},  {{670, 245}, false},
      {{500, 270}, false}, {{309.9f, 245}, false},   {{500, 219.9f}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(b.Contains(c.point), c.inside) << c.point.x << ", " << c.point.y;
  }
}

TEST_F(SceneRects, PositionsCanBeSetInWorldAndLocalTerms) {
  panel->Transform().SetLocalScale({2.0f, 0.5f});
  RectTransform& b = button->Transform();
  b.SetWorldPosition({400, 200});
  ExpectNear(b.WorldPosition(), {400, 200}, "world position");
  // (400 - 500) / 2 and (200 - 100) / 0.5 from the panel's pivot.
  ExpectNear(b.LocalPosition(), {-50, 200}, "local position");

  // Local positions count from the parent's pivot, not from its corner, so zero puts the two
  // pivots on the same point.
  b.SetLocalPosition({0, 0});
  ExpectNear(b.WorldPosition(), panel->Transform().WorldPosition(), "on the panel's pivot");

  // The size is in local units, untouched by the panel's scale. The button is stretched in x, so a
  // width of 100 in a panel 400 wide needs a size delta of -300.
  b.SetSize({100, 40});
  ExpectNear(b.Size(), {100, 40}, "size with the current anchors");
  b.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 10);
  ExpectNear(b.Size(), {100, 10}, "height alone");
}

TEST_F(SceneRects, SetParentKeepsTheScreenPlaceOrTheLocalValues) {
  panel->Transform().SetLocalScale({2.0f, 0.5f});
  GameObject* badge = scene.CreateObject("badge");
  RectTransform& t = badge->Transform();
  t.SetAnchors({0, 0}, {0, 0});
  t.SetAnchoredPosition({300, 400});
  t.SetSizeDelta({50, 60});
  const Rect before = t.WorldRect();
  // The default pivot is the centre, so the corner is at 300 - 25 = 275 and 400 - 30 = 370.
  ExpectNear(before, Rect(275, 370, 50, 60), "badge on screen");

  // With true the local values are worked out anew so that the place on screen stays. The button
  // inherits the scale (2, 0.5) from the panel, so the badge needs (0.5, 2).
  badge->SetParent(button, true);
  ExpectNear(t.WorldRect(), before, "kept on screen under a scaled parent");
  ExpectNear(t.LocalScale(), {0.5f, 2.0f}, "scale undoes the parent's");

  badge->SetParent(nullptr, true);
  ExpectNear(t.WorldRect(), before, "kept on screen back at the root");
  ExpectNear(t.LocalScale(), {1.0f, 1.0f}, "scale back to 1");

  const Vec2 anchored = t.AnchoredPosition();
  // With false the stored values stay exactly as they are, and the place on screen follows from
  // the new parent.
  badge->SetParent(panel, false);
  EXPECT_EQ(t.AnchoredPosition(), anchored);
  EXPECT_EQ(t.LocalScale(), Vec2(1.0f, 1.0f));
}

TEST_F(SceneRects, SettingsRoundTripAndBadValuesKeepTheirDefaults) {
  sl::json::Json written;
  button->Transform().WriteSettings(written);
  EXPECT_EQ(written["pivot"], sl::json::Json::array({0.0, 1.0}));

  GameObject* other = scene.CreateObject("other");
  other->Transform().ReadSettings(written);
  EXPECT_EQ(other->Transform().AnchorMin(), Vec2(0.0f, 0.5f));
  EXPECT_EQ(other->Transform().AnchorMax(), Vec2(1.0f, 0.5f));
  EXPECT_EQ(other->Transform().AnchoredPosition(), Vec2(10.0f, 20.0f));
  EXPECT_EQ(other->Transform().SizeDelta(), Vec2(-40.0f, 50.0f));

  GameObject* third = scene.CreateObject("third");
  auto settings = sl::json::Parse(R"({"sizeDelta": {"x": 7, "y": 8}, "pivot": "middle", "localScale": [1]})");
  // The object already has its rect transform, so the settings go to that one. Each member is
  // judged alone: the wrong pivot and the too short scale are dropped, while the size is still
  // taken.
  third->AddComponent("RectTransform", settings);
  EXPECT_EQ(third->Transform().SizeDelta(), Vec2(7.0f, 8.0f)) << "the object form is read too";
  EXPECT_EQ(third->Transform().Pivot(), Vec2(0.5f, 0.5f)) << "a bad value keeps the default";
  EXPECT_EQ(third->Transform().LocalScale(), Vec2(1.0f, 1.0f));
  EXPECT_TRUE(sl::Log::CapturedContains("'pivot' should be [x, y]", sl::LogLevel::Error));
}

TEST_F(SceneRects, ScreenKeepsItsSizeOnBadInputAndItsSafeArea) {
  sl::Screen& screen = scene.GetScreen();
  EXPECT_EQ(screen.SafeArea(), Rect(0, 0, 1000, 2000)) << "the whole screen by default";
  // A size with a zero side is refused as a whole, so the valid 500 is not taken over either.
  EXPECT_FALSE(screen.SetSize(0, 500));
  EXPECT_EQ(screen.Width(), 1000);
  screen.SetSafeArea({0, 80, 1000, 1800});
  EXPECT_EQ(screen.SafeArea(), Rect(0, 80, 1000, 1800));
  screen.ResetSafeArea();
  EXPECT_EQ(screen.SafeArea(), screen.ScreenRect());
}

}  // namespace
}  // namespace scenetest
