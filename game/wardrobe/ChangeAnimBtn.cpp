/*
 * Reads an animation choice from the layout settings and, on a click, applies it to the current
 * ChangeSkin, if there is one.
 */
#include "game/wardrobe/ChangeAnimBtn.h"

#include "game/ui/UIExtension.h"
#include "platform/scene/GameObject.h"

namespace game {

void ChangeAnimBtn::ReadSettings(const sl::json::Json& settings) {
  auto it = settings.find("AnimType");
  if (it != settings.end() && it->is_number_integer()) {
    // 0 gives None, any other integer idle; a missing or non-integer value leaves the field
    // unchanged.
    AnimType = it->get<int>() == 0 ? ChangeSkin::AnimType::None : ChangeSkin::AnimType::idle;
  }
}

void ChangeAnimBtn::WriteSettings(sl::json::Json& settings) const { settings["AnimType"] = static_cast<int>(AnimType); }

void ChangeAnimBtn::Start() {
  UIExtension::SetClick(Owner(), [this] {
    if (ChangeSkin* model = ChangeSkin::changeSkin()) model->ChangeAnim(AnimType);
  });
}

}  // namespace game
