/*
 * Wires the settings form and keeps the sound groups, the numbers on screen and the player record
 * in step. OnInit finds the widgets and binds the clicks; a volume click runs StepGroup and then
 * refreshData, which reads the volumes back through SoundExtension and writes them to the labels
 * and the record. The notification switch is held in the player record, and ShowInform redraws it
 * from there.
 */
#include "game/settings/OptionsUI.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/data/IdType.h"
#include "game/data/PlayerProfile.h"
#include "game/data/UserDataType.h"
#include "game/server/ExchangeCodeModule.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/shell/MainGame.h"
#include "game/shell/MainGamePlatform.h"
#include "game/shell/ModuleComponent.h"
#include "game/shell/SoundExtension.h"
#include "game/ui/UIExtension.h"
#include "platform/core/Utf8.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace game {
namespace {

// Steps of a tenth add up float error (0.1 + 0.1 + 0.1 is not 0.3); a value
// that is a tenth but for that error is put back on the tenth.
float OnTenths(float v) {
  float tenths = std::round(v * 10.0f);
  // Only float error is repaired: 0.2 + 0.1 lands within 0.001 of 3 tenths and becomes 0.3, while
  // 0.35 is half a tenth away and stays 0.35.
  if (std::fabs(v * 10.0f - tenths) < 1e-3f) v = tenths / 10.0f;
  return std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

// A volume off the tenths keeps its offset until the limit: 0.75 goes to 0.85, then 0.95, then
// exactly 1.
float OptionsUI::StepUp(float volume) { return volume >= 0.9f ? 1.0f : OnTenths(volume + 0.1f); }

float OptionsUI::StepDown(float volume) { return volume <= 0.1f ? 0.0f : OnTenths(volume - 0.1f); }

int OptionsUI::VolumeToCount(float volume) {
  // Adding 0.5 before the floor rounds halves up: 0.75 gives 7.5 + 0.5 = 8, shown as 80.
  return 10 * static_cast<int>(std::floor(static_cast<double>(volume) * 10.0 + 0.5));
}

std::string OptionsUI::TrimCode(std::string_view text) { return std::string(sl::utf8::Trim(text)); }

void OptionsUI::OnInit(const std::any& userData) {
  UGUIForm::OnInit(userData);
  if (ModuleComponent* modules = MainGame::Module()) sdkModule = modules->GetModule<ExchangeCodeModule>();
  if (GetSvrDataComponent* store = MainGame::GetSvrData()) {
    playerProfile = store->Get<PlayerProfile>(UserDataType::PlayerProfile);
  }
  auto text = [this](const char* path) -> sl::Text* {
    sl::GameObject* go = Owner().Find(path);
    return go ? go->GetComponent<sl::Text>() : nullptr;
  };
  informState = Owner().Find("Panel/informState");
  MusicAdd = Owner().Find("Panel/MusicAdd");
  MusicSub = Owner().Find("Panel/MusicSub");
  SoundAdd = Owner().Find("Panel/SoundAdd");
  SoundSub = Owner().Find("Panel/SoundSub");
  MusicCount = text("Panel/MusicCount");
  SoundCount = text("Panel/SoundCount");
  ExchangeCodeObject = Owner().Find("Panel/ExchangeCode");
  ExchangeCode = ExchangeCodeObject ? ExchangeCodeObject->GetComponent<sl::InputField>() : nullptr;
  ExchangeBtn = Owner().Find("Panel/ExchangeBtn");
  CloseBtn = Owner().Find("Panel/CloseBtn");
  if (sl::GameObject* bar = Owner().Find("Panel/informState/informScrollbar")) {
    informScrollbar = bar->GetComponent<sl::Slider>();
  }

  MakeMask(Owner(), {}, 125);
  auto bind = [](sl::GameObject* go, const char* name, std::function<void()> action) {
    if (go) {
      UIExtension::SetClick(*go, std::move(action));
    } else {
      sl::Log::Error(std::string("OptionsUI: the layout has no Panel/") + name + ".");
    }
  };
  bind(MusicAdd, "MusicAdd", [this] { OnMusicAdd(); });
  bind(MusicSub, "MusicSub", [this] { OnMusicSub(); });
  bind(SoundAdd, "SoundAdd", [this] { OnSoundAdd(); });
  bind(SoundSub, "SoundSub", [this] { OnSoundSub(); });
  bind(informState, "informState", [this] { OnInformClick(); });
  bind(ExchangeBtn, "ExchangeBtn", [this] { OnExchangeClick(); });
  bind(CloseBtn, "CloseBtn", [this] { Close(); });
  // Must follow the text lookups, because refreshData skips a label that is still null.
  refreshData();
}

void OptionsUI::OnOpen(const std::any& userData) {
  UGUIForm::OnOpen(userData);
  ShowInform();
  MainGamePlatform* platform = MainGame::Resolve<MainGamePlatform>();
  // Read at each opening, so a changed flag takes effect the next time the form opens; without a
  // platform object the gift-code field and button are hidden.
  bool offered = platform && platform->IsOpenExchangFlag;
  if (ExchangeCodeObject) ExchangeCodeObject->SetActive(offered);
  if (ExchangeBtn) ExchangeBtn->SetActive(offered);
}

void OptionsUI::refreshData() {
  sl::SoundManager* sound = MainGame::Sound();
  float music = SoundExtension::GetVolume(sound, kMusicGroup);
  float effects = SoundExtension::GetVolume(sound, kSoundGroup);
  if (MusicCount) MusicCount->SetText(std::to_string(VolumeToCount(music)));
  if (SoundCount) SoundCount->SetText(std::to_string(VolumeToCount(effects)));
  if (playerProfile) {
    playerProfile->ChangeFloatValue(IdType::Music, music, true, false);
    playerProfile->ChangeFloatValue(IdType::Sound, effects, true, false);
  }
}

void OptionsUI::StepGroup(const char* group, bool up) {
  sl::SoundManager* sound = MainGame::Sound();
  float v = SoundExtension::GetVolume(sound, group);
  // The step starts from the group's real volume, not from the rounded number on screen: 0.75
  // shows 80 but steps up to 0.85.
  SoundExtension::SetVolume(sound, group, up ? StepUp(v) : StepDown(v));
}

void OptionsUI::OnMusicAdd() {
  StepGroup(kMusicGroup, true);
  refreshData();
}

void OptionsUI::OnMusicSub() {
  StepGroup(kMusicGroup, false);
  refreshData();
}

void OptionsUI::OnSoundAdd() {
  // Differences between the groups last until a limit levels them: 0.5 and 0.8 go to 0.6 and 0.9,
  // then to 0.7 and 1.
  for (const char* g : {kMQHAudioGroup, kSoundGroup, kUISoundGroup}) StepGroup(g, true);
  refreshData();
}

void OptionsUI::OnSoundSub() {
  for (const char* g : {kMQHAudioGroup, kSoundGroup, kUISoundGroup}) StepGroup(g, false);
  refreshData();
}

void OptionsUI::ShowInform() {
  if (!informScrollbar) return;
  int inform = playerProfile ? playerProfile->GetIntValue(IdType::Inform) : 0;
  informScrollbar->SetMinValue(0);
  informScrollbar->SetMaxValue(1);
  // Set without notifying, so that redrawing the switch does not pass for a change made by the
  // player.
  informScrollbar->SetValueWithoutNotify(inform == 1 ? 1.0f : 0.0f);
}

void OptionsUI::OnInformClick() {
  if (!playerProfile) {
    sl::Log::Error("OptionsUI: there is no player record; the notification switch does not change.");
    return;
  }
  // Uses the same test as ShowInform: any value other than 1 shows as off, and a click turns it
  // into 1.
  int inform = playerProfile->GetIntValue(IdType::Inform) == 1 ? 0 : 1;
  playerProfile->ChangeIntValue(IdType::Inform, inform, true, false);
  ShowInform();
}

void OptionsUI::OnExchangeClick() {
  if (!ExchangeCode) return;
  std::string code = TrimCode(ExchangeCode->GetText());
  // An empty or all-blank entry ends here, with no request and no message.
  if (code.empty()) return;
  if (!sdkModule) {
    sl::Log::Error("OptionsUI: there is no gift-code module; the code is not sent.");
    return;
  }
  sdkModule->Redeem(code);
}

}  // namespace game
