// The dressed performer on the main scene, through start-up with the shipped
// content and the real local game server: the new player's defaults, the
// readiness only once the skeleton data is there, choices kept across a
// restart, bad stored names, a skeleton that does not load, and visits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "game/boot/LoadingUI.h"
#include "game/mainscreen/AddEffect.h"
#include "game/mainscreen/MainSceneEvents.h"
#include "game/wardrobe/ChangeSkinEvents.h"
#include "platform/ui/Image.h"
#include "platform/ui/SkeletonGraphic.h"
#include "tests/unit/wardrobe/PerformerSession.h"

namespace wardrobetest {
namespace {

using game::ChangeSkin;
using game::IdType;
using ItemType = game::ChangeSkin::ItemType;

// Lists what the performer's composed skin holds as "slot=attachment" strings, where SlotShows
// asks the skeleton about one slot. Tests compare the whole list, so a slot too many fails as
// surely as one missing. Without a model the list is empty.
std::vector<std::string> SkinSlots() {
  std::vector<std::string> out;
  if (!Model()) return out;
  for (const auto& [slot, attachment] : Model()->characterSkin().Attachments()) out.push_back(slot + "=" + attachment.name);
  return out;
}

// Starts on an empty data folder instead of the prepared player's copy, and uses Start rather than
// Boot so that the test can subscribe before start-up runs.
TEST_F(PerformerTest, ANewPlayerIsDressedInTheDefaultsOnceTheSkeletonHasLoaded) {
  TempDir fresh;
  auto s = Start({}, fresh.path);
  bool readyWithData = false;
  int ready = 0;
  // The address of the counter doubles as the subscription's owner, which is the handle
  // UnsubscribeOwner takes below.
  game::MainGame::Event()->Subscribe(game::LoadingMainUIEventArgs::EventId(), &ready, [&](const sl::GameEventArgs&) {
    ++ready;
    // The model's state is sampled inside the handler. Looking only after the wait would also pass
    // if the event came before the data and the dressing were done.
    readyWithData = Model() && Model()->DataLoaded() && Model()->Dressed();
  });
  ASSERT_TRUE(s->ReachMainGame());
  ASSERT_TRUE(s->StepUntil([&] { return ready > 0; }, 3000)) << "the performer never said it was ready";
  // Ten more frames give a second ready event the chance to arrive, so the count of 1 means
  // exactly once.
  s->Step(10);
  EXPECT_EQ(ready, 1);
  EXPECT_TRUE(readyWithData);
  game::MainGame::Event()->UnsubscribeOwner(&ready);

  ChangeSkin* model = Model();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->Owner().Name(), "CharacterModel");
  EXPECT_EQ(model->characterSkin().Name(), "character-base");
  // One stored hair name fills two slots, back and front. Earring, necklace, headwear and special
  // have no entry at all, rather than an empty one.
  EXPECT_EQ(SkinSlots(), (std::vector<std::string>{"body=body/Suti", "clothes=clothes/BaiT_yifu", "face=face/Suti",
                                                   "hair_back=hair_back/BaiT_toufa", "hair_front=hair_front/BaiT_toufa"}));
  EXPECT_EQ(SlotShows("earring"), "");
  EXPECT_EQ(SlotShows("necklace"), "");
  const sl::TrackEntry* idle = model->Skeleton()->GetCurrent(0);
  ASSERT_NE(idle, nullptr);
  EXPECT_EQ(idle->animation, "animation");
  EXPECT_TRUE(idle->loop);
  // The figure is the skeleton graphic under "Figure", and its idle moves
  // the bones: the body breathes and the head turns about the neck, while
  // the feet stay where they stand.
  sl::GameObject* figure = model->Owner().Find("Figure");
  ASSERT_NE(figure, nullptr);
  auto* graphic = figure->GetComponent<sl::SkeletonGraphic>();
  ASSERT_NE(graphic, nullptr);
  EXPECT_EQ(graphic->Instance(), model->Skeleton());
  EXPECT_FLOAT_EQ(graphic->Scale(), 840.f / 800.f);
  // Returns a copy, so a picture taken now can be compared with one taken after later frames. A
  // missing slot is recorded as a failure and an empty picture returned, because the fatal ASSERT
  // macros cannot be used in a function that returns a value.
  auto picture = [&](const char* slot) {
    for (const sl::SlotPicture& pic : model->Skeleton()->Pictures()) {
      if (pic.slot->name == slot) return pic;
    }
    ADD_FAILURE() << "no picture on " << slot;
    return sl::SlotPicture{};
  };
  const sl::SlotPicture hairBefore = picture("hair_front");
  const sl::SlotPicture bodyBefore = picture("body");
  // One pass of the two-second loop, frame by frame.
  float turnLeast = 1e9f, turnMost = -1e9f, breathMost = 0.f;
  // The extremes are gathered over a full loop, so the result does not depend on where in the loop
  // the idle happened to be. The start values lie far outside the real range, so the first frame
  // replaces them.
  for (int i = 0; i < 120; ++i) {
    s->Step();
    turnLeast = std::min(turnLeast, model->Skeleton()->GetBonePose("head").rotation);
    turnMost = std::max(turnMost, model->Skeleton()->GetBonePose("head").rotation);
    breathMost = std::max(breathMost, model->Skeleton()->GetBonePose("body").scaleY);
  }
  // The span is checked, not the angles themselves, so the head's resting rotation does not
  // matter: swinging from -1.5 to 1.5 gives 3 and passes.
  EXPECT_GT(turnMost - turnLeast, 2.5f) << "the head turns both ways";
  EXPECT_GT(breathMost, 1.01f) << "the body breathes";
  // After 120 frames the loop is back at the phase of the "before" pictures, where the hair would
  // seem not to have moved. Thirty more frames put the pose a quarter loop further on.
  s->Step(30);
  const sl::SlotPicture hairAfter = picture("hair_front");
  const sl::SlotPicture bodyAfter = picture("body");
  EXPECT_GT(std::abs(hairAfter.corners[1].x - hairBefore.corners[1].x) +
                std::abs(hairAfter.corners[1].y - hairBefore.corners[1].y), 0.5f) << "the hair moves with the head";
  EXPECT_NEAR(bodyAfter.corners[0].y, bodyBefore.corners[0].y, 0.5f) << "the feet stay";
  // Worn pictures sit on the body they were drawn for: the hair's box is
  // above the body's middle, the short hair within the head's width.
  EXPECT_GT(hairAfter.corners[0].y, 0.f);
  // Half the sum of the two x values is the middle between those corners: -60 and 70 give 5, well
  // inside the limit of 20.
  EXPECT_LT(std::abs(hairAfter.corners[0].x + hairAfter.corners[2].x) / 2, 20.f);

  game::PlayerProfile* p = s->Profile();
  EXPECT_EQ(p->GetStringValue(IdType::HairSkin), "BaiT_toufa");
  EXPECT_EQ(p->GetStringValue(IdType::ClothesSkin), "BaiT_yifu");
  // Nothing worn is stored in two ways: "-1" for earrings and necklace, "0" for the hair
  // accessory, the special part and the light.
  EXPECT_EQ(p->GetStringValue(IdType::EarringSkin), "-1");
  EXPECT_EQ(p->GetStringValue(IdType::NecklaceSkin), "-1");
  EXPECT_EQ(p->GetStringValue(IdType::HairAccessorySkin), "0");
  EXPECT_EQ(p->GetStringValue(IdType::SpecialSkin), "0");
  EXPECT_EQ(p->GetStringValue(IdType::SceneSkin), "SceneTextures/1");
  EXPECT_EQ(p->GetStringValue(IdType::LightingSkin), "0");
}

// The first session lives in its own block, so it is gone before the second boots from the same
// player folder. What the second one shows must therefore have been saved.
TEST_F(PerformerTest, WornPartsAndTheLightEffectComeBackAfterARestart) {
  {
    auto s = Boot();
    ChangeSkin* model = Model();
    ASSERT_TRUE(model && model->Dressed());
    int changes = 0;
    game::MainGame::Event()->Subscribe(game::ChangeSkinEventArgs::EventId(), &changes,
                                       [&](const sl::GameEventArgs&) { ++changes; });
    model->Equip("xianglian_yinlian", ItemType::Necklace);
    model->Equip("toufa_juanfa", ItemType::Hair);
    model->Equip("taozhuang_tianxin", ItemType::Suit);
    EXPECT_EQ(SlotShows("necklace"), "necklace/xianglian_yinlian");
    EXPECT_EQ(SlotShows("hair_back"), "hair_back/toufa_juanfa");
    EXPECT_EQ(SlotShows("headwear"), "headwear/taozhuang_tianxin");
    // An expression is worn without a skin event and without the record.
    model->Equip("Biaoqing_kaixin", ItemType::Expression);
    EXPECT_EQ(SlotShows("face"), "face/Biaoqing_kaixin");
    // An empty expression name brings back the base face instead of leaving the slot bare.
    model->Equip("", ItemType::Expression);
    EXPECT_EQ(SlotShows("face"), "face/Suti");
    // "0" takes the suit piece off again and is kept.
    model->Equip("0", ItemType::Suit);
    EXPECT_EQ(SlotShows("headwear"), "");
    model->Equip("taozhuang_tianxin", ItemType::Suit);
    s->Step(2);
    // Seven Equip calls lead up to this, but the two for the expression raise no event: necklace,
    // hair and the three suit calls make 5.
    EXPECT_EQ(changes, 5);
    game::MainGame::Event()->UnsubscribeOwner(&changes);
    s->Stage()->ChangeMainGameLightParticle("Fx_Xingguang");
    s->Step(5);
    ASSERT_EQ(s->Profile()->GetStringValue(IdType::LightingSkin), "Fx_Xingguang");
    // Waits until no upload is in flight and the change list is empty. Ending the session earlier
    // could lose the choices the second boot looks for.
    Sync(*s);
  }
  auto s = Boot();
  EXPECT_EQ(SlotShows("necklace"), "necklace/xianglian_yinlian");
  EXPECT_EQ(SlotShows("hair_front"), "hair_front/toufa_juanfa");
  EXPECT_EQ(SlotShows("headwear"), "headwear/taozhuang_tianxin");
  EXPECT_EQ(SlotShows("face"), "face/Suti");
  // A piece equipped as Suit is shown in the headwear slot and stored under HairAccessorySkin.
  EXPECT_EQ(s->Profile()->GetStringValue(IdType::HairAccessorySkin), "taozhuang_tianxin");
  // The saved light is shown again, not taken off by its own restore.
  s->Step(5);
  game::AddEffect* holder = s->Stage()->GetAddEffect();
  ASSERT_NE(holder, nullptr);
  ASSERT_NE(holder->Effgo(), nullptr);
  EXPECT_EQ(holder->Effgo()->Name(), "Fx_Xingguang");
  EXPECT_EQ(s->Profile()->GetStringValue(IdType::LightingSkin), "Fx_Xingguang");
}

TEST_F(PerformerTest, StoredNamesThatAreNotTheWardrobesAreSkippedAndStartUpGoesOn) {
  {
    auto s = Boot();
    game::PlayerProfile* p = s->Profile();
    // As a changed record from the server could bring them.
    p->ChangeStringValue(IdType::HairSkin, "toufa_nosuch", true, false);
    // The hair name above is well formed but unknown, while these three try to climb out of their
    // folders. Both kinds have to be skipped without stopping start-up.
    p->ChangeStringValue(IdType::EarringSkin, "../../secret", true, false);
    p->ChangeStringValue(IdType::SceneSkin, "../../../etc/passwd", true, false);
    p->ChangeStringValue(IdType::LightingSkin, "../Fx_Xingguang", true, false);
    Sync(*s);
  }
  // Capture is switched on and emptied only now, so the messages checked below come from the
  // second boot and not from the first.
  sl::Log::SetCaptureEnabled(true);
  sl::Log::ClearCaptured();
  auto s = Boot();
  ASSERT_TRUE(Model() && Model()->Dressed());
  // Hair falls back to its default piece, whereas a bad earring name leaves the slot empty.
  EXPECT_EQ(SlotShows("hair_back"), "hair_back/BaiT_toufa") << "the part's default";
  EXPECT_EQ(SlotShows("earring"), "");
  EXPECT_TRUE(sl::Log::CapturedContains("toufa_nosuch", sl::LogLevel::Warning));
  // The stored name is not lost: a later content may know it.
  EXPECT_EQ(s->Profile()->GetStringValue(IdType::HairSkin), "toufa_nosuch");
  s->Step(5);
  auto* bg = s->Stage()->MainCanvas()->Find("MainGameBg")->GetComponent<sl::Image>();
  // The scene falls back to the first background, and the light below to none.
  EXPECT_EQ(bg->Sprite(), "Assets/GameResources/Textures/SceneTextures/1.png");
  EXPECT_EQ(s->Stage()->GetAddEffect()->Effgo(), nullptr);
  // This is judged by the log: no error may name the path.
  EXPECT_FALSE(sl::Log::CapturedContains("etc/passwd", sl::LogLevel::Error)) << "never asked for";
  sl::Log::SetCaptureEnabled(false);
}

// Works on a private copy of the content, since the suite's copy is shared by the other tests and
// must stay intact.
TEST_F(PerformerTest, ASkeletonThatDoesNotLoadKeepsStartUpWaitingAndSaysWhy) {
  fs::path content = dir.path / "content";
  fs::copy(SuiteContent(), content, fs::copy_options::recursive);
  // The stream is a temporary, so the cut-off JSON is flushed and the file closed at the end of
  // this statement, before the game starts reading.
  std::ofstream(content / "Assets/GameResources/Models/MainModel/Nvzhujue_SkeletonData.json", std::ios::trunc)
      << "{\"slots\": [ broken";
  // Boot would not do here, because it expects the main form to open. Reaching the main game still
  // succeeds; only what follows is held back.
  auto s = Start(content);
  ASSERT_TRUE(s->ReachMainGame());
  game::LoadingUI* loading = nullptr;
  ASSERT_TRUE(s->StepUntil([&] {
    for (sl::UIForm* f : s->UI().GetAllLoadedUIForms()) {
      if (auto* l = f->LogicAs<game::LoadingUI>()) loading = l;
    }
    return loading && !loading->StatusText().empty();
  }, 3000));
  EXPECT_NE(loading->StatusText().find("Nvzhujue_SkeletonData"), std::string::npos) << loading->StatusText();
  // Three more seconds show that start-up really stays waiting and that the main form is not
  // merely late.
  s->Seconds(3);
  EXPECT_EQ(s->Main(), nullptr) << "no main form without a performer";
  ASSERT_NE(Model(), nullptr);
  // Not being dressed would also be true while still loading; LoadFailed tells the two apart.
  EXPECT_TRUE(Model()->LoadFailed());
  EXPECT_FALSE(Model()->Dressed());
}

TEST_F(PerformerTest, AVisitDressesTheFriendAndClosingItRestoresOurOwnExactly) {
  auto s = Boot();
  ChangeSkin* model = Model();
  ASSERT_TRUE(model && model->Dressed());
  // The suite's player is shared through the server: start from parts never chosen.
  for (IdType id : {IdType::HairSkin, IdType::EarringSkin, IdType::NecklaceSkin, IdType::HairAccessorySkin, IdType::SpecialSkin})
    s->Profile()->ChangeStringValue(id, "-1", false, false);
  // Dresses the performer from the record just reset. Clothes are not among the reset parts, so
  // they are chosen explicitly next, which gives the snapshot a known outfit.
  model->UpdateCharacterSkin();
  model->Equip("yifu_weiyi", ItemType::Clothes);
  const std::vector<std::string> ours = SkinSlots();
  game::PlayerProfile* own = s->Profile();
  ASSERT_EQ(own->GetStringValue(IdType::EarringSkin), "-1");

  // The friend's record exists only in this test. Earrings and necklace are deliberately not set,
  // to see what a visit makes of untouched parts.
  game::PlayerProfile friendRecord;
  friendRecord.NewData();
  friendRecord.ChangeStringValue(IdType::HairSkin, "toufa_mawei", false, false);
  friendRecord.ChangeStringValue(IdType::ClothesSkin, "yifu_lifu", false, false);
  friendRecord.ChangeStringValue(IdType::SpecialSkin, "teshu_nosuch", false, false);
  friendRecord.ChangeStringValue(IdType::SceneSkin, "SceneTextures/3", false, false);
  friendRecord.ChangeStringValue(IdType::LightingSkin, "Fx_Caidai", false, false);
  // The same call opens and closes a visit: a friend's record starts it, and our own record,
  // passed further down, ends it.
  model->UpdateOhterPlayerCharacterSkin(friendRecord);
  EXPECT_TRUE(model->Visiting());
  EXPECT_EQ(SlotShows("hair_back"), "hair_back/toufa_mawei");
  EXPECT_EQ(SlotShows("clothes"), "clothes/yifu_lifu");
  // The same missing choice reads differently by owner: a friend gets the default earrings, while
  // our own "-1" shows none.
  EXPECT_EQ(SlotShows("earring"), "earring/BaiT_ershi") << "a friend's earrings never set";
  EXPECT_EQ(SlotShows("necklace"), "necklace/BaiT_xianglian");
  EXPECT_EQ(SlotShows("special"), "") << "an unknown name shows nothing";
  // Five frames leave time for a light to appear if the visit had wrongly asked for one.
  s->Step(5);
  EXPECT_EQ(s->Stage()->GetAddEffect()->Effgo(), nullptr) << "the friend's light is not ours to show";

  model->UpdateOhterPlayerCharacterSkin(*own);
  EXPECT_FALSE(model->Visiting());
  EXPECT_EQ(SkinSlots(), ours);
  // A later wear keeps what was ours, not the visit's defaults.
  model->Equip("toufa_juanfa", ItemType::Hair);
  // If the visit's default earrings and necklace had leaked into our kept choices, changing only
  // the hair would bring them out here.
  EXPECT_EQ(SlotShows("earring"), "");
  EXPECT_EQ(SlotShows("necklace"), "");
  EXPECT_EQ(own->GetStringValue(IdType::EarringSkin), "-1");
  EXPECT_EQ(own->GetStringValue(IdType::NecklaceSkin), "-1");
  // The friend's scene was SceneTextures/3, so this shows that the visit did not write it into our
  // record.
  EXPECT_EQ(own->GetStringValue(IdType::SceneSkin), "SceneTextures/1");
}

}  // namespace
}  // namespace wardrobetest
