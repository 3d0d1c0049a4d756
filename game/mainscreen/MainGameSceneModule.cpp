/*
 * Builds the main scene from a layout, keeps weak references to its roots, and runs what happens
 * on that stage. OnLoad starts two independent waits, one for the scene and one for its layout;
 * whichever ends last triggers BuildScene, which then calls FindRoots. The show, hide and effect
 * methods work on those roots and do little or nothing while a root is absent. Work that finishes
 * later, such as loads and timer tasks, mostly captures a weak pointer to alive_ and gives up once
 * Release has replaced that token.
 */
#include "game/mainscreen/MainGameSceneModule.h"

#include <array>
#include <vector>

#include "game/data/IdType.h"
#include "game/data/PlayerProfile.h"
#include "game/data/WardrobeRows.h"
#include "game/mainscreen/AddEffect.h"
#include "game/mainscreen/LevelUpEff.h"
#include "game/mainscreen/MainSceneEvents.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/shell/AssetUtility.h"
#include "game/shell/MainGame.h"
#include "game/shell/TaskComponent.h"
#include "game/wardrobe/ChangeSkinEvents.h"
#include "platform/core/Log.h"
#include "platform/framework/DataTableManager.h"
#include "platform/framework/EventPool.h"
#include "platform/framework/ResourceManager.h"
#include "platform/scene/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/SkeletonGraphic.h"
#include "platform/ui/LayoutLoader.h"

namespace game {

namespace {

// "Scene" and "Lighting" are in this list too, so code that treats them as parts of the stage has
// to test for them before it calls IsItemTypeName.
constexpr std::array<const char*, 9> kItemTypeNames{"Hair",  "Clothes", "Earring", "Necklace",  "Scene",
                                                    "Lighting", "Suit", "Special", "Expression"};
constexpr int kAnimNone = 0;
constexpr int kAnimIdle = 1;

// The caller owns the flag. Equip and ChangeAnim each keep a static one, so each of their messages
// appears once per process, not once per module.
void LogOnce(bool& done, const std::string& line) {
  if (done) return;
  done = true;
  sl::Log::Info(line);
}

}  // namespace

// The hooks live in a function-local static: they are made on first use and shared by all modules.
// Callers connect the performer by assigning through the returned reference.
MainGameSceneModule::PerformerHooks& MainGameSceneModule::Performer() {
  static PerformerHooks hooks;
  return hooks;
}

std::string MainGameSceneModule::SceneAsset() { return AssetUtility::GetSceneAsset(kSceneName); }

bool MainGameSceneModule::IsItemTypeName(const std::string& name) {
  for (const char* n : kItemTypeNames) {
    if (name == n) return true;
  }
  return false;
}

void MainGameSceneModule::OnLoad() {
  BaseModule::OnLoad();
  if (auto* scene = MainGame::Scene()) {
    // The listener holds a raw this, so it also carries a weak pointer to alive_ and tests it
    // before it touches the module.
    sceneListener_ = scene->AddSceneLoadedListener([this, alive = std::weak_ptr<int>(alive_)](const std::string& name) {
      if (!alive.expired()) OnSceneLoaded(name);
    });
  } else {
    sl::Log::Warning("MainGameSceneModule: there is no scene service; the main scene will not be found.");
  }
  // The scene's content is read now, long before the scene itself loads, so
  // its roots are there the moment the load completes.
  auto* resources = MainGame::Resource();
  if (!resources) {
    sceneAssetFailed_ = true;
    sl::Log::Warning("MainGameSceneModule: there are no resources; the main scene has no content.");
    return;
  }
  // The decoder has to be registered before a load names its key. The test avoids a second
  // registration, since ChangeMainGameLightParticle does the same.
  if (!resources->Decoders()->Has(sl::LayoutLoader::kDecoderKey)) sl::LayoutLoader::RegisterDecoder(*resources);
  std::weak_ptr<int> alive = alive_;
  resources->LoadAsset(
      SceneAsset(), kAssetPriority,
      {[this, alive](const std::string&, std::shared_ptr<const sl::Asset> asset, double, const std::any&) {
         if (alive.expired()) return;
         // An asset that arrives without a decoded layout counts as a failure, just like one that
         // did not load.
         sceneLayout_ = asset ? asset->Decoded<sl::LayoutDesc>(sl::LayoutLoader::kDecoderKey) : nullptr;
         if (!sceneLayout_) sceneAssetFailed_ = true;
         // If the scene finished first, OnSceneLoaded left scenePending_ set and the build happens
         // here. Otherwise the layout is only stored, and OnSceneLoaded builds from it later.
         if (scenePending_) {
           scenePending_ = false;
           if (sceneLayout_) {
             BuildScene();
           } else {
             sl::Log::Error(kSceneLoadFailLog);
           }
         }
       },
       [this, alive](const std::string& name, sl::LoadResourceStatus, const std::string& message, const std::any&) {
         if (alive.expired()) return;
         sceneAssetFailed_ = true;
         sl::Log::Error("MainGameSceneModule: the main scene's content '" + name + "' did not load: " + message);
         // The failure is reported as a scene failure only if the scene is already waiting. If
         // not, sceneAssetFailed_ makes OnSceneLoaded report it when the scene arrives.
         if (scenePending_) {
           scenePending_ = false;
           sl::Log::Error(kSceneLoadFailLog);
         }
       }},
      {}, {}, sl::LayoutLoader::kDecoderKey);
}

void MainGameSceneModule::Release() {
  // A listener id of 0 stands for no listener, so a second Release does not try to remove it
  // again.
  if (sceneListener_ != 0) {
    if (auto* scene = MainGame::Scene()) scene->RemoveSceneLoadedListener(sceneListener_);
    sceneListener_ = 0;
  }
  // Replacing the token drops its only strong reference, so each weak pointer taken before
  // expires. Loads and tasks still under way then return without touching the module.
  alive_ = std::make_shared<int>(0);
  BaseModule::Release();
}

void MainGameSceneModule::OnSceneLoaded(const std::string& sceneName) {
  // The listener hears of other scenes as well. Names are compared as full asset paths, because
  // SceneAsset returns a path and not the bare scene name.
  if (sceneName != SceneAsset()) return;
  gameScene = sceneName;
  if (sceneLayout_) {
    BuildScene();
  } else if (sceneAssetFailed_) {
    sl::Log::Error(kSceneLoadFailLog);
  } else {
    // The layout has neither arrived nor failed yet. The flag leaves the build, or the error
    // message, to the load callbacks.
    scenePending_ = true;
  }
}

void MainGameSceneModule::BuildScene() {
  auto* scene = MainGame::Scene();
  if (!scene || !sceneLayout_) return;
  std::vector<std::string> problems;
  sl::GameObject* tree = sl::LayoutLoader::BuildTemplate(*scene, *sceneLayout_, &problems);
  // Problems in the layout are warnings and the build goes on. Only a missing tree ends it.
  for (const auto& p : problems) sl::Log::Warning("Main scene: " + p);
  if (!tree) {
    sl::Log::Error(kSceneLoadFailLog);
    return;
  }
  std::vector<sl::GameObject*> roots;
  for (size_t i = 0; i < tree->ChildCount(); ++i) roots.push_back(tree->GetChild(i));
  // The template's top node is just a container. Each child is instantiated with no parent and so
  // becomes a scene root, and the template is destroyed only after the last copy is made.
  for (sl::GameObject* root : roots) scene->Instantiate(root, nullptr);
  scene->Destroy(tree);
  FindRoots();
}

void MainGameSceneModule::FindRoots() {
  auto* scene = MainGame::Scene();
  if (!scene) return;
  // Looks at root objects only and returns the first with the name. An absent root gives null,
  // which the references store as empty.
  auto first = [scene](const char* name) -> sl::GameObject* {
    for (sl::GameObject* root : scene->RootObjects()) {
      if (root->Name() == name) return root;
    }
    return nullptr;
  };
  LightCanvas_ = first("LightCanvas");
  // Cleared first, so that a scene without a light canvas or a holder does not keep the holder
  // from an earlier search.
  addeffect.Reset();
  if (sl::GameObject* light = LightCanvas_.Get()) {
    auto holders = light->GetComponentsInChildren<AddEffect>(true);
    if (!holders.empty()) addeffect = holders.front();
  }
  mainCanvas = first("Canvas");
  characterModel = first("CharacterModel");
  mainCamera = first("MainCamera");
  modelCamera = first("ModelCamera");
  // The camera sees only what lies beside it: it sits with the performer.
  if (!modelCamera.Get()) {
    if (sl::GameObject* model = characterModel.Get()) modelCamera = model->FindChildRecursive("ModelCamera");
  }
  clotherEff = first("ChangeClothesEff");
  levelUpEff = first("LevelUpEff");
  // Records that the search ran, not that every root was found. Callers still have to test the
  // single roots for null.
  sceneFound_ = true;
}

AddEffect* MainGameSceneModule::GetAddEffect() const { return addeffect.Get(); }

void MainGameSceneModule::Init() {
  auto* store = MainGame::GetSvrData();
  // The record is looked up once and kept as a raw pointer. If it is still null later,
  // SaveSkinText asks the store again.
  playerProfile = store ? store->Get<PlayerProfile>(UserDataType::PlayerProfile) : nullptr;
  if (!playerProfile) sl::Log::Error("MainGameSceneModule.Init: there is no player record.");
}

sl::GameObject* MainGameSceneModule::MainGameBg() const {
  sl::GameObject* canvas = mainCanvas.Get();
  return canvas ? canvas->Find("MainGameBg") : nullptr;
}

void MainGameSceneModule::SetRootActive(const sl::WeakRef<sl::GameObject>& root, bool active) {
  // A root that is absent or already destroyed gives null here, so the show and hide methods need
  // no test of their own.
  if (sl::GameObject* go = root.Get()) go->SetActive(active);
}

void MainGameSceneModule::ShowMainGameBG() {
  if (sl::GameObject* bg = MainGameBg()) bg->SetActive(true);
}
void MainGameSceneModule::HideMainGameBG() {
  if (sl::GameObject* bg = MainGameBg()) bg->SetActive(false);
}
void MainGameSceneModule::ShowMainGameMainCamera() { SetRootActive(mainCamera, true); }
void MainGameSceneModule::HideMainGameMainCamera() { SetRootActive(mainCamera, false); }
void MainGameSceneModule::ShowMainGameLightParticle() { SetRootActive(LightCanvas_, true); }
void MainGameSceneModule::HideMainGameLightParticle() { SetRootActive(LightCanvas_, false); }
void MainGameSceneModule::HideMainGameCharacterModel() { SetRootActive(characterModel, false); }

void MainGameSceneModule::ShowMainGameCharacterModel() {
  if (sl::GameObject* model = characterModel.Get()) {
    model->SetActive(true);
  } else {
    sl::Log::Error("MainGameSceneModule: the main scene has no \"CharacterModel\"; the performer cannot be shown.");
  }
  if (dressed_) return;
  // The model is dressed once per run; showing it again only shows it.
  dressed_ = true;
  // A connected Dress posts LoadingMainUIEventArgs itself when it is done. Returning here keeps
  // the event from being posted twice.
  if (Performer().Dress) {
    Performer().Dress();
    return;
  }
  sl::Log::Info(
      "MainGameSceneModule: this run has no performer model; it counts as dressed at once "
      "(LoadingMainUIEventArgs posted now).");
  if (auto* pool = MainGame::Event()) {
    pool->Fire(std::make_shared<LoadingMainUIEventArgs>(), this);
  } else {
    sl::Log::Error("MainGameSceneModule: no event pool; the main game is not told that the performer is ready.");
  }
}

void MainGameSceneModule::SaveSkinText(int idType, const std::string& value) {
  PlayerProfile* profile = playerProfile;
  if (!profile) {
    // Covers a choice made before Init or while Init found no record. The result is used for this
    // call only and is not stored in playerProfile.
    auto* store = MainGame::GetSvrData();
    profile = store ? store->Get<PlayerProfile>(UserDataType::PlayerProfile) : nullptr;
  }
  if (!profile) {
    sl::Log::Error("MainGameSceneModule: there is no player record; the stage choice is not kept.");
    return;
  }
  profile->ChangeStringValue(static_cast<IdType>(idType), value, true, false);
}

void MainGameSceneModule::ChangeMainGameBG(const std::string& bgPath) {
  auto* resources = MainGame::Resource();
  std::string asset = AssetUtility::GetSpriteAsset(bgPath);
  if (!resources) {
    sl::Log::Error(asset);
    return;
  }
  std::weak_ptr<int> alive = alive_;
  resources->LoadAsset(
      asset, kAssetPriority,
      {[this, alive, bgPath](const std::string& name, std::shared_ptr<const sl::Asset>, double, const std::any&) {
         if (alive.expired()) return;
         // The background is looked up when the sprite arrives, not when it was asked for, because
         // the scene may have been built or replaced in between.
         sl::GameObject* bg = MainGameBg();
         sl::Image* image = bg ? bg->GetComponent<sl::Image>() : nullptr;
         if (!image) {
           sl::Log::Warning("MainGameSceneModule: the main scene has no background image to show '" + name + "'.");
           return;
         }
         image->SetSprite(name);
         // The choice is saved only after the sprite is on the image. A failed load or a missing
         // image leaves the stored background as it was. What is saved is bgPath, the short name,
         // not the full asset path in name.
         SaveSkinText(static_cast<int>(IdType::SceneSkin), bgPath);
       },
       [](const std::string& name, sl::LoadResourceStatus, const std::string&, const std::any&) {
         sl::Log::Error(name);
       }});
}

void MainGameSceneModule::ChangeMainGameLightParticle(const std::string& materiaPath) {
  // "0" stands for no light effect. It needs no asset, so it is stored and the holder emptied at
  // once, even when there are no resources.
  if (materiaPath == "0") {
    SaveSkinText(static_cast<int>(IdType::LightingSkin), "0");
    if (AddEffect* holder = addeffect.Get()) holder->Remove();
    return;
  }
  // The stored effect asked for again (the model restores it at start-up)
  // is installed again: the choice stays as it is.
  auto* resources = MainGame::Resource();
  std::string asset = AssetUtility::GetEffectAsset(materiaPath);
  if (!resources) {
    sl::Log::Error(asset);
    return;
  }
  if (!resources->Decoders()->Has(sl::LayoutLoader::kDecoderKey)) sl::LayoutLoader::RegisterDecoder(*resources);
  std::weak_ptr<int> alive = alive_;
  resources->LoadAsset(
      asset, kAssetPriority,
      {[this, alive, materiaPath](const std::string& name, std::shared_ptr<const sl::Asset> loaded, double,
                                  const std::any&) {
         if (alive.expired()) return;
         auto layout = loaded ? loaded->Decoded<sl::LayoutDesc>(sl::LayoutLoader::kDecoderKey) : nullptr;
         auto* scene = MainGame::Scene();
         // Holder and parent are read on arrival, since FindRoots may have changed them while the
         // layout was loading.
         AddEffect* holder = addeffect.Get();
         sl::GameObject* parent = LightCanvas_.Get();
         if (!layout || !scene) {
           sl::Log::Error(name);
           return;
         }
         if (!holder || !parent) {
           sl::Log::Warning("MainGameSceneModule: the main scene has no light-effect holder for '" + name + "'.");
           return;
         }
         sl::GameObject* effectTemplate = sl::LayoutLoader::BuildTemplate(*scene, *layout);
         // Install makes its own copy under the parent, so the template is only needed during this
         // call and is destroyed right after it.
         holder->Install(effectTemplate, parent);
         if (effectTemplate) scene->Destroy(effectTemplate);
         SaveSkinText(static_cast<int>(IdType::LightingSkin), materiaPath);
       },
       [](const std::string& name, sl::LoadResourceStatus, const std::string&, const std::any&) {
         sl::Log::Error(name);
       }},
      {}, {}, sl::LayoutLoader::kDecoderKey);
}

void MainGameSceneModule::Equip(const std::string& skin, const std::string& itemType) {
  static bool logged = false;
  if (Performer().Equip) {
    Performer().Equip(skin, itemType);
  } else {
    LogOnce(logged, "MainGameSceneModule: this run has no performer model; skins are not put on.");
  }
}

void MainGameSceneModule::ChangeAnim(int animType) {
  static bool logged = false;
  if (Performer().ChangeAnim) {
    Performer().ChangeAnim(animType);
  } else {
    LogOnce(logged, "MainGameSceneModule: this run has no performer model; its animation stays as it is.");
  }
}

void MainGameSceneModule::PrintScren(std::shared_ptr<sl::RenderTexture> renderTexture, float camerapos_x,
                                     float camerapos_y, float camerapos_z, float camerasize,
                                     const std::string& skinname) {
  // The expression and the still pose are set now, but the picture is taken by the task below, one
  // frame later. An empty skinname leaves the expression alone, both here and after the shot.
  if (!skinname.empty()) Equip(skinname, "Expression");
  ChangeAnim(kAnimNone);
  std::weak_ptr<int> alive = alive_;
  // The lambda owns a share of the texture, which keeps it alive until the shot even if the caller
  // lets go of it.
  auto shoot = [this, alive, renderTexture, camerapos_x, camerapos_y, camerapos_z, camerasize, skinname] {
    if (alive.expired()) return;
    sl::GameObject* cameraObject = modelCamera.Get();
    sl::Camera* camera = cameraObject ? cameraObject->GetComponent<sl::Camera>() : nullptr;
    if (!camera) {
      sl::Log::Warning("MainGameSceneModule: the main scene has no model camera; no portrait is rendered.");
    } else if (!renderTexture) {
      sl::Log::Warning("MainGameSceneModule: a portrait was asked for without a texture.");
    } else {
      // The old target is kept and put back after the shot, so that the camera does not go on
      // drawing into the portrait texture. Size and position are not restored; each shot sets them
      // anew.
      std::shared_ptr<sl::RenderTexture> before = camera->TargetTexture();
      camera->SetOrthographicSize(camerasize);
      // Model units to scene pixels, from the performer's feet.
      const float k = camera->PixelsPerUnit() > 0 ? camera->PixelsPerUnit() : 1.f;
      const sl::Vec2 feet = PerformerFeet().value_or(sl::Vec2{0.f, 0.f});
      camera->SetPosition(feet.x + camerapos_x * k, feet.y + camerapos_y * k, camerapos_z);
      camera->SetTargetTexture(renderTexture);
      // A covered stage hides the performer; the portrait is taken all the same.
      sl::GameObject* model = characterModel.Get();
      // Looks at the model's own switch, not at its parents. Only a model that was off is switched
      // on for Render and off again, so one already showing is not touched.
      const bool hidden = model && !model->ActiveSelf();
      if (hidden) model->SetActive(true);
      camera->Render();
      if (hidden) model->SetActive(false);
      camera->SetTargetTexture(before);
    }
    // Also reached when there was no camera or no texture, so the expression and the still pose
    // set before the shot are undone in these cases too.
    if (!skinname.empty()) Equip("", "Expression");
    ChangeAnim(kAnimIdle);
  };
  auto* tasks = MainGame::Task();
  if (!tasks) {
    sl::Log::Warning("MainGameSceneModule: no task scheduler; the portrait is rendered at once.");
    shoot();
    return;
  }
  // Waits one frame and runs once.
  tasks->AddFrameTask(1, shoot, 1);
}

std::optional<sl::Vec2> MainGameSceneModule::PerformerFeet() const {
  sl::GameObject* cameraObject = modelCamera.Get();
  sl::GameObject* model = characterModel.Get();
  // The result is meant for the camera's SetPosition, so it has to be in the space of the camera's
  // parent. A camera without a parent therefore gives no result.
  sl::GameObject* space = cameraObject ? cameraObject->Parent() : nullptr;
  if (!model || !space) return std::nullopt;
  auto figures = model->GetComponentsInChildren<sl::SkeletonGraphic>(true);
  if (figures.empty()) return std::nullopt;
  const sl::SkeletonGraphic* figure = figures.front();
  // The skeleton's root bone stands at the feet; before the skeleton is
  // there, the bottom of the figure's rectangle does.
  sl::Vec2 local{0.f, figure->Owner().Transform().GetRect().y};
  if (const sl::SkeletonInstance* skeleton = figure->Instance()) {
    auto bones = skeleton->BoneWorlds();
    // Bone positions are in skeleton units and need the figure's scale: a root bone at (2, -150)
    // with scale 0.5 gives (1, -75).
    if (!bones.empty()) local = {bones.front().x * figure->Scale(), bones.front().y * figure->Scale()};
  }
  // Figure and camera can sit under different parents, so the point goes from the figure's space
  // to the screen and from there into the camera parent's space.
  sl::Vec2 screen = figure->Owner().Transform().LocalPointToScreenPoint(local);
  return space->Transform().ScreenPointToLocalPoint(screen);
}

bool MainGameSceneModule::HasPerformerPortrait() const {
  sl::GameObject* cameraObject = modelCamera.Get();
  if (!cameraObject || !cameraObject->GetComponent<sl::Camera>() || !characterModel.Get()) return false;
  // One figure that is ready is enough here, whichever it is, while PerformerFeet measures the
  // first one only.
  for (const sl::SkeletonGraphic* figure : characterModel.Get()->GetComponentsInChildren<sl::SkeletonGraphic>(true)) {
    if (figure->HasFigure()) return true;
  }
  return false;
}

void MainGameSceneModule::ShowChangeClothesEff(int id) {
  SetRootActive(clotherEff, true);
  auto* tasks = MainGame::Task();
  if (!tasks) {
    sl::Log::Warning("MainGameSceneModule: no task scheduler; the change-clothes effect cannot run.");
    return;
  }
  std::weak_ptr<int> alive = alive_;
  // Two one-shot tasks start together. The item is put on after 1.5 s, in the middle of the
  // effect, and the effect is switched off after 3 s.
  tasks->AddTimeTask(
      kChangeClothesApplyDelay,
      [this, alive, id] {
        if (alive.expired()) return;
        auto* tables = MainGame::DataTable();
        auto* table = tables ? tables->GetDataTable<ChangeClothesPrototype>() : nullptr;
        const ChangeClothesPrototype* row = nullptr;
        if (table) {
          // Goes through the rows and takes the first whose Id matches. Without a table, row stays
          // null and the case ends in the warning below.
          for (const ChangeClothesPrototype* r : table->GetAllDataRows()) {
            if (r->Id() == id) {
              row = r;
              break;
            }
          }
        }
        if (!row) {
          sl::Log::Warning("MainGameSceneModule: no clothes item " + std::to_string(id) + "; nothing is put on.");
          return;
        }
        auto* pool = MainGame::Event();
        // These two types change the stage and not the performer. They have to be caught before
        // IsItemTypeName, which accepts both names and would send them to Equip.
        if (row->Type == "Lighting" || row->Type == "Scene") {
          // The event goes out before the change, and the change itself may still wait for a load.
          // A handler cannot take it as a sign that the new picture or light is already there.
          if (pool) pool->Fire(std::make_shared<SkinUsedEventArgs>(row->Name), this);
          if (row->Type == "Lighting") {
            ChangeMainGameLightParticle(row->Name);
          } else {
            ChangeMainGameBG(row->Name);
          }
        } else if (IsItemTypeName(row->Type)) {
          Equip(row->Name, row->Type);
        } else {
          sl::Log::Warning("MainGameSceneModule: clothes item " + std::to_string(id) + " names no part ('" + row->Type +
                           "'); nothing is put on.");
        }
      },
      1);
  // This task needs no alive_ token: it uses only the weak reference to the effect, so it can
  // still switch the effect off after the module is released.
  sl::WeakRef<sl::GameObject> effect = clotherEff;
  tasks->AddTimeTask(
      kChangeClothesEffectTime,
      [effect] {
        if (sl::GameObject* go = effect.Get()) go->SetActive(false);
      },
      1);
}

void MainGameSceneModule::ShowUpLevelEff(int uplevel) {
  sl::GameObject* root = levelUpEff.Get();
  LevelUpEff* eff = root ? root->GetComponent<LevelUpEff>() : nullptr;
  if (!eff) {
    // A scene without the root is passed over in silence. The warning is for a root that lacks the
    // component.
    if (root) sl::Log::Warning("MainGameSceneModule: \"LevelUpEff\" carries no level-up effect.");
    return;
  }
  // Nothing is switched on when the badge stays the same. Otherwise the root is shown at once,
  // while the two badge pictures may still be loading.
  if (!eff->ShowLevelUp(uplevel)) return;
  root->SetActive(true);
  auto* tasks = MainGame::Task();
  if (!tasks) return;
  sl::WeakRef<sl::GameObject> effect = levelUpEff;
  // Runs once and hides the effect after 3 s. A second level-up within that time adds its own task
  // and does not cancel this one, so the earlier task still hides the root at its own time.
  tasks->AddTimeTask(
      kLevelUpEffectTime,
      [effect] {
        if (sl::GameObject* go = effect.Get()) go->SetActive(false);
      },
      1);
}

}  // namespace game
