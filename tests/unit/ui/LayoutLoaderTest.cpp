// Layouts: parsing and its errors, building templates, copies, the resource
// decoder, and the shipped example panel.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "UiTestSupport.h"
#include "platform/framework/ResourceManager.h"
#include "platform/scene/ComponentTypeRegistry.h"
#include "platform/ui/BoxCollider2D.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutLoader.h"
#include "platform/ui/LoopScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

namespace uitest_support {
namespace {

// A game form class, registered by name the way the game registers its own.
class TestFormLogic : public sl::Cloneable<TestFormLogic, sl::Behaviour> {
 public:
  // Stays empty unless the settings hold a string under "title"; a missing or wrongly typed value
  // leaves it as it was.
  std::string title;
  // Set only by Awake, so a test can tell a live copy from a template, where it has to stay false.
  bool awoken = false;
  void ReadSettings(const sl::json::Json& s) override {
    if (s.contains("title") && s["title"].is_string()) title = s["title"].get<std::string>();
  }
  // Writes the same key that ReadSettings reads; the round trip test loses the title if the two
  // ever differ.
  void WriteSettings(sl::json::Json& s) const override { s["title"] = title; }

 protected:
  void Awake() override { awoken = true; }
};

// The initialiser registers the class during static initialisation, before a test builds a layout
// that names it. The result is kept so that a test can check it.
const bool kRegistered = sl::ComponentTypeRegistry::Register<TestFormLogic>("TestFormLogic");

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened raises no error
// here: the caller just gets an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Serves both as the folder for direct reads and as the content root of the resource manager, so
// asset paths such as kRoundTrip are relative to it.
const std::string kFixtures = std::string(SL_SOURCE_DIR) + "/tests/fixtures/ui";
const std::string kRoundTrip = "Assets/GameResources/UI/UIPanel/RoundTrip.json";

// These tests hand text straight to the parser, with no resource manager involved; LayoutAssets
// covers the way through the resources.
class Layouts : public UiTest {
 protected:
  // Uses EXPECT because gtest's ASSERT macros need a function returning void. A failed parse
  // therefore still returns, with a null pointer, and callers must assert on the result before
  // dereferencing it.
  std::shared_ptr<const sl::LayoutDesc> ParseOk(const std::string& text, const std::string& source = "test.json") {
    std::string error;
    auto desc = sl::LayoutLoader::Parse(text, source, error);
    EXPECT_TRUE(desc) << error;
    return desc;
  }
};

TEST_F(Layouts, AFormLayoutBuildsATemplateWhoseCopiesWorkOnTheirOwn) {
  ASSERT_TRUE(kRegistered);
  auto desc = ParseOk(ReadFile(kFixtures + "/" + kRoundTrip), kRoundTrip);
  ASSERT_TRUE(desc);
  std::vector<std::string> problems;
  sl::GameObject* tmpl = sl::LayoutLoader::BuildTemplate(scene, *desc, &problems);
  EXPECT_TRUE(problems.empty());
  EXPECT_TRUE(tmpl->IsTemplate());
  EXPECT_FALSE(tmpl->GetComponent<TestFormLogic>()->awoken) << "nothing in a template wakes";

  // No frame is stepped in this test, so waking, reading settings and resolving paths must all be
  // done by the time Instantiate returns.
  sl::GameObject* a = scene.Instantiate(tmpl);
  sl::GameObject* b = scene.Instantiate(tmpl);
  EXPECT_TRUE(a->GetComponent<TestFormLogic>()->awoken);
  EXPECT_EQ(a->GetComponent<TestFormLogic>()->title, "日程");
  EXPECT_EQ(a->GetComponent<sl::Canvas>()->SortingOrder(), 3);
  EXPECT_FLOAT_EQ(a->GetComponent<sl::CanvasGroup>()->Alpha(), 0.5f);
  EXPECT_EQ(a->Find("Title")->GetComponent<sl::Text>()->GetText(), "今日通告");
  EXPECT_EQ(a->Find("Frame")->GetComponent<sl::Image>()->Type(), sl::ImageType::Sliced);
  EXPECT_FALSE(a->Find("Hidden")->ActiveSelf());
  EXPECT_EQ(a->Find("StartBtn")->GetComponent<sl::BoxCollider2D>()->Size(), sl::Vec2(300, 100));

  // Paths in settings are resolved in each copy, to that copy's objects.
  auto* btn = a->Find("StartBtn")->GetComponent<sl::Button>();
  EXPECT_EQ(btn->TargetGraphic(), a->Find("StartBtn/Label")->GetComponent<sl::Graphic>());
  auto* slider = b->Find("Volume")->GetComponent<sl::Slider>();
  EXPECT_FLOAT_EQ(slider->Value(), 40.0f);
  EXPECT_EQ(slider->FillRect(), &b->Find("Volume/Fill Area/Fill")->Transform());
  // The value has to reach the fill's anchor too, not just be stored: 40 on the slider puts the
  // right edge at 0.4.
  EXPECT_FLOAT_EQ(slider->FillRect()->AnchorMax().x, 0.4f);
  auto* tab1 = a->Find("Tabs/Tab1")->GetComponent<sl::Toggle>();
  EXPECT_EQ(tab1->Group(), a->Find("Tabs")->GetComponent<sl::ToggleGroup>());
  EXPECT_EQ(tab1->Group()->Toggles().size(), 2u) << "each copy's group holds its own two toggles";
  auto* field = a->Find("NameInput")->GetComponent<sl::InputField>();
  EXPECT_EQ(field->GetText(), "小明");
  EXPECT_EQ(field->TextComponent()->GetText(), "小明");
  // The field already holds text, so its placeholder is switched off.
  EXPECT_FALSE(field->Placeholder()->Enabled());
  EXPECT_EQ(a->Find("List")->GetComponent<sl::LoopScrollRect>()->Content(), &a->Find("List/Viewport/Content")->Transform());

  // Changing one copy leaves the other and the template alone.
  tab1->SetIsOn(true);
  // Turning Tab1 on turns Tab0 off through their shared group. Tab0 staying on in the other copy
  // and in the template shows that no toggle is tied to a group outside its own tree.
  EXPECT_FALSE(a->Find("Tabs/Tab0")->GetComponent<sl::Toggle>()->IsOn());
  EXPECT_TRUE(b->Find("Tabs/Tab0")->GetComponent<sl::Toggle>()->IsOn());
  EXPECT_TRUE(tmpl->Find("Tabs/Tab0")->GetComponent<sl::Toggle>()->IsOn());
}

TEST_F(Layouts, WritingALayoutAndReadingItBackKeepsEverySetting) {
  auto desc = ParseOk(ReadFile(kFixtures + "/" + kRoundTrip), kRoundTrip);
  ASSERT_TRUE(desc);
  sl::GameObject* first = sl::LayoutLoader::BuildTemplate(scene, *desc);
  sl::json::Json written = sl::LayoutLoader::ToJson(*first);

  auto again = ParseOk(sl::LayoutLoader::Write(*first), "written.json");
  ASSERT_TRUE(again);
  sl::GameObject* second = sl::LayoutLoader::BuildTemplate(scene, *again);
  // Compares JSON values, not text, so spacing does not matter. The second template comes from the
  // written text, which puts both Write and Parse under test.
  EXPECT_EQ(sl::LayoutLoader::ToJson(*second), written);
  // A node dropped by the writer would be missing from both JSON values and leave them equal;
  // counting against the layout first read catches that.
  EXPECT_EQ(again->nodeCount, desc->nodeCount);

  // Spot checks of what was written.
  const auto& frame = written["children"][1];
  // The indexes here and below follow the order of children and components in the fixture, so
  // reordering it means changing them. Like the node count, these checks catch a setting that both
  // writes lose.
  EXPECT_EQ(frame["name"], "Frame");
  EXPECT_EQ(frame["components"][0]["type"], "Image");
  EXPECT_EQ(frame["components"][0]["imageType"], "Sliced");
  EXPECT_EQ(frame["components"][0]["border"], sl::json::Json::array({12, 12, 12, 12}));
  const auto& tab0 = written["children"][5]["children"][0];
  // References are written relative to the node that holds the component: ".." is the parent,
  // Tabs, and "Check" is a child of Tab0.
  EXPECT_EQ(tab0["components"][1]["group"], "..");
  EXPECT_EQ(tab0["components"][1]["graphic"], "Check");
  EXPECT_EQ(written["children"][3]["components"][1]["targetGraphic"], "Label");
}

TEST_F(Layouts, BrokenLayoutsFailNamingTheNode) {
  // One node wrapped six times makes seven levels, against the limit of 4 set below.
  std::string deep = "{\"name\":\"A\"}";
  for (int i = 0; i < 6; ++i) deep = "{\"name\":\"A\",\"children\":[" + deep + "]}";
  // The root and five children make six nodes, over the limit of 4, but only two levels deep, so
  // the depth limit is not what stops it.
  std::string wide = "{\"name\":\"R\",\"children\":[";
  for (int i = 0; i < 5; ++i) wide += std::string(i ? "," : "") + "{\"name\":\"C" + std::to_string(i) + "\"}";
  wide += "]}";
  // Each case should break one limit only. The deep and wide texts are both under 200 bytes, well
  // within maxBytes.
  sl::LayoutLimits small;
  small.maxDepth = 4;
  small.maxNodes = 4;
  small.maxBytes = 1000;

  struct Case {
    const char* what;
    std::string text;
    const char* fragment;
  };
  // Sizes matter in the last two cases: 1001 spaces are one byte over the limit, while 500 opening
  // and 500 closing brackets are exactly 1000 bytes, so they pass the size check and fail on
  // depth.
  const Case cases[] = {
      {"bad JSON", "{\"name\": \"A\",", "not valid JSON"},
      {"not an object", "[1, 2]", "the root node is not an object"},
      {"no name", "{\"children\": []}", "the root node has no name"},
      {"nameless child", "{\"name\":\"A\",\"children\":[{\"name\":\"B\",\"children\":[{\"active\":true}]}]}",
       "node 0 under 'A/B' has no name"},
      {"slash in a name", "{\"name\":\"A\",\"children\":[{\"name\":\"x/y\"}]}", "'x/y', which holds a '/'"},
      {"active of the wrong type", "{\"name\":\"A\",\"children\":[{\"name\":\"B\",\"active\":\"yes\"}]}",
       "node 'A/B': \"active\" should be true or false"},
      {"component without type", "{\"name\":\"A\",\"components\":[{\"color\":\"#fff\"}]}",
       "node 'A': component 0 has no \"type\""},
      {"children not an array", "{\"name\":\"A\",\"children\":{}}", "node 'A': \"children\" should be an array"},
      {"too deep", deep, "'A/A/A/A' is nested deeper than 4 levels"},
      {"too many nodes", wide, "more than 4 nodes (at 'R')"},
      {"too big", std::string(1001, ' '), "more than the 1000 allowed"},
      {"hostile nesting", std::string(500, '[') + std::string(500, ']'), "nested deeper than 4 levels"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_FALSE(sl::LayoutLoader::Parse(c.text, "Broken.json", error, small));
    EXPECT_NE(error.find("Layout 'Broken.json'"), std::string::npos) << error;
    EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
  }
}

TEST_F(Layouts, AnUnknownComponentIsLoggedWithItsNodeAndTheRestStillLoads) {
  auto desc = ParseOk(R"({"name": "Root", "children": [
      {"name": "Panel", "components": [{"type": "FancyWidget"}, {"type": "Image", "color": 5}],
       "children": [{"name": "Label", "components": [{"type": "Text", "text": "好"}]}]},
      {"name": "Other", "chidren": []}]})", "Unknown.json");
  ASSERT_TRUE(desc);
  // Checked before BuildTemplate runs, so the warning must come from parsing; an unknown member
  // does not make the parse fail.
  EXPECT_TRUE(sl::Log::CapturedContains("node 'Root/Other' has an unknown member \"chidren\"", sl::LogLevel::Warning));
  std::vector<std::string> problems;
  sl::GameObject* tmpl = sl::LayoutLoader::BuildTemplate(scene, *desc, &problems);
  // Only the unknown type counts as a problem. The bad colour in the same node is logged as an
  // error but not added to the list.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("node 'Root/Panel' names the unknown component type 'FancyWidget'"), std::string::npos);
  EXPECT_TRUE(sl::Log::CapturedContains("unknown component type 'FancyWidget'", sl::LogLevel::Error));
  // The image came with its default colour, the wrong setting logged.
  sl::Image* image = tmpl->Find("Panel")->GetComponent<sl::Image>();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->GetColor(), sl::Color::White());
  EXPECT_TRUE(sl::Log::CapturedContains("Image of 'Root/Panel': 'color' should be a colour", sl::LogLevel::Error));
  EXPECT_EQ(tmpl->Find("Panel/Label")->GetComponent<sl::Text>()->GetText(), "好");
}

class LayoutAssets : public UiTest {
 protected:
  sl::ResourceManager& Resources(const std::string& root) {
    sl::ResourceOptions o;
    o.contentRoot = root;
    o.mode = sl::ResourceMode::Editor;
    auto& res = runtime.Emplace<sl::ResourceManager>(runtime, o);
    // Load asks for this decoder by its key, so it has to be registered before the first load.
    sl::LayoutLoader::RegisterDecoder(res);
    return res;
  }
  // Loads a layout asset and steps until it is answered.
  std::shared_ptr<const sl::Asset> Load(sl::ResourceManager& res, const std::string& path, std::string* failure = nullptr) {
    // The callbacks write to these locals by reference, so they may run only while Load is still
    // waiting.
    std::shared_ptr<const sl::Asset> got;
    bool answered = false;
    sl::LoadAssetCallbacks cb;
    cb.Success = [&](const std::string&, std::shared_ptr<const sl::Asset> a, double, const std::any&) {
      got = std::move(a);
      answered = true;
    };
    // A failure also counts as an answer and ends the wait; the returned asset then stays null.
    cb.Failure = [&](const std::string&, sl::LoadResourceStatus, const std::string& error, const std::any&) {
      if (failure) *failure = error;
      answered = true;
    };
    res.LoadAsset(path, 50, cb, {}, {}, sl::LayoutLoader::kDecoderKey);
    // Steps at most five frames, so a load that is never answered fails the check below instead of
    // hanging the test.
    for (int i = 0; i < 5 && !answered; ++i) Frame();
    EXPECT_TRUE(answered);
    return got;
  }
};

TEST_F(LayoutAssets, ALayoutLoadedThroughTheResourcesIsDecodedOnce) {
  auto& res = Resources(kFixtures);
  auto asset = Load(res, kRoundTrip);
  ASSERT_TRUE(asset);
  auto d1 = asset->Decoded<sl::LayoutDesc>(sl::LayoutLoader::kDecoderKey);
  auto again = Load(res, kRoundTrip);
  auto d2 = again->Decoded<sl::LayoutDesc>(sl::LayoutLoader::kDecoderKey);
  ASSERT_TRUE(d1);
  EXPECT_EQ(d1.get(), d2.get()) << "one description shared by every load";
  EXPECT_EQ(d1->root.name, "TestForm");

  std::string failure;
  EXPECT_FALSE(Load(res, "Assets/GameResources/UI/UIPanel/Broken.json", &failure));
  // The parser's own message comes through the load failure. Nodes are counted from 0, so node 1
  // is the root's second child.
  EXPECT_NE(failure.find("node 1 under 'Broken' has no name"), std::string::npos) << failure;
}

TEST_F(LayoutAssets, TheExamplePanelFromTheContentIsFoundByPathAndClicked) {
  auto& res = Resources(std::string(SL_SOURCE_DIR) + "/content");
  auto asset = Load(res, "Assets/GameResources/UI/Examples/ExamplePanel.json");
  ASSERT_TRUE(asset);
  auto desc = asset->Decoded<sl::LayoutDesc>(sl::LayoutLoader::kDecoderKey);
  ASSERT_TRUE(desc);
  std::vector<std::string> problems;
  sl::GameObject* panel = scene.Instantiate(sl::LayoutLoader::BuildTemplate(scene, *desc, &problems));
  EXPECT_TRUE(problems.empty());

  ASSERT_NE(driver.FindByPath("ExamplePanel/Panel/StartBtn"), nullptr);
  std::vector<std::string> clicks;
  for (const char* name : {"StartBtn", "CloseBtn"}) {
    // The name is captured by value because the loop variable changes, and the list by reference
    // so that both buttons add to the same one, which also records the order of the clicks.
    panel->Find(std::string("Panel/") + name)->GetComponent<sl::Button>()->onClick.AddListener(
        [&clicks, name] { clicks.push_back(name); });
  }
  EXPECT_TRUE(driver.Click("ExamplePanel/Panel/StartBtn"));
  EXPECT_TRUE(driver.Click("ExamplePanel/Panel/CloseBtn"));
  EXPECT_EQ(clicks, (std::vector<std::string>{"StartBtn", "CloseBtn"}));

  // Mixes one-byte and multi-byte UTF-8 characters, which must come back whole and in order.
  EXPECT_TRUE(driver.TypeText("ExamplePanel/Panel/NameInput", "Ada 小林"));
  EXPECT_EQ(panel->Find("Panel/NameInput")->GetComponent<sl::InputField>()->GetText(), "Ada 小林");
  EXPECT_EQ(panel->Find("Panel/Title")->GetComponent<sl::Text>()->LineCount(), 1);
}

}  // namespace
}  // namespace uitest_support
