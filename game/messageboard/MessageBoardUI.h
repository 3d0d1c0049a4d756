#pragma once
// The live-stream message board of the main form: simulated viewers chat,
// enter the room and send timed gifts that the player taps for coins (the
// big gift after a rewarded video), and now and then offer a fans task.
//
// Placed on the object of the main form that carries the chat's recycling
// scroll list (a LoopScrollRect on the same object; cells "MessageCell" from
// the game's cell pool). Everything is set up in Start, once: the children
// "BigGiftShadow/BigGiftButton", "SmallGiftShadow/SmallGiftButton1..3",
// "GiftList" and the banners "GiftText0..3" (each with a text child
// "Message") are looked up under the board; "TextEffect", "CoinPos" and the
// fans-task widget under the board, else anywhere in the form (settings
// below). One routine then runs a step every frame on the scaled game clock
// while the main form is uncovered (StopMessageCo / ResumeMessageCo).
//
// The board hears MainUIStateEventArgs: covered stops the chat, uncovered
// starts it again.
//
// Settings: "datasNum" (most lines kept, default 20), "TextEffect",
// "CoinPos", "fansTask" (names or paths of those objects; defaults
// "TextEffect", "CoinPos", "FansTask").
#include <map>
#include <string>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Geometry.h"
#include "platform/scene/Routine.h"

namespace sl {
class GameObject;
class LoopScrollRect;
class Random;
class Text;
}  // namespace sl

namespace game {

class BulletChatPrototype;
class FansTask;
class FansTaskPrototype;
class PlayerProfile;
class ZhiBoJianLiWuPrototype;

enum class GiftType : int { none = 0, bigGift = 1, smallGift1 = 2, smallGift2 = 3, smallGift3 = 4 };
enum class ButtonType : int { bigBtn = 0, smallBtn1 = 1, smallBtn2 = 2, smallBtn3 = 3 };

class GiftButtonData {
 public:
  GiftButtonData(ButtonType buttonType, sl::GameObject* button, GiftType type)
      : type(type), buttonType(buttonType), button(button) {}
  GiftType type;
  ButtonType buttonType;
  sl::GameObject* button;
  // True while the button rests in its hidden holder (the gift is not on screen).
  bool shadow = true;
};

class MessageBoardUI : public sl::Cloneable<MessageBoardUI, sl::Behaviour> {
 public:
  static constexpr const char* kCellName = "MessageCell";
  static constexpr const char* kBigGiftToast = "大礼物： <sprite=100> +";
  static constexpr const char* kSmallGiftToast = "小礼物： <sprite=100> +";
  static constexpr const char* kAdFailed = "请检查网络环境或重启游戏";

  MessageBoardUI() = default;
  // A copy has the settings and none of the state.
  MessageBoardUI(const MessageBoardUI& other);
  ~MessageBoardUI() override;

  // The lines on the board, oldest first (read by the cells).
  static std::vector<std::string>& messageList();

  int datasNum = 20;

  void StopMessageCo();
  void ResumeMessageCo();
  void CreateGift(GiftType type);
  void CreteBigGift();
  void ClickGift(ButtonType type, sl::GameObject* button);
  void LoopAddMessage(const std::string& message);
  void FansTaskFinishCallBack();

  // The draws of the timers and lines; the shared generator when none is set.
  void SetRandom(sl::Random* random) { random_ = random; }

  // ---- state, for the main form and for checks ----
  bool IsSetUp() const { return setUp_; }
  bool IsRunning() const;
  int BigGiftCount() const { return bigGiftCount; }
  int SmallGiftCount() const { return smallGiftCount; }
  const std::vector<int>& GiftStack() const { return giftstack; }
  float BigLine() const { return bigLine; }
  float SmallLine() const { return smallLine; }
  float FansTaskLine() const { return fansTaskLine; }
  const FansTaskPrototype* PendingFansTask() const { return data; }
  const GiftButtonData* Slot(ButtonType type) const;
  sl::GameObject* Banner(int index) const;
  sl::GameObject* CurrentBanner() const { return giftTextObj; }
  int GoodInARow() const { return gCount; }
  sl::LoopScrollRect* List() const { return list_; }
  FansTask* GetFansTask() const { return fansTask; }
  sl::GameObject* FlyingCopy(sl::GameObject* button) const;

  void ReadSettings(const sl::json::Json& settings) override;
  void WriteSettings(sl::json::Json& settings) const override;

 protected:
  // Hears the main form's life cycle from the first moment on, so that a form
  // covered before the board's first frame does not start the chat.
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void SetUp();
  void OnMainUIState(int state);
  sl::GameObject* FindNear(const std::string& pathOrName) const;
  sl::Routine MessageLoop();
  void Step(float frameTime);
  void ShowBanner(int giftType);
  enum class Slide { In, Out };
  void SlideBanner(Slide slide);
  void CollectReward(const ZhiBoJianLiWuPrototype& row, sl::GameObject* button, const std::string& toastPrefix);
  void FlyCopy(sl::GameObject* button);
  void OnBigGiftVideo(bool ok);
  void OpenBigGiftDialog();
  void ShowFansTask();
  std::string ChatLine(const BulletChatPrototype& row, int picture) const;
  std::string EntryLine() const;
  std::string FakeName() const;
  sl::Random& Rng() const;
  bool InStack(int type) const;
  void RemoveFromStack(int type);
  GiftButtonData* SlotOf(ButtonType type);

  std::string textEffectPath_ = "TextEffect";
  std::string coinPosPath_ = "CoinPos";
  std::string fansTaskPath_ = "FansTask";

  bool setUp_ = false;
  bool listening_ = false;
  sl::LoopScrollRect* list_ = nullptr;
  sl::GameObject* TextEffect = nullptr;
  sl::GameObject* CoinPos = nullptr;
  sl::GameObject* BigGiftShadow = nullptr;
  sl::GameObject* SmallGiftShadow = nullptr;
  sl::GameObject* giftListObj = nullptr;
  FansTask* fansTask = nullptr;
  sl::GameObject* bigGiftButton = nullptr;
  sl::GameObject* smallGiftButton[3] = {nullptr, nullptr, nullptr};
  std::vector<GiftButtonData> SmallGiftList;
  std::vector<GiftButtonData> BigGiftList;
  sl::GameObject* giftTextObj = nullptr;
  sl::Vec2 giftTextPos;
  sl::RoutineHandle routine_;
  bool routineRunning_ = false;
  bool bIsHaveco = false;
  std::vector<sl::GameObject*> giftList;
  std::vector<sl::Text*> giftTextList;
  std::vector<int> giftstack;
  std::vector<const BulletChatPrototype*> bcgDic;
  std::vector<const BulletChatPrototype*> bcbDic;
  int bigGiftCount = 0;
  int smallGiftCount = 0;
  PlayerProfile* PlayerProfile_ = nullptr;
  std::map<sl::GameObject*, sl::GameObject*> textEffectDic;
  std::string taskid;
  std::string scrollTaskId_;
  float bigTime = 0, bigLine = 0;
  float smallTime = 0, smallLine = 0;
  float danmakuTime = 0, danmakuLine = 0;
  float fansTaskTime = 0, fansTaskLine = 0;
  const FansTaskPrototype* data = nullptr;
  int gCount = 0;
  sl::Random* random_ = nullptr;
};

}  // namespace game
