#pragma once
// The bullet chat beside a story point staged as a live stream: the point's
// scripted viewer lines spread over two seconds, then made-up viewer lines
// and room entries every two seconds until the next scripted point or the
// end of the run. Sits on the object of a vertical recycling list whose
// cells (AVGMessageCell) read the shared line list.
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Component.h"

namespace sl {
class LoopScrollRect;
class Random;
}  // namespace sl

namespace game {

class BullChat : public sl::Cloneable<BullChat, sl::Behaviour> {
 public:
  static constexpr int kDefaultDatasNum = 200;
  static constexpr double kScriptedSpan = 2.0;
  static constexpr double kRandomInterval = 2.0;

  BullChat() = default;
  BullChat(const BullChat& other) : Cloneable(other), datasNum(other.datasNum) {}
  ~BullChat() override;

  // The lines shown, oldest first, shared by every widget.
  static std::vector<std::string>& messageList();

  void LoadAddMessage(const std::vector<std::string>& list);
  void StartRandomBullChat();
  void CloseBullChat();
  void LoopAddMessage(const std::string& message);

  int datasNum = kDefaultDatasNum;
  bool HasRandomTask() const { return !taskid.empty(); }
  size_t PendingScripted() const { return taskidlist.size(); }
  // For tests: the draws of the random lines.
  void SetRandom(sl::Random* random) { random_ = random; }

 private:
  sl::LoopScrollRect* List();
  std::string RandomLine();
  void DeleteTasks();

  std::string taskid;
  std::vector<std::string> taskidlist;
  sl::Random* random_ = nullptr;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace game
