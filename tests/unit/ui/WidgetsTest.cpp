// The widgets themselves: input field, slider, toggles, scrollbar, text
// metrics, colours, meshes.
#include <gtest/gtest.h>

#include <cmath>

#include "UiTestSupport.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Color.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/UIDrawList.h"

namespace uitest_support {
namespace {

// Tests that put widgets on a 1000 x 1000 screen, feed them input, and compare value, label and
// notifications with numbers worked out from the layout. Pointer and key input goes through the
// driver, and the results are read straight after the call. Text put in with `input.QueueText`
// waits until the next step, so a `Frame()` or a key press has to follow before it is checked.
// Expected positions come from the sizes given to `Place` and `MakeImage`, so moving a widget
// means working out its numbers again.
class Widgets : public UiTest {
 protected:
  // An input field with its text child, at (100, 100) 400 x 60.
  sl::InputField* MakeField(const std::string& name, sl::GameObject* canvas) {
    // The child count is read before the new field is created, so the first field sits at y = 100,
    // the second at 200 and so on. With a height of 60 that leaves 40 px between neighbours, and a
    // click on one cannot land on another.
    sl::GameObject* o = MakeImage(canvas, name, 100, 100 + 100 * static_cast<float>(canvas->ChildCount()), 400, 60);
    sl::GameObject* text = o->CreateChild("Text");
    text->Transform().StretchToParent();
    auto* t = text->AddComponent<sl::Text>();
    // The label is stretched over the whole field, so it is taken out of hit testing.
    t->SetRaycastTarget(false);
    sl::GameObject* ph = o->CreateChild("Placeholder");
    ph->Transform().StretchToParent();
    ph->AddComponent<sl::Text>()->SetText("请输入");
    // The field is added after its children and is not handed either of them. Later checks on the
    // label and the placeholder rely on it finding them itself.
    return o->AddComponent<sl::InputField>();
  }
};

TEST_F(Widgets, TypingGoesToTheFocusedFieldWithinItsLimitAndContentType) {
  sl::GameObject* canvas = MakeCanvas("Root");
  struct Case {
    const char* what;
    sl::InputContentType type;
    // Zero means no limit.
    int limit;
    const char* typed;
    const char* expected;
  };
  // In "-12a-3.5" the first minus leads and stays, while the letter, the second minus and the
  // point are dropped, leaving "-1235". In the name case the leading spaces go, the double space
  // inside shrinks to one, the middle dot stays and the exclamation mark is dropped.
  const Case cases[] = {
      {"standard, no limit", sl::InputContentType::Standard, 0, "Hello 世界!", "Hello 世界!"},
      {"limit counts characters, not bytes", sl::InputContentType::Standard, 4, "穆老师好呀", "穆老师好"},
      {"one line drops line breaks", sl::InputContentType::Standard, 0, "a\nb\tc", "abc"},
      {"integer keeps digits and one leading minus", sl::InputContentType::IntegerNumber, 0, "-12a-3.5", "-1235"},
      {"integer limit", sl::InputContentType::IntegerNumber, 3, "98765", "987"},
      {"name: letters of any script, single inner spaces", sl::InputContentType::Name, 0, "  Li  Lei·小明!", "Li Lei·小明"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new field per case, under its own name, so no text carries over and the driver's path
    // finds the right one.
    sl::InputField* f = MakeField("Field" + std::to_string(n++), canvas);
    f->SetContentType(c.type);
    f->SetCharacterLimit(c.limit);
    std::vector<std::string> changes;
    // Listening starts after the type and limit are set, so the count covers the typing alone.
    f->onValueChanged.AddListener([&](const std::string& s) { changes.push_back(s); });
    ASSERT_TRUE(driver.TypeText("Root/" + f->Owner().Name(), c.typed));
    EXPECT_TRUE(f->IsFocused());
    EXPECT_EQ(f->GetText(), c.expected);
    EXPECT_EQ(f->Owner().Find("Text")->GetComponent<sl::Text>()->GetText(), c.expected) << "the label shows it";
    EXPECT_EQ(changes.size(), 1u) << "one delivery of typed text, one change";
  }
}

TEST_F(Widgets, EditingKeysCaretAndEndOfEdit) {
  sl::GameObject* canvas = MakeCanvas("Root");
  sl::InputField* f = MakeField("Name", canvas);
  sl::InputField* other = MakeField("Other", canvas);
  std::vector<std::string> ended;
  f->onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });
  sl::Graphic* placeholder = f->Owner().Find("Placeholder")->GetComponent<sl::Graphic>();
  Frame();
  EXPECT_TRUE(placeholder->Enabled()) << "an empty field shows its placeholder";

  driver.TypeText("Root/Name", "abcd");
  EXPECT_FALSE(placeholder->Enabled());
  EXPECT_EQ(f->CaretPosition(), 4u);
  // Latin letters advance half the font size: the caret stands after them.
  ASSERT_TRUE(f->CaretRect().has_value());
  // The field's left edge is at 100 and a letter takes 15 px, half of a font size of 30 that the
  // field was never given explicitly. Four letters put the caret at 160; with one letter before
  // it, it stands at 115.
  EXPECT_FLOAT_EQ(f->CaretRect()->x, 100.0f + 4 * 15.0f);
  // The caret goes from 4 to 3 to 2, then Backspace removes the "b" before it and leaves it at 1.
  for (sl::Key k : {sl::Key::Left, sl::Key::Left, sl::Key::Backspace}) driver.PressKey(k);
  EXPECT_EQ(f->GetText(), "acd");
  EXPECT_EQ(f->CaretPosition(), 1u);
  EXPECT_FLOAT_EQ(f->CaretRect()->x, 115.0f);
  // With the caret after "a" in "acd", the X goes in to give "aXcd", and Delete then removes the
  // "c" that follows the caret.
  input.QueueText("X");
  driver.PressKey(sl::Key::Delete);  // the text arrives first, then the key
  EXPECT_EQ(f->GetText(), "aXd");
  driver.PressKey(sl::Key::Home);
  input.QueueText("<b>");
  Frame();
  EXPECT_EQ(f->GetText(), "<b>aXd");
  EXPECT_FALSE(f->TextComponent()->RichText()) << "typed markup shows as typed";
  ASSERT_TRUE(f->CaretRect().has_value());

  // A press elsewhere ends the edit; text then goes nowhere.
  driver.Click("Root/Other");
  // One entry despite all the edits before it: the end of the edit reports the final text once.
  EXPECT_EQ(ended, (std::vector<std::string>{"<b>aXd"}));
  EXPECT_FALSE(f->IsFocused());
  EXPECT_TRUE(other->IsFocused());
  driver.PressKey(sl::Key::Enter);  // a one-line field: Enter ends the edit
  EXPECT_FALSE(other->IsFocused());
  // With no field focused, the text queued next has no receiver, and the frame must leave the old
  // text as it was.
  EXPECT_EQ(input.FocusedField(), nullptr);
  input.QueueText("lost");
  Frame();
  EXPECT_EQ(f->GetText(), "<b>aXd");

  // A field that is not interactable cannot take the focus.
  f->SetInteractable(false);
  driver.TypeText("Root/Name", "zz");
  EXPECT_FALSE(f->IsFocused());
  EXPECT_EQ(f->GetText(), "<b>aXd");
}

TEST_F(Widgets, TextSetInCodeIsCheckedLikeTypedText) {
  sl::InputField* f = MakeField("Num", MakeCanvas("Root"));
  f->SetContentType(sl::InputContentType::IntegerNumber);
  f->SetCharacterLimit(5);
  int changes = 0;
  f->onValueChanged.AddListener([&](const std::string&) { ++changes; });
  // Filtering comes before the limit: without the "x" there are seven digits, cut to "12345".
  // Cutting to five characters first would have left "1234".
  f->SetText("12x34567");
  EXPECT_EQ(f->GetText(), "12345");
  f->SetText("12345");
  EXPECT_EQ(changes, 1) << "the same text is no change";
  // A lower limit trims the text already held and counts as a change, which makes the second of
  // the two expected below. `SetTextWithoutNotify` adds none.
  f->SetCharacterLimit(2);
  EXPECT_EQ(f->GetText(), "12");
  f->SetTextWithoutNotify("7");
  EXPECT_EQ(f->GetText(), "7");
  EXPECT_EQ(changes, 2);
}

TEST_F(Widgets, SliderFollowsThePointerWithinItsRange) {
  sl::GameObject* canvas = MakeCanvas("Root");
  sl::GameObject* o = MakeImage(canvas, "Volume", 100, 100, 400, 40);
  sl::GameObject* fillArea = o->CreateChild("Fill Area");
  fillArea->Transform().StretchToParent();
  // The fill has no width of its own. What shows comes from its anchors, which the slider moves.
  sl::GameObject* fill = MakeImage(fillArea, "Fill", 0, 0, 0, 40);
  auto* s = o->AddComponent<sl::Slider>();
  s->SetFillRect(&fill->Transform());
  s->SetMinValue(0);
  s->SetMaxValue(10);
  std::vector<float> values;
  s->onValueChanged.AddListener([&](float v) { values.push_back(v); });

  // A press a quarter of the way moves the value there; a drag follows.
  driver.ClickAt({200, 120});
  // The track runs from x = 100 to 500, so a unit is 40 px and (200 - 100) / 40 gives 2.5.
  EXPECT_FLOAT_EQ(s->Value(), 2.5f);
  EXPECT_FLOAT_EQ(fill->Transform().AnchorMax().x, 0.25f) << "the fill shows the value";
  // The second argument is a movement, not an end point: 200 + 200 ends at x = 400, which is 7.5.
  driver.DragAt({200, 120}, {200, 0}, 2);
  EXPECT_FLOAT_EQ(s->Value(), 7.5f);
  driver.DragAt({400, 120}, {400, 0}, 1);  // beyond the end: clamped
  EXPECT_FLOAT_EQ(s->Value(), 10.0f);

  s->SetWholeNumbers(true);
  // Cleared after the switch to whole numbers, so a notification from the switch itself would not
  // be counted.
  values.clear();
  driver.ClickAt({237, 120});  // 3.425 rounds to 3
  EXPECT_FLOAT_EQ(s->Value(), 3.0f);
  driver.ClickAt({239, 120});  // 3.475: still 3, no new notification
  EXPECT_EQ(values, (std::vector<float>{3.0f}));

  s->SetInteractable(false);
  driver.ClickAt({450, 120});
  EXPECT_FLOAT_EQ(s->Value(), 3.0f) << "a slider that is not interactable does not move";
  // Being non-interactable stops the pointer but not code, so this call still changes the value.
  s->SetValue(-4);
  EXPECT_FLOAT_EQ(s->Value(), 0.0f) << "code is clamped too";
}

TEST_F(Widgets, ToggleGroupKeepsOneOnUnlessSwitchingOffIsAllowed) {
  sl::GameObject* canvas = MakeCanvas("Root");
  auto* group = canvas->AddComponent<sl::ToggleGroup>();
  std::vector<std::string> log;
  std::vector<sl::Toggle*> t;
  for (int i = 0; i < 3; ++i) {
    sl::GameObject* o = MakeImage(canvas, "Tab" + std::to_string(i), 100 + 200.0f * i, 100, 150, 60);
    sl::GameObject* check = MakeImage(o, "Check", 0, 0, 20, 20);
    auto* toggle = o->AddComponent<sl::Toggle>();
    toggle->SetCheckGraphic(check->GetComponent<sl::Image>());
    toggle->SetGroup(group);
    // The index is captured by value because the listener outlives the loop; the log is captured
    // by reference and is shared by the three toggles.
    toggle->onValueChanged.AddListener([&log, i](bool on) { log.push_back(std::to_string(i) + (on ? "+" : "-")); });
    t.push_back(toggle);
  }
  driver.Click("Root/Tab0");
  driver.Click("Root/Tab2");
  // The toggle that was on reports going off before the new one reports going on.
  EXPECT_EQ(log, (std::vector<std::string>{"0+", "0-", "2+"}));
  EXPECT_FALSE(t[0]->IsOn());
  EXPECT_TRUE(t[2]->IsOn());
  EXPECT_FALSE(t[0]->CheckGraphic()->Enabled());
  EXPECT_TRUE(t[2]->CheckGraphic()->Enabled());

  // Clicking the one that is on keeps it on.
  log.clear();
  driver.Click("Root/Tab2");
  EXPECT_TRUE(t[2]->IsOn());
  EXPECT_TRUE(log.empty());

  group->SetAllowSwitchOff(true);
  driver.Click("Root/Tab2");
  EXPECT_FALSE(group->AnyTogglesOn());

  // Leaving the group frees a toggle.
  t[1]->SetGroup(nullptr);
  // The group has none on at this point, so Tab0 goes on by its own click. Tab1, now outside the
  // group, can then go on without switching it off.
  driver.Click("Root/Tab0");
  driver.Click("Root/Tab1");
  EXPECT_TRUE(t[0]->IsOn());
  EXPECT_TRUE(t[1]->IsOn());
  EXPECT_EQ(group->Toggles().size(), 2u);
}

TEST_F(Widgets, ScrollbarValueFromThePointerAndSteps) {
  sl::GameObject* canvas = MakeCanvas("Root");
  sl::GameObject* o = MakeImage(canvas, "Bar", 0, 0, 40, 400);
  sl::GameObject* area = o->CreateChild("Sliding Area");
  area->Transform().StretchToParent();
  sl::GameObject* handle = MakeImage(area, "Handle", 0, 0, 40, 0);
  auto* bar = o->AddComponent<sl::Scrollbar>();
  bar->SetDirection(sl::SliderDirection::BottomToTop);
  bar->SetHandleRect(&handle->Transform());
  bar->SetSize(0.5f);
  // The handle is 200 px; its centre runs from 100 to 300.
  driver.ClickAt({20, 250});
  // (250 - 100) / 200 = 0.75. The handle's lower anchor is the value times the free half of the
  // bar, 0.75 * 0.5 = 0.375, and its upper anchor lies 0.5 above that.
  EXPECT_FLOAT_EQ(bar->Value(), 0.75f);
  EXPECT_FLOAT_EQ(handle->Transform().AnchorMin().y, 0.375f);
  EXPECT_FLOAT_EQ(handle->Transform().AnchorMax().y, 0.875f);
  bar->SetNumberOfSteps(3);
  // 0.75 is exactly halfway between 0.5 and 1, so this also pins down that a tie goes up.
  EXPECT_FLOAT_EQ(bar->Value(), 1.0f) << "0.75 snaps to the nearest of 0, 0.5, 1";
}

TEST_F(Widgets, TextLineCountsAndPreferredHeightComeFromTheTextMetrics) {
  sl::GameObject* canvas = MakeCanvas("Root");
  sl::GameObject* o = canvas->CreateChild("MessageBody");
  Place(o, 0, 0, 300, 100);
  auto* t = o->AddComponent<sl::Text>();
  t->SetFontSize(30);
  struct Case {
    const char* text;
    int lines;
  };
  const Case cases[] = {
      {"", 0},
      {"十个字十个字十个字十", 1},           // 10 wide characters: 300 px exactly
      {"十个字十个字十个字十个", 2},         // 11
      {"<color=#FF0000>红色</color>\\n", 1},  // tags take no room; a literal backslash-n is text
      {"一\n二\n三", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    t->SetText(c.text);
    EXPECT_EQ(t->LineCount(), c.lines);
    // A line is 1.2 times the font size, 36 px here, so three lines make 108 and empty text has no
    // height at all.
    EXPECT_FLOAT_EQ(t->PreferredHeight(), c.lines * 30 * 1.2f);
  }
  t->SetText("十个字十个字十个字十个");
  t->SetHorizontalOverflow(sl::HorizontalWrapMode::Overflow);
  EXPECT_EQ(t->LineCount(), 1) << "no wrapping";
  EXPECT_FLOAT_EQ(t->PreferredWidth(), 330.0f);
  // The width passed in is wrapped to even though overflow is on: three 30 px characters fit in
  // 100, so eleven need four lines.
  EXPECT_EQ(t->LineCountIn(100), 4);
}

TEST_F(Widgets, ColoursParseFromHexAndNames) {
  struct Case {
    const char* text;
    bool ok;
    sl::Color32 bytes;
  };
  // The hash is optional and letter case does not matter. In the three-digit form a digit is
  // doubled, so 8 becomes 88 hex, or 136. Without alpha digits the colour is opaque, and a digit
  // count such as five is refused.
  const Case cases[] = {
      {"#FF8000", true, {255, 128, 0, 255}},
      {"#ff800080", true, {255, 128, 0, 128}},
      {"FF8000", true, {255, 128, 0, 255}},
      {"#F80", true, {255, 136, 0, 255}},
      {"red", true, {255, 0, 0, 255}},
      {"#GG0000", false, {}},
      {"#12345", false, {}},
      {"", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto color = sl::Color::FromHex(c.text);
    // A fatal check, so the colour below is not read when parsing unexpectedly gave nothing.
    ASSERT_EQ(color.has_value(), c.ok);
    if (c.ok) {
      EXPECT_EQ(color->ToColor32(), c.bytes);
    }
  }
  // 0.5 * 255 is 127.5, which rounds up to 128, or 80 in hex.
  EXPECT_EQ(sl::Color(1.0f, 0.5f, 0.0f, 1.0f).ToHex(), "#FF8000FF");
  EXPECT_EQ(sl::Color(2.0f, -1.0f, 0.0f, 0.5f).ToColor32(), (sl::Color32{255, 0, 0, 128})) << "clamped";
  // Three numbers are enough; the missing alpha counts as fully opaque.
  EXPECT_EQ(sl::ColorFromJson(sl::json::Json::array({0.0, 1.0, 0.0}))->ToColor32(), (sl::Color32{0, 255, 0, 255}));
  EXPECT_FALSE(sl::ColorFromJson(sl::json::Json::array({"a", 1, 0})).has_value());
}

// A circular image built through the custom-mesh hook: a centre and one
// vertex per segment on the rim.
class Disc : public sl::Cloneable<Disc, sl::Image> {
 public:
  int segments = 8;
  // Takes the place of the image's own mesh. The vertex order matters: the centre goes in first
  // after the clear and gets index 0, so the rim takes 1 to `segments`, which the triangle loop
  // relies on.
  void PopulateMesh(sl::UIMesh& mesh) const override {
    mesh.Clear();
    sl::Rect r = Transform().GetRect();
    // Half the shorter side keeps the circle inside the rectangle: 200 x 100 gives a radius of 50.
    float radius = std::min(r.width, r.height) / 2;
    sl::Color32 c = GetColor().ToColor32();
    int centre = mesh.AddVertex(r.Center(), c, {0.5f, 0.5f});
    for (int k = 0; k < segments; ++k) {
      float a = 2.0f * 3.14159265f * static_cast<float>(k) / static_cast<float>(segments);
      mesh.AddVertex(r.Center() + sl::Vec2(std::cos(a), std::sin(a)) * radius, c, {0, 0});
    }
    // The remainder closes the ring. With 8 segments, k = 3 joins rim vertices 3 and 4, while k =
    // 8 gives 8 % 8 + 1 = 1 and joins the last back to the first.
    for (int k = 1; k <= segments; ++k) mesh.AddTriangle(k, centre, k % segments + 1);
  }
};

TEST_F(Widgets, TheDrawListCarriesCustomMeshesSlicesTintsAndAlpha) {
  sl::GameObject* canvas = MakeCanvas("Root");
  sl::GameObject* d = canvas->CreateChild("Avatar");
  Place(d, 0, 0, 200, 100);
  auto* disc = d->AddComponent<Disc>();
  disc->SetColor(sl::Color::FromBytes(10, 20, 30));
  sl::GameObject* panel = MakeImage(canvas, "Panel", 300, 300, 100, 100);
  auto* img = panel->GetComponent<sl::Image>();
  img->SetSprite("Assets/GameResources/UIAtlas/Common/Frame.png");
  img->SetType(sl::ImageType::Sliced);
  img->SetBorder({10, 10, 10, 10});
  auto* btn = panel->AddComponent<sl::Button>();
  btn->SetInteractable(false);
  panel->AddComponent<sl::CanvasGroup>()->SetAlpha(0.5f);
  Frame();

  std::vector<sl::UIDrawItem> items = sl::UIDrawList::Build(scene);
  // The canvas has no graphic and adds no item. The two children come in the order they were
  // created, which the indexes below depend on.
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].object, d);
  EXPECT_EQ(items[0].mesh.VertexCount(), 9u);
  EXPECT_EQ(items[0].mesh.TriangleCount(), 8u);
  EXPECT_EQ(items[0].mesh.vertices[0].color, (sl::Color32{10, 20, 30, 255}));
  EXPECT_EQ(items[1].sprite, "Assets/GameResources/UIAtlas/Common/Frame.png");
  EXPECT_EQ(items[1].imageType, sl::ImageType::Sliced);
  // Two triangles for each of the nine patches made by the 10 px borders.
  EXPECT_EQ(items[1].mesh.TriangleCount(), 18u) << "nine patches";
  EXPECT_FLOAT_EQ(items[1].groupAlpha, 0.5f);
  EXPECT_EQ(items[1].tint, btn->Colors().disabled) << "the disabled state's tint";
  // The image's own colour was never set and counts as opaque, so the final alpha is the tint's
  // alpha times the group's 0.5.
  EXPECT_FLOAT_EQ(items[1].color.a, btn->Colors().disabled.a * 0.5f);
  EXPECT_EQ(items[1].rect, sl::Rect(300, 300, 100, 100));

  // A button switched off itself (clicks then come only through other
  // handlers) looks normal; only a non-interactable one looks disabled.
  btn->SetInteractable(true);
  btn->SetEnabled(false);
  Frame();
  EXPECT_EQ(img->Tint(), btn->Colors().normal);
  btn->SetEnabled(true);
  btn->SetInteractable(false);
  Frame();
  EXPECT_EQ(img->Tint(), btn->Colors().disabled);
}

}  // namespace
}  // namespace uitest_support
