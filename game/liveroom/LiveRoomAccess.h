/*
 * Gives the live room's code null-tolerant access to the shell's services and to layout children.
 * The services are looked up anew on each call and nothing is cached, so a missing one yields
 * null, zero or no action. The text and activity setters accept null as well, which lets a form
 * pass on the result of a failed lookup unchecked.
 */
#pragma once
// Small lookups the live room's forms share: the two records they change,
// the data module, toasts and children of a layout by path.
#include <any>
#include <string>
#include <vector>

#include "game/data/PlayerProfile.h"
#include "game/liveroom/MQHAnaDataModule.h"
#include "game/liveroom/MQHProfile.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/shell/MainGame.h"
#include "game/shell/ModuleComponent.h"
#include "game/shell/TimeComponent.h"
#include "game/ui/UIExtension.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"
#include "platform/uimanager/UIManager.h"

namespace game::liveroom {

inline MQHProfile* Celebrity() { return MQHAnaDataModule::Profile(); }

// Null while the server data store is missing, so callers must check before reading the record.
inline PlayerProfile* Player() {
  auto* store = MainGame::GetSvrData();
  return store ? store->Get<PlayerProfile>(UserDataType::PlayerProfile) : nullptr;
}

inline MQHAnaDataModule* DataModule() {
  auto* modules = MainGame::Module();
  return modules ? modules->GetModule<MQHAnaDataModule>() : nullptr;
}

// Changes are made in place through the pointer from Celebrity(); this call then hands the record
// to the store for saving.
inline void SaveCelebrity() {
  if (auto* store = MainGame::GetSvrData()) store->Save(UserDataType::MQHProfile);
}

// Prefers the game's time component and falls back to the runtime's UTC clock; 0 means that
// neither exists.
inline int64_t NowMs() {
  if (auto* time = MainGame::Time()) return time->CurrentTimeStamp();
  sl::Runtime* rt = MainGame::Runtime();
  return rt ? rt->clock().UtcNowMs() : 0;
}

inline void Toast(const std::string& text) {
  if (auto* ui = MainGame::UI()) {
    UIExtension::OpenTips(*ui, std::vector<std::any>{text});
  } else {
    sl::Log::Warning("Live room: no form layer for the toast " + text);
  }
}

// The receiver must cast the std::any to the exact type passed in: a T* does not come out as a
// const T*.
inline void Open(UIType type, std::any data = {}) {
  if (auto* ui = MainGame::UI()) UIExtension::OpenUIForm(*ui, type, std::move(data));
}

// The child at `path`, logged when the layout lacks it.
inline sl::GameObject* ChildAt(sl::GameObject& root, const char* path, const char* who) {
  sl::GameObject* go = root.Find(path);
  // The recursive search runs only when the direct path fails, so an exact path wins over a deeper
  // child.
  if (!go) go = root.FindChildRecursive(path);
  if (!go) sl::Log::Warning(std::string(who) + ": the layout has no '" + path + "'.");
  return go;
}

// Null has two causes: a missing child, which is logged, or a child without a Text, which is not.
inline sl::Text* TextAt(sl::GameObject& root, const char* path, const char* who) {
  sl::GameObject* go = ChildAt(root, path, who);
  return go ? go->GetComponent<sl::Text>() : nullptr;
}

inline void SetText(sl::Text* text, const std::string& value) {
  if (text) text->SetText(value);
}

inline void SetActive(sl::GameObject* go, bool active) {
  if (go) go->SetActive(active);
}

}  // namespace game::liveroom
