#pragma once
// Small helpers the schedule forms share: finding children of a layout,
// setting texts, making a button clickable or not (its interactable state and
// its click trigger together), loading a sprite by asset path, and reaching
// the records and the module. Missing children are logged once by the form
// that looks them up and then skipped.
#include <string>

#include "game/ui/FormKit.h"
#include "platform/scene/WeakRef.h"

namespace sl {
class GameObject;
class Image;
class Text;
}  // namespace sl

namespace game {

class ScheduleModule;
class ScheduleProfile;
class PlayerProfile;
class NPCFavorProfile;

namespace schedulekit {

sl::GameObject* Child(sl::GameObject& root, const std::string& path, const char* form);
sl::Text* TextOf(sl::GameObject* go);
sl::Text* TextAt(sl::GameObject& root, const std::string& path, const char* form);
void SetText(sl::Text* text, const std::string& value);
void SetText(sl::GameObject* go, const std::string& value);
std::string GetText(sl::GameObject* go);
using formkit::Clickable;
using formkit::SetActive;
using formkit::SetClickable;
using formkit::Toast;
// Loads a sprite (priority 100) into the image once it arrives; a failure
// logs the asset at error level and leaves the image as it was. The asset is
// confined to the content root by the loader.
void LoadSprite(sl::Image* image, const std::string& asset);

ScheduleModule* Module();
ScheduleProfile* Schedules();
PlayerProfile* Player();
NPCFavorProfile* Favor();
void SaveSchedules();

}  // namespace schedulekit
}  // namespace game
