/*
 * Runs one chapter tab: OnInit finds its parts, writes the label and ties a click to the story
 * map, while the setters change only the lock mark and tint.
 */
#include "game/story/BaseSecCell.h"

#include "game/story/StoryInterface.h"
#include "game/ui/UIExtension.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

void BaseSecCell::OnInit() {
  image = Owner().GetComponent<sl::Image>();
  Lock = Owner().FindChildRecursive("Lock");
  Name = Owner().FindChildRecursive("Name");
  if (sl::Text* t = Name ? Name->GetComponentInChildren<sl::Text>(true) : nullptr) t->SetText(BaseSecCellName);
  // The flag lets OnInit run again to renew the label without adding a second click handler.
  if (Name && !clickBound_) {
    clickBound_ = true;
    UIExtension::AddClick(*Name, [this] {
      // PlotId is read at click time, so a later change to it takes effect.
      if (storyInterface) storyInterface->RefreshData(PlotId);
    });
  }
}

void BaseSecCell::SetLocked(bool locked) {
  if (Lock) Lock->SetActive(locked);
}

bool BaseSecCell::LockShown() const { return Lock && Lock->ActiveSelf(); }

void BaseSecCell::SetChosen(bool chosen) {
  if (image) image->SetColor(chosen ? sl::Color::FromBytes(255, 247, 235, 255) : sl::Color::FromBytes(255, 217, 204, 255));
}

}  // namespace game
