/*
 * Connects three sides through static hook slots: the main scene's performer calls go to the
 * ChangeSkin model, the wardrobe's stage calls go to the scene module, and the outcome of dressing
 * becomes an event. The slots are assigned without a check, so a second call replaces what was
 * there. Model and scene are looked up on every call, so they may appear after connecting.
 */
#include "game/boot/WardrobeWiring.h"

#include <memory>
#include <string>

#include "game/boot/PreloadEvents.h"
#include "game/mainscreen/MainGameSceneModule.h"
#include "game/mainscreen/MainSceneEvents.h"
#include "game/shell/MainGame.h"
#include "game/shell/ModuleComponent.h"
#include "game/wardrobe/ChangeSkin.h"
#include "game/wardrobe/WardrobeStage.h"
#include "platform/core/Log.h"
#include "platform/framework/EventPool.h"

namespace game {

namespace {

// Null when the registry or the scene module is absent; the stage hooks then do nothing.
MainGameSceneModule* Stage() {
  ModuleComponent* modules = MainGame::Module();
  return modules ? modules->GetModule<MainGameSceneModule>() : nullptr;
}

// Uses the same event as a failed preload, with the kind "model", so one listener can handle both.
void Failed(const std::string& asset, const std::string& reason) {
  sl::Log::Error("The performer cannot be dressed (" + asset + ": " + reason + "); the main game cannot open.");
  if (sl::EventPool* pool = MainGame::Event()) {
    pool->Fire(std::make_shared<PreloadFailureEventArgs>("model", "Nvzhujue_SkeletonData", asset, reason));
  }
}

}  // namespace

void ConnectWardrobe() {
  auto& performer = MainGameSceneModule::Performer();
  performer.Dress = [] {
    ChangeSkin* model = ChangeSkin::changeSkin();
    if (!model) {
      // A stage without its content still lets the player in, with nobody on it.
      sl::Log::Error("The main scene has no performer model; the main game opens without the performer.");
      // Read when Dress runs, so it finds the hook that is assigned further down in this function.
      if (auto& ready = WardrobeStage::Current().PerformerReady) ready();
      return;
    }
    model->Dress();
  };
  performer.Equip = [](const std::string& itemSkin, const std::string& itemType) {
    ChangeSkin* model = ChangeSkin::changeSkin();
    auto type = ChangeSkin::ParseItemType(itemType);
    // The item type arrives as text; one that does not parse is refused with a warning and the
    // outfit stays as it is.
    if (!model || !type) {
      sl::Log::Warning("The performer cannot wear '" + itemSkin + "' as " + itemType + ".");
      return;
    }
    model->Equip(itemSkin, *type);
  };
  performer.ChangeAnim = [](int animType) {
    if (ChangeSkin* model = ChangeSkin::changeSkin()) model->ChangeAnim(static_cast<ChangeSkin::AnimType>(animType));
  };

  WardrobeStage& stage = WardrobeStage::Current();
  stage.ChangeBG = [](const std::string& path) {
    if (auto* scene = Stage()) scene->ChangeMainGameBG(path);
  };
  stage.ShowLight = [](const std::string& path) {
    if (auto* scene = Stage()) scene->ChangeMainGameLightParticle(path);
  };
  stage.RemoveLight = [] {
    // Takes the same route as ShowLight, with "0" in place of a path.
    if (auto* scene = Stage()) scene->ChangeMainGameLightParticle("0");
  };
  stage.PerformerReady = [] {
    // This event tells the start-up that the performer is ready; without an event pool nothing is
    // sent.
    if (sl::EventPool* pool = MainGame::Event()) pool->Fire(std::make_shared<LoadingMainUIEventArgs>());
  };
  stage.PerformerFailed = Failed;
}

}  // namespace game
