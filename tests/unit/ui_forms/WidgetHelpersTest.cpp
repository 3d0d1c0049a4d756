// The form layer's widget helpers: fades and slider moves over scaled frame
// time, one step per frame, ending exactly on the target; the collider fit;
// event-trigger entries that add up.
#include <gtest/gtest.h>

#include "game/ui/UIExtension.h"
#include "platform/ui/BoxCollider2D.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Slider.h"
#include "tests/unit/ui_forms/FormsTestSupport.h"

namespace {

using game::UIExtension;

class WidgetHelpers : public formstest::FormsTest {};

TEST_F(WidgetHelpers, FadeAndSmoothValueBlendOverScaledTimeAndEndOnTheTarget) {
  sl::GameObject* go = scene.CreateObject("Panel");
  auto* group = go->AddComponent<sl::CanvasGroup>();
  auto* slider = go->AddComponent<sl::Slider>();
  group->SetAlpha(1.f);
  slider->SetValue(0.f);
  UIExtension::FadeToAlpha(*group, 0.f, 0.2);
  UIExtension::SmoothValue(*slider, 1.f, 0.2);
  Step(2);  // 0.1 s of 0.2 s at 0.05 s a frame
  EXPECT_GT(group->Alpha(), 0.f);
  EXPECT_LT(group->Alpha(), 1.f);
  EXPECT_GT(slider->Value(), 0.f);
  EXPECT_LT(slider->Value(), 1.f);
  Step(4);
  EXPECT_FLOAT_EQ(group->Alpha(), 0.f);
  EXPECT_FLOAT_EQ(slider->Value(), 1.f);
  // While the game's time stands still, a fade does not move.
  group->SetAlpha(1.f);
  runtime.clock().SetTimeScale(0.0);
  UIExtension::FadeToAlpha(*group, 0.f, 0.2);
  Step(6);
  EXPECT_FLOAT_EQ(group->Alpha(), 1.f);
  runtime.clock().SetTimeScale(1.0);
  Step(6);
  EXPECT_FLOAT_EQ(group->Alpha(), 0.f);
  // A group that goes away ends its fade quietly.
  UIExtension::FadeToAlpha(*group, 1.f, 0.2);
  scene.Destroy(go);
  Step(6);
}

TEST_F(WidgetHelpers, TheColliderFitsTheRectangleAndTriggerEntriesAddUp) {
  sl::GameObject* go = scene.CreateObject("Button");
  go->Transform().SetSizeDelta({200.f, 80.f});
  go->Transform().SetPivot({0.f, 0.f});
  auto* collider = go->AddComponent<sl::BoxCollider2D>();
  UIExtension::AdjustCollider(go->Transform(), *collider);
  EXPECT_FLOAT_EQ(collider->Offset().x, 100.f);
  EXPECT_FLOAT_EQ(collider->Offset().y, 40.f);
  EXPECT_FLOAT_EQ(collider->Size().x, 200.f);
  EXPECT_FLOAT_EQ(collider->Size().y, 80.f);

  int downs = 0;
  UIExtension::AddEventTrigger(*go, sl::EventTriggerType::PointerDown, [&](sl::PointerEventData&) { ++downs; });
  UIExtension::AddEventTrigger(*go, sl::EventTriggerType::PointerDown, [&](sl::PointerEventData&) { ++downs; });
  auto* trigger = go->GetComponent<sl::EventTrigger>();
  ASSERT_NE(trigger, nullptr);
  sl::PointerEventData data;
  trigger->OnPointerDown(data);
  EXPECT_EQ(downs, 2);
}

}  // namespace
