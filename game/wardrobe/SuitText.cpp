/*
 * Holds the drawing steps shared by SuitItemCell and SuitCellUI. ProgressOf turns the suit
 * module's answers into plain numbers, ShowProgress puts them on the bar and its count, and
 * LoadSuitIcon loads a sprite that arrives later through a callback.
 */
#include "game/wardrobe/SuitText.h"

#include "game/data/UserDataType.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/shell/AssetUtility.h"
#include "game/shell/MainGame.h"
#include "game/wardrobe/SuitProfile.h"
#include "game/wardrobe/SuitUIModule.h"
#include "platform/core/Log.h"
#include "platform/framework/ResourceManager.h"
#include "platform/scene/WeakRef.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace game::suitui {

int CurrentLevel(int type) {
  auto* store = MainGame::GetSvrData();
  SuitProfile* suits = store ? store->Get<SuitProfile>(UserDataType::SuitProfile) : nullptr;
  return suits ? suits->GetSuitLevelByType(type) : 0;
}

Progress ProgressOf(SuitUIModule& suits, int type, bool hasNext) {
  Progress p;
  if (!hasNext) return p;
  // Level -1 asks the module for the suit's current level. The piece type comes from the same
  // next-level row as the cost, so held and needed speak of the same fragments.
  p.max = false;
  p.needed = suits.GetSuitDebrisUpLineByType(type, -1);
  p.held = suits.GetSuitDebrisCountByType(suits.GetSuitPieceTypeBySuitTypeAndLevel(type, -1));
  return p;
}

void ShowProgress(sl::Slider* slider, sl::Text* count, const Progress& p) {
  if (slider) {
    // The range is set before the value, so the value is placed on the new scale. Holding 4 of 10
    // sets maximum 10 and value 4; at the top level both are 1, a full bar.
    slider->SetMaxValue(p.max ? 1.f : static_cast<float>(p.needed));
    slider->SetValueWithoutNotify(p.max ? 1.f : static_cast<float>(p.held));
  }
  if (count) count->SetText(p.max ? std::string("max/max") : std::to_string(p.held) + "/" + std::to_string(p.needed));
}

void LoadSuitIcon(sl::Image* image, const std::string& icon, std::weak_ptr<void> alive) {
  if (!image) return;
  if (icon.empty() || icon == "0") {
    image->SetColor(sl::Color{1.f, 0.92f, 0.016f, 1.f});
    return;
  }
  auto* resources = MainGame::Resource();
  if (!resources) return;
  // The image may be destroyed while the load runs, so the callback holds a weak reference and
  // checks it before setting the sprite.
  sl::WeakRef<sl::Image> target(image);
  resources->LoadAsset(AssetUtility::GetUIAtlasSpriteAsset(icon), 100,
                       {[target](const std::string& name, std::shared_ptr<const sl::Asset>, double, const std::any&) {
                          if (sl::Image* i = target.Get()) i->SetSprite(name);
                        },
                        [](const std::string& name, sl::LoadResourceStatus, const std::string&, const std::any&) {
                          sl::Log::Error(name + "资源加载失败");
                        }},
                       {}, std::move(alive));
}

}  // namespace game::suitui
