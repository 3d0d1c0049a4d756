/*
 * Null-tolerant helpers over child objects: a missing object is skipped by the setters and reads
 * as not clickable.
 */
#include "game/ui/FormKit.h"

#include <any>
#include <vector>

#include "game/shell/MainGame.h"
#include "game/ui/UIExtension.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventTrigger.h"
#include "platform/uimanager/UIManager.h"

namespace game::formkit {

void SetActive(sl::GameObject* go, bool active) {
  if (go) go->SetActive(active);
}

void SetClickable(sl::GameObject* go, bool on) {
  if (!go) return;
  if (auto* button = go->GetComponent<sl::Button>()) button->SetInteractable(on);
  if (auto* trigger = go->GetComponent<sl::EventTrigger>()) trigger->SetEnabled(on);
}

// An absent component does not count against the object, so one with neither a button nor a
// trigger reads as clickable; with both, both must be on.
bool Clickable(sl::GameObject* go) {
  if (!go) return false;
  auto* button = go->GetComponent<sl::Button>();
  auto* trigger = go->GetComponent<sl::EventTrigger>();
  return (!button || button->Interactable()) && (!trigger || trigger->Enabled());
}

void Toast(const std::string& text) {
  if (auto* ui = MainGame::UI()) UIExtension::OpenTips(*ui, std::vector<std::any>{text});
}

}  // namespace game::formkit
