#pragma once
// The game booted against the real local game server, with the story forms
// driven by taps: the story player, its dialogs, the end form and the backlog.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/data/StoryRows.h"
#include "game/story/AVGEndUI.h"
#include "game/story/AVGProfile.h"
#include "game/story/AVGReviewUI.h"
#include "game/story/AVGUI.h"
#include "game/story/AVGUIModule.h"
#include "game/story/PlotPropsBPProfile.h"
#include "platform/ui/Button.h"
#include "platform/ui/LoopScrollRect.h"
#include "tests/unit/mainscreen/MainScreenSession.h"

namespace storytest {

namespace fs = std::filesystem;
using mainscreentest::TempDir;

class StoryGame : public mainscreentest::Session {
 public:
  using Session::Session;

  game::AVGUI* Story() const {
    return dynamic_cast<game::AVGUI*>(game::UIExtension::GetUIForm(UI(), game::UIType::AVGUI));
  }
  game::AVGUIModule* Engine() const { return game::MainGame::Module()->GetModule<game::AVGUIModule>(); }
  game::AVGProfile* Record() const {
    return game::MainGame::GetSvrData()->Get<game::AVGProfile>(game::UserDataType::AVGProfile);
  }
  game::PlotPropsBPProfile* Bag() const {
    return game::MainGame::GetSvrData()->Get<game::PlotPropsBPProfile>(game::UserDataType::PlotPropsBPProfile);
  }
  game::UGUIForm* Form(game::UIType t) const { return game::UIExtension::GetUIForm(UI(), t); }
  bool StoryUp() const {
    game::AVGUI* s = Story();
    return s && s->Visible() && s->Alpha() >= 1.f && !LoadingUp();
  }
  sl::GameObject* InStory(const std::string& name) const {
    game::AVGUI* s = Story();
    return s ? s->Owner().FindChildRecursive(name) : nullptr;
  }
  std::string TextIn(sl::GameObject* root, const std::string& name) const {
    sl::GameObject* go = root ? root->FindChildRecursive(name) : nullptr;
    sl::Text* t = go ? go->GetComponent<sl::Text>() : nullptr;
    return t ? t->GetText() : std::string("<no " + name + ">");
  }
  // Waits for the story form and taps its start panel once it takes taps.
  bool BeginStory() {
    if (!StepUntil([this] { return StoryUp(); }, 3000)) return false;
    Seconds(1.1);
    return driver->Click(InStory("AVGStartWgt")) && !Story()->StartPanelUp();
  }
  // The option buttons shown, in order.
  std::vector<sl::GameObject*> Options() const {
    std::vector<sl::GameObject*> out;
    for (int i = 1; i <= 4; ++i) {
      sl::GameObject* b = InStory("ChoiceBtn" + std::to_string(i));
      if (b && b->ActiveInHierarchy()) out.push_back(b);
    }
    return out;
  }
  static bool Choosable(sl::GameObject* b) {
    auto* button = b ? b->GetComponent<sl::Button>() : nullptr;
    return button && button->Interactable();
  }
  bool Tap() { return driver->Click(InStory("clickPanel")); }
  // Taps on through lines until options show, the form closes or `stop` holds.
  bool TapUntil(const std::function<bool()>& stop, int taps = 200) {
    for (int i = 0; i < taps; ++i) {
      if (stop()) return true;
      game::AVGUI* s = Story();
      if (!s || !s->Available()) return stop();
      if (s->OptionsUp() && !Options().empty()) return stop();
      if (s->WaitingForStep()) {
        Step();
        continue;
      }
      Tap();
      Step(2);
    }
    return stop();
  }
  bool Choose(int index) {
    auto options = Options();
    if (index < 0 || index >= static_cast<int>(options.size())) return false;
    const bool landed = driver->Click(options[static_cast<size_t>(index)]);
    Step(2);
    return landed;
  }
  // The shared dialog on top and a click on one of its buttons by path.
  game::UGUIForm* Dialog() const { return Form(game::UIType::DialogForm); }
  std::string DialogMessage() const {
    game::UGUIForm* d = Dialog();
    return d ? TextIn(&d->Owner(), "Message") : std::string();
  }
  bool ClickDialog(const std::string& path) {
    if (!StepUntil([this] { return Dialog() && Dialog()->Alpha() >= 1.f; }, 600)) return false;
    sl::GameObject* b = Dialog()->Owner().Find(path);
    const bool landed = driver->Click(b);
    Step(3);
    return landed;
  }
  int Attr(game::IdType t) const { return Profile()->GetIntValue(t); }
};

}  // namespace storytest
