#include "platform/uimanager/UIGroup.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/framework/GuardedCall.h"
#include "platform/scene/Component.h"
#include "platform/uimanager/UIForm.h"

namespace sl {

UIGroup::UIGroup(std::string name, int depth, IUIGroupHelper* helper)
    : name_(std::move(name)), depth_(depth), helper_(helper) {
  if (auto* component = dynamic_cast<Component*>(helper)) {
    helperTracked_ = true;
    helperLife_ = component->LifeToken();
  }
}

IUIGroupHelper* UIGroup::Helper() const {
  if (helperTracked_ && helperLife_.expired()) return nullptr;
  return helper_;
}

void UIGroup::SetDepth(int depth) {
  depth_ = depth;
  if (IUIGroupHelper* h = Helper()) {
    detail::GuardedCall([&] { return "SetDepth of the helper of UI group '" + name_ + "'"; },
                        [&] { h->SetDepth(depth); });
  }
  Refresh();
}

void UIGroup::SetPause(bool pause) {
  if (pause_ == pause) return;
  pause_ = pause;
  Refresh();
}

UIForm* UIGroup::GetUIForm(int serialId) const {
  for (UIForm* f : forms_) {
    if (f->SerialId() == serialId) return f;
  }
  return nullptr;
}

UIForm* UIGroup::GetUIForm(std::string_view uiFormAssetName) const {
  for (UIForm* f : forms_) {
    if (f->UIFormAssetName() == uiFormAssetName) return f;
  }
  return nullptr;
}

std::vector<UIForm*> UIGroup::GetUIForms(std::string_view uiFormAssetName) const {
  std::vector<UIForm*> out;
  for (UIForm* f : forms_) {
    if (f->UIFormAssetName() == uiFormAssetName) out.push_back(f);
  }
  return out;
}

bool UIGroup::Contains(const UIForm* form) const {
  return std::find(forms_.begin(), forms_.end(), form) != forms_.end();
}

void UIGroup::AddUIForm(UIForm* form) { forms_.insert(forms_.begin(), form); }

void UIGroup::RemoveUIForm(UIForm* form) {
  if (!form->covered_) {
    form->covered_ = true;
    form->CallCover();
  }
  if (!form->paused_) {
    form->paused_ = true;
    form->CallPause();
  }
  DropUIForm(form);
}

void UIGroup::DropUIForm(UIForm* form) {
  auto it = std::find(forms_.begin(), forms_.end(), form);
  if (it != forms_.end()) forms_.erase(it);
}

void UIGroup::MoveToTop(UIForm* form) {
  DropUIForm(form);
  AddUIForm(form);
}

void UIGroup::Refresh() {
  if (refreshing_) {
    refreshAgain_ = true;
    return;
  }
  refreshing_ = true;
  // Callbacks that keep changing the stack on every pass would loop for ever;
  // a few passes settle anything a real form does.
  constexpr int kMaxPasses = 16;
  int passes = 0;
  do {
    refreshAgain_ = false;
    RefreshPass();
  } while (refreshAgain_ && ++passes < kMaxPasses);
  if (refreshAgain_) {
    Log::Warning("UI group '" + name_ + "' kept changing while it was refreshed; its form states may be stale.");
    refreshAgain_ = false;
  }
  refreshing_ = false;
}

void UIGroup::RefreshPass() {
  // A copy: callbacks may open and close forms. Forms that left the stack
  // meanwhile are skipped; the pass that their change asked for fixes the rest.
  std::vector<UIForm*> snapshot = forms_;
  bool pause = pause_;
  bool cover = false;
  int depth = static_cast<int>(snapshot.size());
  for (UIForm* form : snapshot) {
    if (!Contains(form)) continue;
    if (!form->Alive()) {
      --depth;
      continue;
    }
    form->UpdateDepth(depth_, depth--);
    if (pause) {
      if (!form->covered_) {
        form->covered_ = true;
        form->CallCover();
      }
      // A form that enters a paused group was shown by its OnOpen: it is told
      // it is paused, so it hides like every other paused form.
      if (!form->paused_ || form->enteredPaused_) {
        form->paused_ = true;
        form->enteredPaused_ = false;
        form->CallPause();
      }
      continue;
    }
    form->enteredPaused_ = false;
    if (form->paused_) {
      form->paused_ = false;
      form->CallResume();
    }
    if (form->PauseCoveredUIForm()) pause = true;
    if (cover) {
      if (!form->covered_) {
        form->covered_ = true;
        form->CallCover();
      }
    } else {
      if (form->covered_) {
        form->covered_ = false;
        form->CallReveal();
      }
      cover = true;
    }
  }
}

}  // namespace sl
