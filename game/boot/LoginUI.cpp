#include "game/boot/LoginUI.h"

#include "game/boot/DeviceComponent.h"
#include "game/boot/LoginEvents.h"
#include "game/shell/MainGame.h"
#include "game/ui/UIExtension.h"
#include "game/ui/UIType.h"
#include "platform/core/Log.h"
#include "platform/framework/EventPool.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/uimanager/UIManager.h"

namespace game {

LoginUI::~LoginUI() { Unsubscribe(); }

void LoginUI::OnInit(const std::any& userData) {
  UGUIForm::OnInit(userData);
  TrParent = Owner().Find("TrParent");
  BtnLogin = Owner().Find("TrParent/BtnLogin");
  Bg = Owner().Find("Bg");
  agLimitBtn = Owner().Find("TrParent/agLimitBtn");
  if (TrParent) MakePanelSafe(TrParent->Transform());
  // Bound once: a kept form opened again must not send two logins a tap.
  if (BtnLogin) {
    UIExtension::SetClick(*BtnLogin, [this] { OnLoginClick(); });
  } else {
    sl::Log::Error("LoginUI: the layout has no TrParent/BtnLogin.");
  }
  if (agLimitBtn) UIExtension::SetClick(*agLimitBtn, [this] { OnAgeLimitClick(); });
  Subscribe();
}

void LoginUI::Subscribe() {
  if (subscribed_) return;
  sl::EventPool* pool = MainGame::Event();
  if (!pool) return;
  pool->Subscribe(LoginUICloseEventArgs::EventId(), this, [this](const sl::GameEventArgs&) {
    if (Available()) Close(true);
  });
  subscribed_ = true;
}

void LoginUI::Unsubscribe() {
  if (!subscribed_) return;
  if (sl::EventPool* pool = MainGame::Event()) pool->UnsubscribeOwner(this);
  subscribed_ = false;
}

void LoginUI::OnOpen(const std::any& userData) {
  // A kept instance opened again gets no second OnInit; without this it
  // would no longer hear that it has to close.
  Subscribe();
  UGUIForm::OnOpen(userData);
  // The click goes through the click hook only, not the button's own handler.
  if (BtnLogin) {
    if (auto* button = BtnLogin->GetComponent<sl::Button>()) button->SetEnabled(false);
  }
}

void LoginUI::OnClose(bool isShutdown, const std::any& userData) {
  Unsubscribe();
  UGUIForm::OnClose(isShutdown, userData);
}

void LoginUI::OnLoginClick() {
  if (auto* device = MainGame::Device()) {
    device->Login("");
  } else {
    sl::Log::Error("LoginUI: there is no device component to log in with.");
  }
}

void LoginUI::OnAgeLimitClick() {
  if (auto* ui = MainGame::UI()) UIExtension::OpenUIForm(*ui, UIType::UserTipsUI);
}

}  // namespace game
