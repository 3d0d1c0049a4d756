/*
 * Compares the badge names of two neighbouring popularity levels and, when they differ, loads both
 * sprites. ShowLevelUp answers at once, while the load callbacks fill the materials and images
 * later. The settings only choose which child objects show the two badges.
 */
#include "game/mainscreen/LevelUpEff.h"

#include "game/data/SharedRows.h"
#include "game/shell/AssetUtility.h"
#include "game/shell/MainGame.h"
#include "platform/core/Log.h"
#include "platform/framework/DataTableManager.h"
#include "platform/framework/ResourceManager.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/WeakRef.h"
#include "platform/ui/Image.h"

namespace game {

namespace {
const RenQiDengJiPrototype* PopularityRow(int level) {
  auto* tables = MainGame::DataTable();
  auto* table = tables ? tables->GetDataTable<RenQiDengJiPrototype>() : nullptr;
  return table ? table->GetDataRow(level) : nullptr;
}
}  // namespace

bool LevelUpEff::ShowLevelUp(int uplevel) {
  // Reaching level 5 compares rows 4 and 5. A missing row or table counts as an empty name, so two
  // missing rows mean no change.
  const RenQiDengJiPrototype* before = PopularityRow(uplevel - 1);
  const RenQiDengJiPrototype* after = PopularityRow(uplevel);
  std::string oldName = before ? before->ResourcesName : std::string();
  std::string newName = after ? after->ResourcesName : std::string();
  if (!after) sl::Log::Warning("LevelUpEff: no popularity row " + std::to_string(uplevel) + ".");
  if (oldName == newName) return false;
  LoadInto(oldName, false);
  LoadInto(newName, true);
  return true;
}

void LevelUpEff::LoadInto(const std::string& resourcesName, bool next) {
  auto* resources = MainGame::Resource();
  std::string asset = AssetUtility::GetSpriteAsset(resourcesName);
  if (!resources) {
    sl::Log::Error(asset);
    return;
  }
  // The load can finish after this component is gone. The weak reference lets the callback notice
  // that and leave.
  sl::WeakRef<LevelUpEff> self(this);
  resources->LoadAsset(
      asset, kAssetPriority,
      {[self, next](const std::string& name, std::shared_ptr<const sl::Asset>, double, const std::any&) {
         LevelUpEff* eff = self.Get();
         if (!eff) return;
         EffectMaterial& material = next ? eff->nextlvMaterial : eff->curlvMaterial;
         // The material takes the sprite path before the image is looked up, so it is set even if
         // no child has the configured path.
         material.mainTexture = name;
         if (sl::GameObject* go = eff->Owner().Find(next ? eff->nextlvImage_ : eff->curlvImage_)) {
           if (auto* image = go->GetComponent<sl::Image>()) image->SetSprite(name);
         }
       },
       [](const std::string& name, sl::LoadResourceStatus, const std::string&, const std::any&) {
         sl::Log::Error(name);
       }});
}

void LevelUpEff::ReadSettings(const sl::json::Json& settings) {
  if (!settings.is_object()) return;
  // A key that is absent or not a string leaves the current path in place, which is "CurLv" or
  // "NextLv" unless changed before.
  if (auto it = settings.find("curlvImage"); it != settings.end() && it->is_string()) curlvImage_ = it->get<std::string>();
  if (auto it = settings.find("nextlvImage"); it != settings.end() && it->is_string()) nextlvImage_ = it->get<std::string>();
}

void LevelUpEff::WriteSettings(sl::json::Json& settings) const {
  settings["curlvImage"] = curlvImage_;
  settings["nextlvImage"] = nextlvImage_;
}

}  // namespace game
