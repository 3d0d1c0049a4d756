#pragma once
// The main scene: the stage behind the main form. When the scene
// "RenWuChangJing" has loaded, the module finds its roots by name and from
// then on shows and hides the background, the main camera, the light layer
// and the performer as forms cover and uncover the stage; changes the
// background and the light effect (kept in SceneSkin / LightingSkin); renders
// the performer once into a texture for portraits; and plays the
// change-clothes and popularity level-up effects.
//
// The scene's content is the layout at the scene path of "RenWuChangJing"
// (a root node whose children become the scene's roots). The module reads it
// when it loads, so the roots are there as soon as the scene load completes.
//
// The performer model itself (skeleton, part skins, dressing) belongs to the
// wardrobe. Until it is connected, the model counts as dressed the first time
// it is shown, and expression and animation changes are logged and skipped.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/shell/BaseModule.h"
#include "game/tools/ToolsSeams.h"
#include "platform/scene/Geometry.h"
#include "platform/scene/WeakRef.h"

namespace sl {
class Asset;
class GameObject;
class RenderTexture;
struct LayoutDesc;
}  // namespace sl

namespace game {

class AddEffect;
class PlayerProfile;

class MainGameSceneModule : public BaseModule, public IPerformerPortrait {
 public:
  static constexpr const char* kSceneName = "RenWuChangJing";
  static constexpr const char* kSceneLoadFailLog = "main game scene load fail!";
  static constexpr float kChangeClothesApplyDelay = 1.5f;
  static constexpr float kChangeClothesEffectTime = 3.f;
  static constexpr float kLevelUpEffectTime = 3.f;
  static constexpr int kAssetPriority = 100;

  // How the stage reaches the performer model (the wardrobe connects it).
  // `itemType` is a part name ("Hair", ..., "Expression"); an empty skin as
  // expression removes the expression. `animType` 0 none, 1 idle.
  struct PerformerHooks {
    std::function<void(const std::string& itemSkin, const std::string& itemType)> Equip;
    std::function<void(int animType)> ChangeAnim;
    // Dresses the model from the player's record and posts
    // LoadingMainUIEventArgs when it is done. Unset: the model counts as
    // dressed at once.
    std::function<void()> Dress;
  };
  static PerformerHooks& Performer();

  static std::string SceneAsset();
  // Whether `name` is one of the performer's part names.
  static bool IsItemTypeName(const std::string& name);

  void OnLoad() override;
  void Release() override;

  void Init();

  void ShowMainGameBG();
  void HideMainGameBG();
  void ShowMainGameMainCamera();
  void HideMainGameMainCamera();
  void ShowMainGameLightParticle();
  void HideMainGameLightParticle();
  // The first call also dresses the model (see PerformerHooks::Dress).
  void ShowMainGameCharacterModel();
  void HideMainGameCharacterModel();

  void ChangeMainGameBG(const std::string& bgPath);
  void ChangeMainGameLightParticle(const std::string& materiaPath);

  // The camera position is in the figure's own units: origin at the
  // performer's feet, y up, the model camera's pixelsPerUnit scene pixels a
  // unit. The camera sits beside the figure, so it sees the performer only.
  void PrintScren(std::shared_ptr<sl::RenderTexture> renderTexture, float camerapos_x, float camerapos_y,
                  float camerapos_z, float camerasize, const std::string& skinname);
  // The performer's feet in the model camera's parent space (scene pixels);
  // nothing without a camera or a figure.
  std::optional<sl::Vec2> PerformerFeet() const;

  bool HasPerformerPortrait() const override;
  void PrintPerformerPortrait(std::shared_ptr<sl::RenderTexture> texture, float x, float y, float z, float size,
                              const std::string& skinName) override {
    PrintScren(std::move(texture), x, y, z, size, skinName);
  }
  void ShowChangeClothesEff(int id);
  void ShowUpLevelEff(int uplevel);

  // The roots found in the loaded scene (null when absent or gone).
  sl::GameObject* LightCanvas() const { return LightCanvas_.Get(); }
  sl::GameObject* MainCanvas() const { return mainCanvas.Get(); }
  sl::GameObject* CharacterModel() const { return characterModel.Get(); }
  sl::GameObject* MainCamera() const { return mainCamera.Get(); }
  sl::GameObject* ModelCamera() const { return modelCamera.Get(); }
  sl::GameObject* ClotherEff() const { return clotherEff.Get(); }
  sl::GameObject* LevelUpEffRoot() const { return levelUpEff.Get(); }
  AddEffect* GetAddEffect() const;
  bool SceneFound() const { return sceneFound_; }
  bool PerformerDressed() const { return dressed_; }

 private:
  void OnSceneLoaded(const std::string& sceneName);
  void BuildScene();
  void FindRoots();
  sl::GameObject* MainGameBg() const;
  void SetRootActive(const sl::WeakRef<sl::GameObject>& root, bool active);
  void SaveSkinText(int idType, const std::string& value);
  void Equip(const std::string& skin, const std::string& itemType);
  void ChangeAnim(int animType);

  std::string gameScene;
  sl::WeakRef<sl::GameObject> LightCanvas_;
  sl::WeakRef<sl::GameObject> mainCanvas;
  sl::WeakRef<sl::GameObject> characterModel;
  sl::WeakRef<sl::GameObject> mainCamera;
  sl::WeakRef<sl::GameObject> modelCamera;
  sl::WeakRef<sl::GameObject> clotherEff;
  sl::WeakRef<sl::GameObject> levelUpEff;
  sl::WeakRef<AddEffect> addeffect;
  PlayerProfile* playerProfile = nullptr;

  std::shared_ptr<const sl::LayoutDesc> sceneLayout_;
  bool sceneAssetFailed_ = false;
  bool scenePending_ = false;  // the scene loaded before its content did
  bool sceneFound_ = false;
  bool dressed_ = false;
  int sceneListener_ = 0;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace game
