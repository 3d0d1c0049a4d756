// The settings form over the shipped layout: volume steps through the
// game's sound groups, the notification switch, and gift codes redeemed
// against the local game server on loopback.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/services/ServicesRig.h"
#include "game/shell/MainGame.h"
#include "game/shell/ModuleComponent.h"
#include "game/wardrobe/ChangeClothesModule.h"
#include "game/data/IdType.h"
#include "game/server/ExchangeCodeModule.h"
#include "game/settings/OptionsUI.h"
#include "game/shell/WebRequestEvents.h"
#include "game/shell/GameSoundGroups.h"
#include "game/shell/SoundExtension.h"
#include "platform/framework/Settings.h"
#include "platform/sound/SoundManager.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"

namespace {

using game::IdType;
using game::OptionsUI;
using game::SoundExtension;
using game::UIType;

// Tests of the settings form, driven by clicks on its named buttons and read back from labels,
// sound groups, the player profile and dialogs. Volume and switch tests need no server; most gift
// code tests start one on loopback, log in, type a code, click and step the game until a dialog
// appears. The rig's helpers wrap these moves, and stepping matters throughout, because labels and
// web replies are checked after the game has moved on. One test feeds a reply in as an event
// instead, to reach an answer about an unknown pack.
struct OptionsRig : servicestest::Rig {
  using Rig::Rig;
  OptionsUI* Open() { return OpenNow<OptionsUI>(UIType::OptionsUI); }
  float Volume(const char* group) { return SoundExtension::GetVolume(game::MainGame::Sound(), group); }
  void SetVolume(const char* group, float v) { SoundExtension::SetVolume(game::MainGame::Sound(), group, v); }
  // Clicks the button the given number of times and returns the label's text after each click, so
  // a test can compare the whole sequence at once. The step after a click comes before the label
  // is read. The click is checked with EXPECT because a fatal gtest assertion cannot be used in a
  // function that returns a value.
  std::vector<std::string> Press(OptionsUI& form, const char* button, int times, const char* shown) {
    std::vector<std::string> out;
    for (int i = 0; i < times; ++i) {
      EXPECT_TRUE(Click(form, std::string("Panel/") + button));
      Step();
      out.push_back(TextOf(form, std::string("Panel/") + shown));
    }
    return out;
  }
  // Sets the field's text directly, replacing what was there, so codes can be typed one after
  // another without clearing.
  void Type(OptionsUI& form, const std::string& code) {
    form.Owner().Find("Panel/ExchangeCode")->GetComponent<sl::InputField>()->SetText(code);
  }
  game::ExchangeCodeModule* Codes() { return modules->GetModule<game::ExchangeCodeModule>(); }
  // Counts open forms by asset path, which reveals a second dialog where Form would hand back just
  // one pointer.
  int DialogCount() const {
    return static_cast<int>(ui->GetUIForms("Assets/GameResources/UI/UIPanel/DialogForm.json").size());
  }
  // Closes one dialog if there is one, then steps so that the count can drop before the next wait
  // on it.
  void CloseDialogs() {
    if (auto* d = Form(UIType::DialogForm)) game::UIExtension::CloseUIForm(*ui, *d);
    Step(2);
  }
};

// Labels show percent while the group and the profile hold fractions. From 0.95 one step up would
// be 1.05 and is held at 1.0, shown as 100; from 0.1 the first step down gives 0 and the second
// stays there.
TEST(OptionsUI, VolumeStepsGoByTenthsAndStopAtTheEnds) {
  struct Case {
    float start;
    const char* button;
    int times;
    std::vector<std::string> shown;
    float end;
  };
  // The ten steps up from zero guard against rounding drift: 0.1 has no exact float form, yet
  // every label must be a whole ten and the last exactly 100.
  const Case cases[] = {
      {1.0f, "MusicSub", 3, {"90", "80", "70"}, 0.7f},
      {0.1f, "MusicSub", 2, {"0", "0"}, 0.0f},
      {0.9f, "MusicAdd", 2, {"100", "100"}, 1.0f},
      {0.95f, "MusicAdd", 1, {"100"}, 1.0f},
      {0.0f, "MusicAdd", 10, {"10", "20", "30", "40", "50", "60", "70", "80", "90", "100"}, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " from " + std::to_string(c.start));
    // Each case gets its own rig, so the profile value checked below comes from this case's
    // clicks.
    OptionsRig rig;
    // The start volume is set before the form opens, as the form works from the volume it finds.
    rig.SetVolume("Music", c.start);
    auto* form = rig.Open();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(rig.Press(*form, c.button, c.times, "MusicCount"), c.shown);
    // EXPECT_FLOAT_EQ allows a few units in the last place, which repeated tenths need.
    EXPECT_FLOAT_EQ(rig.Volume("Music"), c.end);
    EXPECT_FLOAT_EQ(rig.Profile()->GetFloatValue(IdType::Music), c.end);
  }
}

TEST(OptionsUI, TheSoundStepMovesEverySoundGroupButShowsAndKeepsTheSoundGroup) {
  OptionsRig rig;
  rig.SetVolume("Sound", 0.5f);
  rig.SetVolume("MQHAudio", 0.2f);
  rig.SetVolume("UISound", 1.0f);
  rig.SetVolume("Music", 0.8f);
  auto* form = rig.Open();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(rig.Press(*form, "SoundAdd", 1, "SoundCount"), std::vector<std::string>{"60"});
  EXPECT_FLOAT_EQ(rig.Volume("Sound"), 0.6f);
  EXPECT_FLOAT_EQ(rig.Volume("MQHAudio"), 0.3f);
  EXPECT_FLOAT_EQ(rig.Volume("UISound"), 1.0f);
  EXPECT_FLOAT_EQ(rig.Volume("Music"), 0.8f);
  EXPECT_FLOAT_EQ(rig.Profile()->GetFloatValue(IdType::Sound), 0.6f);
  EXPECT_EQ(rig.Press(*form, "SoundSub", 2, "SoundCount"), (std::vector<std::string>{"50", "40"}));
  EXPECT_FLOAT_EQ(rig.Volume("MQHAudio"), 0.1f);
  // 0.8 and not 0.7 or 0.9: the held step up left no excess behind, so both steps down count in
  // full.
  EXPECT_FLOAT_EQ(rig.Volume("UISound"), 0.8f);
}

TEST(OptionsUI, VolumesChosenHereAreThereAtTheNextStart) {
  // Declared outside the inner block, so the directory outlives the first session and the second
  // can read its settings file.
  servicestest::TempDir dir;
  {
    OptionsRig rig(dir.Path());
    auto* form = rig.Open();
    ASSERT_NE(form, nullptr);
    rig.Press(*form, "MusicSub", 3, "MusicCount");
    rig.Press(*form, "SoundSub", 1, "SoundCount");
    // Saved while the rig still lives; the block's end then tears the first session down, so what
    // follows can come from the file alone.
    game::MainGame::Setting()->Save();
  }
  sl::Settings settings(dir.Path() + "/settings.json");
  ASSERT_TRUE(settings.Load());
  sl::Runtime rt;
  sl::SoundManager& sound = rt.Emplace<sl::SoundManager>(rt);
  // The groups must exist before ApplySettings runs, and the checks below dereference them.
  for (const auto& g : game::GameSoundGroups::kGroups) sound.AddSoundGroup(g.Name);
  game::GameSoundGroups::ApplySettings(sound, settings);
  // Three music steps from full volume give 0.7, and one sound step gives 0.9 for UISound as well
  // as for Sound.
  EXPECT_FLOAT_EQ(sound.GetSoundGroup("Music")->Volume(), 0.7f);
  EXPECT_FLOAT_EQ(sound.GetSoundGroup("Sound")->Volume(), 0.9f);
  EXPECT_FLOAT_EQ(sound.GetSoundGroup("UISound")->Volume(), 0.9f);
}

TEST(OptionsUI, TheNotificationSwitchFlipsAndIsKept) {
  OptionsRig rig;
  auto* form = rig.Open();
  ASSERT_NE(form, nullptr);
  // The slider is looked up once and reused, so the same control must change with each click.
  auto* bar = form->Owner().Find("Panel/informState/informScrollbar")->GetComponent<sl::Slider>();
  EXPECT_FLOAT_EQ(bar->Value(), 0.0f);
  // The switch starts at 0, so three clicks give on, off, on; the third shows that switching off
  // does not stick.
  for (int expected : {1, 0, 1}) {
    ASSERT_TRUE(rig.Click(*form, "Panel/informState"));
    rig.Step();
    EXPECT_EQ(rig.Profile()->GetIntValue(IdType::Inform), expected);
    EXPECT_FLOAT_EQ(bar->Value(), static_cast<float>(expected));
  }
}

TEST(OptionsUI, TheCodeEntryIsOfferedOnlyWhileGiftCodesAreOpen) {
  for (bool open : {true, false}) {
    OptionsRig rig;
    // Set before the form opens, because the entry's visibility is checked right after opening.
    rig.platform->IsOpenExchangFlag = open;
    auto* form = rig.Open();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Owner().Find("Panel/ExchangeCode")->ActiveSelf(), open);
    EXPECT_EQ(form->Owner().Find("Panel/ExchangeBtn")->ActiveSelf(), open);
  }
}

TEST(OptionsUI, CodesTrimmedAndBlankOnesAreNotSent) {
  EXPECT_EQ(OptionsUI::TrimCode("  STAGELIGHT \t"), "STAGELIGHT");
  // The bytes are the UTF-8 form of the ideographic space, which Chinese keyboards produce. The
  // literal is split because a hex escape takes in as many hex digits as follow, and the C of
  // CESHI would be read as one.
  EXPECT_EQ(OptionsUI::TrimCode("\xE3\x80\x80" "CESHI" "\xE3\x80\x80"), "CESHI");
  // Trimming works on the ends; the space between A and B stays.
  EXPECT_EQ(OptionsUI::TrimCode(" A B "), "A B");
  OptionsRig rig;
  auto* form = rig.Open();
  ASSERT_NE(form, nullptr);
  for (const char* blank : {"", "   ", "\xE3\x80\x80"}) {
    rig.Type(*form, blank);
    ASSERT_TRUE(rig.Click(*form, "Panel/ExchangeBtn"));
    rig.Step();
    // The module's id is still -1, the value it has while no request was sent.
    EXPECT_EQ(rig.Codes()->ExchangCodeRetrunId(), -1) << "sent: '" << blank << "'";
  }
}

// Each answer of the real server, in turn, on one account.
TEST(OptionsUI, GiftCodesAgainstTheLocalServer) {
  OptionsRig rig;
  servicestest::LogCapture log;
  ASSERT_TRUE(rig.StartServerAndLogIn());
  auto* form = rig.Open();
  ASSERT_NE(form, nullptr);
  const int likesBefore = rig.Profile()->GetIntValue(IdType::LikesNum);
  struct Case {
    const char* typed;
    const char* title;
    const char* message;
  };
  // The order matters: the first case uses the code up, so the second is refused as already used.
  // The last holds quotes, slashes and query characters, which must arrive as plain data and get
  // the ordinary answer for an unknown code.
  const Case cases[] = {
      {"  STAGELIGHT  ", "兑换成功", "金币5K、体力20、点赞100"},
      {"STAGELIGHT", "兑换失败", "该兑换码已使用"},
      {"NOSUCHCODE", "兑换失败", "兑换码无效"},
      {"含有\"引号\"/../和?&=的码", "兑换失败", "兑换码无效"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    rig.Type(*form, c.typed);
    ASSERT_TRUE(rig.Click(*form, "Panel/ExchangeBtn"));
    // The answer comes over a real connection after a varying number of frames, so the test waits
    // for the dialog instead of counting steps.
    ASSERT_TRUE(rig.StepUntil([&] { return rig.DialogCount() > 0; }));
    rig.Step(2);
    EXPECT_EQ(rig.Dialog(), (std::pair<std::string, std::string>{c.title, c.message}));
    // Without closing, the next wait would end at once on the old dialog.
    rig.CloseDialogs();
  }
  // The pack of the one granted code, once.
  EXPECT_EQ(rig.Profile()->GetIntValue(IdType::LikesNum), likesBefore + 100);
  ASSERT_NE(rig.Codes()->LastGrantedPack(), nullptr);
  EXPECT_EQ(rig.Codes()->LastGrantedPack()->Id(), 1);
  // The code was typed twice, but its text must not end up in the log.
  EXPECT_FALSE(log.Has("STAGELIGHT"));
}

// The shipped code MUQINGHE grants pack 3 with the clothes 休闲卫衣 (12):
// the clothes module unlocks it and the player record keeps it.
TEST(OptionsUI, AGiftCodesClothesAreUnlockedByTheClothesModule) {
  OptionsRig rig;
  servicestest::LogCapture log;
  ASSERT_TRUE(rig.StartServerAndLogIn());
  auto* clothes = game::MainGame::Module()->GetModule<game::ChangeClothesModule>();
  ASSERT_NE(clothes, nullptr);
  // The clothes must be locked beforehand, or the unlock check below would pass without the gift.
  ASSERT_FALSE(clothes->CheckUnlockSkin(12));
  auto* form = rig.Open();
  ASSERT_NE(form, nullptr);
  rig.Type(*form, "MUQINGHE");
  ASSERT_TRUE(rig.Click(*form, "Panel/ExchangeBtn"));
  ASSERT_TRUE(rig.StepUntil([&] { return rig.DialogCount() > 0; }));
  rig.Step(2);
  EXPECT_EQ(rig.Dialog().first, "兑换成功");
  EXPECT_TRUE(clothes->CheckUnlockSkin(12));
  const std::string kept = rig.Profile()->GetStringValue(IdType::UnlockSkin);
  // Bars around the stored list make 12 match as a whole entry: "1|12" becomes "|1|12|" and
  // matches, while "112" becomes "|112|" and does not.
  EXPECT_NE(("|" + kept + "|").find("|12|"), std::string::npos) << kept;
  EXPECT_FALSE(log.Has("no clothes module"));
}

TEST(OptionsUI, ClosedGiftCodesAreRefusedWithTheServersWord) {
  OptionsRig rig;
  // The form still lets the code be sent here, so the refusal shown is the server's own message.
  ASSERT_TRUE(rig.StartServerAndLogIn(/*giftCodesOpen=*/false));
  auto* form = rig.Open();
  ASSERT_NE(form, nullptr);
  rig.Type(*form, "STAGELIGHT");
  ASSERT_TRUE(rig.Click(*form, "Panel/ExchangeBtn"));
  ASSERT_TRUE(rig.StepUntil([&] { return rig.DialogCount() > 0; }));
  rig.Step(2);
  EXPECT_EQ(rig.Dialog(), (std::pair<std::string, std::string>{"兑换失败", "兑换码功能暂未开放"}));
}

TEST(OptionsUI, OnlyTheLatestCodesReplyIsActedOn) {
  OptionsRig rig;
  ASSERT_TRUE(rig.StartServerAndLogIn());
  auto* form = rig.Open();
  ASSERT_NE(form, nullptr);
  // Both requests are held at the server until both are in flight, then
  // answered together, in whichever order the server threads finish.
  rig.server->Faults().Set("useGiftCode", {gameserver::FaultMode::Stall, -1, 2});
  rig.Type(*form, "NOSUCHCODE");
  ASSERT_TRUE(rig.Click(*form, "Panel/ExchangeBtn"));
  // The second send makes its request the awaited one. The reply to NOSUCHCODE is then dropped,
  // even if it arrives first.
  rig.Type(*form, "CESHI");
  ASSERT_TRUE(rig.Click(*form, "Panel/ExchangeBtn"));
  // The game's web requests move only while it steps.
  ASSERT_TRUE(rig.StepUntil([&] { return rig.server->Faults().HeldCount("useGiftCode") == 2; }));
  rig.server->Faults().ReleaseStalled();
  ASSERT_TRUE(rig.StepUntil([&] { return rig.DialogCount() > 0; }));
  // A condition that stays false uses up the whole limit, and this keeps the game stepping after
  // the first dialog.
  rig.StepUntil([] { return false; }, 200);  // time for the other reply too
  // Two dialogs would mean that both replies were acted on.
  EXPECT_EQ(rig.DialogCount(), 1);
  EXPECT_EQ(rig.Dialog().first, "兑换成功");
}

TEST(OptionsUI, AFailedRequestIsLoggedAndShowsNothing) {
  OptionsRig rig;
  servicestest::LogCapture log;
  ASSERT_TRUE(rig.StartServerAndLogIn());
  auto* form = rig.Open();
  ASSERT_NE(form, nullptr);
  // Stopped after the login and before the click, so the failing request is the gift code's.
  rig.server->Stop();
  rig.Type(*form, "STAGELIGHT");
  ASSERT_TRUE(rig.Click(*form, "Panel/ExchangeBtn"));
  ASSERT_TRUE(rig.StepUntil([&] { return log.Has("兑换请求失败", sl::LogLevel::Error); }));
  // The error is in the log by now; a dialog would still need a few frames to show up.
  rig.Step(5);
  EXPECT_EQ(rig.DialogCount(), 0);
}

// The server marks the code used when it answers: closing the form before
// the answer must not cost the player the pack.
TEST(OptionsUI, AReplyAfterTheFormClosedIsStillGranted) {
  OptionsRig rig;
  ASSERT_TRUE(rig.StartServerAndLogIn());
  auto* form = rig.Open();
  ASSERT_NE(form, nullptr);
  const int likes = rig.Profile()->GetIntValue(IdType::LikesNum);
  rig.Type(*form, "CESHI");
  ASSERT_TRUE(rig.Click(*form, "Panel/ExchangeBtn"));
  // No step lies between click and close, so the reply cannot have been handled while the form was
  // open.
  form->Close(true);
  ASSERT_TRUE(rig.StepUntil([&] { return rig.DialogCount() > 0; }));
  rig.Step(2);
  EXPECT_EQ(rig.Dialog().first, "兑换成功");
  // The likes are compared too, since a success dialog alone would not prove that the pack was
  // given.
  EXPECT_EQ(rig.Profile()->GetIntValue(IdType::LikesNum), likes + 100);
}

// A granted code whose pack this game does not have is not reported as a
// success.
TEST(OptionsUI, AGrantedCodeWithAnUnknownPackIsShownAsAFailure) {
  OptionsRig rig;
  servicestest::LogCapture log;
  const int likes = rig.Profile()->GetIntValue(IdType::LikesNum);
  // The module waits for the id of its latest request. Setting it to the event's SerialId makes
  // the reply count as its own; with another id it would be passed over like an outdated one.
  rig.Codes()->SetExchangCodeRetrunId(777);
  auto e = std::make_shared<game::WebRequestSuccessEventArgs>();
  e->SerialId = 777;
  // Code 1 and the message both report success, but Reward names pack 99, which the game does not
  // have, so the failure must come from the lookup of the pack.
  e->WebResponseBytes = R"({"Msg":"兑换成功","Code":1,"Reward":"99"})";
  game::MainGame::Event()->FireNow(e);
  rig.Step(3);
  EXPECT_EQ(rig.Dialog(), (std::pair<std::string, std::string>{"兑换失败", game::ExchangeCodeModule::kUnknownPackMessage}));
  EXPECT_EQ(rig.Profile()->GetIntValue(IdType::LikesNum), likes);
  EXPECT_TRUE(log.Has("names no gift pack", sl::LogLevel::Error));
}

}  // namespace
