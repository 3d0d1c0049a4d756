#pragma once
// Things the player must be told about their data that happened before any
// form could show them (a local store that had to be moved aside). The
// login module shows each in a dialog once the login has gone through.
#include <string>
#include <utility>
#include <vector>

namespace game {

class StartupNotices {
 public:
  void Add(std::string message) { messages_.push_back(std::move(message)); }
  std::vector<std::string> Take() { return std::exchange(messages_, {}); }
  bool Empty() const { return messages_.empty(); }

 private:
  std::vector<std::string> messages_;
};

}  // namespace game
