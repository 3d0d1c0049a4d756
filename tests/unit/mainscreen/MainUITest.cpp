// The main form as a returning player meets it, its refresh commands, and
// what happens to it and to the stage when other forms cover it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "game/wardrobe/SuitUIModule.h"
#include "game/wardrobe/SuitAdSource.h"
#include "game/services/AdSuitSource.h"
#include "game/data/PlayerAttributeEvents.h"
#include "game/data/SharedRows.h"
#include "game/data/ToolsRows.h"
#include "game/economy/GetMoneyCellData.h"
#include "game/mainscreen/AddEffect.h"
#include "game/uikit/LoopCellModule.h"
#include "game/tools/ToolsComponent.h"
#include "platform/framework/DataTableManager.h"
#include "platform/scene/Camera.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/Slider.h"
#include "tests/unit/mainscreen/MainScreenSession.h"

namespace mainscreentest {
namespace {

using game::MainUI;
using game::UIType;

// Scans the number-conversion table for the row whose StfCountingMethod equals the exponent and
// returns that row's unit text. A missing table or an unmatched exponent gives an empty string, so
// callers can append the result directly and get the bare number.
std::string UnitOfExponent(int exponent) {
  auto* table = game::MainGame::DataTable()->GetDataTable<game::NumberConversionPrototype>();
  if (!table) return {};
  for (const auto* row : table->GetAllDataRows()) {
    if (row->StfCountingMethod == exponent) return row->characterstring;
  }
  return {};
}

// Null counts as inactive. EXPECT_TRUE(Active(x)) therefore also proves the object was found,
// while EXPECT_FALSE(Active(x)) passes for a missing object too.
bool Active(sl::GameObject* go) { return go && go->ActiveSelf(); }

TEST_F(MainScreenTest, AReturningPlayerSeesTheMainFormWithTheirOwnValuesOverTheStage) {
  auto s = Boot();
  MainUI* main = s->Main();
  ASSERT_NE(main, nullptr);
  game::PlayerProfile* profile = s->Profile();
  ASSERT_NE(profile, nullptr);
  auto* tools = game::MainGame::Tools();
  ASSERT_NE(tools, nullptr);

  // Checked first because two empty strings would make the comparison below pass without showing a
  // name.
  EXPECT_FALSE(profile->GetStringValue(game::IdType::Name).empty());
  EXPECT_EQ(s->TextAt(MainUI::kPlayerName), profile->GetStringValue(game::IdType::Name));
  const int likes = profile->GetIntValue(game::IdType::LikesNum);
  // The expectation goes through the same tools component, so it follows that formatting instead
  // of assuming the plain digits of the like count.
  EXPECT_EQ(s->TextAt(MainUI::kLevelSliderCount), tools->ChangeIntToString(static_cast<float>(likes), 0));
  auto* tables = game::MainGame::DataTable();
  // The stored levels serve as row ids here. Both rows are asserted non-null before their names
  // are read.
  const auto* live = tables->GetDataTable<game::ZhiBoJianlevelPrototype>()->GetDataRow(profile->GetIntValue(game::IdType::LivesLv));
  const auto* pop = tables->GetDataTable<game::RenQiDengJiPrototype>()->GetDataRow(profile->GetIntValue(game::IdType::PopularityLv));
  ASSERT_NE(live, nullptr);
  ASSERT_NE(pop, nullptr);
  EXPECT_EQ(s->TextAt(MainUI::kLevel), live->Levelname);
  EXPECT_EQ(s->TextAt(MainUI::kChengHao), pop->name);

  // Coins earned through the money tools reach the coin display with the
  // purse's unit; the income as the coin module reports it.
  ASSERT_TRUE(tools->ChangePlayerCoin(true, tools->GetNumberCount(12.5)));
  s->Step(2);
  // The purse is stored as two floats: Coin1 is the number shown and Coin2 the exponent that picks
  // the unit. Both are read after the change, since adding coins may move either one.
  std::string unit = UnitOfExponent(static_cast<int>(profile->GetFloatValue(game::IdType::Coin2)));
  EXPECT_EQ(s->TextAt(MainUI::kCoin), MainUI::HundredthsText(profile->GetFloatValue(game::IdType::Coin1)) + unit);
  float income = profile->GetFloatValue(game::IdType::SecondCoin1);
  std::string incomeUnit = UnitOfExponent(static_cast<int>(profile->GetFloatValue(game::IdType::SecondCoin2)));
  // Command 2 carries the number and its unit as arguments. The values are sent by hand, so this
  // checks how the widget writes them, not how the income is worked out.
  s->Refresh(UIType::MainUI, {2, income, incomeUnit});
  EXPECT_EQ(s->TextAt(MainUI::kCoinAdd), MainUI::HundredthsText(income) + incomeUnit + "/秒");

  // The stage behind it: every root found, the background, camera, light
  // layer and performer shown.
  auto* stage = s->Stage();
  // Fatal on failure, because the lines below dereference the canvas and cameras that belong to a
  // found scene.
  ASSERT_TRUE(stage->SceneFound());
  EXPECT_TRUE(Active(stage->MainCanvas()->Find("MainGameBg")));
  EXPECT_TRUE(Active(stage->MainCamera()));
  EXPECT_TRUE(Active(stage->LightCanvas()));
  EXPECT_TRUE(Active(stage->CharacterModel()));
  EXPECT_NE(stage->GetAddEffect(), nullptr);
  // The two effect roots must not be showing on a freshly opened main form.
  EXPECT_FALSE(Active(stage->ClotherEff()));
  EXPECT_FALSE(Active(stage->LevelUpEffRoot()));
  EXPECT_TRUE(stage->PerformerDressed());

  // The portrait was taken with the model camera at (0, 48, -10), size 20:
  // 48 of the figure's units above its feet, the camera beside the figure.
  ASSERT_NE(main->SelfIconRenderTexture(), nullptr);
  // Only a lower bound: the test requires that the portrait was taken, not how many times.
  EXPECT_GE(main->SelfIconRenderTexture()->RenderCount(), 1);
  ASSERT_NE(stage->ModelCamera(), nullptr);
  EXPECT_EQ(stage->ModelCamera()->Parent(), stage->CharacterModel());
  auto feet = stage->PerformerFeet();
  ASSERT_TRUE(feet.has_value());
  // Converts the figure's units to pixels: with a scale of 2, the camera would have to stand 96
  // pixels above the feet. Requiring more than 1 matters because at exactly 1 an unscaled offset
  // of 48 would pass as well.
  const float k = stage->ModelCamera()->GetComponent<sl::Camera>()->PixelsPerUnit();
  EXPECT_GT(k, 1.f);
  EXPECT_FLOAT_EQ(main->SelfIconRenderTexture()->LastX(), feet->x);
  EXPECT_FLOAT_EQ(main->SelfIconRenderTexture()->LastY(), feet->y + 48.f * k);
  EXPECT_FLOAT_EQ(main->SelfIconRenderTexture()->LastZ(), -10.f);
  EXPECT_FLOAT_EQ(main->SelfIconRenderTexture()->LastOrthographicSize(), 20.f);

  // The six upgrade items, in the strip's order, each with the tables and
  // the income text.
  auto* cells = game::MainGame::Module()->GetModule<game::LoopCellModule>();
  ASSERT_NE(cells, nullptr);
  const auto& items = cells->GetAllMoneyCellData();
  // Must stay fatal: the loop indexes the six-entry order list by position in items.
  ASSERT_EQ(items.size(), 6u);
  const std::vector<game::IdType> order = {game::IdType::EarringsLevel, game::IdType::NecklaceLevel,
                                           game::IdType::HairLevel,     game::IdType::ClothesLevel,
                                           game::IdType::SceneLevel,    game::IdType::LightingLevel};
  for (size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i]->IdType, order[i]) << i;
    EXPECT_NE(items[i]->clothesLevelPrototypes, nullptr);
    EXPECT_NE(items[i]->renQiDengJiPrototypes, nullptr);
    ASSERT_NE(items[i]->coinAddText, nullptr);
    // Compares addresses, so the items must share the main form's own income label; another label
    // with equal text would fail.
    EXPECT_EQ(&items[i]->coinAddText->Owner(), main->Owner().Find(MainUI::kCoinAdd));
  }

  // The forms the buttons open that exist open; the others are logged and
  // nothing breaks. (The offline-income panel may have opened over it.)
  game::UIExtension::CloseUIForm(s->UI(), UIType::OffLineUiPanel);
  // Lets the close take effect before the click, so the panel is not lying over the button when
  // the driver presses it.
  s->Step(2);
  ASSERT_TRUE(s->driver->Click(main->Owner().Find("SafePanel/BottomBar/Career")));
  s->Step(3);
  EXPECT_TRUE(game::UIExtension::HasUIForm(s->UI(), UIType::CareerReviewUI));
}

TEST_F(MainScreenTest, TheLoadingScreenClosesOnceTheMainFormHasPostedItsProgress) {
  auto s = Boot();
  MainUI* main = s->Main();
  ASSERT_NE(main, nullptr);
  // Other senders post progress on the same event, so entries are told apart by sender address.
  // Session subscribes before it starts the game, which is why posts made during boot are already
  // recorded here.
  auto fromMain = std::find_if(s->progress.begin(), s->progress.end(),
                               [&](const Session::Progress& p) { return p.sender == main; });
  ASSERT_NE(fromMain, s->progress.end()) << "the main form posted no progress";
  EXPECT_FLOAT_EQ(fromMain->value, 1.0f);
  EXPECT_FALSE(s->LoadingUp());
  // It opens once: the performer is dressed once, so the main game is told once.
  EXPECT_EQ(std::count_if(s->progress.begin(), s->progress.end(),
                          [&](const Session::Progress& p) { return p.sender == main; }),
            1);
  EXPECT_EQ(std::count(s->states.begin(), s->states.end(), game::MainUIState::Opened), 1);
}

// One refresh event and what it may change. The first element of args is the command number, the
// rest are its operands; an empty list is a case of its own.
struct RefreshCase {
  const char* name;
  UIType addressedTo;
  std::vector<std::any> args;
  // Optional profile change made ahead of the event, so a case can show that the widget follows
  // the command and not the stored value alone.
  std::function<void(game::PlayerProfile&)> before;
  // Widget path -> text expected after; empty: nothing changes.
  std::map<std::string, std::string> expect;
  // Left unset, the case requires both the marker and the stored value to stay as they were.
  std::optional<bool> renQiAuto;  // marker shown and the stored value
};

TEST_F(MainScreenTest, RefreshCommandsUpdateTheirOwnWidgetsAndNothingElse) {
  auto s = Boot();
  MainUI* main = s->Main();
  ASSERT_NE(main, nullptr);
  // Builds a step that writes only the number part of the purse. The unit is left alone, because
  // command 1 takes it from the event's arguments.
  auto coin = [](float mantissa) {
    return [mantissa](game::PlayerProfile& p) { p.ChangeFloatValue(game::IdType::Coin1, mantissa, false, false); };
  };
  // The cases share one session and run in order, each starting from the widgets the last one
  // left. Numbers are rounded to hundredths without trailing zeros: 3.456 becomes 3.46, 12.5 stays
  // 12.5 and 120.0 becomes 120. The pending marker is switched on before the off case, so that one
  // has something to turn off.
  std::vector<RefreshCase> cases = {
      {"coins without a unit", UIType::MainUI, {1}, coin(12.5f), {{MainUI::kCoin, "12.5"}}, {}},
      {"coins with a null unit", UIType::MainUI, {1, std::any()}, coin(7.f), {{MainUI::kCoin, "7"}}, {}},
      {"coins with a unit", UIType::MainUI, {1, std::string("万")}, coin(3.456f), {{MainUI::kCoin, "3.46万"}}, {}},
      {"income", UIType::MainUI, {2, 3.456f, std::string("K")}, {}, {{MainUI::kCoinAdd, "3.46K/秒"}}, {}},
      {"income as a double", UIType::MainUI, {2, 120.0, std::string("")}, {}, {{MainUI::kCoinAdd, "120/秒"}}, {}},
      {"pending level-up on", UIType::MainUI, {4, true}, {}, {}, true},
      {"pending level-up off", UIType::MainUI, {4, false}, {}, {}, false},
      {"command 9", UIType::MainUI, {9}, coin(55.f), {}, {}},
      {"another form's refresh", UIType::ScheduleUIPanel, {1}, coin(66.f), {}, {}},
      {"no command", UIType::MainUI, {}, coin(77.f), {}, {}},
  };
  // Several of these widgets appear in no case's expectations; they are watched to catch a command
  // that writes outside its own widget.
  const std::vector<const char*> watched = {MainUI::kCoin,  MainUI::kCoinAdd, MainUI::kPlayerName, MainUI::kLevel,
                                            MainUI::kChengHao, MainUI::kTiLi, MainUI::kLevelSliderCount};
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The guard is needed because calling an empty std::function throws.
    if (c.before) c.before(*s->Profile());
    std::map<std::string, std::string> seen;
    // Taken after the profile change and before the event. For command 9 the purse already holds
    // 55 at this point, yet the coin text must still equal this snapshot afterwards.
    for (const char* w : watched) seen[w] = s->TextAt(w);
    bool markerBefore = Active(main->Owner().Find(MainUI::kRenQiAuto));
    int storedBefore = s->Profile()->GetIntValue(game::IdType::RenQiAuto);
    // Refresh also steps two frames, so the fired event has been handled by the time the widgets
    // are read.
    s->Refresh(c.addressedTo, c.args);
    for (const char* w : watched) {
      auto it = c.expect.find(w);
      EXPECT_EQ(s->TextAt(w), it == c.expect.end() ? seen[w] : it->second) << w;
    }
    // Tests whether an expectation exists, not its value: the off case holds false and still
    // enters this branch, where the stored number must be 0.
    if (c.renQiAuto) {
      EXPECT_EQ(Active(main->Owner().Find(MainUI::kRenQiAuto)), *c.renQiAuto);
      EXPECT_EQ(s->Profile()->GetIntValue(game::IdType::RenQiAuto), *c.renQiAuto ? 1 : 0);
    } else {
      EXPECT_EQ(Active(main->Owner().Find(MainUI::kRenQiAuto)), markerBefore);
      EXPECT_EQ(s->Profile()->GetIntValue(game::IdType::RenQiAuto), storedBefore);
    }
  }
  // The stored marker survives a full refresh.
  s->Refresh(UIType::MainUI, {4, true});
  // Fired directly because Session::Refresh sends a different event type; the frames it would have
  // stepped are therefore stepped here.
  game::MainGame::Event()->Fire(std::make_shared<game::PlayerInfoRefreshDataEventArgs>());
  s->Step(2);
  EXPECT_TRUE(Active(main->Owner().Find(MainUI::kRenQiAuto)));
}

// One highlight command with the frame it must produce. Command 5 names a gift and passes width
// and height, so 250 by 100 must come back as the frame's size; command 6 passes nothing and has a
// fixed size.
struct HighlightCase {
  const char* name;
  std::vector<std::any> args;
  const char* parent;
  // Also selects the coordinate compared: local position when set, anchored position when left to
  // the template.
  std::optional<sl::Vec2> at;  // unset: the template's own place
  sl::Vec2 size;
  double lifetime;
};

TEST_F(MainScreenTest, HighlightFramesStandWhereTheTaskPointsAndGoAfterTheirTime) {
  auto s = Boot();
  MainUI* main = s->Main();
  ASSERT_NE(main, nullptr);
  // Read before a frame is made, as the reference for the case that keeps the template's
  // placement.
  sl::Vec2 templateAt = main->Owner().Find(MainUI::kHighlight)->Transform().AnchoredPosition();
  std::vector<HighlightCase> cases = {
      {"the big live gift", {5, game::IdType::SpuerLiveGift, 100.f, 100.f}, MainUI::kMessageBoard, sl::Vec2{-148.f, 367.f}, {100.f, 100.f}, 2.0},
      {"another gift", {5, static_cast<game::IdType>(7002), 250.f, 100.f}, MainUI::kMessageBoard, sl::Vec2{-75.f, 260.f}, {250.f, 100.f}, 1.5},
      {"an item level", {6}, MainUI::kGetMoneyLoop, std::nullopt, {572.f, 140.f}, 1.5},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    s->Refresh(UIType::MainUI, c.args);
    auto frames = main->Highlights();
    // Exactly one frame also shows that the previous case's frame is gone, and front() on an empty
    // list would be undefined.
    ASSERT_EQ(frames.size(), 1u);
    sl::GameObject* frame = frames.front();
    EXPECT_EQ(frame->Parent(), main->Owner().Find(c.parent));
    EXPECT_TRUE(frame->ActiveSelf());
    // At the template's own place: its placement as the layout gives it.
    sl::Vec2 at = c.at ? frame->Transform().LocalPosition() : frame->Transform().AnchoredPosition();
    sl::Vec2 want = c.at ? *c.at : templateAt;
    EXPECT_FLOAT_EQ(at.x, want.x);
    EXPECT_FLOAT_EQ(at.y, want.y);
    EXPECT_FLOAT_EQ(frame->Transform().SizeDelta().x, c.size.x);
    EXPECT_FLOAT_EQ(frame->Transform().SizeDelta().y, c.size.y);
    // Brackets the lifetime from both sides. A 2.0 second frame is checked after about 1.8 and 2.2
    // seconds, a 1.5 second one after about 1.3 and 1.7; the two frames stepped inside Refresh add
    // only 0.03.
    s->Seconds(c.lifetime - 0.2);
    EXPECT_EQ(main->Highlights().size(), 1u) << "gone too early";
    s->Seconds(0.4);
    EXPECT_TRUE(main->Highlights().empty()) << "still there after its time";
  }
  // Two at once each go at their own end.
  s->Refresh(UIType::MainUI, {6});
  // The second frame starts about 0.53 seconds after the first. After 1.1 more seconds their ages
  // are about 1.67 and 1.13, so with a 1.5 second life only the first has gone; another 0.6 takes
  // the second to about 1.73.
  s->Seconds(0.5);
  s->Refresh(UIType::MainUI, {6});
  EXPECT_EQ(main->Highlights().size(), 2u);
  s->Seconds(1.1);
  EXPECT_EQ(main->Highlights().size(), 1u);
  s->Seconds(0.6);
  EXPECT_TRUE(main->Highlights().empty());
}

// The suits the ad form offers, with a scripted next piece; the rest is empty.
class ScriptedSuits final : public game::IAdSuitSource {
 public:
  explicit ScriptedSuits(std::function<int(int, int)> next) : next_(std::move(next)) {}
  const game::SuitPrototype* GetSuitItemDataByType(int, int) override { return nullptr; }
  const game::SuitPrototype* GetNextSuitItemDataByType(int, int) override { return nullptr; }
  int GetSuitDebrisUpLineByType(int, int) override { return -1; }
  // The one scripted answer. It passes type and level on unchanged, so the test can record what
  // the main form asked for.
  int GetSuitPieceTypeBySuitTypeAndLevel(int type, int level) override { return next_(type, level); }
  int GetSuitDebrisCountByType(int) override { return 0; }
  int GetSuitLevelByType(int) override { return 0; }
  bool AddSuitDebrisCount(int, int) override { return false; }

 private:
  std::function<int(int, int)> next_;
};

TEST_F(MainScreenTest, TheAdButtonShowsExactlyWhenTheNextSuitLevelNeedsTheAdvertisedPiece) {
  auto s = Boot();
  MainUI* main = s->Main();
  ASSERT_NE(main, nullptr);
  sl::GameObject* ad = main->Owner().Find("SafePanel/RightBar/ADBtn");
  ASSERT_NE(ad, nullptr);
  const int tips = game::MainGame::Tools()->GetTipsValue(MainUI::kAdTipsId);

  // The suit module answers: a new player's next level of suit 6 needs the
  // advertised piece, so the button is up and opens the ad form.
  auto* suits = game::MainGame::Module()->GetModule<game::SuitUIModule>();
  ASSERT_NE(suits, nullptr);
  // Guards the premise of the next check: the button may only be expected to show if the real
  // module's answer equals the advertised piece.
  ASSERT_EQ(suits->GetSuitPieceTypeBySuitTypeAndLevel(MainUI::kAdSuitType, -1), tips);
  s->Refresh(UIType::MainUI, {7});
  EXPECT_TRUE(ad->ActiveSelf());

  struct Case {
    const char* name;
    std::function<int(int, int)> next;
    bool visible;
  };
  // Visibility is plain equality with the advertised piece. Hence tips + 1 hides the button
  // whatever tips is, and -1 for no next level gets no special treatment: it would match if tips
  // were -1 too.
  std::vector<Case> cases = {
      {"the advertised piece", [tips](int, int) { return tips; }, true},
      {"another piece", [tips](int, int) { return tips + 1; }, false},
      {"no next level", [](int, int) { return -1; }, tips == -1},
  };
  // Start at 0, which differs from the expected 6 and -1, so the checks after the loop cannot pass
  // unless the scripted source was really asked.
  int askedType = 0, askedLevel = 0;
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Takes its own copy of the case's function but refers to the two locals above, so this source
    // must not be consulted once they are gone.
    game::AdSuitSource::SetCurrent(std::make_shared<ScriptedSuits>([&, q = c.next](int type, int level) {
      askedType = type;
      askedLevel = level;
      return q(type, level);
    }));
    s->Refresh(UIType::MainUI, {7});
    EXPECT_EQ(ad->ActiveSelf(), c.visible);
  }
  EXPECT_EQ(askedType, 6);
  EXPECT_EQ(askedLevel, -1);
  // Has to run before the test returns: the session was declared first and is destroyed last,
  // after the locals the scripted source writes to.
  game::SuitAdSource::Install();
}

TEST_F(MainScreenTest, ACoveringFormPausesTheMainFormAndHidesTheStageUntilItGoes) {
  auto s = Boot();
  MainUI* main = s->Main();
  ASSERT_NE(main, nullptr);
  auto* stage = s->Stage();
  sl::GameObject* bg = stage->MainCanvas()->Find("MainGameBg");
  sl::GameObject* fansOpen = main->Owner().Find(MainUI::kFansTaskOpen);
  // Opened by hand so that its closing under the cover can be observed.
  fansOpen->SetActive(true);
  // Drops the states recorded during boot, so the Paused and Resumed entries found below come from
  // this cover.
  s->states.clear();

  ASSERT_TRUE(game::UIExtension::OpenUIForm(s->UI(), UIType::CareerReviewUI).has_value());
  s->Step(3);
  EXPECT_FALSE(main->Visible()) << "a covering form pauses the main form";
  EXPECT_FALSE(Active(bg));
  EXPECT_FALSE(Active(stage->MainCamera()));
  EXPECT_FALSE(Active(stage->LightCanvas()));
  EXPECT_FALSE(fansOpen->ActiveSelf()) << "the fans-task panel closes";
  EXPECT_NE(std::find(s->states.begin(), s->states.end(), game::MainUIState::Paused), s->states.end());

  // A change made while covered shows when it comes back.
  s->Profile()->ChangeStringValue(game::IdType::Name, "回来的名字", false, false);
  game::UIExtension::CloseUIForm(s->UI(), UIType::CareerReviewUI);
  s->Step(2);
  EXPECT_TRUE(main->Visible());
  // Read two frames after the close, while the fade is still running; 0.4 seconds later it must
  // have reached full alpha.
  EXPECT_LT(main->Alpha(), 1.f) << "it fades back in";
  EXPECT_TRUE(Active(bg));
  EXPECT_TRUE(Active(stage->MainCamera()));
  EXPECT_TRUE(Active(stage->LightCanvas()));
  EXPECT_EQ(s->TextAt(MainUI::kPlayerName), "回来的名字");
  s->Seconds(0.4);
  EXPECT_FLOAT_EQ(main->Alpha(), 1.f);
  EXPECT_NE(std::find(s->states.begin(), s->states.end(), game::MainUIState::Resumed), s->states.end());
  // Refresh commands are still heard after a pause.
  s->Refresh(UIType::MainUI, {2, 1.5f, std::string("")});
  EXPECT_EQ(s->TextAt(MainUI::kCoinAdd), "1.5/秒");
}

// The counterpart of the test above: the main form is paused in the same way, but for this one
// form type the stage has to stay shown. The form opened is the plain cover that PrepareContent
// writes, so the difference comes from its type and not from wardrobe code.
TEST_F(MainScreenTest, UnderTheWardrobeTheStageStaysVisible) {
  auto s = Boot();
  MainUI* main = s->Main();
  ASSERT_NE(main, nullptr);
  auto* stage = s->Stage();
  sl::GameObject* bg = stage->MainCanvas()->Find("MainGameBg");
  ASSERT_TRUE(game::UIExtension::OpenUIForm(s->UI(), UIType::ChangeClothesUI).has_value());
  s->Step(3);
  EXPECT_FALSE(main->Visible());
  EXPECT_TRUE(Active(bg));
  EXPECT_TRUE(Active(stage->MainCamera()));
  EXPECT_TRUE(Active(stage->LightCanvas()));
  game::UIExtension::CloseUIForm(s->UI(), UIType::ChangeClothesUI);
  s->Step(2);
  EXPECT_TRUE(main->Visible());
}

}  // namespace
}  // namespace mainscreentest

#include "platform/render/GlyphCache.h"
#include "platform/render/Renderer.h"
#include "tests/unit/render/RenderTestSupport.h"

namespace mainscreentest {
namespace {

// Screen points are from the bottom left, as the pointer has them.
TEST_F(MainScreenTest, TheMainFormIsDrawnOverTheStage) {
  auto s = Boot();
  ASSERT_NE(s->Main(), nullptr);
  game::UIExtension::CloseUIForm(s->UI(), UIType::OffLineUiPanel);
  s->Seconds(0.5);
  sl::render::RendererOptions options;
  options.contentRoot = SuiteContent().string();
  // Created after boot and not handed to the session, so nothing was drawn while the main form
  // opened. That is why the portrait has to be taken again further down.
  auto renderer = sl::render::Renderer::CreateOffscreen(options);
  ASSERT_NE(renderer, nullptr);
  renderer->RenderFrame(*s->scene);
  // The performer's pictures are read by the first frame; the second shows them.
  s->Step(2);
  renderer->RenderFrame(*s->scene);
  sl::render::PixelBuffer frame = renderer->CaptureFrame();
  if (const char* shots = std::getenv("SL_RENDER_SHOTS")) {
    // Creates the folder if needed, so the later screenshot can be saved without repeating this.
    fs::create_directories(shots);
    renderer->SaveScreenshot((fs::path(shots) / "MainScreen-MainUI.png").string());
  }
  using sl::text::Color;
  // The stage's background picture (its wall, a star or two on it) shows
  // where the HUD leaves room (the message board's gift row, empty at
  // first), the performer stands on it, and the HUD's top bar and bottom
  // buttons are drawn over it.
  EXPECT_GT(rendertest::CountNear(frame, sl::Rect{160, 880, 80, 20}, Color(0xF6, 0xE6, 0xEE, 0xFF), 12), 1200)
      << rendertest::Describe(frame.AtScreen(200, 890));
  // The area holds 40 by 20, or 800 pixels, so 750 demands a nearly solid patch. The wall check
  // above asks for 1200 of 1600 to leave room for stars, and the button check below for 2000 of
  // 4800.
  EXPECT_GT(rendertest::CountNear(frame, sl::Rect{400, 565, 40, 20}, Color(0xFF, 0xFF, 0xFF, 0xFF), 12), 750)
      << "the performer's white T-shirt: " << rendertest::Describe(frame.AtScreen(420, 575));
  EXPECT_GT(rendertest::CountNear(frame, sl::Rect{440, 1120, 40, 20}, Color(0xFF, 0xF4, 0xEE, 0xFF), 40), 750)
      << rendertest::Describe(frame.AtScreen(460, 1130));
  EXPECT_GT(rendertest::CountNear(frame, sl::Rect{30, 20, 120, 40}, Color(0xF6, 0xC6, 0x4A, 0xFF), 20), 2000)
      << "the bottom buttons: " << rendertest::Describe(frame.AtScreen(90, 40));

  // The player icon shows the performer's portrait, taken now that a
  // renderer draws: her face and hair, and none of the stage's wall.
  s->Main()->RefreshSelfIcon();
  // Gives the new portrait time to reach the icon before the frame is drawn and captured again.
  s->Step(3);
  renderer->RenderFrame(*s->scene);
  frame = renderer->CaptureFrame();
  if (const char* shots = std::getenv("SL_RENDER_SHOTS")) {
    renderer->SaveScreenshot((fs::path(shots) / "MainScreen-Portrait.png").string());
  }
  sl::GameObject* icon = s->Main()->Owner().Find(MainUI::kSelfIcon);
  ASSERT_NE(icon, nullptr);
  const sl::Rect iconRect = icon->Transform().WorldRect();
  // The portrait texture must be as wide as the icon in whole pixels.
  ASSERT_EQ(s->Main()->SelfIconRenderTexture()->Width(), static_cast<int>(iconRect.width));
  // Limits scale with the icon: at 100 by 100 pixels, more than 500 must be skin and fewer than
  // 200 wall.
  const int area = static_cast<int>(iconRect.width * iconRect.height);
  const int skin = rendertest::CountNear(frame, iconRect, Color(0xFF, 0xF4, 0xEE, 0xFF), 24);
  // Wall and skin are close, differing by 9, 14 and 0 in red, green and blue, so the tolerance is
  // only 6 here to keep the face from being counted as wall.
  const int wall = rendertest::CountNear(frame, iconRect, Color(0xF6, 0xE6, 0xEE, 0xFF), 6);
  EXPECT_GT(skin, area / 20) << "the face: " << rendertest::Describe(frame.AtScreen(iconRect.x + iconRect.width / 2, iconRect.y + iconRect.height / 2));
  EXPECT_LT(wall, area / 50) << "the stage's wall is not in the portrait";
}

}  // namespace
}  // namespace mainscreentest
