// The recycling scroll list: which cells exist, what they are bound to, where
// they sit, and that every cell goes back to its source exactly once.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "UiTestSupport.h"
#include "platform/ui/DragPassThrough.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LoopScrollRect.h"
#include "platform/ui/Mask.h"
#include "platform/ui/TemplateCellSource.h"

namespace uitest_support {
namespace {

// A cell that writes down its binds and, when told, sizes itself per item.
class ProbeCell : public sl::Cloneable<ProbeCell, sl::Behaviour>, public sl::IScrollCell {
 public:
  std::vector<int>* binds = nullptr;
  std::vector<int>* returned = nullptr;
  std::function<float(int)> height;
  int index = -1;
  void ScrollCellReturn() override {
    if (returned) returned->push_back(index);
  }
  void ScrollCellIndex(int idx) override {
    index = idx;
    Owner().SetName("Cell " + std::to_string(idx));
    if (binds) binds->push_back(idx);
    if (height) Owner().GetComponent<sl::LayoutElement>()->SetPreferredHeight(height(idx));
  }
};

// Makes cells from a template and fails the test on any cell given back
// that is not out.
class CountingSource : public sl::ILoopCellSource {
 public:
  explicit CountingSource(sl::GameObject* tmpl) : tmpl_(tmpl) {}
  sl::GameObject* TakeCell(sl::LoopScrollRect& list) override {
    sl::GameObject* cell;
    if (!idle_.empty()) {
      cell = idle_.back();
      idle_.pop_back();
    } else {
      cell = sl::Instantiate(tmpl_, &list.Content()->Owner());
      ++made;
    }
    EXPECT_TRUE(out_.insert(cell).second) << "handed out twice";
    ++takes;
    return cell;
  }
  void ReturnCell(sl::LoopScrollRect&, sl::GameObject* cell) override {
    EXPECT_EQ(out_.erase(cell), 1u) << "a cell came back that was not out";
    cell->SetActive(false);
    idle_.push_back(cell);
    ++returns;
  }
  size_t Out() const { return out_.size(); }
  int takes = 0, returns = 0, made = 0;

 private:
  sl::GameObject* tmpl_;
  std::set<sl::GameObject*> out_;
  std::vector<sl::GameObject*> idle_;
};

class LoopList : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas = MakeCanvas("Root");
    sl::GameObject* o = canvas->CreateChild("List");
    Place(o, 0, 0, 400, 300);
    sl::GameObject* viewport = MakeImage(o, "Viewport", 0, 0, 400, 300);
    viewport->AddComponent<sl::RectMask2D>();
    viewport->GetComponent<sl::Image>()->SetColor(sl::Color::Clear());
    sl::GameObject* content = viewport->CreateChild("Content");
    content->Transform().SetAnchors({0, 1}, {1, 1});
    content->Transform().SetSizeDelta({0, 0});
    list = o->AddComponent<sl::LoopScrollRect>();

    tmpl = scene.CreateTemplate("Cell");
    tmpl->Transform().SetAnchors({0, 1}, {1, 1});
    tmpl->Transform().SetSizeDelta({0, 100});
    tmpl->AddComponent<sl::Image>();
    tmpl->AddComponent<sl::LayoutElement>();
    auto* probe = tmpl->AddComponent<ProbeCell>();
    probe->binds = &binds;
    probe->returned = &returned;
    source = std::make_shared<CountingSource>(tmpl);
    list->SetCellSource(source);
  }

  std::vector<int> BoundIndexes() const {
    std::vector<int> out;
    for (const auto& [idx, cell] : list->BoundCells()) out.push_back(idx);
    return out;
  }
  // The bottom and top of a bound cell on screen.
  std::pair<float, float> Span(int idx) const {
    sl::Rect r = list->CellAt(idx)->Transform().WorldRect();
    return {r.y, r.YMax()};
  }
  void CheckEveryCellOutIsBound() {
    EXPECT_EQ(source->Out(), list->BoundCount());
    for (const auto& [idx, cell] : list->BoundCells()) {
      EXPECT_EQ(cell->GetComponent<ProbeCell>()->index, idx);
      EXPECT_TRUE(cell->ActiveSelf());
    }
  }

  sl::GameObject* canvas = nullptr;
  sl::LoopScrollRect* list = nullptr;
  sl::GameObject* tmpl = nullptr;
  std::vector<int> binds;
  std::vector<int> returned;
  std::shared_ptr<CountingSource> source;
};

using Ints = std::vector<int>;

TEST_F(LoopList, OnlyTheCellsInViewExistAndSitInOrder) {
  list->totalCount = 20;
  list->RefillCells();
  EXPECT_EQ(BoundIndexes(), (Ints{0, 1, 2}));
  EXPECT_EQ(binds, (Ints{0, 1, 2}));
  EXPECT_EQ(Span(0), std::make_pair(200.0f, 300.0f));
  EXPECT_EQ(Span(2), std::make_pair(0.0f, 100.0f));
  EXPECT_FLOAT_EQ(list->ContentLength(), 2000.0f);
  EXPECT_EQ(list->CellAt(1)->Name(), "Cell 1");

  struct Case {
    float offset;
    Ints visible;
  };
  const Case cases[] = {
      {150, {1, 2, 3, 4}},   // items 1 and 4 each half in view
      {200, {2, 3, 4}},      // exactly three
      {5000, {17, 18, 19}},  // clamped to the end
      {-30, {0, 1, 2}},      // clamped to the start
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    list->SetScrollOffset(c.offset);
    EXPECT_EQ(BoundIndexes(), c.visible);
    CheckEveryCellOutIsBound();
  }
  EXPECT_EQ(source->made, 4) << "cells are reused, never made for every item shown";

  // A margin keeps more cells around the view.
  list->SetMargin(100);
  list->SetScrollOffset(500);
  EXPECT_EQ(BoundIndexes(), (Ints{4, 5, 6, 7, 8})) << "items meeting [400, 900)";
}

TEST_F(LoopList, RefillRefreshAndScrollToCellRebindTheRightItems) {
  list->totalCount = 20;
  list->RefillCells(5);
  EXPECT_EQ(BoundIndexes(), (Ints{5, 6, 7}));
  EXPECT_FLOAT_EQ(list->ScrollOffset(), 500.0f);

  binds.clear();
  int takes = source->takes;
  list->RefreshCells();
  EXPECT_EQ(binds, (Ints{5, 6, 7})) << "the same cells bound again";
  EXPECT_EQ(source->takes, takes) << "no cell taken or given back for a refresh";

  binds.clear();
  list->RefillCells(5);
  EXPECT_EQ(binds, (Ints{5, 6, 7}));
  EXPECT_EQ(source->returns, 3) << "a refill gives every cell back first";

  list->ScrollToCell(19);
  EXPECT_EQ(BoundIndexes(), (Ints{17, 18, 19})) << "as far as the content allows";
  list->ScrollToCell(10);
  EXPECT_EQ(BoundIndexes(), (Ints{10, 11, 12}));

  // Fewer items: cells beyond the end go back, the view clamps.
  list->totalCount = 11;
  list->RefreshCells();
  EXPECT_EQ(BoundIndexes(), (Ints{8, 9, 10}));
  CheckEveryCellOutIsBound();
}

TEST_F(LoopList, EveryCellGoesBackExactlyOnceWhateverTheOperations) {
  const std::vector<std::function<void()>> ops = {
      [&] { list->totalCount = 30; list->RefillCells(); },
      [&] { list->SetScrollOffset(420); },
      [&] { list->AppendItem(); },
      [&] { list->SetVerticalNormalizedPosition(0); },
      [&] { list->RefillCells(12); },
      [&] { list->SetTotalCount(13); },
      [&] { list->RefreshCells(); },
      [&] { list->ClearCells(); },
      [&] { list->AppendItem(); list->AppendItem(); },
      [&] { list->SetCellSource(source); },
  };
  for (size_t i = 0; i < ops.size(); ++i) {
    SCOPED_TRACE(i);
    ops[i]();
    Frame();
    CheckEveryCellOutIsBound();
  }
  EXPECT_EQ(BoundIndexes(), (Ints{0, 1}));
  list->ClearCells();
  EXPECT_EQ(source->Out(), 0u);
  EXPECT_EQ(list->totalCount, 0);
  EXPECT_EQ(source->takes, source->returns);
}

TEST_F(LoopList, ACellHandedOutTwiceIsNotUsedTwice) {
  // A broken pool that gives the same object every time.
  sl::GameObject* only = sl::Instantiate(tmpl, &list->Content()->Owner());
  int returns = 0;
  list->SetCellSource(std::make_shared<sl::FunctionCellSource>(
      [only](sl::LoopScrollRect&) { return only; }, [&](sl::LoopScrollRect&, sl::GameObject*) { ++returns; }));
  list->totalCount = 5;
  list->RefillCells();
  EXPECT_EQ(BoundIndexes(), (Ints{0}));
  EXPECT_TRUE(sl::Log::CapturedContains("is not used twice", sl::LogLevel::Error));
  list->ClearCells();
  EXPECT_EQ(returns, 1);
}

TEST_F(LoopList, CellsOfDifferentHeightsAreMeasuredAfterBinding) {
  auto height = [](int idx) { return idx % 3 == 0 ? 200.0f : 50.0f; };
  tmpl->GetComponent<ProbeCell>()->height = height;
  list->totalCount = 20;
  list->RefillCells();
  EXPECT_EQ(BoundIndexes(), (Ints{0, 1, 2}));
  EXPECT_EQ(Span(0), std::make_pair(100.0f, 300.0f));
  EXPECT_EQ(Span(1), std::make_pair(50.0f, 100.0f));
  EXPECT_EQ(Span(2), std::make_pair(0.0f, 50.0f));

  // To the very end: the last item's bottom meets the view's bottom once the
  // items there have been measured.
  list->SetVerticalNormalizedPosition(0);
  EXPECT_EQ(BoundIndexes().back(), 19);
  EXPECT_FLOAT_EQ(Span(19).first, 0.0f);
  EXPECT_FLOAT_EQ(list->VerticalNormalizedPosition(), 0.0f);
  list->SetVerticalNormalizedPosition(1);
  EXPECT_EQ(BoundIndexes().front(), 0);
  EXPECT_EQ(Span(0), std::make_pair(100.0f, 300.0f));

  // A cell that changes size by itself (unfolded by a tap) pushes the next
  // one down at the end of the frame.
  list->CellAt(1)->GetComponent<sl::LayoutElement>()->SetPreferredHeight(580);
  Frame();
  EXPECT_EQ(Span(1), std::make_pair(-480.0f, 100.0f));
  EXPECT_EQ(BoundIndexes(), (Ints{0, 1}));

  // With a size provider the whole content is known before any binding.
  list->SetSizeProvider(height);
  list->RefillCells();
  EXPECT_FLOAT_EQ(list->ContentLength(), 7 * 200.0f + 13 * 50.0f);
}

TEST_F(LoopList, DraggingACellScrollsTheListAndATapStillClicks) {
  std::vector<std::string> clicks;
  // Cells take taps (a click entry only): drags still reach the list.
  list->totalCount = 20;
  list->RefillCells();
  for (const auto& [idx, cell] : list->BoundCells()) {
    auto* t = cell->AddComponent<sl::EventTrigger>();
    t->AddEntry(sl::EventTriggerType::PointerClick,
                [&clicks, cell = cell](sl::PointerEventData&) { clicks.push_back(cell->Name()); });
  }
  EXPECT_TRUE(driver.Drag("Root/List/Viewport/Content/Cell 1", {0, 150}, 3));
  EXPECT_FLOAT_EQ(list->ScrollOffset(), 150.0f) << "the content follows the pointer";
  EXPECT_TRUE(clicks.empty()) << "a release that ends a drag is no tap";
  EXPECT_FALSE(list->IsDragging());

  driver.Drag("Root/List/Viewport/Content/Cell 2", {0, -400}, 2);
  EXPECT_FLOAT_EQ(list->ScrollOffset(), 0.0f) << "clamped at the start";

  EXPECT_TRUE(driver.Click("Root/List/Viewport/Content/Cell 1"));
  EXPECT_EQ(clicks, (std::vector<std::string>{"Cell 1"}));

  // A cell that takes drags itself passes them on with DragPassThrough.
  sl::GameObject* c2 = list->CellAt(2);
  auto* t2 = c2->GetComponent<sl::EventTrigger>();
  int ownDrags = 0;
  t2->AddEntry(sl::EventTriggerType::Drag, [&](sl::PointerEventData&) { ++ownDrags; });
  driver.Drag("Root/List/Viewport/Content/Cell 2", {0, 100}, 2);
  EXPECT_FLOAT_EQ(list->ScrollOffset(), 0.0f) << "the cell kept the drag";
  EXPECT_EQ(ownDrags, 2);
  c2->AddComponent<sl::DragPassThrough>();
  driver.Drag("Root/List/Viewport/Content/Cell 2", {0, 100}, 2);
  EXPECT_FLOAT_EQ(list->ScrollOffset(), 100.0f);
  EXPECT_EQ(ownDrags, 4);
}

TEST_F(LoopList, HorizontalListsRunLeftToRight) {
  list->SetDirection(sl::ScrollDirection::Horizontal);
  sl::RectTransform& content = *list->Content();
  content.SetAnchors({0, 0}, {0, 1});
  tmpl->Transform().SetAnchors({0, 0}, {0, 1});
  tmpl->Transform().SetSizeDelta({150, 0});
  list->totalCount = 6;
  list->RefillCells();
  EXPECT_EQ(BoundIndexes(), (Ints{0, 1, 2}));  // 400 px wide: 0-150, 150-300, 300-450
  EXPECT_FLOAT_EQ(list->CellAt(2)->Transform().WorldRect().x, 300.0f);
  driver.DragAt({200, 150}, {-200, 0}, 2);
  EXPECT_FLOAT_EQ(list->ScrollOffset(), 200.0f) << "dragging left moves on to later items";
  EXPECT_EQ(BoundIndexes(), (Ints{1, 2, 3}));
  list->SetHorizontalNormalizedPosition(1);
  EXPECT_FLOAT_EQ(list->ScrollOffset(), 500.0f);
  EXPECT_FLOAT_EQ(list->HorizontalNormalizedPosition(), 1.0f);
  list->SetVerticalNormalizedPosition(1);  // the other axis: nothing
  EXPECT_FLOAT_EQ(list->ScrollOffset(), 500.0f);
}

TEST_F(LoopList, AppendingLinesAndACountSetDirectly) {
  // A chat board: lines are appended and the view kept on the newest.
  for (int i = 0; i < 5; ++i) {
    list->AppendItem();
    list->SetVerticalNormalizedPosition(0);
  }
  EXPECT_EQ(BoundIndexes(), (Ints{2, 3, 4}));
  EXPECT_FLOAT_EQ(Span(4).first, 0.0f);

  // A count changed by hand is picked up at the end of the frame.
  list->totalCount = 2;
  Frame();
  EXPECT_EQ(BoundIndexes(), (Ints{0, 1}));
  CheckEveryCellOutIsBound();
}

TEST_F(LoopList, WithoutItsOwnSourceTheListUsesTheOneTheRuntimeProvides) {
  list->SetCellSource(nullptr);
  list->SetCellTemplateName("MessageCell");
  std::vector<std::string> asked;
  sl::TemplateCellSource pool(tmpl);
  sl::FunctionCellSource provided(
      [&](sl::LoopScrollRect& l) {
        asked.push_back(l.CellTemplateName());
        return pool.TakeCell(l);
      },
      [&](sl::LoopScrollRect& l, sl::GameObject* c) { pool.ReturnCell(l, c); });
  list->totalCount = 3;
  list->RefillCells();
  EXPECT_EQ(list->BoundCount(), 0u);
  EXPECT_TRUE(sl::Log::CapturedContains("has no cell source", sl::LogLevel::Error));

  runtime.Provide<sl::ILoopCellSource>(&provided);
  list->RefillCells();
  EXPECT_EQ(BoundIndexes(), (Ints{0, 1, 2}));
  EXPECT_EQ(asked, (std::vector<std::string>{"MessageCell", "MessageCell", "MessageCell"}));
  list->ClearCells();
  EXPECT_EQ(pool.IdleCount(), 3u);
  EXPECT_EQ(pool.InUseCount(), 0u);

  // The template source refuses a cell given back twice.
  sl::GameObject* c = pool.TakeCell(*list);
  pool.ReturnCell(*list, c);
  pool.ReturnCell(*list, c);
  EXPECT_TRUE(sl::Log::CapturedContains("given back twice", sl::LogLevel::Warning));
  EXPECT_EQ(pool.IdleCount(), 3u);
  runtime.Provide<sl::ILoopCellSource>(nullptr);
}

}  // namespace
}  // namespace uitest_support

namespace uitest_support {
namespace {
// A cell hears it is returned once per binding, before its source takes it
// back: when scrolled out, when the count shrinks and when the list is cleared.
TEST_F(LoopList, ACellIsToldOnceWhenItIsReturned) {
  list->totalCount = 20;
  list->RefillCells();
  ASSERT_EQ(BoundIndexes(), (Ints{0, 1, 2}));
  list->SetScrollOffset(250.0f);  // items 0 and 1 leave the view
  Frame();
  EXPECT_EQ(returned, (Ints{0, 1}));
  EXPECT_EQ(source->returns, 2);
  returned.clear();
  list->SetTotalCount(3);  // the count shrinks below what is in view
  Frame();
  for (int idx : returned) EXPECT_GE(idx, 3);
  size_t out = list->BoundCount();
  returned.clear();
  list->ClearCells();
  EXPECT_EQ(returned.size(), out);
  EXPECT_EQ(source->Out(), 0u);
}
}  // namespace
}  // namespace uitest_support
