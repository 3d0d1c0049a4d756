// The debug views of a widget tree: text and a picture of the rectangles.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIDrawList.h"
#include "platform/ui/WidgetDump.h"

namespace uitest_support {
namespace {

class Dump : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    sl::GameObject* canvas = MakeCanvas("Root");
    sl::GameObject* btn = MakeImage(canvas, "StartBtn", 100, 100, 200, 80);
    btn->GetComponent<sl::Image>()->SetColor(sl::Color::FromBytes(255, 0, 0));
    btn->AddComponent<sl::Button>();
    sl::GameObject* label = btn->CreateChild("Label");
    Place(label, 20, 20, 160, 40);
    label->AddComponent<sl::Text>()->SetText("开始\n\"go\"");
    sl::GameObject* off = MakeImage(canvas, "Hidden", 500, 500, 100, 100);
    off->SetActive(false);
    // A view that clips a wide child to its left half.
    sl::GameObject* view = canvas->CreateChild("View");
    Place(view, 600, 0, 100, 100);
    view->AddComponent<sl::RectMask2D>();
    MakeImage(view, "Wide", 0, 0, 200, 100)->GetComponent<sl::Image>()->SetColor(sl::Color::FromBytes(0, 0, 255));
  }

  // The pixel of a P6 image at column x, row y (row 0 at the top).
  static std::array<int, 3> Pixel(const std::string& ppm, int width, int x, int y) {
    size_t header = ppm.find("255\n") + 4;
    size_t at = header + (static_cast<size_t>(y) * width + x) * 3;
    return {static_cast<unsigned char>(ppm[at]), static_cast<unsigned char>(ppm[at + 1]),
            static_cast<unsigned char>(ppm[at + 2])};
  }
};

TEST_F(Dump, TheTreeListsPathsRectsKindsTextsAndActiveState) {
  std::string text = sl::DumpWidgetTree(scene);
  EXPECT_NE(text.find("Root active=1 rect=(0,0 1000x1000) [Canvas]\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  Root/StartBtn active=1 rect=(100,100 200x80) [Image, Button]\n"), std::string::npos) << text;
  EXPECT_NE(text.find("    Root/StartBtn/Label active=1 rect=(120,120 160x40) [Text] text=\"开始\\n\\\"go\\\"\"\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("  Root/Hidden active=0 rect=(500,500 100x100) [Image]\n"), std::string::npos) << text;
}

TEST_F(Dump, ThePictureShowsEveryShownRectangleTheRightWayUp) {
  const int w = 100, h = 100;  // a tenth of the screen
  std::string ppm = sl::DumpWidgetRects(scene, w, h);
  ASSERT_EQ(ppm.rfind("P6\n100 100\n255\n", 0), 0u);
  ASSERT_EQ(ppm.size(), std::string("P6\n100 100\n255\n").size() + w * h * 3);

  // The button spans x 10..29 and, counted from the top, rows 82..89.
  EXPECT_EQ(Pixel(ppm, w, 10, 85), (std::array<int, 3>{0, 220, 90})) << "a selectable's outline";
  auto inside = Pixel(ppm, w, 15, 86);
  EXPECT_GT(inside[0], inside[1]) << "filled faintly in its red";
  EXPECT_EQ(Pixel(ppm, w, 15, 10), (std::array<int, 3>{40, 40, 40})) << "the top of the screen is empty";
  // Hidden objects are not drawn; the wide image stops at its view.
  EXPECT_EQ(Pixel(ppm, w, 55, 45), (std::array<int, 3>{40, 40, 40}));
  auto clippedIn = Pixel(ppm, w, 65, 95);
  auto clippedOut = Pixel(ppm, w, 75, 95);
  EXPECT_GT(clippedIn[2], 40);
  EXPECT_EQ(clippedOut, (std::array<int, 3>{40, 40, 40}));

  std::vector<sl::UIDrawItem> items = sl::UIDrawList::Build(scene);
  ASSERT_EQ(items.size(), 3u);
  ASSERT_TRUE(items[2].clip.has_value());
  EXPECT_EQ(*items[2].clip, sl::Rect(600, 0, 100, 100));
  EXPECT_EQ(items[1].kind, sl::UIDrawKind::Text);
  EXPECT_EQ(items[1].textLayout.LineCount(), 2u);
}

}  // namespace
}  // namespace uitest_support
