#pragma once
// The live-room level on the main form: refresh command 3 (an upgrade item
// raised the likes) raises LivesLv by at most one level, pays the level's
// popularity and animates the likes bar.
//
// Lives on the main form's root object and finds its widgets there by name:
//   levelSlider (Slider 0..1), levelsliderNum, LevelSliderCount, Level,
//   ChengHao (Texts), GetMoneyLoop (the upgrade strip, a LoopScrollRect).
// A missing widget is skipped. Commands reach it only while its form is open.
//
// The bar climbs 0.01 of its length per frame and stops on the target; on a
// level-up it fills, restarts from 0 and climbs to the new level's share. A
// new command while the bar moves cancels that animation and starts from
// where the bar stands. The target is kept within the bar: at the top level
// with the likes past its bound the bar stays full.
#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/scene/WeakRef.h"

namespace sl {
class Slider;
class Text;
class LoopScrollRect;
}  // namespace sl

namespace game {

class PlayerProfile;
class ZhiBoJianlevelPrototype;

class LiveRoomLevelBar : public sl::Cloneable<LiveRoomLevelBar, sl::Behaviour> {
 public:
  static constexpr int kCommand = 3;
  static constexpr float kStep = 0.01f;

  LiveRoomLevelBar() = default;
  LiveRoomLevelBar(const LiveRoomLevelBar& other) : Cloneable(other) {}

  std::string TypeName() const override { return "LiveRoomLevelBar"; }

  // Command 3: the level rule, then a new bar animation.
  void OnLikesRaised();
  // One animation step towards target t (a share of the current level).
  void AnimationStep(float t);
  // Stops a running animation.
  void CancelAnimation();

  bool IsAnimating() const { return !levelslideTaskId.empty(); }
  bool IsUpLevel() const { return bIsUpLevel; }
  const std::string& AnimationTaskId() const { return levelslideTaskId; }

  // "0.00%" of a share of the bar.
  static std::string PercentText(float share);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void FindWidgets();
  bool FormOpen() const;
  float Target(const ZhiBoJianlevelPrototype& row) const;

  sl::WeakRef<sl::Slider> levelSlider;
  sl::WeakRef<sl::Text> levelsliderNum;
  sl::WeakRef<sl::Text> LevelSliderCount;
  sl::WeakRef<sl::Text> Level;
  sl::WeakRef<sl::Text> ChengHao;
  sl::WeakRef<sl::LoopScrollRect> GetMoneyLoop;
  std::string levelslideTaskId;
  bool bIsUpLevel = false;
  int rowId_ = 0;
  bool subscribed_ = false;
};

}  // namespace game
