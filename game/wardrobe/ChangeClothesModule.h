#pragma once
// The clothes module: which clothes are unlocked, unlocking them when their
// condition comes true, and the lookups the wardrobe forms use.
//
// A condition cell is "|"-joined integers, the first its kind: 0 free;
// 1024..1029 item level (kind, level); 9001 main story (kind, plot,
// section); 1045 suit level (kind, suit, level); 1057 video views (kind,
// count; unlocked only by a reward); 2001 or 2002 NPC favour (kind, NPC,
// 2002, level). Both favour kinds read alike and NPC type 4 is the
// celebrity, whose favour level is the live room's; the unlock pass and the
// lock tip share that reading so the tables need only agree with it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/IdType.h"
#include "game/shell/BaseModule.h"
#include "game/tools/ToolsSeams.h"
#include "platform/framework/DataTable.h"

namespace sl {
class GameEventArgs;
}

namespace game {

class ChangeClothesPrototype;
class ChangeClothesPlusPrototype;
class PlayerProfile;
class MQHProfile;
class NPCFavorProfile;
class AVGProfile;
class SuitProfile;

class ChangeClothesModule : public BaseModule, public IRewardSkinUnlocker {
 public:
  // The NPC type whose favour is the celebrity's live-room favour level.
  static constexpr int kCelebrityNpcType = 4;

  void OnLoad() override;
  void Release() override;

  // Once at main-game entry, after the records are loaded.
  void InitProfile();

  // The unlock pass for one kind of change.
  void checkChangeValue(IdType type);
  // The story reached an ending (the story's end event calls this).
  void checkAVGChangeValue();

  // False when the id was unlocked already.
  bool UnlockSkin(int id, bool isShowDialog, bool isShowEff);
  // A gift pack's or gift code's clothes: UnlockSkin(id, false, false).
  // Reads the stored list first when that has not happened yet, so an early
  // reward never overwrites it.
  void UnlockRewardSkin(int clothesId) override;
  void SkinToRedDot(const ChangeClothesPrototype& changeClothesPrototype);
  bool CheckUnlockSkin(int id) const;
  const ChangeClothesPrototype* GetSkinPrototype(int id) const;
  bool CheckSkinBeUsedById(int id) const;
  // The rows of one part ("Hair", "Clothes", ...), unlocked ones first.
  std::vector<const ChangeClothesPrototype*> GetPrototypes(std::string_view itemType) const;
  // The same by the part's number (Hair 0 .. Expression 8).
  std::vector<const ChangeClothesPrototype*> GetPrototypes(int itemType) const;
  std::vector<const ChangeClothesPlusPrototype*> GetSuitPrototypes() const;

  // Whether a clothes row can be worn: free, or unlocked.
  bool IsAvailable(int id) const;
  // Whether an outfit set can be worn: free, or every piece unlocked (an
  // empty piece list counts as unlocked).
  bool IsSuitAvailable(const ChangeClothesPlusPrototype& set) const;
  // Whether a condition cell holds now (free cells hold; video-view cells
  // and unknown kinds never do).
  bool IsConditionMet(std::string_view cell) const;
  // The lock tip of a condition cell ("衣服部件等级到达Lv5后解锁", ...);
  // nothing for a free cell or a kind without a tip.
  std::optional<std::string> GetLockTip(std::string_view cell) const;
  // The lock tip of a clothes row; nothing when it is available.
  std::optional<std::string> GetLockTipById(int id) const;

  const std::vector<int>& UnlockedList() const { return unlockSkinList; }

  static const char* ItemTypeName(int itemType);

 private:
  void checkAttributeChangeValue(const sl::GameEventArgs& e);
  void checkSuitLevelChangeValue(const sl::GameEventArgs& e);
  void BindTables();
  int FavourOf(int npc) const;
  void StoreList();

  const sl::DataTable<ChangeClothesPrototype>* changeClothesPrototypes = nullptr;
  const sl::DataTable<ChangeClothesPlusPrototype>* changeClothesPlusPrototypes = nullptr;
  PlayerProfile* playerProfile = nullptr;
  MQHProfile* mQHProfile = nullptr;
  NPCFavorProfile* nPCFavorProfile = nullptr;
  AVGProfile* aVGProfile = nullptr;
  SuitProfile* suitProfile = nullptr;
  std::vector<int> unlockSkinList;
  bool listLoaded_ = false;
};

}  // namespace game
