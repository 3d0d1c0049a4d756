/*
 * Lets tests work on suits and clothes through their modules and then compare memory, disk and
 * events. The constructor builds the economy rig, loads the tables, then the modules, and by
 * default makes the remaining records and enters the main game. With newRecords off, the caller
 * must fill the store and call EnterMainGame before using the records. Changes reach the disk and
 * queued events their listeners as frames run, so tests call Step between acting and checking.
 * RedDots logs from its construction on and must exist before the events it should count.
 */
#pragma once
// The economy rig (records on disk, tools, coin module, forms) with the
// shipped suit and clothes tables, the five records the clothes read, and
// the suit and clothes modules bound as main-game entry binds them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/unit/economy/EconomyRig.h"
#include "game/data/SharedRows.h"
#include "game/data/WardrobeRows.h"
#include "game/liveroom/MQHProfile.h"
#include "game/reddot/RedDotEvents.h"
#include "game/schedule/NPCFavorProfile.h"
#include "game/story/AVGProfile.h"
#include "game/wardrobe/ChangeClothesModule.h"
#include "game/wardrobe/SuitEvents.h"
#include "game/wardrobe/SuitUIModule.h"
#include "platform/ui/Text.h"

namespace wardrobetest {

using economytest::Shipped;
using game::IdType;
using game::UserDataType;

// Loads the wardrobe's shipped tables into a running data-table service.
inline void LoadWardrobeTables(sl::DataTableManager& tables) {
  // A table that fails to load is reported by EXPECT and the others are still tried, so one run
  // names all the broken ones.
  EXPECT_NE(tables.CreateDataTableFromText<game::SuitPrototype>("Suit", Shipped("Suit")), nullptr);
  EXPECT_NE(tables.CreateDataTableFromText<game::SuitPlusPrototype>("SuitPlus", Shipped("SuitPlus")), nullptr);
  EXPECT_NE(tables.CreateDataTableFromText<game::ChangeClothesPrototype>("ChangeClothes", Shipped("ChangeClothes")),
            nullptr);
  EXPECT_NE(tables.CreateDataTableFromText<game::ChangeClothesPlusPrototype>("ChangeClothesPlus",
                                                                               Shipped("ChangeClothesPlus")),
            nullptr);
  EXPECT_NE(tables.CreateDataTableFromText<game::NpcTypeConfigPrototype>("NpcTypeConfig", Shipped("NpcTypeConfig")),
            nullptr);
}

class WardrobeRig {
 public:
  explicit WardrobeRig(economytest::EconomyOptions options = {}) {
    e = std::make_unique<economytest::EconomyRig>(options);
    // The tables go in before the modules are loaded, so the rows are there whenever a module
    // first asks for them.
    LoadWardrobeTables(e->rig->runtime->Get<sl::DataTableManager>());
    suits = e->modules->loadModule<game::SuitUIModule>();
    clothes = e->modules->loadModule<game::ChangeClothesModule>();
    if (options.newRecords) {
      // These three come on top of the records the economy rig makes itself; the clothes module
      // reads them once it is bound.
      for (UserDataType t : {UserDataType::AVGProfile, UserDataType::MQHProfile, UserDataType::NPCFavorProfile}) {
        e->rig->store->New(t);
      }
      EnterMainGame();
    }
  }

  void EnterMainGame() {
    e->EnterMainGame();
    // Follows the economy rig's own entry, and needs all the records to be in the store. The frame
    // after it lets whatever the binding set off settle before a test begins.
    clothes->InitProfile();
    e->Step();
  }

  void Step(int frames = 1) { e->Step(frames); }
  sl::EventPool& Events() { return e->rig->Events(); }
  // Player and Suit hand out pointers owned elsewhere; they are of use only after the main game
  // was entered.
  game::PlayerProfile* Player() const { return e->player; }
  game::SuitProfile* Suit() const { return e->suit; }
  template <class T>
  T* Record(UserDataType t) const {
    return e->rig->store->Get<T>(t);
  }
  std::string Fragments() const { return e->player->GetStringValue(IdType::FragmentNum); }
  // The text as it stands on disk, not in memory.
  std::string OnDisk(UserDataType t) const { return e->rig->kv->GetString(e->rig->store->LocalKey(t)); }

  // The record must exist, as the result of GetRecord is used without a check. The text has the
  // same form as the stored one, so the two can be compared directly.
  std::string InMemory(UserDataType t) const { return e->rig->store->GetRecord(t)->ToSaveString(); }

  // Whether the shared dialog form is open showing this text.
  bool DialogShows(const std::string& text) {
    // A dialog opens over several frames, so a call made right after the action that raises it
    // still finds it.
    Step(3);
    game::UGUIForm* form = game::UIExtension::GetUIForm(*e->ui, game::UIType::DialogForm);
    if (!form) return false;
    for (sl::Text* t : form->Owner().GetComponentsInChildren<sl::Text>(false))
      if (t->GetText().find(text) != std::string::npos) return true;
    return false;
  }

  std::unique_ptr<economytest::EconomyRig> e;
  // Both modules belong to the module manager inside e, and these pointers are valid only as long
  // as e is.
  game::SuitUIModule* suits = nullptr;
  game::ChangeClothesModule* clothes = nullptr;
};

// Red dots lit and cleared, by id.
class RedDots {
 public:
  explicit RedDots(sl::EventPool& pool) : opened_(pool), closed_(pool) {}
  int Opened(int id) const { return Count(opened_.events, id); }
  int Closed(int id) const { return Count(closed_.events, id); }
  // Starts both counts again from zero without giving up the subscriptions.
  void Clear() {
    opened_.events.clear();
    closed_.events.clear();
  }

 private:
  template <class V>
  static int Count(const V& events, int id) {
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise. Events stay in the log, so the count is
    // the total since construction or the last Clear, not whether the dot is lit now.
    for (const auto& ev : events) n += ev.RedDotId == id;
    return n;
  }
  recordstest::EventLog<game::RedDotOpenEventArgs> opened_;
  recordstest::EventLog<game::RedDotCloseEventArgs> closed_;
};

}  // namespace wardrobetest
