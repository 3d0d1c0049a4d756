/*
 * Gives the schedule forms null-tolerant access to layout objects, texts, sprites, stored records
 * and the module. The layout helpers build on each other: a path yields an object, the object its
 * text, and a null at one step passes through to the next, so forms can chain them unchecked. The
 * record helpers ask MainGame again on each call and keep no pointer between calls.
 */
#include "game/schedule/ScheduleFormKit.h"

#include <any>
#include <memory>

#include "game/data/UserDataType.h"
#include "game/schedule/NPCFavorProfile.h"
#include "game/schedule/ScheduleModule.h"
#include "game/schedule/ScheduleProfile.h"
#include "game/data/PlayerProfile.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/shell/MainGame.h"
#include "game/shell/ModuleComponent.h"
#include "platform/core/Log.h"
#include "platform/framework/ResourceManager.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game::schedulekit {

sl::GameObject* Child(sl::GameObject& root, const std::string& path, const char* form) {
  sl::GameObject* go = root.Find(path);
  if (!go) sl::Log::Warning(std::string(form) + ": the layout has no '" + path + "'.");
  return go;
}

// A text on the object itself wins over one found among its children.
sl::Text* TextOf(sl::GameObject* go) {
  if (!go) return nullptr;
  if (auto* t = go->GetComponent<sl::Text>()) return t;
  return go->GetComponentInChildren<sl::Text>(true);
}

sl::Text* TextAt(sl::GameObject& root, const std::string& path, const char* form) {
  return TextOf(Child(root, path, form));
}

void SetText(sl::Text* text, const std::string& value) {
  if (text) text->SetText(value);
}

void SetText(sl::GameObject* go, const std::string& value) { SetText(TextOf(go), value); }

// A missing text and a blank one both read as an empty string, so callers cannot tell them apart.
std::string GetText(sl::GameObject* go) {
  sl::Text* t = TextOf(go);
  return t ? t->GetText() : std::string();
}

void LoadSprite(sl::Image* image, const std::string& asset) {
  auto* resources = MainGame::Resource();
  if (!image || !resources || asset.empty()) return;
  // The load may finish after the form has closed, so the callback keeps a weak reference and asks
  // for the image again instead of holding a raw pointer that could dangle.
  sl::WeakRef<sl::Image> target(image);
  resources->LoadAsset(asset, 100,
                       {[target](const std::string& path, std::shared_ptr<const sl::Asset>, double, const std::any&) {
                          if (sl::Image* img = target.Get()) img->SetSprite(path);
                        },
                        [](const std::string& path, sl::LoadResourceStatus, const std::string&, const std::any&) {
                          sl::Log::Error("sprite load failed: " + path);
                        }});
}

ScheduleModule* Module() {
  auto* modules = MainGame::Module();
  return modules ? modules->GetModule<ScheduleModule>() : nullptr;
}

ScheduleProfile* Schedules() {
  auto* store = MainGame::GetSvrData();
  return store ? store->Get<ScheduleProfile>(UserDataType::ScheduleProfile) : nullptr;
}

PlayerProfile* Player() {
  auto* store = MainGame::GetSvrData();
  // Null before the stored records exist or when this record is absent; callers have to check.
  return store ? store->Get<PlayerProfile>(UserDataType::PlayerProfile) : nullptr;
}

NPCFavorProfile* Favor() {
  auto* store = MainGame::GetSvrData();
  return store ? store->Get<NPCFavorProfile>(UserDataType::NPCFavorProfile) : nullptr;
}

void SaveSchedules() {
  if (auto* store = MainGame::GetSvrData()) store->Save(UserDataType::ScheduleProfile);
}

}  // namespace game::schedulekit
