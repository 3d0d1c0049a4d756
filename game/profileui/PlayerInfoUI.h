#pragma once
// The player's own card: name, UID, popularity title and badge, live-room
// level, place in the hot rank list, the fans shown, the five career
// attributes and the chosen impression labels, with the popularity page
// (RenQiInterface) as a panel and the rename and label-picker buttons.
//
// Layout (found by name anywhere under the form): "SafePanel" (fitted to the
// safe area), "RenQiInterface" (the popularity page), "CloseBtn",
// "ChangeNameBtn", "ChangeCommentBtn", "LevelIcon" (Image), and the texts
// "playerName", "UID", "IconLevel", "Level", "Chemistry", "FansCount",
// "PublicPraise", "Song", "ActingSkill", "Eloquence", "Connection",
// "Comment".
//
// The texts are written at every resume (the form layer resumes a form
// right after opening it) and whenever PlayerInfoRefreshDataEventArgs
// arrives. The name is the player's own text and is shown literally, never
// as markup.
#include <any>
#include <string>
#include <string_view>

#include "game/ui/UGUIForm.h"
#include "platform/scene/Component.h"

namespace sl {
class GameObject;
class Image;
class Text;
template <class TRow>
class DataTable;
}  // namespace sl

namespace game {

class PlayerModule;
class PlayerProfile;
class RenQiInterface;
class ImpressionLablePrototype;
class ZhiBoJianlevelPrototype;
class RenQiDengJiPrototype;

class PlayerInfoUI : public sl::Cloneable<PlayerInfoUI, UGUIForm> {
 public:
  static constexpr const char* kBadgeFolder = "MainUI/RenQiLevelBg/";
  static constexpr int kBadgePriority = 1000;
  static constexpr const char* kBadgeFailLog = "ChengHaoBg加载失败";
  static constexpr const char* kCommentHeading = "印象标签：";

  PlayerInfoUI() = default;
  PlayerInfoUI(const PlayerInfoUI& other) : Cloneable(other) {}
  ~PlayerInfoUI() override;

  void OnInit(const std::any& userData) override;
  void OnOpen(const std::any& userData) override;
  void OnResume() override;

  // Rewrites every text from the profile, the tables and the rank list.
  void RefreshData();

  // "排名：" and the place + 1, or "999+" for a player outside the list.
  static std::string RankText(int place);
  // The impression-label line for a playerComment text.
  static std::string CommentText(std::string_view playerComment,
                                 const sl::DataTable<ImpressionLablePrototype>* labels);
  // Text typed by a player, made to show literally on `text`.
  static std::string Literal(std::string_view playerText, const sl::Text* text);

  RenQiInterface* Page() const { return renQiInterface_; }

 private:
  void refresh();
  void LoadBadge();
  void SetText(sl::Text* text, const std::string& value) const;

  RenQiInterface* renQiInterface_ = nullptr;
  sl::GameObject* CloseBtn = nullptr;
  sl::GameObject* ChangeNameBtn = nullptr;
  sl::GameObject* ChangeCommentBtn = nullptr;
  sl::Image* LevelIcon = nullptr;
  sl::Text* playerName = nullptr;
  sl::Text* UID = nullptr;
  sl::Text* IconLevel = nullptr;
  sl::Text* Level = nullptr;
  sl::Text* Chemistry = nullptr;
  sl::Text* FansCount = nullptr;
  sl::Text* PublicPraise = nullptr;
  sl::Text* Song = nullptr;
  sl::Text* ActingSkill = nullptr;
  sl::Text* Eloquence = nullptr;
  sl::Text* Connection = nullptr;
  sl::Text* Comment = nullptr;

  PlayerProfile* PlayerProfile_ = nullptr;
  PlayerModule* playerModule = nullptr;
  const sl::DataTable<ImpressionLablePrototype>* impressionLablePrototypes = nullptr;
  const sl::DataTable<ZhiBoJianlevelPrototype>* zhiBoJianlevelPrototypes = nullptr;
  const sl::DataTable<RenQiDengJiPrototype>* renQiDengJiPrototypes = nullptr;
  bool subscribed_ = false;
};

}  // namespace game
