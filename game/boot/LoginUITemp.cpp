/*
 * Runs one form that sends a typed name to LoginModule and closes itself when the login success
 * event arrives. OnOpen does the whole set-up on each opening: it subscribes, looks up the layout
 * objects, binds the buttons and fills in the stored name. A tap on the login button goes to
 * OnLoginClick, which trims the text and passes it on. The subscribed_ flag pairs the event
 * subscription with Unsubscribe, which both OnClose and the destructor call.
 */
#include "game/boot/LoginUITemp.h"

#include "game/boot/LoginEvents.h"
#include "game/boot/LoginModule.h"
#include "game/shell/MainGame.h"
#include "game/shell/ModuleComponent.h"
#include "game/ui/UIExtension.h"
#include "platform/core/Utf8.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/framework/EventPool.h"
#include "platform/scene/GameObject.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/uimanager/UIManager.h"

namespace game {

// The event handler captures this, so a form destroyed without OnClose must still leave the pool.
LoginUITemp::~LoginUITemp() { Unsubscribe(); }

std::string LoginUITemp::TrimName(std::string_view text) { return std::string(sl::utf8::Trim(text)); }

void LoginUITemp::OnOpen(const std::any& userData) {
  // A form opened again while still subscribed must not add a second handler. Without an event
  // pool the flag stays false, and the next opening tries again.
  if (!subscribed_) {
    if (sl::EventPool* pool = MainGame::Event()) {
      pool->Subscribe(LoLoginSuccessEventArgs::EventId(), this, [this](const sl::GameEventArgs&) {
        if (Available()) Close(true);
      });
      subscribed_ = true;
    }
  }
  TrParent = Owner().Find("TrParent");
  if (sl::GameObject* title = Owner().Find("TrParent/TxTitle")) TxTitle = title->GetComponent<sl::Text>();
  if (sl::GameObject* input = Owner().Find("TrParent/IpUsername")) IpUsername = input->GetComponent<sl::InputField>();
  BtnLogin = Owner().Find("TrParent/BtnLogin");
  BtnReset = Owner().Find("TrParent/BtnReset");
  if (TrParent) MakePanelSafe(TrParent->Transform());
  // Rebinding clears first, so a form opened again sends one login a tap.
  if (BtnLogin) {
    UIExtension::SetClick(*BtnLogin, [this] { OnLoginClick(); });
  } else {
    sl::Log::Error("LoginUITemp: the layout has no TrParent/BtnLogin.");
  }
  if (BtnReset) {
    // An empty handler clears whatever the button was bound to before it is hidden.
    UIExtension::SetClick(*BtnReset, {});
    BtnReset->SetActive(false);
  }
  if (IpUsername) {
    sl::Runtime* rt = MainGame::Runtime();
    // A missing runtime or store gives an empty name, and the field then keeps the text it has.
    sl::KeyValueStore* store = rt ? rt->Find<sl::KeyValueStore>() : nullptr;
    std::string last = store ? store->GetString(LoginModule::kAccountNameKey) : std::string();
    if (!last.empty()) IpUsername->SetTextWithoutNotify(last);
  }
  UGUIForm::OnOpen(userData);
  // The loading screen goes last, once the form behind it has been filled in and opened.
  if (auto* ui = MainGame::UI()) UIExtension::CloseLoadingUI(*ui);
}

void LoginUITemp::Unsubscribe() {
  if (!subscribed_) return;
  // The flag is cleared even when the pool is already gone, so a second call does nothing.
  if (sl::EventPool* pool = MainGame::Event()) pool->UnsubscribeOwner(this);
  subscribed_ = false;
}

void LoginUITemp::OnClose(bool isShutdown, const std::any& userData) {
  Unsubscribe();
  UGUIForm::OnClose(isShutdown, userData);
}

void LoginUITemp::OnLoginClick() {
  std::string name = IpUsername ? TrimName(IpUsername->GetText()) : std::string();
  // A missing input field and a name of white space alone both end here, with no login sent.
  if (name.empty()) return;
  auto* modules = MainGame::Module();
  auto* login = modules ? modules->GetModule<LoginModule>() : nullptr;
  if (!login) {
    sl::Log::Error("LoginUITemp: the login module is not registered.");
    return;
  }
  login->Login(name, "");
}

}  // namespace game
