#pragma once
// The hub of the social features: the fans' feed, the portfolio timeline and
// the likes rank list in three tabs. It always opens on the feed; choosing
// the portfolio or the rank tab clears the feed's red dot (10).
//
// Layout (under "SafePanel"): tab panels carrying WeiBoInterface,
// SampleReelsInterFace and RankingListInterface; buttons "WeiBoBtn",
// "SampleReelsBtn", "RankingListBtn" (their Images show the tab sprites) and
// "CloseBtn". Settings may name the six tab sprites ("WeiBo", "WeiBoClick",
// ...); a sprite not named is loaded by its atlas name.
#include <any>
#include <memory>
#include <string>

#include "game/ui/UGUIForm.h"
#include "platform/scene/Component.h"

namespace sl {
class GameObject;
class Image;
}  // namespace sl

namespace game {

class WeiBoInterface;
class SampleReelsInterFace;
class RankingListInterface;

enum class InterfaceType { None = 0, WeiBo = 1, SampleReels = 2, RankingList = 3 };

class WeiBoUI : public sl::Cloneable<WeiBoUI, UGUIForm> {
 public:
  static constexpr int kFeedRedDot = 10;
  static constexpr const char* kSpriteFailLog = "GetMoneyIcon加载失败";

  WeiBoUI() = default;
  WeiBoUI(const WeiBoUI& other)
      : Cloneable(other),
        WeiBo(other.WeiBo),
        SampleReels(other.SampleReels),
        RankingList(other.RankingList),
        WeiBoClick(other.WeiBoClick),
        SampleReelsClick(other.SampleReelsClick),
        RankingListClick(other.RankingListClick) {}

  void ReadSettings(const sl::json::Json& settings) override;
  void WriteSettings(sl::json::Json& settings) const override;

  void OnInit(const std::any& userData) override;
  void OnOpen(const std::any& userData) override;
  void OnClose(bool isShutdown, const std::any& userData) override;

  void RefreshState(InterfaceType type);
  void loadBtnAssets(sl::Image* image, const std::string& sprite, const std::string& SpriteName);

  void OpenFeed();
  void OpenPortfolio();
  void OpenRank();

  InterfaceType Shown() const { return interfaceType; }
  WeiBoInterface* Feed() const { return weiBoInterface_; }
  SampleReelsInterFace* Portfolio() const { return sampleReelsInterface_; }
  RankingListInterface* Rank() const { return rankingListInterface_; }

  std::string WeiBo, SampleReels, RankingList, WeiBoClick, SampleReelsClick, RankingListClick;

 private:
  WeiBoInterface* weiBoInterface_ = nullptr;
  SampleReelsInterFace* sampleReelsInterface_ = nullptr;
  RankingListInterface* rankingListInterface_ = nullptr;
  sl::Image* WeiBoBtnImg = nullptr;
  sl::Image* SampleReelsBtnImg = nullptr;
  sl::Image* RankingListBtnImg = nullptr;
  sl::GameObject* SafePanel = nullptr;
  InterfaceType interfaceType = InterfaceType::None;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace game
