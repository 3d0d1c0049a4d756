// The small widgets: the circle image's mesh and hit test, the drag
// pass-through of list cells, the shrinking button, the camera shake and the
// edge fader's material.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "tests/unit/ui/UiTestSupport.h"
#include "game/profileui/CameraShanks.h"
#include "game/profileui/CircleImage.h"
#include "game/profileui/GButton.h"
#include "game/profileui/ImageEffects.h"
#include "game/profileui/ProfileUITypes.h"
#include "game/profileui/SetImageAlpha.h"
#include "game/profileui/UIDrageScrollView.h"
#include "game/ui/UIExtension.h"
#include "platform/json/Json.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutLoader.h"
#include "platform/ui/LoopScrollRect.h"
#include "platform/ui/Mask.h"
#include "platform/ui/TemplateCellSource.h"
#include "platform/tween/ShakeTween.h"
#include "platform/tween/TweenManager.h"

namespace {

using game::CircleImage;

// Exercises the small widgets one by one in a test scene, with pointer input fed through the same
// path as real taps. SetUp registers the widget types and creates a root canvas, on which the
// tests place their objects. Geometry is checked directly on the generated mesh, behaviour by
// queueing pointer events and running frames. The click hook and the image effect support are
// static state shared between tests, so TearDown resets both; the hook in particular may capture a
// fixture that is about to be destroyed.
class WidgetsTest : public uitest_support::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    game::RegisterProfileUITypes();
    canvas = MakeCanvas("Root");
  }
  void TearDown() override {
    game::UIExtension::SetBeforeClick({});
    game::ImageEffects::SetSupported(false, false);
    UiTest::TearDown();
  }
  // The anchored position is shifted by the pivot so that the bottom-left corner stays at (100,
  // 100) whatever the pivot. A 200 by 200 circle with the default pivot is therefore placed at
  // (200, 200).
  CircleImage* MakeCircle(float w, float h, sl::Vec2 pivot = {0.5f, 0.5f}) {
    sl::GameObject* o = canvas->CreateChild("Circle");
    Place(o, 100, 100, w, h);
    o->Transform().SetPivot(pivot);
    o->Transform().SetAnchoredPosition({100 + w * pivot.x, 100 + h * pivot.y});
    return o->AddComponent<CircleImage>();
  }
  sl::TweenManager& tweens = runtime.Emplace<sl::TweenManager>(runtime);
  sl::GameObject* canvas = nullptr;
};

// Vertex 0 is the centre and the rest are rim points. A full circle of 40 segments has 40 rim
// points and 40 triangles. Half of it has 20 rim points, so 21 vertices, and only the 19 triangles
// between neighbours, as an open arc has none to join its ends.
TEST_F(WidgetsTest, CircleMeshes) {
  struct Case {
    int segements;
    float fill;
    size_t vertices;
    size_t triangles;
  };
  const Case cases[] = {{40, 1.0f, 41, 40}, {40, 0.5f, 21, 19}, {12, 1.0f, 13, 12}, {40, 0.25f, 11, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.segements) + " x " + std::to_string(c.fill));
    CircleImage* image = MakeCircle(100, 100);
    image->segements = c.segements;
    image->fillPercent = c.fill;
    sl::UIMesh mesh;
    image->PopulateMesh(mesh);
    EXPECT_EQ(mesh.VertexCount(), c.vertices);
    EXPECT_EQ(mesh.TriangleCount(), c.triangles);
    const bool closed = c.fill == 1.0f;
    if (closed) {
      size_t last = mesh.indices.size();
      // A full circle is closed by a last triangle from the last rim point over the centre back to
      // rim point 1, so the first point is not stored twice.
      EXPECT_EQ(mesh.indices[last - 3], static_cast<int>(c.vertices) - 1);
      EXPECT_EQ(mesh.indices[last - 2], 0);
      EXPECT_EQ(mesh.indices[last - 1], 1);
    }
  }
}

// Forty segments are 9 degrees apart and half of them give 20 rim points, from 0 to 19 x 9 = 171
// degrees. The arc therefore stops one step short of 180.
TEST_F(WidgetsTest, AHalfCircleSpansZeroTo171Degrees) {
  CircleImage* image = MakeCircle(100, 100);
  image->fillPercent = 0.5f;
  sl::UIMesh mesh;
  image->PopulateMesh(mesh);
  ASSERT_EQ(mesh.VertexCount(), 21u);
  auto degrees = [&](size_t k) {
    // The pivot is in the middle, so the centre vertex is at the origin and the angle can be taken
    // from the position as it stands.
    const sl::Vec2 p = mesh.vertices[k].position;
    return std::atan2(p.y, p.x) * 180.0 / 3.14159265358979323846;
  };
  EXPECT_NEAR(degrees(1), 0.0, 1e-3);
  EXPECT_NEAR(degrees(20), 171.0, 1e-3);
}

// The radius comes from the shorter side, 100 / 2 = 50, while texture points are scaled by the
// full width and height. Vertex 11 is ten steps of 9 degrees from the first rim point, so it lies
// at 90 degrees, and its vertical texture point is 0.5 + 50 / 100 = 1.0.
TEST_F(WidgetsTest, AWideImageGivesACircleOfItsShortSideTexturedOverTheWholeRectangle) {
  CircleImage* image = MakeCircle(200, 100, {0.0f, 0.0f});
  image->SetSprite("Assets/GameResources/UIAtlas/Common/Avatar.png");
  image->SetSpriteUV(sl::Rect(0.0f, 0.0f, 1.0f, 1.0f));
  image->SetColor(sl::Color::FromBytes(10, 20, 30, 40));
  sl::UIMesh mesh;
  image->PopulateMesh(mesh);
  // The centre sits at the rectangle's middle, measured from the pivot.
  EXPECT_FLOAT_EQ(mesh.vertices[0].position.x, 100.0f);
  EXPECT_FLOAT_EQ(mesh.vertices[0].position.y, 50.0f);
  EXPECT_FLOAT_EQ(mesh.vertices[0].uv.x, 0.5f);
  EXPECT_FLOAT_EQ(mesh.vertices[0].uv.y, 0.5f);
  // Rim point 1 lies at angle 0, one radius (50) to the right.
  EXPECT_FLOAT_EQ(mesh.vertices[1].position.x, 150.0f);
  EXPECT_NEAR(mesh.vertices[1].position.y, 50.0f, 1e-4);
  // The offset of 50 is divided by the width of 200, giving 0.5 + 0.25 = 0.75, so the circle shows
  // only the middle half of the texture's width.
  EXPECT_FLOAT_EQ(mesh.vertices[1].uv.x, 0.5f + 50.0f / 200.0f);
  EXPECT_NEAR(mesh.vertices[1].uv.y, 0.5f, 1e-6);
  // The top rim point samples a quarter of the texture's height above the middle.
  EXPECT_NEAR(mesh.vertices[11].uv.y, 0.5f + 50.0f / 100.0f, 1e-5);
  EXPECT_EQ(mesh.vertices[7].color.r, 10);
  EXPECT_EQ(mesh.vertices[7].color.a, 40);
  // Without a sprite every texture point is 0.
  image->SetSprite("");
  // The same mesh is filled again, so the old vertices must be replaced; any left behind would
  // still carry texture points such as 0.5.
  image->PopulateMesh(mesh);
  for (const auto& v : mesh.vertices) {
    EXPECT_FLOAT_EQ(v.uv.x, 0.0f);
    EXPECT_FLOAT_EQ(v.uv.y, 0.0f);
  }
}

TEST_F(WidgetsTest, OnlyPointsInsideTheCircleHitIt) {
  // A 200 x 200 circle image, bottom-left at (100, 100), over a button.
  std::vector<std::string> clicks;
  // The large button lies under the whole test area, so a click that the circle lets through is
  // recorded instead of lost.
  sl::Button* below = MakeButton(canvas, "Below", 0, 0, 1000, 1000, &clicks);
  (void)below;
  CircleImage* image = MakeCircle(200, 200);
  auto* button = image->Owner().AddComponent<sl::Button>();
  button->onClick.AddListener([&] { clicks.push_back("Circle"); });
  struct Case {
    sl::Vec2 point;
    const char* gets;
  };
  // The circle has its centre at (200, 200) and a radius of 100. The point (290, 200) is 90 away
  // and hits, while (110, 110) is about 127 away and falls through although it is inside the
  // rectangle.
  const Case cases[] = {
      {{200, 200}, "Circle"},  // the centre
      {{290, 200}, "Circle"},  // inside, near the rim
      {{110, 110}, "Below"},   // a corner of the rectangle, outside the circle
      {{295, 295}, "Below"},
      {{500, 500}, "Below"},   // outside the rectangle
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.point.x) + "," + std::to_string(c.point.y));
    clicks.clear();
    driver.ClickAt(c.point);
    EXPECT_EQ(clicks, std::vector<std::string>{c.gets});
  }
  // A half circle (the upper half) takes no hits below its middle.
  image->fillPercent = 0.5f;
  clicks.clear();
  // The middle is at y = 200, so 260 lies in the filled upper half and 140 in the part that is no
  // longer drawn.
  driver.ClickAt({200, 260});
  driver.ClickAt({200, 140});
  EXPECT_EQ(clicks, (std::vector<std::string>{"Circle", "Below"}));
}

// The property names in the layout must match the field names exactly, including the spelling of
// segements.
TEST_F(WidgetsTest, CircleSettingsComeFromTheLayout) {
  std::string error;
  auto desc = sl::LayoutLoader::Parse(
      R"({"name": "Avatar", "components": [{"type": "CircleImage", "segements": 24, "fillPercent": 0.75, "color": "#FF000080"}]})",
      "Avatar.json", error);
  ASSERT_NE(desc, nullptr) << error;
  sl::GameObject* tmpl = sl::LayoutLoader::BuildTemplate(scene, *desc);
  auto* image = tmpl->GetComponent<CircleImage>();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->segements, 24);
  EXPECT_FLOAT_EQ(image->fillPercent, 0.75f);
  EXPECT_EQ(image->GetColor().ToColor32().r, 255);
}

// Sets up a vertical list of 20 cells, each 100 high, in a viewport 300 high, with the drag
// pass-through on the cell template.
class DragListTest : public WidgetsTest {
 protected:
  void SetUp() override {
    WidgetsTest::SetUp();
    sl::GameObject* o = canvas->CreateChild("List");
    Place(o, 0, 0, 400, 300);
    sl::GameObject* viewport = MakeImage(o, "Viewport", 0, 0, 400, 300);
    viewport->AddComponent<sl::RectMask2D>();
    viewport->GetComponent<sl::Image>()->SetColor(sl::Color::Clear());
    sl::GameObject* content = viewport->CreateChild("Content");
    content->Transform().SetAnchors({0, 1}, {1, 1});
    content->Transform().SetSizeDelta({0, 0});
    list = o->AddComponent<sl::LoopScrollRect>();
    list->SetContent(&content->Transform());
    list->SetViewport(&viewport->Transform());
    sl::GameObject* tmpl = scene.CreateTemplate("Cell");
    tmpl->Transform().SetAnchors({0, 1}, {1, 1});
    tmpl->Transform().SetSizeDelta({0, 100});
    tmpl->AddComponent<sl::Image>();
    tmpl->AddComponent<sl::LayoutElement>();
    tmpl->AddComponent<game::UIDrageScrollView>();
    // The source and the count must be set before RefillCells, which creates the visible cells
    // from them. The frame after it settles the layout before a test looks for cell positions.
    list->SetCellSource(std::make_shared<sl::TemplateCellSource>(tmpl));
    list->totalCount = 20;
    list->RefillCells();
    Frame();
    // The hook counts taps and captures this fixture; the base TearDown removes it again.
    game::UIExtension::SetBeforeClick([this] { ++hookCalls; });
  }
  sl::GameObject* Cell(int idx) { return list->CellAt(idx); }
  sl::LoopScrollRect* list = nullptr;
  int hookCalls = 0;
};

TEST_F(DragListTest, ADragOnACellScrollsTheListBeneath) {
  auto* pass = Cell(1)->GetComponent<game::UIDrageScrollView>();
  ASSERT_NE(pass, nullptr);
  // The list is found by going up from the cell: content, viewport, then the list itself.
  EXPECT_EQ(pass->DragScorll(), list);
  sl::Vec2 from = sl::UITestDriver::CentreOf(*Cell(1));
  input.QueuePointerDown(from);
  Frame();
  input.QueuePointerMove(from + sl::Vec2{0, 60});
  Frame();
  // The flag is up while a drag is running and is dropped again on release.
  EXPECT_TRUE(pass->isBtn);
  input.QueuePointerMove(from + sl::Vec2{0, 120});
  Frame();
  input.QueuePointerUp(from + sl::Vec2{0, 120});
  Frame();
  EXPECT_FALSE(pass->isBtn);
  // The list follows the pointer one to one, 120 in all. The viewport then shows 120 to 420, so
  // cell 3, from 300 to 400, is wholly in view for the tap below.
  EXPECT_FLOAT_EQ(list->ScrollOffset(), 120.0f);
  EXPECT_EQ(hookCalls, 0) << "a release that ends a drag is no tap";

  // A tap on a cell still goes through the click hook.
  EXPECT_TRUE(driver.Click(Cell(3)));
  EXPECT_EQ(hookCalls, 1);
}

TEST_F(DragListTest, WithoutAVerticalListThreeLevelsUpDragsAreIgnored) {
  list->SetDirection(sl::ScrollDirection::Horizontal);
  sl::GameObject* stray = MakeImage(canvas, "Stray", 500, 500, 100, 100);
  // Three levels above the leaf are B, A and Stray, and none of them has a list, so the search
  // must end with null.
  stray->CreateChild("A")->CreateChild("B");
  sl::GameObject* leaf = MakeImage(stray->Find("A/B"), "Leaf", 0, 0, 100, 100);
  auto* pass = leaf->AddComponent<game::UIDrageScrollView>();
  Frame();
  EXPECT_EQ(pass->DragScorll(), nullptr);
  // Dragging with no list found must do nothing: the flag stays down and the list elsewhere on the
  // canvas does not move.
  driver.Drag("Root/Stray/A/B/Leaf", {0, 80}, 2);
  EXPECT_FALSE(pass->isBtn);
  EXPECT_FLOAT_EQ(list->ScrollOffset(), 0.0f);
}

TEST_F(WidgetsTest, GButtonShrinksWhilePressedOnlyWithScaleAnim) {
  for (bool anim : {true, false}) {
    SCOPED_TRACE(anim ? "scaleAnim" : "no scaleAnim");
    sl::GameObject* o = MakeImage(canvas, "G", 300, 300, 100, 100);
    auto* b = o->AddComponent<game::GButton>();
    b->scaleAnim = anim;
    // A normal scale other than 1 shows that release goes to this field and not simply back to 1.
    // Without the animation the scale stays at 1 throughout.
    b->normalScale = {1.1f, 1.1f, 1.0f};
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    sl::Vec2 c = sl::UITestDriver::CentreOf(*o);
    input.QueuePointerDown(c);
    Frame();
    EXPECT_FLOAT_EQ(o->Transform().LocalScale().x, anim ? 0.95f : 1.0f);
    input.QueuePointerUp(c);
    Frame();
    EXPECT_FLOAT_EQ(o->Transform().LocalScale().x, anim ? 1.1f : 1.0f);
    EXPECT_EQ(clicks, 1);
    // The next round puts its button in the same place, so the old one is switched off to keep it
    // out of the pointer's way.
    o->SetActive(false);
  }
}

TEST_F(WidgetsTest, GButtonClickSoundOnlyLogs) {
  sl::GameObject* o = MakeImage(canvas, "G", 300, 300, 100, 100);
  auto* b = o->AddComponent<game::GButton>();
  b->sound = true;
  b->clickEffect = "Click01";
  sl::Log::ClearCaptured();
  driver.Click(o);
  EXPECT_TRUE(sl::Log::CapturedContains("PlayAudioEffect", sl::LogLevel::Error));
  b->clickEffect.clear();
  // The log is cleared again, otherwise the line from the first click would be found. With an
  // empty effect name the sound switch alone must log nothing.
  sl::Log::ClearCaptured();
  driver.Click(o);
  EXPECT_FALSE(sl::Log::CapturedContains("PlayAudioEffect", sl::LogLevel::Debug));
}

TEST_F(WidgetsTest, TheCameraShakeEndsWhereItBegan) {
  sl::GameObject* o = MakeImage(canvas, "Cam", 300, 300, 100, 100);
  auto* shake = o->AddComponent<game::CameraShanks>();
  const sl::Vec2 start = o->Transform().WorldPosition();
  auto tween = shake->Shanks();
  ASSERT_NE(tween, nullptr);
  EXPECT_DOUBLE_EQ(tween->Duration(), 1.0);
  bool moved = false;
  // The shake has to finish within 60 frames; the limit keeps a tween that never completes from
  // hanging the test.
  for (int i = 0; i < 60 && !tween->IsComplete(); ++i) {
    Frame();
    sl::Vec2 p = o->Transform().WorldPosition();
    // Moving on one axis is enough. The flag is needed because a shake that did nothing would also
    // end where it began.
    if (p.x != start.x || p.y != start.y) moved = true;
    // The position is expected in whole units on every frame, so it must equal its own rounding.
    EXPECT_FLOAT_EQ(p.x, std::round(p.x));
  }
  EXPECT_TRUE(tween->IsComplete());
  EXPECT_TRUE(moved);
  EXPECT_FLOAT_EQ(o->Transform().WorldPosition().x, start.x);
  EXPECT_FLOAT_EQ(o->Transform().WorldPosition().y, start.y);
}

TEST_F(WidgetsTest, TheEdgeFaderSetsItsMaterialOrSwitchesItselfOff) {
  // Support is switched on before the fader is added, because a fader that finds no support at
  // start disables itself.
  game::ImageEffects::SetSupported(true, true);
  sl::GameObject* o = MakeImage(canvas, "Fade", 0, 0, 100, 100);
  auto* raw = o->AddComponent<game::RawImage>();
  auto* fader = o->AddComponent<game::SetImageAlpha>();
  ASSERT_NE(fader->alphaShader, nullptr);
  EXPECT_EQ(fader->alphaShader->name, "Unlit/ImageAlpha");
  fader->leftX = 0.1f;
  fader->rightX = 0.2f;
  fader->topY = 0.3f;
  fader->bottomY = 0.05f;
  fader->alphaSmooth = 2.0f;
  Frame();
  Frame();
  auto material = raw->material();
  ASSERT_NE(material, nullptr);
  EXPECT_TRUE(material->dontSave);
  // The expected values match twice the left and bottom shares, 2 x 0.1 = 0.2 and 2 x 0.05 = 0.1,
  // and one minus twice the right and top shares, 1 - 0.4 = 0.6 and 1 - 0.6 = 0.4.
  EXPECT_FLOAT_EQ(material->GetFloat("_AlphaLX"), 0.2f);
  EXPECT_FLOAT_EQ(material->GetFloat("_AlphaRX"), 0.6f);
  EXPECT_FLOAT_EQ(material->GetFloat("_AlphaTY"), 0.4f);
  EXPECT_FLOAT_EQ(material->GetFloat("_AlphaBY"), 0.1f);
  EXPECT_FLOAT_EQ(material->GetFloat("_AlphaPower"), 2.0f);
  EXPECT_EQ(fader->Material(), material) << "the same material is kept";

  // A platform without image effects: the fader switches itself off at start.
  game::ImageEffects::SetSupported(false, true);
  sl::GameObject* other = MakeImage(canvas, "Fade2", 0, 0, 100, 100);
  auto* raw2 = other->AddComponent<game::RawImage>();
  auto* off = other->AddComponent<game::SetImageAlpha>();
  // The warning comes during the next frame, not when the component is added, so the log is
  // cleared just before it.
  sl::Log::ClearCaptured();
  Frame();
  EXPECT_FALSE(off->Enabled());
  EXPECT_EQ(raw2->material(), nullptr);
  EXPECT_TRUE(sl::Log::CapturedContains(game::PostEffectsBase::kNotSupportedLog, sl::LogLevel::Warning));
}

TEST(PostEffectsBase, MaterialsAreMadeOnlyFromSupportedShaders) {
  using game::PostEffectsBase;
  game::Shader::Register("Test/Unsupported", false);
  auto good = game::Shader::Find("Unlit/ImageAlpha");
  auto bad = game::Shader::Find("Test/Unsupported");
  ASSERT_NE(good, nullptr);
  EXPECT_EQ(PostEffectsBase::CheckShaderAndCreateMaterial(nullptr, nullptr), nullptr);
  EXPECT_EQ(PostEffectsBase::CheckShaderAndCreateMaterial(bad, nullptr), nullptr);
  auto made = PostEffectsBase::CheckShaderAndCreateMaterial(good, nullptr);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->shader(), good);
  // A material that already uses the wanted shader is handed back as it is, so calling this on
  // every frame creates nothing new.
  EXPECT_EQ(PostEffectsBase::CheckShaderAndCreateMaterial(good, made), made);
  // A material made from another shader must not be reused, even though one was passed in; a new
  // one is expected in its place.
  auto foreign = std::make_shared<game::Material>(bad);
  auto remade = PostEffectsBase::CheckShaderAndCreateMaterial(good, foreign);
  ASSERT_NE(remade, nullptr);
  EXPECT_NE(remade, foreign);
  EXPECT_EQ(game::Shader::Find("No/Such"), nullptr);
}

}  // namespace
