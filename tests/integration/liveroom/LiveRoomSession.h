/*
 * Finds forms, widgets, dialogs and the celebrity's record in the running game, and counts the
 * events it posts. The lookups start from the game's UI manager on each call and keep nothing, so
 * a test can poll them while it steps the session and use them again after a restart. Ears is the
 * exception: it gathers events from its construction on, so it has to exist before the action it
 * is to hear.
 */
#pragma once
// The live room as a returning player meets it: the main-screen session
// (shipped content, the real local game server, a real store on disk),
// booted to the main form, with what the live-room tests look at.
#include <algorithm>
#include <string>
#include <vector>

#include "game/data/IdType.h"
#include "game/data/LiveRoomRows.h"
#include "game/data/PlayerAttributeEvents.h"
#include "game/liveroom/MQHAnaDataModule.h"
#include "game/liveroom/MQHProfile.h"
#include "game/reddot/RedDotEvents.h"
#include "game/uikit/TipUI.h"
#include "platform/framework/DataTableManager.h"
#include "platform/ui/Text.h"
#include "tests/unit/mainscreen/MainScreenSession.h"

namespace liveroomtest {

using mainscreentest::Session;

inline game::MQHProfile* Celebrity() { return game::MQHAnaDataModule::Profile(); }

inline game::UGUIForm* Form(game::UIType type) {
  auto* ui = game::MainGame::UI();
  return ui ? game::UIExtension::GetUIForm(*ui, type) : nullptr;
}

template <class T>
T* FormAs(game::UIType type) {
  // Null both when the form is not there and when its logic is of another type.
  return dynamic_cast<T*>(Form(type));
}

inline bool Up(game::UIType type) {
  game::UGUIForm* f = Form(type);
  // Not the opposite of Gone: a form that is fading out is neither up nor gone, so waiting for a
  // close to finish needs Gone.
  return f && f->Visible() && !f->IsClosingByFade();
}

// Closed, fade included.
inline bool Gone(game::UIType type) {
  game::UGUIForm* f = Form(type);
  return !f || !f->Visible();
}

inline std::string TextOf(game::UIType type, const char* path) {
  game::UGUIForm* f = Form(type);
  sl::GameObject* go = f ? f->Owner().Find(path) : nullptr;
  if (!go && f) go = f->Owner().FindChildRecursive(path);
  sl::Text* t = go ? go->GetComponent<sl::Text>() : nullptr;
  // A missing label gives a marker with its path, so a failed comparison names what was not found.
  return t ? t->GetText() : "<no text " + std::string(path) + ">";
}

inline sl::GameObject* At(game::UIType type, const char* path) {
  game::UGUIForm* f = Form(type);
  if (!f) return nullptr;
  sl::GameObject* go = f->Owner().Find(path);
  return go ? go : f->Owner().FindChildRecursive(path);
}

// The open dialogs' messages.
inline std::vector<game::TipUI*> Dialogs() {
  std::vector<game::TipUI*> out;
  for (sl::UIForm* f : game::MainGame::UI()->GetAllLoadedUIForms()) {
    // Dialogs already fading out are left out, so the list can be empty while one is still on
    // screen.
    if (auto* d = f->LogicAs<game::TipUI>(); d && d->Visible() && !d->IsClosingByFade()) out.push_back(d);
  }
  return out;
}

inline std::string DialogMessage(game::TipUI& d) {
  sl::GameObject* go = d.Owner().FindChildRecursive("Message");
  sl::Text* t = go ? go->GetComponent<sl::Text>() : nullptr;
  return t ? t->GetText() : std::string();
}

inline const game::HaoGanDuPrototype* Level(int id) { return game::MQHProfile::LevelRow(id); }

// Hears what the live room posts: favour level-ups and red dots.
struct Ears {
  Ears() {
    auto* pool = game::MainGame::Event();
    // The handlers capture `this`, which is also the owner key for unsubscribing, so an Ears must
    // stay where it was made.
    pool->Subscribe(game::PlayerAttributeChangeEventArgs::EventId(), this, [this](const sl::GameEventArgs& e) {
      const auto& a = static_cast<const game::PlayerAttributeChangeEventArgs&>(e);
      if (a.ChangeType == game::IdType::NPCFavor) ++levelUps;
    });
    pool->Subscribe(game::RedDotOpenEventArgs::EventId(), this, [this](const sl::GameEventArgs& e) {
      dots.push_back(static_cast<const game::RedDotOpenEventArgs&>(e).RedDotId);
    });
  }
  ~Ears() {
    // The pool is looked up again because a test can end its session while this object lives on.
    if (auto* pool = game::MainGame::Event()) pool->UnsubscribeOwner(this);
  }
  int Dots(int id) const { return static_cast<int>(std::count(dots.begin(), dots.end(), id)); }
  int levelUps = 0;
  std::vector<int> dots;
};

}  // namespace liveroomtest
