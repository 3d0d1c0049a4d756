#pragma once
// Plays a new player's prologue through the story form as a player would:
// the start panel, a tap per line, the second option where one can be taken
// (the first otherwise), until the main form is up. For tests whose subject
// comes after the prologue.
#include <string>

#include "game/story/AVGUI.h"
#include "game/ui/UIExtension.h"
#include "platform/ui/Button.h"
#include "tests/unit/mainscreen/MainScreenSession.h"

namespace storytest {

inline bool PlayPrologue(mainscreentest::Session& g, int taps = 400) {
  auto story = [&]() { return dynamic_cast<game::AVGUI*>(game::UIExtension::GetUIForm(g.UI(), game::UIType::AVGUI)); };
  auto find = [&](const std::string& name) -> sl::GameObject* {
    game::AVGUI* s = story();
    return s ? s->Owner().FindChildRecursive(name) : nullptr;
  };
  // The main form may stand under the story; it counts once the story is gone.
  auto mainUp = [&] {
    game::AVGUI* s = story();
    return g.Main() != nullptr && g.Main()->Visible() && !(s && s->Visible());
  };
  if (!g.StepUntil([&] {
        game::AVGUI* s = story();
        return s && s->Visible() && s->Alpha() >= 1.f && !g.LoadingUp();
      }, 3000))
    return mainUp();
  g.Seconds(1.1);
  if (!g.driver->Click(find("AVGStartWgt"))) return false;
  for (int i = 0; i < taps && !mainUp(); ++i) {
    game::AVGUI* s = story();
    if (!s || !s->Available()) {
      g.Step();
      continue;
    }
    if (s->WaitingForStep()) {
      g.Step();
      continue;
    }
    if (s->OptionsUp()) {
      sl::GameObject* pick = nullptr;
      for (int k : {2, 1, 3, 4}) {
        sl::GameObject* b = find("ChoiceBtn" + std::to_string(k));
        auto* button = b && b->ActiveInHierarchy() ? b->GetComponent<sl::Button>() : nullptr;
        if (button && button->Interactable()) {
          pick = b;
          break;
        }
      }
      if (pick) {
        g.driver->Click(pick);
        g.Step(2);
        continue;
      }
    }
    g.driver->Click(find("clickPanel"));
    g.Step(2);
  }
  return g.StepUntil(mainUp, 600);
}

}  // namespace storytest
