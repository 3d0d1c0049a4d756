#pragma once
// What the tools component needs from the rest of the game, as small
// interfaces: where the purse and the income live, how the player is told
// about coins, and who receives the gains of a gift pack. The game connects
// the player profile, the form layer, the stamina manager and the clothes
// module here; tests connect fakes.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/data/IdType.h"
#include "game/data/ToolsRows.h"
#include "game/tools/CoinAmount.h"

namespace sl {
class RenderTexture;
}

namespace game {

// The purse (Coin1, Coin2) and the income per second (SecondCoin1,
// SecondCoin2) of the player record.
class ICoinStore {
 public:
  virtual ~ICoinStore() = default;
  virtual CoinAmount GetPurse() const = 0;
  // Writes both floats, saving the record, without an attribute-change event.
  virtual void SetPurse(const CoinAmount& purse) = 0;
  virtual CoinAmount GetIncome() const = 0;
};

// The form layer, as the money operations use it.
class IMoneyNotices {
 public:
  virtual ~IMoneyNotices() = default;
  // A toast ("金币不足").
  virtual void OpenTips(std::string_view text) = 0;
  // Refresh command 1 of the main form: the purse changed; `unit` is the unit
  // of the purse's exponent, nothing when no unit row has it.
  virtual void RefreshCoin(const std::optional<std::string>& unit) = 0;
};

// The receivers of gift-pack gains other than coins.
class IRewardReceiver {
 public:
  virtual ~IRewardReceiver() = default;
  // PlayerProfile.AddIntValue.
  virtual void AddIntValue(IdType key, int value, bool isSave, bool isNotifyChange) = 0;
  // StaminaManager.ChangeStamina.
  virtual void ChangeStamina(int amount) = 0;
  // ChangeClothesModule.UnlockSkin without the new-clothes form and without
  // the effect; an item already unlocked is left alone there.
  virtual void UnlockSkin(int clothesId) = 0;
};

// Who unlocks clothes for a gift-pack gain. The clothes module is one; the
// reward finds it in the module registry, so the tools know no wardrobe.
class IRewardSkinUnlocker {
 public:
  virtual ~IRewardSkinUnlocker() = default;
  // Unlocks clothes item `clothesId` without the new-clothes form and without
  // the effect, and keeps it; an item unlocked already is left alone.
  virtual void UnlockRewardSkin(int clothesId) = 0;
};

// Who renders the performer's portrait into a texture (the main scene is
// one); the story finds it in the module registry for the speaker portrait.
class IPerformerPortrait {
 public:
  virtual ~IPerformerPortrait() = default;
  // Whether there is a performer on a loaded stage to render.
  virtual bool HasPerformerPortrait() const = 0;
  // Renders the performer once into `texture` one frame later, with the
  // camera at (x, y, z) in the figure's own units (origin at its feet, y up),
  // `size` half the height seen, wearing expression `skinName` (empty: none).
  virtual void PrintPerformerPortrait(std::shared_ptr<sl::RenderTexture> texture, float x, float y, float z,
                                      float size, const std::string& skinName) = 0;
};

// The player's integer attributes (PlayerProfile.GetIntValue).
class IPlayerAttributes {
 public:
  virtual ~IPlayerAttributes() = default;
  virtual int GetIntValue(IdType key) const = 0;
};

// The gift-pack row of an id, or null.
using GiftPackLookup = std::function<const LiBaoRewardPrototype*(int id)>;

// ICoinStore over any profile with the player record's float operations
// (GetFloatValue(IdType), ChangeFloatValue(IdType, float, isSave, isNotifyChange)).
template <class TProfile>
class ProfileCoinStore final : public ICoinStore {
 public:
  explicit ProfileCoinStore(TProfile& profile) : profile_(profile) {}

  CoinAmount GetPurse() const override {
    return CoinAmount(profile_.GetFloatValue(IdType::Coin1), profile_.GetFloatValue(IdType::Coin2));
  }
  void SetPurse(const CoinAmount& purse) override {
    profile_.ChangeFloatValue(IdType::Coin1, purse.Mantissa, true, false);
    profile_.ChangeFloatValue(IdType::Coin2, purse.Exponent, true, false);
  }
  CoinAmount GetIncome() const override {
    return CoinAmount(profile_.GetFloatValue(IdType::SecondCoin1), profile_.GetFloatValue(IdType::SecondCoin2));
  }

 private:
  TProfile& profile_;
};

}  // namespace game
