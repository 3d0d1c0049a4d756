#pragma once
// The live room: 穆青禾's live stream with her figure, made-up viewer and
// money figures, her favour bar (level name and percentage) and the chat.
// Its buttons open the gift form, the quotation list, the highlight videos,
// the settings form, and an egg that only says more is coming.
//
// Layout (paths from the form's root): "SafePanel" (fitted to the safe
// area) holding "BackBtn", "GiftBtn", "VoiceBtn", "EggBtn", "SystemBtn",
// "HighlightsBtn"; texts "FansCount", "MoneyCount", "MoneyAddCount",
// "LoveCount", "LoveSliderCount"; the slider "LoveSlider"; the chat
// "messageBoardUI" (an MQHMessage); the figure "Figure", drawn by a
// skeleton graphic there (made when missing) wearing "Suti" with the smile
// "Biaoqing_weixiao" and playing her idle animation.
//
// The level row behind the fans figure is looked up at every opening, so
// the figure follows the live-room level.
#include <any>
#include <memory>

#include "game/ui/UGUIForm.h"
#include "platform/scene/Component.h"
#include "platform/scene/WeakRef.h"

namespace sl {
class GameEventArgs;
class GameObject;
class SkeletonGraphic;
class SkeletonInstance;
class Slider;
class Text;
}  // namespace sl

namespace game {

class MQHMessage;
class PlayerProfile;
class ZhiBoJianlevelPrototype;

class MQHMainUI : public sl::Cloneable<MQHMainUI, UGUIForm> {
 public:
  static constexpr const char* kEggTitle = "提示";
  static constexpr const char* kEggMessage = "敬请期待";
  static constexpr const char* kEggConfirm = "确定";
  static constexpr const char* kMoneyAdd = "99J/秒";
  static constexpr const char* kSkeletonAsset = "Assets/GameResources/Spine/MQH/MQH_SkeletonData.json";

  MQHMainUI();
  MQHMainUI(const MQHMainUI& other);
  ~MQHMainUI() override;

  void OnInit(const std::any& userData) override;
  void OnOpen(const std::any& userData) override;
  void OnResume() override;
  void OnPause() override;
  void OnClose(bool isShutdown, const std::any& userData) override;

  // Takes any level-up due (silently) and redraws the favour bar.
  void RefreshMQHData();
  // The percentage text of a bar from `min` to `max` at `value`: clamped,
  // rounded half to even; a bar of no width shows full.
  static std::string PercentText(int value, int min, int max);

  MQHMessage* messageBoardUI() const { return messageBoardUI_; }
  const ZhiBoJianlevelPrototype* prototype() const { return prototype_; }
  // The figure's state (null until her skeleton data is loaded).
  sl::SkeletonInstance* Figure() const;

 private:
  void refreshmqhdata(const sl::GameEventArgs& e);
  void DrawFavour();
  void BuildFigure();
  sl::SkeletonGraphic* FigureGraphic();

  sl::GameObject* BackBtn = nullptr;
  sl::GameObject* GiftBtn = nullptr;
  sl::GameObject* VoiceBtn = nullptr;
  sl::GameObject* EggBtn = nullptr;
  sl::GameObject* SystemBtn = nullptr;
  sl::GameObject* HighlightsBtn = nullptr;
  sl::Text* FansCount = nullptr;
  sl::Text* MoneyCount = nullptr;
  sl::Text* MoneyAddCount = nullptr;
  sl::Text* LoveCount = nullptr;
  sl::Slider* LoveSlider = nullptr;
  sl::Text* LoveSliderCount = nullptr;
  MQHMessage* messageBoardUI_ = nullptr;
  sl::WeakRef<sl::SkeletonGraphic> figure_;
  const ZhiBoJianlevelPrototype* prototype_ = nullptr;
  bool subscribed_ = false;
};

}  // namespace game
