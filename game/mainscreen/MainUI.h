#pragma once
// The main form: the head-up display over the main scene for the whole run.
// It shows the player's name, coins and income, stamina, the popularity
// badge and level name, the live-room level with its likes bar, the guide
// task strip, the upgrade strip, the message board, the fans task and the
// performer's portrait; its buttons open the other forms.
//
// Other parts of the game ask it to redraw with UiRefreshDataEventArgs for
// UIType::MainUI; the first argument is the command (see MainUIRefresh).
// Commands 3 (likes bar animation) and 8 (stamina clock) are handled by the
// live-room bar and stamina widgets on this form, which hear the same event;
// command 10 has the message board create its big gift, then shows the
// tutorial step about it.
//
// The widgets on the form hear MainUIStateEventArgs for its life cycle.
//
// Layout paths (from the form's root) are the constants below.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/ui/UGUIForm.h"
#include "game/ui/UIType.h"
#include "platform/scene/Component.h"
#include "platform/scene/WeakRef.h"

namespace sl {
class GameObject;
class Image;
class LoopScrollRect;
class RenderTexture;
class Slider;
class Text;
}  // namespace sl

namespace game {

class GuideModule;
class PlayerInitPrototype;
class PlayerProfile;
class RenQiDengJiPrototype;
class TaskProfile;

// The refresh commands of the main form (first argument of the event).
enum class MainUIRefresh : int {
  Coin = 1,              // [unit text or null]
  CoinAdd = 2,           // [income mantissa, unit text]
  LikesAdded = 3,        // [upgrade-item entry, likes added]: the live-room bar
  RenQiAuto = 4,         // [bool]
  GiftHighlight = 5,     // [IdType, width, height]
  UpgradeHighlight = 6,  // []
  AdButton = 7,          // []
  Stamina = 8,           // []: the stamina clock
  BigGift = 10,          // []
};

class MainUI : public sl::Cloneable<MainUI, UGUIForm> {
 public:
  static constexpr int kMusicId = 1;
  static constexpr int kFirstGuide = 1;
  static constexpr float kFirstGuideDelay = 1.5f;
  static constexpr int kBigGiftGuide = 9;
  static constexpr int kAdTipsId = 8;
  static constexpr int kAdSuitType = 6;
  static constexpr int kBadgePriority = 1000;
  static constexpr const char* kBadgeFolder = "MainUI/RenQiLevelBg/";

  // Widget paths in the layout.
  static constexpr const char* kSafePanel = "SafePanel";
  static constexpr const char* kPlayerName = "SafePanel/Top/PlayerName";
  static constexpr const char* kCoin = "SafePanel/Top/CoinBar/Coin";
  static constexpr const char* kCoinAdd = "SafePanel/Top/CoinBar/CoinAdd";
  static constexpr const char* kTiLi = "SafePanel/Top/StaminaBar/TiLi";
  static constexpr const char* kTiLiAddTime = "SafePanel/Top/StaminaBar/TiLiAddTime";
  static constexpr const char* kChengHaoBg = "SafePanel/Top/ChengHaoBg";
  static constexpr const char* kChengHao = "SafePanel/Top/ChengHaoBg/ChengHao";
  static constexpr const char* kRenQiAuto = "SafePanel/Top/ChengHaoBg/RenQiAuto";
  static constexpr const char* kLevel = "SafePanel/LiveRoom/Level";
  static constexpr const char* kLevelSlider = "SafePanel/LiveRoom/levelSlider";
  static constexpr const char* kLevelSliderNum = "SafePanel/LiveRoom/levelsliderNum";
  static constexpr const char* kLevelSliderCount = "SafePanel/LiveRoom/LevelSliderCount";
  static constexpr const char* kTaskSlider = "SafePanel/TaskBtn/TaskSlider";
  static constexpr const char* kGetMoneyLoop = "SafePanel/GetMoneyLoop";
  static constexpr const char* kHighlight = "SafePanel/HighLight";
  static constexpr const char* kMessageBoard = "SafePanel/messageBoardUI";
  static constexpr const char* kFansTask = "SafePanel/FansTask";
  static constexpr const char* kFansTaskOpen = "SafePanel/FansTask/fansTaskOpen";
  static constexpr const char* kSelfIcon = "SafePanel/Top/PlayerIconBtn/SelfIcon";

  // The button paths and the form each opens (Share opens nothing).
  struct ButtonRoute {
    const char* name;
    const char* path;
    UIType opens;  // None: no action
  };
  static const std::vector<ButtonRoute>& Buttons();

  // Money texts: to the nearest hundredth, without trailing zeros.
  static std::string HundredthsText(double value);

  MainUI() = default;
  // A copy (from the layout template) binds nothing until it is set up.
  MainUI(const MainUI& other) : Cloneable(other) {}
  ~MainUI() override;

  void OnInit(const std::any& userData) override;
  void OnOpen(const std::any& userData) override;
  void OnClose(bool isShutdown, const std::any& userData) override;
  void OnPause() override;
  void OnResume() override;
  void OnDestroy() override;

  void RefreshAll();
  void RefreshTask();
  void RefreshADBtn();
  void RefreshSelfIcon();
  void OnRefreshData(const std::vector<std::any>& args);

  const std::shared_ptr<sl::RenderTexture>& SelfIconRenderTexture() const { return selfIconRenderTexture; }
  // Highlight copies now on the form (commands 5 and 6).
  std::vector<sl::GameObject*> Highlights() const;

 private:
  void Bind();
  void BindButtons();
  void RegisterUpgradeItems();
  void Subscribe();
  void Unsubscribe();
  void Post(int state);
  void ShowHighlight(sl::GameObject* parent, bool atTemplatePosition, float x, float y, float width, float height,
                     float lifetime);
  void LoadBadge(const std::string& name);
  PlayerProfile* Profile() const;

  sl::Text* PlayerName = nullptr;
  sl::Text* Coin = nullptr;
  sl::Text* CoinAdd = nullptr;
  sl::Text* TiLi = nullptr;
  sl::Text* TiLiAddTime = nullptr;
  sl::Image* ChengHaoBg = nullptr;
  sl::Text* ChengHao = nullptr;
  sl::Text* Level = nullptr;
  sl::Slider* levelSlider = nullptr;
  sl::Text* levelsliderNum = nullptr;
  sl::Text* LevelSliderCount = nullptr;
  sl::Slider* TaskSlider = nullptr;
  sl::GameObject* RenQiAuto = nullptr;
  sl::LoopScrollRect* GetMoneyLoop = nullptr;
  sl::GameObject* highlightTemplate = nullptr;
  sl::GameObject* messageBoardUI = nullptr;
  sl::GameObject* fansTaskOpen = nullptr;
  sl::GameObject* ADBtn = nullptr;
  std::shared_ptr<sl::RenderTexture> selfIconRenderTexture;

  const PlayerInitPrototype* playerInit = nullptr;
  const RenQiDengJiPrototype* renQiDengJi = nullptr;
  bool subscribed_ = false;
  bool bound_ = false;
  std::vector<std::string> taskIds_;
  std::vector<sl::WeakRef<sl::GameObject>> highlights_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// Makes the main screen's form and scene components known by type name.
void RegisterMainScreenTypes();

}  // namespace game
