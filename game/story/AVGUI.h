#pragma once
// The story player: a start panel with the section's name and award, then
// the engine's current line the way a visual novel shows it (background,
// speaker, typewriter, options, automatic branches, award pop-ups, bullet
// chat), and at the end a retry offer, the end form or, after the
// prologue, the main form.
//
// Every timed thing of an opening (fades, pop-ups) is ticked by the form
// itself and dropped when it closes, so nothing outlives a closed form. A
// tap is ignored while the form waits for the engine's step to arrive, so
// one tap never steps the engine twice.
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/ui/UGUIForm.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Component.h"
#include "platform/ui/Color.h"

namespace sl {
class Button;
class CanvasGroup;
class GameEventArgs;
class GameObject;
class Image;
class Text;
}  // namespace sl

namespace game {

class AVGUIModule;
class BullChat;
class PointConfigPrototype;

class AVGUI : public sl::Cloneable<AVGUI, UGUIForm> {
 public:
  static constexpr double kTypeInterval = 0.05;
  static constexpr double kFadeTime = 1.0;
  static constexpr double kAwardInterval = 1.0;
  static constexpr double kAwardLife = 1.5;

  AVGUI() = default;
  AVGUI(const AVGUI& other) : Cloneable(other) {}

  void OnInit(const std::any& userData) override;
  void OnOpen(const std::any& userData) override;
  void OnClose(bool isShutdown, const std::any& userData) override;
  void OnRecycle() override;
  void OnUpdate(double elapseSeconds, double realElapseSeconds) override;

  void AVGStartWgt_OnClick();
  void typeWriteEnd();
  void nextBtnClickFunc();
  void reviewBtnClickFunc();
  void choiceBtnClickFunc(int idx);
  void returnBtn_Onclick();

  // What tests and the window read.
  bool StartPanelUp() const;
  bool Typing() const { return bIsStarttypeWrite; }
  bool WaitingForStep() const { return pendingStep_; }
  bool OptionsUp() const { return bIsHaveChoise; }
  const std::string& ShownLine() const { return line_; }
  sl::Text* CurTalk() const { return curTalk; }
  int Pending() const { return static_cast<int>(timers_.size()); }
  int AwardPopsShown() const { return awardPopsShown_; }

 private:
  struct Timer {
    double left = 0;
    std::function<void()> run;
  };
  struct Fade {
    sl::CanvasGroup* group = nullptr;
    float from = 0, to = 1;
    double elapsed = 0, duration = 1;
  };

  void refreshOption(const sl::GameEventArgs& e);
  void avgEnd(const sl::GameEventArgs& e);
  void ShowLine(bool isSkip);
  void typeWriteBegin();
  void popAward();
  // The player's portrait in `selfImage`, wearing expression `skinName`;
  // the flat look when no performer is on a loaded stage.
  void ShowSelfPortrait(const std::string& skinName);
  void After(double seconds, std::function<void()> run);
  void FadeToAlpha(sl::CanvasGroup* group, float alpha, double duration, std::function<void()> action);
  void ShowOptions();
  void StepEngine(const std::function<void()>& step);
  void Abort(const std::string& why);
  void SetTrigger(sl::GameObject* go, bool on);
  sl::GameObject* Child(const char* name) const;
  sl::Text* TextOf(const char* name) const;
  void Show(sl::GameObject* go, bool on);
  void LoadSprite(sl::GameObject* target, const std::string& asset, std::function<void(bool)> done);

  sl::GameObject* SafePanel = nullptr;
  sl::GameObject* AVGStartWgt = nullptr;
  sl::Text* AVGName = nullptr;
  sl::Text* AVGAward = nullptr;
  sl::GameObject* AVGPlayPanel = nullptr;
  sl::GameObject* AVGBg = nullptr;
  sl::Text* npcName = nullptr;
  sl::GameObject* npcNameBg = nullptr;
  sl::Text* talk = nullptr;
  sl::Text* npcTalk = nullptr;
  sl::GameObject* npcIcon = nullptr;
  sl::GameObject* NpcDrawImage = nullptr;
  sl::Text* selfName = nullptr;
  sl::GameObject* selfNameBg = nullptr;
  sl::Text* selfTalk = nullptr;
  sl::GameObject* selfImage = nullptr;
  sl::GameObject* nextBtn = nullptr;
  sl::GameObject* reviewBtn = nullptr;
  sl::GameObject* systemBtn = nullptr;
  sl::GameObject* choiceBtnWgt = nullptr;
  sl::GameObject* clickPanel = nullptr;
  sl::GameObject* awardPopWgt = nullptr;
  sl::GameObject* awardPopTemplate = nullptr;
  sl::GameObject* returnBtn = nullptr;
  BullChat* bulltchatWgt = nullptr;
  sl::GameObject* NarratorBg = nullptr;
  sl::GameObject* talkBg = nullptr;
  sl::Text* NarratorTalk = nullptr;

  sl::Text* curTalk = nullptr;
  AVGUIModule* avgUIModule = nullptr;
  std::vector<sl::GameObject*> choiceBtn;
  bool bIsStarttypeWrite = false;
  double timer = 0;
  size_t curpos = 0;
  const PointConfigPrototype* config = nullptr;
  int talksNum = 0;
  bool bIsHaveChoise = false;
  size_t curAwardIdx = 0;
  int choseIdx = 0;
  int lastBgId = 0;
  int lastBgmId = 0;
  std::vector<std::string> curAward;
  bool bisHaveBulltChat = false;
  int cursoundid = -1;
  bool bIsNarrator = true;

  std::string line_;
  std::u32string lineChars_;
  bool pendingStep_ = false;
  bool ended_ = false;
  int awardPopsShown_ = 0;
  std::vector<Timer> timers_;
  std::vector<Fade> fades_;
  // Bumped at every opening and closing: callbacks of an earlier opening
  // (a late picture load) see another serial and do nothing.
  int serial_ = 0;
  std::shared_ptr<sl::RenderTexture> selfIconRenderTexture;
  bool selfPortraitMissingLogged_ = false;
  std::optional<sl::Color> selfImageFlatColor_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace game
