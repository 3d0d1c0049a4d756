// Asset path templates, and what the resource layer makes of hostile names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "game/shell/AssetUtility.h"
#include "game/shell/MainGame.h"
#include "platform/framework/Localization.h"
#include "platform/framework/ResourceManager.h"
#include "tests/unit/shell/ShellTestSupport.h"

namespace {

using game::AssetUtility;

// Asset names are turned into paths under Assets/GameResources, and the resource manager decides
// whether such a path may be opened. The first test compares plain strings and needs no runtime.
// The second binds a runtime, since a dictionary path contains the current language. The third
// builds paths from hostile names and passes them on, which shows that the path builder inserts a
// name as it stands and that the refusal happens in the resource layer.
TEST(AssetUtilityTest, TemplatesGiveThePathsTheGameLoads) {
  struct Case {
    std::string got;
    const char* expected;
  };
  // The flag on tables and configs picks the extension: false gives .txt, true gives .bytes. The
  // optional sprite folder brings its own slash, so "RenQi/" and "lv3" join to RenQi/lv3.png.
  const Case cases[] = {
      {AssetUtility::GetUIFormAsset("MainUI"), "Assets/GameResources/UI/UIPanel/MainUI.json"},
      {AssetUtility::GetScrollCellAsset("GetMoneyCell"), "Assets/GameResources/UI/UICell/GetMoneyCell.json"},
      {AssetUtility::GetDataTableAsset("Task", false), "Assets/GameResources/DataTables/Task.txt"},
      {AssetUtility::GetDataTableAsset("Task", true), "Assets/GameResources/DataTables/Task.bytes"},
      {AssetUtility::GetConfigAsset("DefaultConfig", false), "Assets/GameResources/Configs/DefaultConfig.txt"},
      {AssetUtility::GetConfigAsset("DefaultConfig", true), "Assets/GameResources/Configs/DefaultConfig.bytes"},
      {AssetUtility::GetFontAsset("MainFont"), "Assets/GameResources/Fonts/MainFont.OTF"},
      {AssetUtility::GetTMPAsset("MainFont_TMP"), "Assets/GameResources/Fonts/MainFont_TMP.asset"},
      {AssetUtility::GetSceneAsset("RenWuChangJing"), "Assets/GameResources/Scenes/RenWuChangJing.scene.json"},
      {AssetUtility::GetMusicAsset("bgm"), "Assets/GameResources/Music/bgm.mp3"},
      {AssetUtility::GetSoundAsset("click"), "Assets/GameResources/Sounds/click.mp3"},
      {AssetUtility::GetUISoundAsset("tap"), "Assets/GameResources/UI/UISounds/tap.wav"},
      {AssetUtility::GetEntityAsset("Star"), "Assets/GameResources/Entities/Star.json"},
      {AssetUtility::GetEffectAsset("Light1"), "Assets/GameResources/Effects/Fx/Light1.json"},
      {AssetUtility::GetSpriteAsset("bg_main"), "Assets/GameResources/Textures/bg_main.png"},
      {AssetUtility::GetSpriteAsset("lv3", "RenQi/"), "Assets/GameResources/Textures/RenQi/lv3.png"},
      {AssetUtility::GetMaterialAsset("Round"), "Assets/GameResources/Materials/Round.mat"},
      {AssetUtility::GetNPCDrawImageSpriteAsset("npc1"), "Assets/GameResources/Textures/NpcDrawImage/npc1.png"},
      {AssetUtility::GetUIAtlasSpriteAsset("Common/icon_coin"), "Assets/GameResources/UIAtlas/Common/icon_coin.png"},
      // An empty name still yields a path: the folder, no name, the extension.
      {AssetUtility::GetUIFormAsset(""), "Assets/GameResources/UI/UIPanel/.json"},
      {AssetUtility::GetSpriteAsset(""), "Assets/GameResources/Textures/.png"},
      // A name is never read as a template.
      {AssetUtility::GetSpriteAsset("{0}{1}"), "Assets/GameResources/Textures/{0}{1}.png"},
  };
  // EXPECT keeps going after a mismatch, so one run reports all wrong paths.
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
}

// The language is read at the time of the call: after the switch to English the next path already
// has the new folder. Dictionaries use .xml as their text form, unlike the .txt of tables and
// configs.
TEST(AssetUtilityTest, DictionaryPathFollowsTheCurrentLanguage) {
  // Binds a runtime, without which MainGame has no localization service to ask.
  shelltest::GameRuntime game;
  auto* loc = game::MainGame::Localization();
  ASSERT_NE(loc, nullptr);
  loc->SetLanguage(sl::Language::ChineseSimplified);
  EXPECT_EQ(AssetUtility::GetDictionaryAsset("Default", false),
            "Assets/GameResources/Localization/ChineseSimplified/Dictionaries/Default.xml");
  loc->SetLanguage(sl::Language::English);
  EXPECT_EQ(AssetUtility::GetDictionaryAsset("Default", true),
            "Assets/GameResources/Localization/English/Dictionaries/Default.bytes");
}

TEST(AssetUtilityTest, NamesFromCellsNeverReachOutsideTheContentRoot) {
  shelltest::LogCapture log;
  shelltest::GameRuntime game;
  auto* resources = game::MainGame::Resource();
  ASSERT_NE(resources, nullptr);
  resources->SetMode(sl::ResourceMode::Editor);
  // A file just outside the content root, and one inside it.
  std::ofstream(game.dir().path() / "secret.png") << "outside";
  auto inside = std::filesystem::path(resources->ContentRoot()) / "Assets/GameResources/Textures";
  std::filesystem::create_directories(inside);
  std::ofstream(inside / "ok.png") << "inside";

  // A harmless name must be found first; otherwise a manager that refuses everything would pass
  // the checks below.
  EXPECT_TRUE(resources->HasAsset(AssetUtility::GetSpriteAsset("ok")));
  // Sprites lie three folders below the content root, so four steps up land just outside it, on
  // the secret.png written above. The other names try an absolute path, backslashes as separators
  // and an empty path segment. "/etc/passwd" also yields an empty segment, because it follows the
  // slash of the Textures folder.
  const std::string hostile[] = {"../../../../secret", "/etc/passwd", "..\\..\\..\\..\\secret", "a//b"};
  for (const auto& name : hostile) {
    std::string path = AssetUtility::GetSpriteAsset(name);
    EXPECT_FALSE(resources->ResolvePath(path).has_value()) << path;
  }
  // Empty until a callback runs, which tells a load that was not answered from one that failed.
  std::optional<sl::LoadResourceStatus> status;
  // Loading is tried as well as resolving, so the refusal holds on the way a game component takes.
  // Both callbacks write to the local status, which therefore has to outlive the steps below.
  resources->LoadAsset(AssetUtility::GetSpriteAsset("../../../../secret"), 100,
                       {[&](const std::string&, std::shared_ptr<const sl::Asset>, double, const std::any&) {
                          status = sl::LoadResourceStatus::Success;
                        },
                        [&](const std::string&, sl::LoadResourceStatus s, const std::string&, const std::any&) {
                          status = s;
                        }});
  // The outcome is read after two steps, giving the load time to report.
  game.Step(2);
  ASSERT_TRUE(status.has_value());
  // The file does exist on disk, yet the answer is the one for a missing asset, so the caller
  // learns nothing about files outside the root.
  EXPECT_EQ(*status, sl::LoadResourceStatus::NotExist);
}

}  // namespace
