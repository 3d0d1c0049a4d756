#include "game/profileui/ProfileUITypes.h"

#include "game/profileui/ChangeNameUI.h"
#include "game/profileui/HighLadderCell.h"
#include "game/profileui/HighLadderUI.h"
#include "game/profileui/PlayerInfoUI.h"
#include "game/profileui/Widgets.h"
#include "platform/scene/ComponentTypeRegistry.h"
#include "platform/uimanager/SceneUIFormHelper.h"

namespace game {

namespace {

template <class T>
void Register(const char* name) {
  if (!sl::ComponentTypeRegistry::Has(name)) sl::ComponentTypeRegistry::Register<T>(name);
}

}  // namespace

void RegisterProfileUITypes() {
  Register<PlayerInfoUI>("PlayerInfoUI");
  Register<ChangeNameUI>("ChangeNameUI");
  Register<HighLadderUI>("HighLadderUI");
  Register<HighLadderCell>("HighLadderCell");
  RegisterWidgetComponents();
}

void RegisterProfileUIFormLogics(sl::SceneUIFormHelper& helper) {
  RegisterProfileUITypes();
  if (!helper.HasFormLogic("PlayerInfoUI")) helper.RegisterFormLogic<PlayerInfoUI>("PlayerInfoUI");
  if (!helper.HasFormLogic("ChangeNameUI")) helper.RegisterFormLogic<ChangeNameUI>("ChangeNameUI");
  if (!helper.HasFormLogic("HighLadderUI")) helper.RegisterFormLogic<HighLadderUI>("HighLadderUI");
}

}  // namespace game
