#pragma once
// The live room's chat: made-up viewers' lines and "entered the room"
// notices, three at once when the chat first becomes active, then one a
// second while the live room is open and uncovered.
//
// Placed on the object that carries the chat's recycling scroll list (a
// LoopScrollRect on the same object or below it; cells "MQHMessageCell"
// from the game's cell pool). The lines are shared by every instance and
// kept for the whole game, at most `datasNum` of them (setting "datasNum",
// at least 1).
//
// Names and lines come from FakeUserFirstName, FakeUserLastName and
// BulletChatMuYuanZhou. A row is drawn by a whole number and taken as the
// n-th row in table order, the number clamped to the table's size, so a
// small table or one whose ids have gaps still gives a row. Names are
// escaped before they go into the rich text; a line's "{0}" is replaced
// literally by the player's (escaped) name.
#include <string>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Routine.h"

namespace sl {
class LoopScrollRect;
class Random;
}  // namespace sl

namespace game {

class MQHMessage : public sl::Cloneable<MQHMessage, sl::Behaviour> {
 public:
  static constexpr const char* kCellName = "MQHMessageCell";
  static constexpr const char* kChatFormat = "<sprite={0}>{1}：{2}";
  static constexpr const char* kEntryFormat = "系统：{0}进入直播间";
  // The routine's draws: first-name rows 1..25, last-name rows 1..50, lines 1..16.
  static constexpr int kFirstNames = 25;
  static constexpr int kLastNames = 50;
  static constexpr int kLines = 16;
  static constexpr float kInterval = 1.0f;

  MQHMessage() = default;
  MQHMessage(const MQHMessage& other) : Cloneable(other), datasNum(other.datasNum) {}
  ~MQHMessage() override;

  static std::vector<std::string>& messageList();

  int datasNum = 50;

  // Starts the routine again when a pause stopped it.
  void ResumeMessageCo();
  // Stops the routine and marks it to start again on the next resume.
  void StopMessageCo();
  void LoopAddMessage(const std::string& message);
  bool IsRunning() const;
  bool IsSetUp() const { return setUp_; }

  // A random line; `whole` draws over the whole tables, else over the
  // routine's fixed ranges (clamped).
  std::string RandomLine(bool whole);

  void SetRandom(sl::Random* random) { random_ = random; }
  sl::LoopScrollRect* List() const { return list_; }

  void ReadSettings(const sl::json::Json& settings) override;
  void WriteSettings(sl::json::Json& settings) const override;

 protected:
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void SetUp();
  sl::Routine Loop();
  void Step(float frameTime);
  sl::Random& Rng() const;

  bool setUp_ = false;
  bool bIsHaveco = false;
  sl::RoutineHandle routine_;
  sl::LoopScrollRect* list_ = nullptr;
  std::string scrollTaskId_;
  float danmakuTime = 0;
  float danmakuLine = kInterval;
  sl::Random* random_ = nullptr;
};

}  // namespace game
