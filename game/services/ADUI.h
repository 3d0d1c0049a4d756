#pragma once
// The ad-reward form: each watched ad earns one fragment of the ad suit
// (suit type 6, "飞天翔舞"); the form lists that suit's levels and shows the
// fragments held toward the next level.
//
// Layout: "Panel/CloseBtn", "Panel/GoADBtn", "Panel/GoSuitBtn",
// "Panel/scrollRect" (LoopScrollRect of ADSuitCell), "Panel/DebrisSlider",
// "Panel/Count", "Panel/Message".
//
// The reward is granted when the ad reports it, even when the form has been
// closed meanwhile; only the redraw needs the form.
#include <any>
#include <memory>

#include "game/ui/UGUIForm.h"
#include "platform/scene/Component.h"

namespace sl {
class GameObject;
class LoopScrollRect;
class Slider;
class Text;
}  // namespace sl

namespace game {

class AdModule;
class LoopCellModule;
class PlayerProfile;

class ADUI : public sl::Cloneable<ADUI, UGUIForm> {
 public:
  static constexpr int kAdSuitType = 6;
  static constexpr int kMaxLevels = 6;
  static constexpr const char* kNetworkToast = "请检查网络环境或重启游戏";
  static constexpr const char* kEnoughMessage = "恭喜获得飞天翔舞碎片！可点击前往跳转套装解锁飞天翔舞部件";

  ADUI() = default;
  ADUI(const ADUI& other) : Cloneable(other) {}
  ~ADUI() override;

  void OnInit(const std::any& userData) override;
  void OnOpen(const std::any& userData) override;

  void OnGoAdClick();
  void OnGoSuitClick();
  // The answer of the ad: a fragment and a redraw, or the network toast.
  void callback(bool result);

 private:
  // Slider and count (and, with `withMessage`, the next part's text).
  void Refresh(bool withMessage);
  static void GrantAndMaybeOffer(std::weak_ptr<bool> alive, ADUI* form, bool result);

  sl::GameObject* CloseBtn = nullptr;
  sl::GameObject* GoADBtn = nullptr;
  sl::GameObject* GoSuitBtn = nullptr;
  sl::LoopScrollRect* scrollRect = nullptr;
  sl::Slider* DebrisSlider = nullptr;
  sl::Text* Count = nullptr;
  sl::Text* Message = nullptr;
  AdModule* admodule = nullptr;
  LoopCellModule* loopcellmodule = nullptr;
  PlayerProfile* playerProfile = nullptr;
  // Cleared when this instance goes, so a late ad answer does not redraw it.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
