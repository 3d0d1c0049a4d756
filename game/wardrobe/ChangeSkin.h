#pragma once
// The performer on the main scene: one skeleton figure wearing a combined
// skin ("character-base") built from the body skin and one skin per worn
// part, in a fixed order: Suti, hair, clothes, then earrings, necklace,
// special item and suit piece when worn, then the expression.
//
// It sits on the scene's "CharacterModel". When it starts it loads the
// skeleton data; the main scene asks it to dress (Dress) the first time the
// model is shown, and the performer counts as ready only once the data has
// loaded and the worn parts from the player's record are on. A failed load
// is reported and the performer never counts as ready.
//
// The figure is a skeleton graphic on the model's child "Figure" (made when
// missing): it draws each slot's attachment on its bone, back to front, and
// steps the idle animation every frame. Its scale fits the skeleton's
// 400 x 800 body to the Figure's rectangle.
//
// Worn names come from the player's record, which the game server may send
// back changed, and from other players' records for visits. Each name is
// looked up in the skeleton data and never used as a path: a part whose
// name is not there is shown with its default (hair and clothes) or empty
// (the rest), with a warning; the stored name is left as it is. Backgrounds
// and light effects are accepted only as the Names of the wardrobe's Scene
// and Lighting rows.
#include <array>
#include <functional>
#include <map>
#include <string_view>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Component.h"
#include "platform/scene/WeakRef.h"
#include "platform/skeleton/SkeletonData.h"
#include "platform/skeleton/SkeletonInstance.h"
#include "platform/skeleton/Skin.h"

namespace sl {
class SkeletonGraphic;
}

namespace game {

class PlayerProfile;

class ChangeSkin : public sl::Cloneable<ChangeSkin, sl::Behaviour> {
 public:
  enum class ItemType : int {
    Hair = 0,
    Clothes = 1,
    Earring = 2,
    Necklace = 3,
    Scene = 4,
    Lighting = 5,
    Suit = 6,
    Special = 7,
    Expression = 8,
  };
  enum class AnimType : int { None = 0, idle = 1 };

  static constexpr const char* kSkeletonAsset = "Assets/GameResources/Models/MainModel/Nvzhujue_SkeletonData.json";
  static constexpr const char* kDecoderKey = "SkeletonData";
  static constexpr const char* kCombinedSkinName = "character-base";
  static constexpr const char* kBodySkin = "Suti";
  static constexpr const char* kDefaultHair = "BaiT_toufa";
  static constexpr const char* kDefaultClothes = "BaiT_yifu";
  static constexpr const char* kVisitEarring = "BaiT_ershi";
  static constexpr const char* kVisitNecklace = "BaiT_xianglian";
  static constexpr const char* kDefaultScene = "SceneTextures/1";
  static constexpr int kAssetPriority = 100;

  ChangeSkin() = default;
  ChangeSkin(const ChangeSkin& other) : Cloneable(other) {}
  ~ChangeSkin() override;

  std::string TypeName() const override { return "ChangeSkin"; }

  // The model of the main scene (null when there is none).
  static ChangeSkin* changeSkin();
  // The part named as the clothes rows name it ("Hair", ...); none for
  // anything else.
  static std::optional<ItemType> ParseItemType(const std::string& name);
  static const char* ItemTypeName(ItemType type);

  // Dresses the model from the player's record once the skeleton data is
  // there (at once when it is), then tells the stage it is ready; a failed
  // load is told to the stage instead. Later calls change nothing.
  void Dress();

  void Equip(const std::string& itemSkin, ItemType itemType);
  void UpdateCombinedSkin(bool bIsChangeSkin);
  void AddEquipmentSkinsTo(sl::Skin& combinedSkin);
  void UpdateCharacterSkin();
  void UpdateSceneAndLighting();
  // For a visit with another player's record; given the player's own
  // record, dresses the model in the player's clothes again with the rule
  // of the start and stores nothing.
  void UpdateOhterPlayerCharacterSkin(PlayerProfile& playerProfile);
  void ChangeAnim(AnimType type);
  static std::string GetAnimName(AnimType type);

  // Gives the model its skeleton data without loading the asset (a model
  // made outside the main scene, the benchmark); a dress asked for goes on.
  void SetSkeletonData(std::shared_ptr<const sl::SkeletonData> data) { OnDataLoaded(std::move(data)); }
  // The body every picture is drawn to fit, in skeleton units.
  static constexpr float kCanvasWidth = 400.f;
  static constexpr float kCanvasHeight = 800.f;

  // Whether a name is a skin of the loaded skeleton data.
  bool HasSkin(const std::string& name) const;
  // Whether a background or light effect is one the wardrobe offers.
  static bool IsSceneName(const std::string& path);
  static bool IsLightingName(const std::string& path);

  bool DataLoaded() const { return data_ != nullptr; }
  bool LoadFailed() const { return loadFailed_; }
  bool Dressed() const { return dressed_; }
  bool Visiting() const { return visiting_; }
  // The figure's state (null until the data is there).
  sl::SkeletonInstance* Skeleton() const;
  sl::SkeletonGraphic* Graphic() const { return graphic_.Get(); }
  const sl::Skin& characterSkin() const { return characterSkin_; }

  // The skin name worn on each part; "0" or empty: nothing there.
  std::string Hair, Clothes, Earring, Necklace, Special, Suit, Suti, Expression;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void OnDataLoaded(std::shared_ptr<const sl::SkeletonData> data);
  void OnDataFailed(const std::string& reason);
  void DressNow();
  // The skeleton graphic under "Figure" that draws the figure.
  sl::SkeletonGraphic* MakeGraphic();
  PlayerProfile* Profile();
  // The skin to add for a part: the name, or the fallback when the data
  // has no such skin (warned once per name).
  std::string Checked(const std::string& name, const char* part, const std::string& fallback);
  void Store(int idType, const std::string& value);

  std::shared_ptr<const sl::SkeletonData> data_;
  sl::WeakRef<sl::SkeletonGraphic> graphic_;
  sl::Skin characterSkin_{kCombinedSkinName};
  PlayerProfile* PlayerProfile_ = nullptr;
  std::set<std::string> warned_;
  std::string failReason_;
  bool loading_ = false;
  bool loadFailed_ = false;
  bool dressAsked_ = false;
  bool dressed_ = false;
  bool visiting_ = false;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace game
