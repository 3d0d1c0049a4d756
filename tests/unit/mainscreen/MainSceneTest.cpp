// The main scene behind the main form: its roots, the background and light
// effect choices, portraits, and the change-clothes and level-up effects,
// on the shipped scene and tables.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/mainscreen/AddEffect.h"
#include "game/mainscreen/LevelUpEff.h"
#include "game/shell/TaskComponent.h"
#include "game/wardrobe/ChangeSkinEvents.h"
#include "platform/media/ParticleSystem.h"
#include "platform/scene/Camera.h"
#include "platform/ui/Image.h"
#include "tests/unit/mainscreen/MainScreenSession.h"

namespace mainscreentest {
namespace {

using game::MainGameSceneModule;

// Records what the stage asks of the performer model.
struct PerformerLog {
  // Replaces the stage's shared performer hooks with ones that only record their arguments, in
  // call order. The hooks capture this object, so the destructor must clear them before it goes.
  // Keep just one alive at a time, since a second would take over the hooks of the first.
  PerformerLog() {
    auto& hooks = MainGameSceneModule::Performer();
    hooks.Equip = [this](const std::string& skin, const std::string& type) { equips.emplace_back(skin, type); };
    hooks.ChangeAnim = [this](int anim) { anims.push_back(anim); };
  }
  ~PerformerLog() {
    auto& hooks = MainGameSceneModule::Performer();
    hooks.Equip = {};
    hooks.ChangeAnim = {};
  }
  std::vector<std::pair<std::string, std::string>> equips;
  std::vector<int> anims;
};

// Reads the object's own flag and ignores its parents; a null object counts as inactive.
bool Active(sl::GameObject* go) { return go && go->ActiveSelf(); }

TEST_F(MainScreenTest, LightEffectsAreInstalledReplacedAndRemovedWithTheirReplay) {
  auto s = Boot();
  auto* stage = s->Stage();
  game::AddEffect* holder = stage->GetAddEffect();
  ASSERT_NE(holder, nullptr);
  auto* tasks = game::MainGame::Task();
  game::PlayerProfile* profile = s->Profile();

  // "0" with nothing installed: stored, nothing else, no replay left.
  stage->ChangeMainGameLightParticle("0");
  // "0" is the stored name for no effect, so the profile keeps that text and not an empty string.
  s->Step(2);
  EXPECT_EQ(profile->GetStringValue(game::IdType::LightingSkin), "0");
  EXPECT_EQ(holder->Effgo(), nullptr);
  EXPECT_TRUE(holder->EffTaskId().empty());

  stage->ChangeMainGameLightParticle("Fx_Xingguang");
  s->Step(3);
  sl::GameObject* first = holder->Effgo();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Parent(), stage->LightCanvas());
  EXPECT_EQ(profile->GetStringValue(game::IdType::LightingSkin), "Fx_Xingguang");
  std::string firstReplay = holder->EffTaskId();
  ASSERT_FALSE(firstReplay.empty());
  ASSERT_NE(holder->Particle(), nullptr);
  int plays = holder->Particle()->PlayCount();
  // Just past one 12 second period and well short of two, so exactly one replay is due. The count
  // is taken beforehand because installing the effect may already have played it.
  s->Seconds(12.2);
  EXPECT_EQ(holder->Particle()->PlayCount(), plays + 1) << "replayed every 12 s";

  // A second effect replaces the first and restarts the replay.
  sl::WeakRef<sl::GameObject> firstRef(first);
  stage->ChangeMainGameLightParticle("Fx_Caidai");
  s->Step(3);
  EXPECT_TRUE(firstRef.Expired());
  ASSERT_NE(holder->Effgo(), nullptr);
  EXPECT_EQ(holder->Effgo()->Name(), "Fx_Caidai");
  EXPECT_NE(holder->EffTaskId(), firstReplay);
  // The old task has to leave the scheduler along with its effect, or it would go on replaying
  // something that no longer exists.
  EXPECT_FALSE(tasks->HasTask(firstReplay));
  EXPECT_EQ(profile->GetStringValue(game::IdType::LightingSkin), "Fx_Caidai");

  // The stored effect asked for again stays on.
  stage->ChangeMainGameLightParticle("Fx_Caidai");
  // Choosing the current effect again is not a toggle: it must not switch the effect off.
  s->Step(3);
  ASSERT_NE(holder->Effgo(), nullptr);
  EXPECT_EQ(profile->GetStringValue(game::IdType::LightingSkin), "Fx_Caidai");

  // A missing effect changes nothing.
  stage->ChangeMainGameLightParticle("Fx_NoSuchEffect");
  s->Step(3);
  // The failed load leaves both the stored name and the installed effect alone, so a bad name
  // cannot leave the stage dark.
  EXPECT_EQ(profile->GetStringValue(game::IdType::LightingSkin), "Fx_Caidai");
  ASSERT_NE(holder->Effgo(), nullptr);

  // Removing it ends its replay.
  std::string replay = holder->EffTaskId();
  // Taken before the removal, since the holder no longer leads to the effect afterwards.
  sl::WeakRef<sl::GameObject> installed(holder->Effgo());
  stage->ChangeMainGameLightParticle("0");
  s->Step(3);
  EXPECT_TRUE(installed.Expired());
  EXPECT_TRUE(holder->EffTaskId().empty());
  EXPECT_FALSE(tasks->HasTask(replay));
  EXPECT_EQ(profile->GetStringValue(game::IdType::LightingSkin), "0");
}

TEST_F(MainScreenTest, BackgroundsChangeOnlyWhenThePictureLoads) {
  auto s = Boot();
  auto* stage = s->Stage();
  game::PlayerProfile* profile = s->Profile();
  auto* image = stage->MainCanvas()->Find("MainGameBg")->GetComponent<sl::Image>();
  ASSERT_NE(image, nullptr);
  stage->ChangeMainGameBG("SceneTextures/1");
  s->Step(3);
  // The short name is expanded to a path under Textures with .png added, while the profile keeps
  // the short form.
  EXPECT_EQ(image->Sprite(), "Assets/GameResources/Textures/SceneTextures/1.png");
  EXPECT_EQ(profile->GetStringValue(game::IdType::SceneSkin), "SceneTextures/1");
  sl::Log::SetCaptureEnabled(true);
  sl::Log::ClearCaptured();
  stage->ChangeMainGameBG("SceneTextures/none");
  s->Step(3);
  // Picture and profile must agree: a name whose picture fails to load is not stored, and the
  // error names the full path that was tried.
  EXPECT_EQ(image->Sprite(), "Assets/GameResources/Textures/SceneTextures/1.png");
  EXPECT_EQ(profile->GetStringValue(game::IdType::SceneSkin), "SceneTextures/1");
  EXPECT_TRUE(sl::Log::CapturedContains("Assets/GameResources/Textures/SceneTextures/none.png", sl::LogLevel::Error));
  // Names from records stay inside the content.
  stage->ChangeMainGameBG("../../../etc/passwd");
  s->Step(3);
  EXPECT_EQ(profile->GetStringValue(game::IdType::SceneSkin), "SceneTextures/1");
  sl::Log::SetCaptureEnabled(false);
}

TEST_F(MainScreenTest, TheChangeClothesEffectAppliesTheItemHalfwayAndEndsAtThreeSeconds) {
  auto s = Boot();
  auto* stage = s->Stage();
  PerformerLog performer;
  std::vector<std::string> used;
  // Only the address matters: it identifies the subscription. The handler captures local
  // variables, so it has to be unsubscribed before the test returns.
  int owner = 0;
  game::MainGame::Event()->Subscribe(game::SkinUsedEventArgs::EventId(), &owner, [&](const sl::GameEventArgs& e) {
    used.push_back(static_cast<const game::SkinUsedEventArgs&>(e).SkinName);
  });
  struct Case {
    // An item takes one of three paths. Hair goes to the performer's Equip hook and raises no
    // event, a background raises the event and changes the stored scene, and an unknown id still
    // plays the effect but applies nothing.
    const char* name;
    int id;
    std::vector<std::pair<std::string, std::string>> equips;
    std::vector<std::string> used;
    std::string sceneSkin;  // empty: unchanged
  };
  std::vector<Case> cases = {
      {"hair", 1, {{"BaiT_toufa", "Hair"}}, {}, ""},
      {"a background", 41, {}, {"SceneTextures/1"}, "SceneTextures/1"},
      {"no such item", 999999, {}, {}, ""},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    performer.equips.clear();
    used.clear();
    // A marker value shows whether the profile was written in this round and wipes what an earlier
    // case stored.
    s->Profile()->ChangeStringValue(game::IdType::SceneSkin, "before", false, false);
    stage->ShowChangeClothesEff(c.id);
    s->Step(1);
    EXPECT_TRUE(Active(stage->ClotherEff()));
    // The checks bracket the 1.5 second mark: about 1.3 seconds here, then 1.7 after the next
    // wait, and about 3.2 after the last one, when the effect must be gone.
    s->Seconds(1.3);
    EXPECT_TRUE(performer.equips.empty()) << "nothing before 1.5 s";
    s->Seconds(0.4);
    EXPECT_EQ(performer.equips, c.equips);
    EXPECT_EQ(used, c.used);
    EXPECT_EQ(s->Profile()->GetStringValue(game::IdType::SceneSkin), c.sceneSkin.empty() ? "before" : c.sceneSkin);
    EXPECT_TRUE(Active(stage->ClotherEff())) << "still playing at 1.7 s";
    s->Seconds(1.5);
    EXPECT_FALSE(Active(stage->ClotherEff())) << "gone after 3 s";
  }
  game::MainGame::Event()->UnsubscribeOwner(&owner);
}

TEST_F(MainScreenTest, TheLevelUpEffectPlaysOnlyWhenTheBadgeChanges) {
  auto s = Boot();
  auto* stage = s->Stage();
  sl::GameObject* root = stage->LevelUpEffRoot();
  ASSERT_NE(root, nullptr);
  auto* eff = root->GetComponent<game::LevelUpEff>();
  ASSERT_NE(eff, nullptr);
  // Levels 1 and 2 share their badge: no effect.
  stage->ShowUpLevelEff(2);
  s->Step(3);
  // The root stays hidden because the choice depends on the badge picture, not on the level
  // number.
  EXPECT_FALSE(root->ActiveSelf());
  // Level 7 leaves badge 1 for badge 2.
  stage->ShowUpLevelEff(7);
  EXPECT_TRUE(root->ActiveSelf());
  s->Step(3);
  EXPECT_EQ(eff->CurlvMaterial().mainTexture, "Assets/GameResources/Textures/RenQiLevelUp/Badge_1.png");
  EXPECT_EQ(eff->NextlvMaterial().mainTexture, "Assets/GameResources/Textures/RenQiLevelUp/Badge_2.png");
  EXPECT_EQ(root->Find("NextLv")->GetComponent<sl::Image>()->Sprite(),
            "Assets/GameResources/Textures/RenQiLevelUp/Badge_2.png");
  // Two plays overlapping: each ends the effect at its own end.
  s->Seconds(1.0);
  // Starts a second play about one second into the first. After 2.2 more seconds the first is past
  // 3 seconds and has hidden the root, though the second is still running.
  stage->ShowUpLevelEff(7);
  s->Seconds(2.2);
  EXPECT_FALSE(root->ActiveSelf()) << "the first play's end hides it";
  // Shown again by hand so that the second play's end can be seen: one more second takes that play
  // to 3.2, and it hides the root in turn.
  root->SetActive(true);
  s->Seconds(1.0);
  EXPECT_FALSE(root->ActiveSelf());
}

TEST_F(MainScreenTest, APortraitWithAnExpressionLeavesThePerformerAsItWas) {
  auto s = Boot();
  auto* stage = s->Stage();
  PerformerLog performer;
  auto texture = std::make_shared<sl::RenderTexture>(128, 128);
  auto* camera = stage->ModelCamera()->GetComponent<sl::Camera>();
  ASSERT_NE(camera, nullptr);
  // Kept to check that the camera's target is only borrowed for the portrait.
  auto before = camera->TargetTexture();
  stage->PrintScren(texture, 0.f, 48.f, -10.f, 50.f, "biaoqing_xiao");
  // The expression and animation 0 are applied at once, before the render, so that the picture
  // taken a frame later shows them.
  EXPECT_EQ(performer.equips, (std::vector<std::pair<std::string, std::string>>{{"biaoqing_xiao", "Expression"}}));
  EXPECT_EQ(performer.anims, std::vector<int>{0});
  EXPECT_EQ(texture->RenderCount(), 0) << "the camera renders one frame later";
  s->Step(3);
  EXPECT_EQ(texture->RenderCount(), 1);
  EXPECT_FLOAT_EQ(texture->LastOrthographicSize(), 50.f);
  ASSERT_TRUE(stage->PerformerFeet().has_value());
  // The height is measured from the performer's feet, and the 48 is in world units, so it is
  // scaled by the camera's pixels per unit.
  EXPECT_FLOAT_EQ(texture->LastY(), stage->PerformerFeet()->y + 48.f * camera->PixelsPerUnit());
  EXPECT_EQ(camera->TargetTexture(), before) << "the camera gets its own target back";
  EXPECT_FLOAT_EQ(camera->OrthographicSize(), 50.f) << "and keeps the new size";
  // An empty name takes the expression off again; it comes last, after the render.
  EXPECT_EQ(performer.equips.back(), (std::pair<std::string, std::string>{"", "Expression"}));
  EXPECT_EQ(performer.anims.back(), 1) << "idle again";

  // Without an expression the performer's expression is left alone.
  performer.equips.clear();
  stage->PrintScren(texture, 0.f, 48.f, -10.f, 20.f, "");
  s->Step(3);
  EXPECT_TRUE(performer.equips.empty());
  // The texture is reused, so its count goes on from 1; the render still happens when no
  // expression is given.
  EXPECT_EQ(texture->RenderCount(), 2);
}

TEST_F(MainScreenTest, OnlyTheMainSceneIsTakenForTheStage) {
  auto s = Boot();
  auto* stage = s->Stage();
  ASSERT_TRUE(stage->SceneFound());
  sl::Log::SetCaptureEnabled(true);
  sl::Log::ClearCaptured();
  // Another scene replaces the stage's roots; nothing is taken from it and
  // the stage's operations do nothing.
  ASSERT_TRUE(s->scene->LoadScene("Assets/GameResources/Scenes/Other.scene.json"));
  // Steps let the stage notice that its roots were replaced. Its accessors must then return null,
  // not pointers into the scene that was unloaded.
  s->Step(3);
  EXPECT_EQ(stage->MainCanvas(), nullptr);
  EXPECT_EQ(stage->LightCanvas(), nullptr);
  stage->HideMainGameBG();
  stage->ShowMainGameLightParticle();
  // Level 7 would change the badge and play the effect on the real stage, so this call does reach
  // for the missing root.
  stage->ShowUpLevelEff(7);
  // A different scene is not a failed load, so the failure message must stay out of the log.
  EXPECT_FALSE(sl::Log::CapturedContains(MainGameSceneModule::kSceneLoadFailLog));
  // The main scene again: found again.
  ASSERT_TRUE(s->scene->LoadScene(MainGameSceneModule::SceneAsset()));
  s->Step(3);
  EXPECT_NE(stage->MainCanvas(), nullptr);
  // The roots are looked up afresh in the reloaded scene; the stage object itself stayed the same
  // throughout.
  EXPECT_NE(stage->CharacterModel(), nullptr);
  sl::Log::SetCaptureEnabled(false);
}

TEST_F(MainScreenTest, WithoutTheSceneContentThePlayerStillReachesTheMainForm) {
  // A content set whose main scene is missing: logged, and the stage's
  // operations do nothing, but the main form still opens and the loading
  // screen still goes.
  fs::copy(SuiteContent(), dir.path / "content", fs::copy_options::recursive);
  // Only the copy in the test's own directory loses the scene, so the content shared by the other
  // tests stays whole.
  fs::remove(dir.path / "content" / game::MainGameSceneModule::SceneAsset());
  sl::Log::SetCaptureEnabled(true);
  // Capture starts before Boot because the load failure is logged during start-up.
  sl::Log::ClearCaptured();
  auto s = Boot(dir.path / "content");
  ASSERT_NE(s->Main(), nullptr);
  EXPECT_FALSE(s->LoadingUp());
  EXPECT_TRUE(sl::Log::CapturedContains(MainGameSceneModule::kSceneLoadFailLog, sl::LogLevel::Error));
  auto* stage = s->Stage();
  EXPECT_FALSE(stage->SceneFound());
  stage->ChangeMainGameLightParticle("Fx_Xingguang");
  stage->ShowChangeClothesEff(1);
  stage->ShowUpLevelEff(7);
  // Long enough for delayed work from the calls above, such as the clothes effect's 1.5 and 3
  // second points, to come due with no scene objects there.
  s->Seconds(3.5);
  EXPECT_EQ(stage->LightCanvas(), nullptr);
  sl::Log::SetCaptureEnabled(false);
}

}  // namespace
}  // namespace mainscreentest
