#pragma once
// The settings form: music and sound volume in steps of a tenth, the
// notification switch and, while the platform switch offers gift codes, the
// gift-code entry. A granted gift pack is applied at once.
//
// Layout: "Panel/MusicAdd", "Panel/MusicSub", "Panel/SoundAdd",
// "Panel/SoundSub" (clickable), "Panel/MusicCount", "Panel/SoundCount"
// (texts), "Panel/informState" (clickable, with the Slider
// "informScrollbar" under it used as a two-position switch),
// "Panel/ExchangeCode" (InputField), "Panel/ExchangeBtn", "Panel/CloseBtn".
//
// The music step changes the "Music" group; the sound step changes
// "MQHAudio", "Sound" and "UISound", each from its own volume; the form shows
// and keeps (player attributes Music and Sound) the "Music" and "Sound"
// volumes. Volumes go through SoundExtension, which keeps them in the
// settings store.
//
// The typed gift code goes to ExchangeCodeModule, which sends it only as a
// member of the JSON body of the request (never inside an address, never to
// the log) and grants the pack and shows the answer when the reply comes,
// also when the form has been closed meanwhile.
#include <any>
#include <string>
#include <string_view>

#include "game/ui/UGUIForm.h"
#include "platform/scene/Component.h"

namespace sl {
class GameObject;
class InputField;
class Slider;
class Text;
}  // namespace sl

namespace game {

class ExchangeCodeModule;
class PlayerProfile;

class OptionsUI : public sl::Cloneable<OptionsUI, UGUIForm> {
 public:
  static constexpr const char* kMusicGroup = "Music";
  static constexpr const char* kMQHAudioGroup = "MQHAudio";
  static constexpr const char* kSoundGroup = "Sound";
  static constexpr const char* kUISoundGroup = "UISound";

  OptionsUI() = default;
  OptionsUI(const OptionsUI& other) : Cloneable(other) {}

  void OnInit(const std::any& userData) override;
  void OnOpen(const std::any& userData) override;

  void OnMusicAdd();
  void OnMusicSub();
  void OnSoundAdd();
  void OnSoundSub();
  void OnInformClick();
  void OnExchangeClick();

  // One step of a volume: up to 1 (from 0.9 or more), down to 0 (from 0.1
  // or less), otherwise by a tenth.
  static float StepUp(float volume);
  static float StepDown(float volume);
  // 10 x the nearest whole number to 10 x volume, halves up: 0.7 shows 70.
  static int VolumeToCount(float volume);
  // White space cut from both ends (sl::utf8::Trim: full-width space included).
  static std::string TrimCode(std::string_view text);

 private:
  void refreshData();
  void ShowInform();
  void StepGroup(const char* group, bool up);

  sl::GameObject* informState = nullptr;
  sl::GameObject* MusicAdd = nullptr;
  sl::GameObject* MusicSub = nullptr;
  sl::GameObject* SoundAdd = nullptr;
  sl::GameObject* SoundSub = nullptr;
  sl::Text* MusicCount = nullptr;
  sl::Text* SoundCount = nullptr;
  sl::InputField* ExchangeCode = nullptr;
  sl::GameObject* ExchangeCodeObject = nullptr;
  sl::GameObject* ExchangeBtn = nullptr;
  sl::GameObject* CloseBtn = nullptr;
  sl::Slider* informScrollbar = nullptr;

  PlayerProfile* playerProfile = nullptr;
  ExchangeCodeModule* sdkModule = nullptr;
};

}  // namespace game
