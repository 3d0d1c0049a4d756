/*
 * Loads the performer's skeleton data and dresses the performer from the player record by joining
 * one named skin per part into a combined skin. Start begins the load and Dress asks for the
 * dressing; whichever completes later leads to DressNow, which reports to WardrobeStage, as does a
 * failed load. After that Equip changes one part, saves it and rebuilds through
 * UpdateCombinedSkin. A visit fills the same part fields from another player's record without
 * saving anything.
 */
#include "game/wardrobe/ChangeSkin.h"

#include <array>

#include "game/data/IdType.h"
#include "game/data/PlayerProfile.h"
#include "game/data/UserDataType.h"
#include "game/data/WardrobeRows.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/shell/MainGame.h"
#include "game/wardrobe/ChangeSkinEvents.h"
#include "game/wardrobe/WardrobeStage.h"
#include "platform/core/Log.h"
#include "platform/framework/DataTableManager.h"
#include "platform/framework/EventPool.h"
#include "platform/framework/ResourceManager.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/SkeletonGraphic.h"
#include "platform/scene/Scene.h"
#include "platform/scene/WeakRef.h"
#include "platform/skeleton/SkeletonData.h"
#include "platform/skeleton/SkeletonInstance.h"

namespace game {

namespace {

constexpr std::array<const char*, 9> kItemTypeNames{"Hair",     "Clothes", "Earring", "Necklace",  "Scene",
                                                    "Lighting", "Suit",    "Special", "Expression"};

sl::WeakRef<ChangeSkin>& Instance() {
  static sl::WeakRef<ChangeSkin> instance;
  return instance;
}

bool Empty(const std::string& name) { return name.empty() || name == "0"; }

bool IsRowName(const char* type, const std::string& name) {
  const sl::DataTableManager* tables = MainGame::DataTable();
  const auto* table = tables ? tables->GetDataTable<ChangeClothesPrototype>() : nullptr;
  if (!table) return false;
  for (const ChangeClothesPrototype* row : table->GetAllDataRows()) {
    if (row->Type == type && row->Name == name) return true;
  }
  return false;
}

// The decoder sits in the resource manager under one key, so a second performer must not add it
// again. LoadAsset and Decoded name the same key in Start.
void RegisterSkeletonDecoder(sl::ResourceManager& resources) {
  if (resources.Decoders()->Has(ChangeSkin::kDecoderKey)) return;
  resources.RegisterDecoder<sl::SkeletonData>(ChangeSkin::kDecoderKey,
                                              [](const sl::Asset& asset, std::string& error) {
                                                return sl::SkeletonData::Parse(asset.Text(), &error, asset.Path());
                                              });
}

}  // namespace

WardrobeStage& WardrobeStage::Current() {
  static WardrobeStage stage;
  return stage;
}

ChangeSkin::~ChangeSkin() = default;

ChangeSkin* ChangeSkin::changeSkin() { return Instance().Get(); }

std::optional<ChangeSkin::ItemType> ChangeSkin::ParseItemType(const std::string& name) {
  for (size_t i = 0; i < kItemTypeNames.size(); ++i) {
    if (name == kItemTypeNames[i]) return static_cast<ItemType>(i);
  }
  return std::nullopt;
}

const char* ChangeSkin::ItemTypeName(ItemType type) {
  // A negative value turns into a huge size_t, so the one upper bound test covers both ends.
  const auto i = static_cast<size_t>(type);
  return i < kItemTypeNames.size() ? kItemTypeNames[i] : "";
}

bool ChangeSkin::IsSceneName(const std::string& path) { return path == kDefaultScene || IsRowName("Scene", path); }

bool ChangeSkin::IsLightingName(const std::string& path) { return path == "0" || IsRowName("Lighting", path); }

// ------------------------------------------------------------- lifecycle

void ChangeSkin::Awake() {
  // A copy made from a template must not share the template's token.
  alive_ = std::make_shared<int>(0);
  // The newest model to wake becomes the instance. OnDestroy clears it only while it still points
  // at the model being destroyed, so an old model going away leaves a newer one in place.
  Instance() = this;
}

void ChangeSkin::Start() {
  if (loading_ || data_) return;
  auto* resources = MainGame::Resource();
  if (!resources) {
    OnDataFailed("there are no resources");
    return;
  }
  RegisterSkeletonDecoder(*resources);
  loading_ = true;
  // The callbacks may run after the model is destroyed, so they hold a weak token and test it
  // before touching this. OnDestroy replaces the token, which expires their copies.
  std::weak_ptr<int> alive = alive_;
  resources->LoadAsset(
      kSkeletonAsset, kAssetPriority,
      {[this, alive](const std::string&, std::shared_ptr<const sl::Asset> asset, double, const std::any&) {
         if (alive.expired()) return;
         std::string error;
         auto data = asset ? asset->Decoded<sl::SkeletonData>(kDecoderKey, &error) : nullptr;
         if (data) {
           OnDataLoaded(std::move(data));
         } else {
           OnDataFailed(error.empty() ? std::string("the data does not read") : error);
         }
       },
       [this, alive](const std::string&, sl::LoadResourceStatus, const std::string& message, const std::any&) {
         if (!alive.expired()) OnDataFailed(message);
       }},
      {}, {}, kDecoderKey);
}

void ChangeSkin::OnDestroy() {
  if (Instance().Address() == this) Instance().Reset();
  alive_ = std::make_shared<int>(0);
}

void ChangeSkin::OnDataLoaded(std::shared_ptr<const sl::SkeletonData> data) {
  loading_ = false;
  data_ = std::move(data);
  // The graphic gets the data before DressNow runs, since UpdateCombinedSkin needs the skeleton
  // instance and would otherwise stop with a warning. If Dress has not been called yet, the data
  // waits for it.
  if (sl::SkeletonGraphic* graphic = MakeGraphic()) graphic->SetSkeletonData(data_);
  if (dressAsked_) DressNow();
}

void ChangeSkin::OnDataFailed(const std::string& reason) {
  loading_ = false;
  loadFailed_ = true;
  failReason_ = reason;
  sl::Log::Error(std::string(kSkeletonAsset) + ": the performer's skeleton data did not load (" + reason +
                 "); the performer cannot be dressed.");
  // Reported here only if Dress was already called; otherwise Dress passes on the kept reason when
  // it comes, so the failure is announced once in either order.
  if (dressAsked_) {
    if (auto& failed = WardrobeStage::Current().PerformerFailed) failed(kSkeletonAsset, reason);
  }
}

void ChangeSkin::Dress() {
  if (dressAsked_) return;
  dressAsked_ = true;
  if (data_) {
    DressNow();
  } else if (loadFailed_) {
    if (auto& failed = WardrobeStage::Current().PerformerFailed) failed(kSkeletonAsset, failReason_);
  }
  // Otherwise the load in flight dresses the model when it completes.
}

void ChangeSkin::DressNow() {
  PlayerProfile_ = Profile();
  if (!PlayerProfile_) sl::Log::Error("ChangeSkin: there is no player record; the performer wears the defaults.");
  UpdateSceneAndLighting();
  UpdateCharacterSkin();
  ChangeAnim(AnimType::idle);
  // Set before ready() is called, so the callback can already ask for a visit, which
  // UpdateOhterPlayerCharacterSkin refuses while dressed_ is false.
  dressed_ = true;
  if (auto& ready = WardrobeStage::Current().PerformerReady) {
    ready();
  } else {
    sl::Log::Warning("ChangeSkin: the performer is dressed, but nobody waits for it.");
  }
}

PlayerProfile* ChangeSkin::Profile() {
  if (PlayerProfile_) return PlayerProfile_;
  auto* store = MainGame::GetSvrData();
  return store ? store->Get<PlayerProfile>(UserDataType::PlayerProfile) : nullptr;
}

void ChangeSkin::Store(int idType, const std::string& value) {
  if (PlayerProfile* profile = Profile()) profile->ChangeStringValue(static_cast<IdType>(idType), value, true, false);
}

// --------------------------------------------------------------- dressing

void ChangeSkin::UpdateSceneAndLighting() {
  PlayerProfile* profile = Profile();
  if (!profile) return;
  WardrobeStage& stage = WardrobeStage::Current();
  const std::string scene = profile->GetStringValue(IdType::SceneSkin);
  std::string show = scene;
  if (scene == "-1") {
    show = kDefaultScene;
    Store(static_cast<int>(IdType::SceneSkin), kDefaultScene);
  } else if (!IsSceneName(scene)) {
    sl::Log::Warning("ChangeSkin: the stored background is not one of the wardrobe's; the default is shown.");
    // Just the shown background changes here: the record keeps the unknown name, while "-1" above
    // is replaced by the default in the record too.
    show = kDefaultScene;
  }
  if (stage.ChangeBG) {
    stage.ChangeBG(show);
  } else {
    sl::Log::Warning("ChangeSkin: there is no stage to show the background on.");
  }

  const std::string light = profile->GetStringValue(IdType::LightingSkin);
  if (light == "-1") {
    // A light of "-1" is written back as "0", which is no light; in both cases the stage is not
    // called.
    Store(static_cast<int>(IdType::LightingSkin), "0");
  } else if (light != "0") {
    if (!IsLightingName(light)) {
      sl::Log::Warning("ChangeSkin: the stored light effect is not one of the wardrobe's; none is shown.");
    } else if (stage.ShowLight) {
      // Shown again as it was: the wardrobe's toggle would take it off.
      stage.ShowLight(light);
    } else {
      sl::Log::Warning("ChangeSkin: there is no stage to show the light effect on.");
    }
  }
}

// Refills every part but the expression from the record, where "-1" or an empty text means unset.
// With all unset, Hair and Clothes take their defaults and Suit and Special take "0", and these
// are saved, while Earring and Necklace become empty and are not saved. Without a record each
// value reads as "-1", and Store has nowhere to write.
void ChangeSkin::UpdateCharacterSkin() {
  characterSkin_ = sl::Skin(kCombinedSkinName);
  Suti = kBodySkin;
  visiting_ = false;
  PlayerProfile* profile = Profile();
  auto take = [&](IdType id, std::string& field, const char* fallback, bool store) {
    const std::string value = profile ? profile->GetStringValue(id) : std::string("-1");
    if (value != "-1" && !value.empty()) {
      field = value;
      return;
    }
    // Earrings and necklace: nothing until chosen, whatever was shown before
    // (a visit, a record that changed), so the model shows what is stored.
    field = fallback ? fallback : "";
    if (!fallback) return;
    if (store) Store(static_cast<int>(id), fallback);
  };
  take(IdType::HairSkin, Hair, kDefaultHair, true);
  take(IdType::ClothesSkin, Clothes, kDefaultClothes, true);
  take(IdType::EarringSkin, Earring, nullptr, false);
  take(IdType::NecklaceSkin, Necklace, nullptr, false);
  take(IdType::HairAccessorySkin, Suit, "0", true);
  take(IdType::SpecialSkin, Special, "0", true);
  UpdateCombinedSkin(true);
}

// Dresses the model from the given record without saving and without the change event. Passing the
// player's own record, recognised by its address, ends the visit: visiting_ goes false and an
// unset earring is left off, where another player's unset earring becomes kVisitEarring.
void ChangeSkin::UpdateOhterPlayerCharacterSkin(PlayerProfile& playerProfile) {
  if (!Skeleton() || !dressed_) {
    sl::Log::Warning("ChangeSkin: the performer is not dressed yet; it cannot be dressed for a visit.");
    return;
  }
  const bool own = &playerProfile == Profile();
  Suti = kBodySkin;
  auto take = [&](IdType id, const char* fallback) {
    std::string value = playerProfile.GetStringValue(id);
    return value == "-1" || value.empty() ? std::string(fallback) : value;
  };
  Hair = take(IdType::HairSkin, kDefaultHair);
  Clothes = take(IdType::ClothesSkin, kDefaultClothes);
  // The player's own parts come back as the start shows them: an earring
  // or necklace never chosen stays off.
  Earring = take(IdType::EarringSkin, own ? "" : kVisitEarring);
  Necklace = take(IdType::NecklaceSkin, own ? "" : kVisitNecklace);
  Suit = take(IdType::HairAccessorySkin, "0");
  Special = take(IdType::SpecialSkin, "0");
  visiting_ = !own;
  UpdateCombinedSkin(false);
}

bool ChangeSkin::HasSkin(const std::string& name) const { return data_ && data_->FindSkin(name) != nullptr; }

// The warning comes once for each part and name, because every rebuild asks again; the line break
// keeps the two texts of the key apart.
std::string ChangeSkin::Checked(const std::string& name, const char* part, const std::string& fallback) {
  if (HasSkin(name)) return name;
  if (warned_.insert(std::string(part) + "\n" + name).second) {
    sl::Log::Warning(std::string("ChangeSkin: the performer has no skin '") + name + "' for the " + part + "; " +
                     (fallback.empty() ? std::string("nothing is shown there.") : "'" + fallback + "' is shown."));
  }
  return fallback;
}

// Parts are added in a fixed order, body first and expression last. If Hair names a skin that the
// data lacks, the default hair is used for this build, and the field and the record keep the name
// they had.
void ChangeSkin::AddEquipmentSkinsTo(sl::Skin& combinedSkin) {
  if (!data_) return;
  std::vector<std::string> names;
  auto add = [&](const std::string& name, const char* part, const std::string& fallback) {
    std::string use = Checked(name, part, fallback);
    // The fallback may be missing from the data as well; this test keeps such a name out, so
    // FindSkin below does not give null.
    if (!use.empty() && HasSkin(use)) names.push_back(use);
  };
  add(Suti.empty() ? std::string(kBodySkin) : Suti, "body", "");
  add(Hair, "hair", kDefaultHair);
  add(Clothes, "clothes", kDefaultClothes);
  if (!Empty(Earring)) add(Earring, "earrings", "");
  if (!Empty(Necklace)) add(Necklace, "necklace", "");
  if (!Empty(Special)) add(Special, "special item", "");
  if (!Empty(Suit)) add(Suit, "suit piece", "");
  if (!Expression.empty()) add(Expression, "expression", "");
  for (const std::string& name : names) combinedSkin.AddSkin(*data_->FindSkin(name));
}

// Starts from a cleared skin, or parts taken off would remain from the last build. The flag
// decides just the event: dressing from the record and equipping a stored part fire it, a visit
// and an expression do not.
void ChangeSkin::UpdateCombinedSkin(bool bIsChangeSkin) {
  sl::SkeletonInstance* skeleton = Skeleton();
  if (!skeleton) {
    sl::Log::Warning("ChangeSkin: the skeleton data is not loaded; the performer's skin is not rebuilt.");
    return;
  }
  characterSkin_.Clear();
  AddEquipmentSkinsTo(characterSkin_);
  skeleton->SetSkin(characterSkin_);
  skeleton->SetSlotsToSetupPose();
  if (bIsChangeSkin) {
    if (sl::EventPool* pool = MainGame::Event()) pool->Fire(std::make_shared<ChangeSkinEventArgs>(), this);
  }
}

sl::SkeletonInstance* ChangeSkin::Skeleton() const {
  sl::SkeletonGraphic* graphic = graphic_.Get();
  return graphic ? graphic->Instance() : nullptr;
}

// Reuses the Figure child and its graphic when they exist and creates what is missing. The scale
// fits the canvas to the figure: one half as high as kCanvasHeight gets 0.5. A height of 0 leaves
// the scale as it was.
sl::SkeletonGraphic* ChangeSkin::MakeGraphic() {
  if (sl::SkeletonGraphic* graphic = graphic_.Get()) return graphic;
  if (IsDestroyed()) return nullptr;
  sl::GameObject* figure = Owner().Find("Figure");
  if (!figure) {
    figure = Owner().CreateChild("Figure");
    figure->Transform().SetSizeDelta({420.f, 840.f});
  }
  auto* graphic = figure->GetComponent<sl::SkeletonGraphic>();
  if (!graphic) graphic = figure->AddComponent<sl::SkeletonGraphic>();
  // The model loads the data itself: the graphic must not load it again.
  if (!graphic->DataAsset().empty()) graphic->SetDataAsset({});
  const float height = figure->Transform().GetRect().height;
  if (height > 0) graphic->SetScale(height / kCanvasHeight);
  graphic_ = graphic;
  return graphic;
}

// Checks the name before anything is changed, so a skin the loaded data lacks reaches neither the
// field nor the record. Before the data is loaded there is nothing to check against; the name is
// then saved and UpdateCombinedSkin just warns.
void ChangeSkin::Equip(const std::string& itemSkin, ItemType itemType) {
  IdType attribute;
  std::string* field = nullptr;
  bool optional = true;
  switch (itemType) {
    case ItemType::Hair: attribute = IdType::HairSkin, field = &Hair, optional = false; break;
    case ItemType::Clothes: attribute = IdType::ClothesSkin, field = &Clothes, optional = false; break;
    case ItemType::Earring: attribute = IdType::EarringSkin, field = &Earring; break;
    case ItemType::Necklace: attribute = IdType::NecklaceSkin, field = &Necklace; break;
    case ItemType::Suit: attribute = IdType::HairAccessorySkin, field = &Suit; break;
    case ItemType::Special: attribute = IdType::SpecialSkin, field = &Special; break;
    case ItemType::Expression:
      // An expression lives in its field alone: it is not saved and fires no event. An empty name
      // passes this test and takes the expression off.
      if (!itemSkin.empty() && data_ && !HasSkin(itemSkin)) {
        sl::Log::Warning("ChangeSkin: the performer has no expression '" + itemSkin + "'; the face stays as it is.");
        return;
      }
      Expression = itemSkin;
      UpdateCombinedSkin(false);
      return;
    case ItemType::Scene:
    case ItemType::Lighting:
    default:
      // The stage shows backgrounds and light effects itself.
      return;
  }
  // Optional parts accept an empty name or "0" as off: an empty Earring skips the skin test, is
  // stored as "0", and AddEquipmentSkinsTo then leaves the part out. Hair and Clothes cannot be
  // taken off, so an empty name is refused for them.
  const bool none = optional && Empty(itemSkin);
  if (!none && data_ && !HasSkin(itemSkin)) {
    sl::Log::Warning(std::string("ChangeSkin: the performer has no skin '") + itemSkin + "' for " +
                     ItemTypeName(itemType) + "; nothing is put on.");
    return;
  }
  if (itemSkin.empty() && !optional) return;
  // An empty name takes the part off; the record keeps "0" for that.
  *field = none ? std::string("0") : itemSkin;
  Store(static_cast<int>(attribute), *field);
  UpdateCombinedSkin(true);
}

// Idle loops on track 0; another type has no animation name and clears the tracks instead.
void ChangeSkin::ChangeAnim(AnimType type) {
  sl::SkeletonInstance* skeleton = Skeleton();
  if (!skeleton) return;
  if (type == AnimType::idle) {
    skeleton->SetAnimation(0, GetAnimName(type), true);
  } else {
    skeleton->ClearTracks();
  }
}

std::string ChangeSkin::GetAnimName(AnimType type) { return type == AnimType::idle ? "animation" : std::string(); }

}  // namespace game
