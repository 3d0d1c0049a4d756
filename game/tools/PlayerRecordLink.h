#pragma once
// The player record of the player-data store as the tools component's seams
// see it. The record is looked up at every use, so a record replaced by a
// server fetch or a new game is followed and a missing one is a logged no-op
// instead of a dangling reference.
//
// Stamina gains go to the stamina manager (logged when it is missing);
// clothes gains are a logged stand-in until the clothes module is connected.
#include <functional>

#include "game/data/IdType.h"
#include "game/tools/ToolsSeams.h"

namespace game {

class PlayerProfile;

class PlayerRecordLink final : public IRewardReceiver, public IPlayerAttributes {
 public:
  using Source = std::function<PlayerProfile*()>;

  // Without a source the record is MainGame::GetSvrData()'s PlayerProfile.
  explicit PlayerRecordLink(Source source = {});

  // The record now, or null.
  PlayerProfile* Current() const;

  // The float operations ProfileCoinStore needs.
  float GetFloatValue(IdType key) const;
  void ChangeFloatValue(IdType key, float value, bool isSave, bool isNotifyChange);

  int GetIntValue(IdType key) const override;
  void AddIntValue(IdType key, int value, bool isSave, bool isNotifyChange) override;
  void ChangeStamina(int amount) override;
  void UnlockSkin(int clothesId) override;

 private:
  PlayerProfile* Require(const char* what) const;

  Source source_;
};

}  // namespace game
