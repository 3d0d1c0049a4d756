/*
 * Declares the form that switches between the four review panels and keeps pointers to the parts
 * of its layout. The pointers are filled in OnInit and refer to objects and components of the
 * form's own tree, which the form does not own; any of them can be null when the layout lacks that
 * part.
 */
#pragma once
// The career review: four tabs — the story map, the works of S-class
// schedules, the announcements by rank band and an (empty) activity tab.
#include <any>
#include <string>

#include "game/ui/UGUIForm.h"
#include "platform/scene/Component.h"

namespace sl {
class GameObject;
class Image;
class Text;
}  // namespace sl

namespace game {

class ActivityInterface;
class MagnumOpusInterface;
class StoryInterface;
class TongGaoInterface;

class CareerReviewUI : public sl::Cloneable<CareerReviewUI, UGUIForm> {
 public:
  enum class Tab { Story = 0, MagnumOpus, Annunciate, Activity };

  CareerReviewUI() = default;
  // Copies the base only. The pointers start null, so a clone has to find the parts of its own
  // tree in OnInit instead of pointing into the source's.
  CareerReviewUI(const CareerReviewUI& other) : Cloneable(other) {}

  void OnInit(const std::any& userData) override;
  void OnOpen(const std::any& userData) override;
  void OnResume() override;
  void OnClose(bool isShutdown, const std::any& userData) override;

  void SwitchTab(Tab tab);
  // The tab last chosen by SwitchTab or OnOpen, even if its panel is missing.
  Tab ActiveTab() const { return active_; }
  StoryInterface* Story() const { return storyInterface; }
  MagnumOpusInterface* Works() const { return magnumOpusInterface; }
  TongGaoInterface* Announcements() const { return annunciateInterface; }

 private:
  sl::GameObject* PanelOf(Tab tab) const;
  void SetTabImages(Tab selected);
  void SetTabImage(sl::Image* image, bool selected);
  void OpenTab(Tab tab);

  StoryInterface* storyInterface = nullptr;
  MagnumOpusInterface* magnumOpusInterface = nullptr;
  TongGaoInterface* annunciateInterface = nullptr;
  ActivityInterface* activityInterface = nullptr;
  sl::Text* level = nullptr;
  sl::GameObject* closeBtn = nullptr;
  sl::GameObject* StoryBtn = nullptr;
  sl::GameObject* MagnumOpusBtn = nullptr;
  sl::GameObject* AnnunciateBtn = nullptr;
  sl::GameObject* ActivityBtn = nullptr;
  sl::GameObject* safePanel = nullptr;
  sl::Image* StoryBtnImg = nullptr;
  sl::Image* MagnumOpusBtnImg = nullptr;
  sl::Image* AnnunciateImg = nullptr;
  sl::Image* ActivityBtnImg = nullptr;
  sl::Text* tmpText = nullptr;
  // Sprite names for idle and selected buttons; when one is empty, SetTabImage loads the atlas
  // sprite for that state.
  std::string BtnUp;
  std::string BtnDown;
  Tab active_ = Tab::Story;
};

}  // namespace game
