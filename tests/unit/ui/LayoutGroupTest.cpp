// Scroll views and layout groups on the real widgets: children placed by the
// groups, the content sized by its fitter, and a drag through the UI input
// that scrolls the content and stops at both ends.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/scene/Scene.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/LayoutLoader.h"
#include "platform/ui/Mask.h"
#include "platform/ui/ScrollRect.h"

namespace uitest_support {
namespace {

class LayoutGroups : public UiTest {
 protected:
  // A 300 x 400 scroll view at (100, 100) whose content is a vertical group
  // of `rows` rows, 100 high with 10 between them, fitted to its rows.
  void BuildScrollView(int rows) {
    canvas = MakeCanvas("Root");
    sl::GameObject* view = MakeImage(canvas, "View", 100, 100, 300, 400);
    sl::GameObject* viewport = MakeImage(view, "Viewport", 0, 0, 300, 400);
    viewport->AddComponent<sl::RectMask2D>();
    content = viewport->CreateChild("Content");
    content->Transform().SetAnchors({0, 1}, {1, 1});
    content->Transform().SetPivot({0.5f, 1});
    content->Transform().SetSizeDelta({0, 0});
    auto* group = content->AddComponent<sl::VerticalLayoutGroup>();
    group->SetSpacing(10);
    group->SetPadding({0, 0, 0, 0});
    group->SetChildControlWidth(true);
    content->AddComponent<sl::ContentSizeFitter>()->SetVerticalFit(sl::ContentSizeFitter::FitMode::PreferredSize);
    for (int i = 0; i < rows; ++i) {
      sl::GameObject* row = MakeImage(content, "Row" + std::to_string(i), 0, 0, 50, 30);
      row->AddComponent<sl::LayoutElement>()->SetPreferredHeight(100);
    }
    scroll = view->AddComponent<sl::ScrollRect>();
    Frame();
  }
  float RowTop(int i) { return content->Find("Row" + std::to_string(i))->Transform().WorldRect().YMax(); }

  sl::GameObject* canvas = nullptr;
  sl::GameObject* content = nullptr;
  sl::ScrollRect* scroll = nullptr;
};

TEST_F(LayoutGroups, AVerticalGroupStacksRowsAndItsFitterSizesTheContent) {
  BuildScrollView(6);
  // 6 rows of 100 and 5 gaps of 10.
  EXPECT_FLOAT_EQ(content->Transform().Size().y, 650.0f);
  EXPECT_FLOAT_EQ(RowTop(0), 500.0f);  // the viewport's top
  EXPECT_FLOAT_EQ(RowTop(1), 390.0f);
  sl::Rect r = content->Find("Row2")->Transform().WorldRect();
  EXPECT_FLOAT_EQ(r.width, 300.0f);  // stretched across the group
  EXPECT_FLOAT_EQ(r.height, 100.0f);
  EXPECT_FLOAT_EQ(r.x, 100.0f);
  // An inactive row and one that ignores layout take no place.
  content->Find("Row1")->SetActive(false);
  content->Find("Row3")->GetComponent<sl::LayoutElement>()->SetIgnoreLayout(true);
  Frame();
  EXPECT_FLOAT_EQ(content->Transform().Size().y, 430.0f);
  EXPECT_FLOAT_EQ(RowTop(2), 390.0f);
}

TEST_F(LayoutGroups, DraggingScrollsTheContentAndStopsAtBothEnds) {
  BuildScrollView(6);
  EXPECT_FLOAT_EQ(scroll->ScrollRange().y, 250.0f);
  EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.0f);
  // Up by 100: the rows move up with the pointer.
  ASSERT_TRUE(driver.DragAt({250, 300}, {0, 100}));
  Frame();
  EXPECT_NEAR(RowTop(0), 600.0f, 0.01);
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.6f, 0.001);
  // Far past the end: the last row's bottom stays on the viewport's bottom.
  ASSERT_TRUE(driver.DragAt({250, 200}, {0, 700}));
  Frame();
  EXPECT_NEAR(RowTop(0), 750.0f, 0.01);
  EXPECT_NEAR(content->Find("Row5")->Transform().WorldRect().y, 100.0f, 0.01);
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.0f, 0.001);
  // Far back down: the first row's top stays on the viewport's top.
  ASSERT_TRUE(driver.DragAt({250, 450}, {0, -900}));
  Frame();
  EXPECT_NEAR(RowTop(0), 500.0f, 0.01);
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f, 0.001);
  // A sideways drag does not move a vertical view.
  ASSERT_TRUE(driver.DragAt({250, 300}, {-80, 0}));
  Frame();
  EXPECT_NEAR(content->Transform().WorldRect().x, 100.0f, 0.01);
}

TEST_F(LayoutGroups, ContentShorterThanTheViewStaysAtTheTop) {
  BuildScrollView(2);
  ASSERT_TRUE(driver.DragAt({250, 300}, {0, 150}));
  Frame();
  EXPECT_NEAR(RowTop(0), 500.0f, 0.01);
  EXPECT_FLOAT_EQ(scroll->ScrollRange().y, 0.0f);
}

TEST_F(LayoutGroups, HorizontalAndGridGroupsFromALayout) {
  std::string error;
  auto desc = sl::LayoutLoader::Parse(R"({"name": "Root",
    "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [1000, 1000]},
    "components": [{"type": "Canvas"}],
    "children": [
      {"name": "Bar", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                               "anchoredPosition": [0, 800], "sizeDelta": [600, 100]},
       "components": [{"type": "HorizontalLayoutGroup", "spacing": 20, "padding": [10, 0, 10, 0],
                       "childControlHeight": true}],
       "children": [
         {"name": "A", "rect": {"sizeDelta": [100, 10]}, "components": [{"type": "Image"}]},
         {"name": "B", "rect": {"sizeDelta": [50, 10]}, "components": [{"type": "Image"},
                       {"type": "LayoutElement", "preferredWidth": 150}]}]},
      {"name": "Grid", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 1],
                                "anchoredPosition": [0, 700], "sizeDelta": [330, 0]},
       "components": [{"type": "GridLayoutGroup", "cellSize": [100, 80], "spacing": [10, 5]},
                      {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}],
       "children": [
         {"name": "G0", "components": [{"type": "Image"}]}, {"name": "G1", "components": [{"type": "Image"}]},
         {"name": "G2", "components": [{"type": "Image"}]}, {"name": "G3", "components": [{"type": "Image"}]}]}]})",
                                      "layout groups", error);
  ASSERT_NE(desc, nullptr) << error;
  std::vector<std::string> problems;
  sl::GameObject* tmpl = sl::LayoutLoader::BuildTemplate(scene, *desc, &problems);
  ASSERT_TRUE(problems.empty()) << problems.front();
  scene.Instantiate(tmpl);
  scene.Destroy(tmpl);
  Frame();
  sl::Rect a = scene.Find("Root/Bar/A")->Transform().WorldRect();
  sl::Rect b = scene.Find("Root/Bar/B")->Transform().WorldRect();
  EXPECT_EQ(a, sl::Rect(10, 800, 100, 100));
  EXPECT_EQ(b, sl::Rect(130, 800, 150, 100));
  // Three columns fit in 330; the fourth cell starts the second row.
  EXPECT_EQ(scene.Find("Root/Grid/G2")->Transform().WorldRect(), sl::Rect(220, 620, 100, 80));
  EXPECT_EQ(scene.Find("Root/Grid/G3")->Transform().WorldRect(), sl::Rect(0, 535, 100, 80));
  EXPECT_FLOAT_EQ(scene.Find("Root/Grid")->Transform().Size().y, 165.0f);
}

}  // namespace
}  // namespace uitest_support
