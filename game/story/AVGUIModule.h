#pragma once
// The story module: story progress and the visual-novel story player.
// For now a stand-in: GoToAppointAVG opens a stand-in story step, which does
// what the story form does when it opens (it sends the loading bar to 1), and
// a dialog whose button ends it as the first story section's end would: the
// player is past the first story and the main form opens.
#include "game/shell/BaseModule.h"

namespace game {

class AVGUIModule : public BaseModule {
 public:
  void OnLoad() override;
  void Release() override;

  // Stand-in: does nothing yet.
  void Init();
  // Plays a story section; (-1, -1, false) plays the player's current one.
  // Stand-in: opens the stand-in story step.
  void GoToAppointAVG(int plotID, int secID, bool bisReview);

  bool IsStandInStoryOpen() const { return storyOpen_; }
  // Ends the stand-in story step (false when none is open).
  bool FinishStandInStory();
  // Ends it, marks the first story as seen (IsFirstInGame) and opens the main form.
  void EndFirstStory();

 private:
  bool storyOpen_ = false;
};

}  // namespace game
