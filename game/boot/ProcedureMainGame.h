#pragma once
// The last procedure: sets up the game's components and modules in their
// fixed order, starts the data sync and, once the performer on the main
// scene is dressed, opens the first form: the main form, or for a player who
// has not finished the first story, that story. Closes the loading screen
// when its bar has run to the end.
#include <functional>
#include <string>
#include <vector>

#include "game/boot/ProcedureBase.h"

namespace game {

class ProcedureMainGame : public ProcedureBase {
 public:
  // Form numbers.
  static constexpr int kMainUI = 4;
  static constexpr int kScheduleUIPanel = 17;

  void OnEnter() override;
  bool UseNativeDialog() const override { return false; }

  // The set-up steps in the order they run.
  static std::vector<std::string> InitStepNames();
  // The steps run at the last entry, in order.
  const std::vector<std::string>& StepsRun() const { return stepsRun_; }
  bool FirstFormOpened() const { return firstFormOpened_; }

 private:
  struct Step {
    std::string name;
    std::function<void()> run;
  };
  std::vector<Step> InitSteps();
  void OnLoadingMainUI();
  void OnProgressComplete();

  std::vector<std::string> stepsRun_;
  bool firstFormOpened_ = false;
};

}  // namespace game
