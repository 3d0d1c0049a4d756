/*
 * Checks a typed name, settles whether the rename is free or needs an ad, and then writes it to
 * the player record. OnYes runs the form's own rules first and the SDK word check after them, and
 * a refusal at either stage only shows the tip. An accepted name waits in pendingName_ until
 * changeName applies it, at once for a free rename or from the ad's callback otherwise. The record
 * is fetched in OnInit and kept for the form's lifetime.
 */
#include "game/profileui/ChangeNameUI.h"

#include <utility>
#include <vector>

#include "game/data/IdType.h"
#include "game/data/PlayerAttributeEvents.h"
#include "game/data/PlayerProfile.h"
#include "game/data/UserDataType.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/services/AdModule.h"
#include "game/services/RewardAdData.h"
#include "game/shell/MainGame.h"
#include "game/shell/ModuleComponent.h"
#include "game/ui/UIExtension.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Utf8.h"
#include "platform/framework/EventPool.h"
#include "platform/scene/GameObject.h"
#include "platform/sdk/PublisherSdk.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/uimanager/UIManager.h"

namespace game {

ChangeNameUI::~ChangeNameUI() = default;

std::string ChangeNameUI::TrimName(std::string_view text) { return std::string(sl::utf8::Trim(text)); }

// The order decides which tip is shown, and `trimmed` must already have its blanks cut. Length
// counts code points, not bytes: 12 Chinese characters take 36 bytes in UTF-8 and pass, while 13
// are refused.
ChangeNameUI::NameCheck ChangeNameUI::CheckName(std::string_view trimmed, std::string_view current) {
  if (trimmed.empty()) return NameCheck::Empty;
  if (sl::utf8::CodePointCount(trimmed) > static_cast<size_t>(kMaxNameLength)) return NameCheck::TooLong;
  if (trimmed == current) return NameCheck::Same;
  return NameCheck::Ok;
}

const char* ChangeNameUI::TipFor(NameCheck check) {
  switch (check) {
    case NameCheck::Empty:
      return kEmptyTip;
    case NameCheck::TooLong:
      return kTooLongTip;
    case NameCheck::Same:
      return kSameTip;
    case NameCheck::Ok:
      break;
  }
  // Ok has no tip among the form's own rules, so it ends at the tip for the one check that comes
  // after them.
  return kSensitiveTip;
}

void ChangeNameUI::OnInit(const std::any& userData) {
  UGUIForm::OnInit(userData);
  if (GetSvrDataComponent* store = MainGame::GetSvrData()) {
    PlayerProfile_ = store->Get<PlayerProfile>(UserDataType::PlayerProfile);
  }
  sl::GameObject& root = Owner();
  No = root.Find("Panel/No");
  Yes = root.Find("Panel/Yes");
  Tip = root.Find("Panel/Tip");
  if (Tip) {
    tipText_ = Tip->GetComponent<sl::Text>();
    // The Text on the tip object itself wins; the child is searched only when there is none.
    if (!tipText_) {
      if (sl::GameObject* t = Tip->Find("Text")) tipText_ = t->GetComponent<sl::Text>();
    }
  }
  if (sl::GameObject* input = root.Find("Panel/InputField")) InputField = input->GetComponent<sl::InputField>();
  if (!InputField) sl::Log::Error("ChangeNameUI: the layout has no Panel/InputField; no name can be typed.");

  MakeMask(root, [this] { Close(); }, 0);
  auto bind = [](sl::GameObject* go, const char* name, std::function<void()> action) {
    if (go) {
      UIExtension::SetClick(*go, std::move(action));
    } else {
      sl::Log::Error(std::string("ChangeNameUI: the layout has no Panel/") + name + ".");
    }
  };
  bind(No, "No", [this] { Close(); });
  bind(Yes, "Yes", [this] { OnYes(); });
}

void ChangeNameUI::OnOpen(const std::any& userData) {
  UGUIForm::OnOpen(userData);
  if (Tip) Tip->SetActive(false);
  // A reused form starts empty: nothing typed last time carries over.
  if (InputField) InputField->SetTextWithoutNotify("");
  // An ad callback left over from an earlier opening then finds no name to apply.
  pendingName_.clear();
}

void ChangeNameUI::OnClose(bool isShutdown, const std::any& userData) { UGUIForm::OnClose(isShutdown, userData); }

bool ChangeNameUI::TipShown() const { return Tip && Tip->ActiveSelf(); }

std::string ChangeNameUI::TipText() const { return tipText_ ? tipText_->GetText() : std::string(); }

void ChangeNameUI::ShowTip(const char* text) {
  if (tipText_) tipText_->SetText(text);
  if (Tip) Tip->SetActive(true);
}

bool ChangeNameUI::PassesWordCheck(const std::string& name) const {
  sl::Runtime* rt = MainGame::Runtime();
  sl::sdk::PublisherSdk* sdk = rt ? rt->Find<sl::sdk::PublisherSdk>() : nullptr;
  // Without an SDK the name passes, and only the form's own rules have been applied.
  if (!sdk) return true;
  bool allowed = true;
  sdk->CheckSensitiveWords(name, [&allowed](sl::sdk::SensitiveWordVerdict verdict) {
    if (verdict != sl::sdk::SensitiveWordVerdict::Pass) allowed = false;
  });
  return allowed;
}

void ChangeNameUI::OnYes() {
  if (!PlayerProfile_) {
    sl::Log::Error("ChangeNameUI: there is no player record; the name cannot change.");
    return;
  }
  const std::string name = TrimName(InputField ? InputField->GetText() : std::string());
  NameCheck check = CheckName(name, PlayerProfile_->GetStringValue(IdType::Name));
  if (check != NameCheck::Ok) {
    ShowTip(TipFor(check));
    return;
  }
  if (!PassesWordCheck(name)) {
    ShowTip(kSensitiveTip);
    return;
  }
  if (Tip) Tip->SetActive(false);
  // Set before either path below, because changeName takes the name from here and not as a
  // parameter.
  pendingName_ = name;
  // The count rises only when a rename is applied, so a failed ad leaves it as it was.
  if (PlayerProfile_->GetIntValue(IdType::ChangeNameCount) == 0) {
    changeName(true);
    return;
  }
  sl::Log::Info(kAdLog);
  ModuleComponent* modules = MainGame::Module();
  AdModule* ads = modules ? modules->GetModule<AdModule>() : nullptr;
  if (!ads) {
    sl::Log::Error("ChangeNameUI: there is no ad module; the rename cannot be paid for.");
    changeName(false);
    return;
  }
  // The ad can outlast the form. Destroying the form releases alive_, and the callback then
  // returns without touching `this`.
  std::weak_ptr<int> alive = alive_;
  ads->PlayerRewardVideoAd(RewardAdData(), [this, alive](bool result) {
    if (alive.expired()) return;
    changeName(result);
  });
}

// A false result shows a toast and leaves the record, the count and pendingName_ untouched, so the
// form stays open for another try.
void ChangeNameUI::changeName(bool result) {
  if (!result) {
    if (sl::UIManager* ui = MainGame::UI()) UIExtension::OpenTips(*ui, std::vector<std::any>{std::string(kAdFailedToast)});
    return;
  }
  if (!PlayerProfile_ || pendingName_.empty()) {
    sl::Log::Warning("ChangeNameUI: no confirmed name to apply.");
    return;
  }
  // Taking the name out of pendingName_ makes each confirmation good for one rename: a second
  // successful report stops at the empty check above.
  const std::string name = std::move(pendingName_);
  pendingName_.clear();
  PlayerProfile_->AddIntValue(IdType::ChangeNameCount, 1, true, false);
  PlayerProfile_->ChangeStringValue(IdType::Name, name, true, true);
  if (sl::EventPool* pool = MainGame::Event()) pool->Fire(std::make_shared<PlayerInfoRefreshDataEventArgs>(), this);
  // The form may have been closed while the ad played; the rename still applies, but there is
  // nothing left to close.
  if (Available()) Close();
}

}  // namespace game
