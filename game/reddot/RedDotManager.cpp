/*
 * Holds the lit ids and the seen-once ids in memory and writes both back to the player profile
 * after a change. Init loads the lists and subscribes to the open and close events, whose handlers
 * forward to openRedDot and CloseRedDot. Those two change the lit list, post the check event and
 * then save, so a listener asking CheckRedDotOpen finds the list already updated.
 */
#include "game/reddot/RedDotManager.h"

#include <algorithm>
#include <memory>

#include "game/data/IdType.h"
#include "game/data/PlayerProfile.h"
#include "game/data/UserDataType.h"
#include "game/reddot/RedDotEvents.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/shell/MainGame.h"
#include "game/tools/TextCodec.h"
#include "platform/core/Log.h"
#include "platform/framework/EventPool.h"

namespace game {
namespace {

bool Contains(const std::vector<int>& list, int id) { return std::find(list.begin(), list.end(), id) != list.end(); }

}  // namespace

RedDotManager::~RedDotManager() { Unsubscribe(); }

// Looked up afresh on each use rather than cached; null when there is no server data store, and
// callers test for that.
PlayerProfile* RedDotManager::Profile() {
  auto* store = MainGame::GetSvrData();
  return store ? store->Get<PlayerProfile>(UserDataType::PlayerProfile) : nullptr;
}

std::string RedDotManager::ListText(const std::vector<int>& ids) {
  if (ids.empty()) return kEmptyListText;
  return TextCodec::ListToString(ids);
}

// Keeps the first of any repeated id, in stored order: "2|10|2|-1" gives [2, 10].
std::vector<int> RedDotManager::ParseList(const std::string& text) {
  std::vector<int> out;
  for (int id : TextCodec::StringToList<int>(text, '|')) {
    if (id >= 0 && !Contains(out, id)) out.push_back(id);
  }
  return out;
}

void RedDotManager::Init() {
  RedAllOpenId_.clear();
  RedIsOpenedId_.clear();
  if (PlayerProfile* profile = Profile()) {
    RedAllOpenId_ = ParseList(profile->GetStringValue(IdType::RedDot));
    RedIsOpenedId_ = ParseList(profile->GetStringValue(IdType::RedDotOnlyOne));
  } else {
    sl::Log::Warning("RedDotManager: no player record; red dots start empty.");
  }
  Subscribe();
}

void RedDotManager::Shutdown() { Unsubscribe(); }

// The flag keeps a second Init from registering the handlers twice. With no pool it stays false,
// so a later Init can try again.
void RedDotManager::Subscribe() {
  if (subscribed_) return;
  sl::EventPool* pool = MainGame::Event();
  if (!pool) {
    sl::Log::Warning("RedDotManager: no event pool; red-dot events are not heard.");
    return;
  }
  pool->Subscribe(RedDotOpenEventArgs::EventId(), this, [this](const sl::GameEventArgs& e) { openRedDoEvent(e); });
  pool->Subscribe(RedDotCloseEventArgs::EventId(), this, [this](const sl::GameEventArgs& e) { closeRedDoEvent(e); });
  subscribed_ = true;
}

void RedDotManager::Unsubscribe() {
  if (!subscribed_) return;
  subscribed_ = false;
  if (sl::EventPool* pool = MainGame::Event()) pool->UnsubscribeOwner(this);
}

void RedDotManager::openRedDoEvent(const sl::GameEventArgs& e) {
  // The cast relies on this handler being registered under RedDotOpenEventArgs::EventId() alone.
  openRedDot(static_cast<const RedDotOpenEventArgs&>(e).RedDotId);
}

void RedDotManager::closeRedDoEvent(const sl::GameEventArgs& e) {
  // Passing false keeps the id out of the seen list, so a clear by event lets it be lit again
  // later.
  CloseRedDot(static_cast<const RedDotCloseEventArgs&>(e).RedDotId, false);
}

void RedDotManager::openRedDot(int id) {
  if (id < 0) {
    sl::Log::Warning("RedDotManager: red-dot id " + std::to_string(id) + " is not an id; nothing lit.");
    return;
  }
  // An id already lit or already seen is dropped with no event and no save, which also keeps the
  // lit list free of duplicates.
  if (Contains(RedIsOpenedId_, id) || Contains(RedAllOpenId_, id)) return;
  RedAllOpenId_.push_back(id);
  PostCheck(true);
  SaveRedDotData();
}

void RedDotManager::CloseRedDot(int id, bool isOnlyOne) {
  auto it = std::find(RedAllOpenId_.begin(), RedAllOpenId_.end(), id);
  if (it == RedAllOpenId_.end()) return;
  RedAllOpenId_.erase(it);
  PostCheck(false);
  if (isOnlyOne) setOnlyOneRedDot(id);
  SaveRedDotData();
}

// The seen list wins: setOnlyOneRedDot does not take an id out of the lit list, so an id can be in
// both, and it must then read as not lit.
bool RedDotManager::CheckRedDotOpen(int id) const {
  if (Contains(RedIsOpenedId_, id)) return false;
  return Contains(RedAllOpenId_, id);
}

bool RedDotManager::checkIsOpenedId(int id) const { return Contains(RedIsOpenedId_, id); }

void RedDotManager::setOnlyOneRedDot(int id) {
  if (Contains(RedIsOpenedId_, id)) return;
  RedIsOpenedId_.push_back(id);
  SaveRedDotData();
}

// Writes both lists together, then saves the whole profile record. Without a profile the change
// lives on in memory only.
void RedDotManager::SaveRedDotData() {
  PlayerProfile* profile = Profile();
  if (!profile) {
    sl::Log::Warning("RedDotManager: no player record; the red dots are not saved.");
    return;
  }
  profile->ChangeStringValue(IdType::RedDot, ListText(RedAllOpenId_), true, false);
  profile->ChangeStringValue(IdType::RedDotOnlyOne, ListText(RedIsOpenedId_), true, false);
  if (auto* store = MainGame::GetSvrData()) store->Save(UserDataType::PlayerProfile);
}

void RedDotManager::PostCheck(bool isOpen) {
  if (sl::EventPool* pool = MainGame::Event()) pool->Fire(std::make_shared<RedDotItemCheckEventArgs>(isOpen), this);
}

}  // namespace game
