#pragma once
// What the suit card and the suit detail form draw alike: the fragment bar
// and its count, and the suit icons.
#include <memory>
#include <string>

namespace sl {
class Image;
class Slider;
class Text;
}  // namespace sl

namespace game {

class SuitUIModule;

namespace suitui {

struct Progress {
  bool max = true;
  int held = 0;
  int needed = 0;
};

int CurrentLevel(int type);
// The fragments held toward the next level, or "max" when there is none.
Progress ProgressOf(SuitUIModule& suits, int type, bool hasNext);
void ShowProgress(sl::Slider* slider, sl::Text* count, const Progress& p);
// A suit icon from the UI atlas; "0" tints the image yellow instead.
void LoadSuitIcon(sl::Image* image, const std::string& icon, std::weak_ptr<void> alive);

}  // namespace suitui
}  // namespace game
