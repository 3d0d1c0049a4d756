#pragma once
// The rename form over the player card. The first rename is free; every
// later one costs a rewarded video. A name is refused, with the hint `Tip`
// and nothing spent, when it is empty or only blanks, longer than
// kMaxNameLength characters, the same as the current name, or not passed by
// the publisher SDK's sensitive-word check. Blanks at both ends are cut off.
//
// Layout: "Panel/InputField" (InputField), "Panel/Yes", "Panel/No",
// "Panel/Tip" (with its Text on itself or on a child "Text").
//
// The new name is the player's own text: it is stored as typed (trimmed),
// shown literally wherever it appears, logged nowhere, and reaches the game
// server only as a member of the JSON body of the nickname request (the
// player module sends it when the name's change event arrives).
#include <any>
#include <memory>
#include <string>
#include <string_view>

#include "game/ui/UGUIForm.h"
#include "platform/scene/Component.h"

namespace sl {
class GameObject;
class InputField;
class Text;
}  // namespace sl

namespace game {

class PlayerProfile;

class ChangeNameUI : public sl::Cloneable<ChangeNameUI, UGUIForm> {
 public:
  static constexpr int kMaxNameLength = 12;  // characters (code points)
  static constexpr const char* kAdFailedToast = "请检查网络环境或重启游戏";
  static constexpr const char* kAdLog = "播放广告";
  static constexpr const char* kSensitiveTip = "昵称含有敏感词，请重新输入";
  static constexpr const char* kEmptyTip = "昵称不能为空";
  static constexpr const char* kTooLongTip = "昵称过长，最多12个字";
  static constexpr const char* kSameTip = "新昵称与当前昵称相同";

  enum class NameCheck { Ok, Empty, TooLong, Same };

  ChangeNameUI() = default;
  ChangeNameUI(const ChangeNameUI& other) : Cloneable(other) {}
  ~ChangeNameUI() override;

  void OnInit(const std::any& userData) override;
  void OnOpen(const std::any& userData) override;
  void OnClose(bool isShutdown, const std::any& userData) override;

  // The confirm button.
  void OnYes();
  // Applies the rename when `result` is true; the rewarded video's callback.
  void changeName(bool result);

  // White space cut from both ends (sl::utf8::Trim: full-width space included).
  static std::string TrimName(std::string_view text);
  // The form's own rules for a trimmed name against the current one.
  static NameCheck CheckName(std::string_view trimmed, std::string_view current);
  static const char* TipFor(NameCheck check);

  bool TipShown() const;
  std::string TipText() const;

 private:
  void ShowTip(const char* text);
  bool PassesWordCheck(const std::string& name) const;

  sl::GameObject* No = nullptr;
  sl::GameObject* Yes = nullptr;
  sl::GameObject* Tip = nullptr;
  sl::Text* tipText_ = nullptr;
  sl::InputField* InputField = nullptr;
  PlayerProfile* PlayerProfile_ = nullptr;
  // The name confirmed last, applied when its ad reports.
  std::string pendingName_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace game
