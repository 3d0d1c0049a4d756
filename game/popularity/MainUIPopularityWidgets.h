#pragma once
// Puts the live-room bar and the stamina clock on the main form when its
// layout does not carry them, as an opening of the form completes; a clock
// added that way catches up at once (it missed the opening it was made for).
// The popularity module calls it for every completed form opening.
namespace sl {
struct OpenUIFormSuccessEventArgs;
}

namespace game {

class MainUIPopularityWidgets {
 public:
  static void OnFormOpened(const sl::OpenUIFormSuccessEventArgs& e);
};

}  // namespace game
