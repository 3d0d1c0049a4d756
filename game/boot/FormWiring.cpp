/*
 * Builds the form layer and connects the boot hooks to it. InstallFormLayer registers types and
 * the layout decoder, creates the UI manager, hands it a filled helper and adds the groups.
 * ConnectFormHooks does nothing while MainGame::UI() is null, so the layer has to be installed
 * before it runs.
 */
#include "game/boot/FormWiring.h"

#include <memory>

#include "game/boot/BootServices.h"
#include "game/shell/MainGame.h"
#include "game/boot/FormTypes.h"
#include "game/boot/LoadingUI.h"
#include "game/ui/UIExtension.h"
#include "platform/core/Runtime.h"
#include "platform/framework/ResourceManager.h"
#include "platform/scene/Scene.h"
#include "platform/ui/LayoutLoader.h"
#include "platform/ui/WidgetTypes.h"
#include "platform/uimanager/SceneUIFormHelper.h"
#include "game/ui/UIGroups.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/uimanager/UIManager.h"

namespace game {

void ConnectFormHooks(BootServices& boot) {
  if (!MainGame::UI()) return;
  if (!boot.OpenLoadingForm) {
    boot.OpenLoadingForm = [] {
      if (auto* ui = MainGame::UI()) LoadingUI::Open(*ui);
    };
  }
  if (!boot.CloseLoadingForm) {
    boot.CloseLoadingForm = [] {
      if (auto* ui = MainGame::UI()) UIExtension::CloseLoadingUI(*ui);
    };
  }
  if (!boot.OpenUIForm) {
    boot.OpenUIForm = [](int uiType) {
      if (auto* ui = MainGame::UI()) UIExtension::OpenUIForm(*ui, static_cast<UIType>(uiType));
    };
  }
}

namespace {

// Anchors on the parent's corners with no size delta make the rectangle as large as its parent:
// 720 by 1280 inside 720 by 1280.
void Stretch(sl::GameObject& go) {
  sl::RectTransform& rt = go.Transform();
  rt.SetAnchors({0.f, 0.f}, {1.f, 1.f});
  rt.SetAnchoredPosition({0.f, 0.f});
  rt.SetSizeDelta({0.f, 0.f});
}

}  // namespace

void InstallFormLayer(sl::Runtime& runtime) {
  auto* scene = runtime.Find<sl::Scene>();
  // An existing UI manager means the layer is in place, so a second call changes nothing.
  if (!scene || runtime.Find<sl::UIManager>()) return;
  sl::RegisterWidgetTypes();
  RegisterFormTypes();
  if (auto* res = runtime.Find<sl::ResourceManager>()) sl::LayoutLoader::RegisterDecoder(*res);
  auto& ui = runtime.Emplace<sl::UIManager>(runtime);
  auto helper = std::make_unique<sl::SceneUIFormHelper>(*scene);
  // Filled before the move below, which leaves the local pointer empty.
  RegisterFormLogics(*helper);
  ui.SetUIFormHelper(std::move(helper));
  AddUIGroups(ui);
}

void AddUIGroups(sl::UIManager& ui) {
  int depth = 0;
  for (const char* g : {UIGroups::UIGROUP_BOTTOM, UIGroups::UIGROUP_BG, UIGroups::UIGROUP_COMMON, UIGroups::UIGROUP_POP,
                        UIGroups::UIGROUP_TOP, UIGroups::UIGROUP_ALWAYSTOP}) {
    if (!ui.HasUIGroup(g)) ui.AddUIGroup(g, depth);
    // Counts groups that exist already too, so the others keep their depth: with the BG group
    // present, COMMON still gets 2.
    ++depth;
  }
  if (sl::GameObject* root = ui.InstanceRoot()) {
    Stretch(*root);
    // Comes after the loop above because it reaches only the children the root has by now.
    for (size_t i = 0; i < root->ChildCount(); ++i) Stretch(*root->GetChild(i));
  }
}

}  // namespace game
