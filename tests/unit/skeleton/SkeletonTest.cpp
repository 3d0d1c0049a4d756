/*
 * Loads skeletons from JSON fixtures and inline texts and checks what is drawn after skins,
 * attachments and animations are applied. The parsed data is shared and constant, while a
 * SkeletonInstance holds the changeable state, so the tests build fresh instances on the same
 * data. Results are compared as a one-line text of the draw order or as pictures with corner
 * positions. The log is shared by the whole process: capture is switched on and cleared before a
 * test, cleared again before a step whose message matters, and switched off at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/skeleton/SkeletonData.h"
#include "platform/skeleton/SkeletonInstance.h"

namespace {

class SkeletonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sl::Log::SetConsoleEnabled(false);
    sl::Log::SetCaptureEnabled(true);
    sl::Log::ClearCaptured();
    // The fixture path is relative, so the tests have to be started from the folder that contains
    // tests.
    data_ = sl::SkeletonData::Load("tests/fixtures/skeleton/performer.json");
    // A fatal failure in SetUp keeps the test body from running, so the tests can use data_
    // without checking it. TearDown still runs and restores the log settings.
    ASSERT_TRUE(data_);
  }
  void TearDown() override {
    sl::Log::SetCaptureEnabled(false);
    sl::Log::SetConsoleEnabled(true);
  }

  // What each slot shows, in draw order: "slot=attachment" or "slot=-".
  static std::string Drawn(const sl::SkeletonInstance& s) {
    std::string out;
    for (const auto& d : s.DrawOrder()) {
      if (!out.empty()) out += " ";
      out += d.slot->name + "=" + (d.attachment ? d.attachment->name : "-");
    }
    return out;
  }

  std::shared_ptr<const sl::SkeletonData> data_;
};

TEST_F(SkeletonTest, FixtureReadsSlotsSkinsAndAnimations) {
  ASSERT_EQ(data_->Slots().size(), 6u);
  EXPECT_EQ(data_->Slots()[0].name, "body");
  EXPECT_EQ(data_->Slots()[5].name, "face");
  EXPECT_EQ(data_->FindSlotIndex("hair"), 2);
  ASSERT_TRUE(data_->Slots()[2].setup);
  EXPECT_EQ(data_->Slots()[2].setup->path, "hair_bald");
  // The clothes slot has no setup attachment, which is why it is drawn as "-" below until a skin
  // fills it.
  EXPECT_FALSE(data_->Slots()[1].setup);
  EXPECT_EQ(data_->Skins().size(), 7u);
  const sl::Attachment* necklace = data_->FindSkin("HongQun")->GetAttachment("necklace");
  ASSERT_TRUE(necklace);
  EXPECT_EQ(necklace->name, "Performer/hongqun_necklace.png");
  EXPECT_EQ(necklace->path, necklace->name);
  ASSERT_TRUE(data_->FindAnimation("animation"));
  EXPECT_DOUBLE_EQ(data_->FindAnimation("animation")->duration, 2.0);

  sl::SkeletonInstance model(data_);
  EXPECT_EQ(Drawn(model), "body=body_base clothes=- hair=hair_bald earring=- necklace=- face=face_plain");
}

TEST_F(SkeletonTest, BrokenDataIsRefusedWithAReason) {
  struct Case {
    const char* json;
    const char* reason;
  } cases[] = {
      {"", "not valid JSON"},
      {"{\"slots\": [", "not valid JSON"},
      {"[]", "top level"},
      {"{}", "\"slots\""},
      {"{\"slots\": {}}", "\"slots\""},
      {"{\"slots\": [{}]}", "\"name\" is missing"},
      {"{\"slots\": [{\"name\": \"\"}]}", "name is empty"},
      {"{\"slots\": [{\"name\": 3}]}", "must be a text"},
      {"{\"slots\": [{\"name\": \"a\"}, {\"name\": \"a\"}]}", "appears twice"},
      {"{\"slots\": [{\"name\": \"a\", \"attachment\": \"x\", \"path\": \"../../etc/passwd\"}]}", "relative path"},
      {"{\"slots\": [{\"name\": \"a\", \"attachment\": \"/abs.png\"}]}", "relative path"},
      {"{\"slots\": [{\"name\": \"a\"}], \"skins\": [{\"name\": \"s\", \"attachments\": {\"b\": \"x\"}}]}",
       "names no slot"},
      {"{\"slots\": [{\"name\": \"a\"}], \"skins\": [{\"name\": \"s\", \"attachments\": {\"a\": 5}}]}",
       "text or an object"},
      {"{\"slots\": [{\"name\": \"a\"}], \"skins\": [{\"name\": \"s\"}, {\"name\": \"s\"}]}", "appears twice"},
      {"{\"slots\": [{\"name\": \"a\"}], \"skins\": [{\"name\": \"s\", \"attachments\": {\"a\": \"C:\\\\x.png\"}}]}",
       "relative path"},
      {"{\"slots\": [], \"animations\": [{\"name\": \"idle\", \"duration\": -1}]}", "0 or more"},
      {"{\"slots\": [], \"animations\": [{\"name\": \"idle\", \"duration\": \"2\"}]}", "must be a number"},
      {"{\"slots\": [], \"animations\": [{\"name\": \"idle\"}]}", "must be a number"},
  };
  for (const auto& c : cases) {
    // Several cases lead to the same refusal line, so an older one must not satisfy the check for
    // this case.
    sl::Log::ClearCaptured();
    std::string error;
    // The last argument names the source, and the refusal in the log is expected to repeat it:
    // "Skeleton data case refused".
    auto parsed = sl::SkeletonData::Parse(c.json, &error, "case");
    EXPECT_FALSE(parsed) << c.json;
    // The reason is a fragment of the message, so the wording around it can change without
    // breaking the case.
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.json << " gave: " << error;
    EXPECT_TRUE(sl::Log::CapturedContains("Skeleton data case refused", sl::LogLevel::Error)) << c.json;
  }
  std::string error;
  EXPECT_FALSE(sl::SkeletonData::Load("tests/fixtures/skeleton/no-such-file.json", &error));
  EXPECT_NE(error.find("cannot read"), std::string::npos);
  // The smallest data that is fine.
  EXPECT_TRUE(sl::SkeletonData::Parse("{\"slots\": []}", &error));
  // The string still held the "cannot read" text of the failed load, so finding it empty shows
  // that a successful parse clears it.
  EXPECT_TRUE(error.empty());
}

TEST_F(SkeletonTest, CombinedSkinTakesTheLaterSkinOnTheSameSlot) {
  sl::SkeletonInstance model(data_);
  // BaiT_yifu and HongQun both fill the clothes slot, and HongQun comes last in the list, so its
  // attachment stays.
  sl::Skin dressed = model.CombineSkins("character-base", {"Suti", "BaiT_toufa", "BaiT_yifu", "HongQun"});
  EXPECT_EQ(dressed.Name(), "character-base");
  EXPECT_EQ(dressed.GetAttachment("clothes")->name, "hongqun");
  EXPECT_EQ(dressed.GetAttachment("body")->name, "suti_body");
  sl::Skin reversed = model.CombineSkins("r", {"HongQun", "BaiT_yifu"});
  EXPECT_EQ(reversed.GetAttachment("clothes")->name, "yifu_white");
  // Skins are merged slot by slot: BaiT_yifu takes the clothes but has no necklace, so the one
  // from HongQun remains.
  EXPECT_EQ(reversed.GetAttachment("necklace")->name, "Performer/hongqun_necklace.png");

  // Built step by step the way the performer model rebuilds its skin.
  sl::Skin stepwise("character-base");
  // The order differs from the first list, with BaiT_yifu after HongQun, so the clothes end up
  // white. FindSkin gives null for an unknown name, so the names used here have to exist in the
  // fixture.
  for (const char* name : {"Suti", "BaiT_toufa", "HongQun", "BaiT_yifu"}) stepwise.AddSkin(*model.FindSkin(name));
  EXPECT_EQ(stepwise.GetAttachment("clothes")->name, "yifu_white");
  stepwise.Clear();
  EXPECT_TRUE(stepwise.Empty());
}

TEST_F(SkeletonTest, WearingASkinShowsItAndTheSetupPoseFillsTheRest) {
  sl::SkeletonInstance model(data_);
  sl::Skin dressed = model.CombineSkins("character-base", {"Suti", "BaiT_toufa", "BaiT_yifu", "BaiT_ershi"});
  model.SetSkin(dressed);
  // For a slot the worn skin comes first, then the setup attachment, then nothing. Here clothes
  // come from the skin although their setup is empty, the face falls back to face_plain, and the
  // necklace has neither.
  model.SetSlotsToSetupPose();
  EXPECT_EQ(Drawn(model), "body=suti_body clothes=yifu_white hair=toufa_white earring=ershi_white necklace=- face=face_plain");
  EXPECT_EQ(model.GetAttachment("hair")->path, "Performer/toufa_white.png");

  // The instance keeps its own copy: the caller's later changes show only
  // when the skin is set again.
  dressed.Clear();
  // The rebuilt skin holds Suti alone, yet the model keeps its earring until SetSkin is called
  // again. After that, hair falls back to hair_bald and the earring slot is empty.
  dressed.AddSkin(*model.FindSkin("Suti"));
  EXPECT_EQ(model.GetAttachment("earring")->name, "ershi_white");
  model.SetSkin(dressed);
  model.SetSlotsToSetupPose();
  EXPECT_EQ(Drawn(model), "body=suti_body clothes=- hair=hair_bald earring=- necklace=- face=face_plain");
}

TEST_F(SkeletonTest, SetupPoseUndoesAttachmentsSetByHand) {
  sl::SkeletonInstance model(data_);
  model.SetSkin(model.CombineSkins("character-base", {"Suti", "BaiT_toufa"}));
  EXPECT_TRUE(model.SetAttachment("face", "face_smile"));  // from another skin of the data
  // An empty name is a valid request that empties the slot, so it returns true, unlike an unknown
  // name.
  EXPECT_TRUE(model.SetAttachment("hair", ""));
  EXPECT_TRUE(model.SetAttachment("body", "body_base"));  // the setup attachment
  EXPECT_EQ(Drawn(model), "body=body_base clothes=- hair=- earring=- necklace=- face=face_smile");
  // The body goes back to suti_body and not to body_base, because the worn skin has priority over
  // the setup attachment.
  model.SetSlotsToSetupPose();
  EXPECT_EQ(Drawn(model), "body=suti_body clothes=- hair=toufa_white earring=- necklace=- face=face_plain");
}

TEST_F(SkeletonTest, UnknownNamesWarnAndChangeNothing) {
  sl::SkeletonInstance model(data_);
  ASSERT_TRUE(model.SetSkin("BaiT_yifu"));
  // A running animation and a worn skin are set up first so that a refused call can be seen to
  // leave both in place.
  ASSERT_TRUE(model.SetAnimation(0, "animation", true));
  std::string before = Drawn(model);

  // The calls have different return types, so each is wrapped to give false when it is refused;
  // FindSkin does so by comparing its pointer with null.
  struct Case {
    const char* what;
    std::function<bool()> act;
    const char* warning;
  } cases[] = {
      {"find skin", [&] { return model.FindSkin("NoSuchSkin") != nullptr; }, "no skin named \"NoSuchSkin\""},
      {"set skin", [&] { return model.SetSkin("NoSuchSkin"); }, "no skin named \"NoSuchSkin\""},
      {"animation", [&] { return model.SetAnimation(0, "dance", false); }, "no animation named \"dance\""},
      {"track", [&] { return model.SetAnimation(-1, "animation", false); }, "track -1"},
      {"slot", [&] { return model.SetAttachment("tail", "x"); }, "no slot named \"tail\""},
      {"attachment", [&] { return model.SetAttachment("hair", "toufa_black"); }, "no attachment \"toufa_black\""},
  };
  for (auto& c : cases) {
    sl::Log::ClearCaptured();
    EXPECT_FALSE(c.act()) << c.what;
    EXPECT_TRUE(sl::Log::CapturedContains(c.warning, sl::LogLevel::Warning)) << c.what;
    EXPECT_EQ(Drawn(model), before) << c.what;
    // GetCurrent gives null for an empty track, so this has to hold before the entry is read.
    ASSERT_TRUE(model.GetCurrent(0)) << c.what;
    EXPECT_EQ(model.GetCurrent(0)->animation, "animation") << c.what;
    EXPECT_EQ(model.CurrentSkin()->Name(), "BaiT_yifu") << c.what;
  }

  sl::Log::ClearCaptured();
  sl::Skin combined = model.CombineSkins("c", {"Suti", "Missing", "BaiT_toufa"});
  EXPECT_TRUE(sl::Log::CapturedContains("no skin named \"Missing\"", sl::LogLevel::Warning));
  // The missing skin is passed over and the merge goes on: Suti supplies the body and BaiT_toufa
  // the hair.
  EXPECT_EQ(combined.Attachments().size(), 2u);
}

TEST_F(SkeletonTest, AnimationsLoopOrStopAtTheirEnd) {
  sl::SkeletonInstance model(data_);
  std::vector<std::string> completed;
  model.SetCompleteHandler([&](int track, const std::string& name) { completed.push_back(std::to_string(track) + name); });
  ASSERT_TRUE(model.SetAnimation(0, "animation", true));
  ASSERT_TRUE(model.SetAnimation(1, "wave", false));
  model.Update(0.25);
  EXPECT_TRUE(completed.empty());
  // The loop lasts 2 s, so it ends at 2 and 4 and stands 0.75 s into its third pass.
  model.Update(4.5);  // 4.75 s: two passes of the loop, the wave long over
  // Completions are reported track by track and not by time: the wave ended at 0.5 s, yet it comes
  // after both passes of track 0.
  EXPECT_EQ(completed, (std::vector<std::string>{"0animation", "0animation", "1wave"}));
  EXPECT_NEAR(model.GetCurrent(0)->time, 0.75, 1e-9);
  EXPECT_EQ(model.GetCurrent(0)->completedLoops, 2);
  EXPECT_TRUE(model.GetCurrent(1)->complete);
  // A finished animation that does not loop stays on its track with its time held at its duration,
  // so it can still be queried.
  EXPECT_DOUBLE_EQ(model.GetCurrent(1)->time, 0.5);
  // The total is now 14.75 s, so the loop also ends at 6, 8, 10, 12 and 14; with the three earlier
  // entries that makes eight.
  model.Update(10);
  EXPECT_EQ(completed.size(), 8u);  // the loop ends five more passes, the finished wave nothing
  // Starting again resets the pass; clearing leaves the track empty.
  ASSERT_TRUE(model.SetAnimation(1, "wave", false));
  EXPECT_FALSE(model.GetCurrent(1)->complete);
  model.ClearTrack(0);
  EXPECT_EQ(model.GetCurrent(0), nullptr);
  model.ClearTracks();
  EXPECT_EQ(model.GetCurrent(1), nullptr);
}


// A figure that moves: bones under bones, pictures placed on them, and an
// idle animation that moves the head and blinks the eyes.
class FigureTest : public SkeletonTest {
 protected:
  void SetUp() override {
    // The base class goes first, so that log capture is already on when the second skeleton is
    // loaded.
    SkeletonTest::SetUp();
    figure_ = sl::SkeletonData::Load("tests/fixtures/skeleton/figure.json");
    ASSERT_TRUE(figure_);
  }
  // Corners 0 and 2 lie opposite each other. Their midpoint is the centre even when the picture is
  // turned or scaled, since its outline stays a parallelogram.
  static sl::SkeletonPoint Centre(const sl::SlotPicture& p) {
    return {(p.corners[0].x + p.corners[2].x) / 2, (p.corners[0].y + p.corners[2].y) / 2};
  }
  // Returns null when the slot shows no picture. The result points into the given vector, so a
  // caller that passes a temporary must finish using it within the same statement.
  static const sl::SlotPicture* Find(const std::vector<sl::SlotPicture>& pics, const std::string& slot) {
    for (const auto& p : pics) {
      if (p.slot->name == slot) return &p;
    }
    return nullptr;
  }
  std::shared_ptr<const sl::SkeletonData> figure_;
};

TEST_F(FigureTest, SetupPosePlacesEachPictureOnItsBone) {
  sl::SkeletonInstance model(figure_);
  auto pics = model.Pictures();
  ASSERT_EQ(pics.size(), 4u);
  EXPECT_EQ(pics[0].slot->name, "body");  // draw order is slot order
  EXPECT_EQ(pics[3].slot->name, "eyes");
  // head bone: torso (0, 40) + (0, 60); the eyes sit 4 above it.
  EXPECT_FLOAT_EQ(Centre(*Find(pics, "head")).y, 100.0f);
  EXPECT_FLOAT_EQ(Centre(*Find(pics, "eyes")).y, 104.0f);
  const auto& body = *Find(pics, "body");
  EXPECT_FLOAT_EQ(body.corners[0].x, -20.0f);
  EXPECT_FLOAT_EQ(body.corners[2].y, 80.0f);
}

TEST_F(FigureTest, TimelinesMoveTurnAndScaleBonesAndSwapAttachments) {
  sl::SkeletonInstance model(figure_);
  ASSERT_TRUE(model.SetAnimation(0, "idle", true));
  model.Update(0.25);
  EXPECT_FLOAT_EQ(model.GetBonePose("head").x, 15.0f);  // halfway to 30
  EXPECT_FLOAT_EQ(Centre(*Find(model.Pictures(), "head")).x, 15.0f);
  model.Update(0.3);  // 0.55: the eyes are shut
  EXPECT_EQ(model.GetAttachment("eyes"), nullptr);
  // A slot without an attachment is left out of the pictures, while the draw order keeps it with a
  // null attachment.
  EXPECT_EQ(Find(model.Pictures(), "eyes"), nullptr);
  model.Update(0.1);  // 0.65: open again
  ASSERT_NE(model.GetAttachment("eyes"), nullptr);
  EXPECT_EQ(model.GetAttachment("eyes")->name, "eyes_open");
  // Set by hand wins over the animation's keys.
  model.SetAttachment("eyes", "");
  EXPECT_EQ(model.GetAttachment("eyes"), nullptr);

  // A turn of 45 degrees and a scale of (1.5, 0.75) halfway through "turn":
  // the head bone (60 above the torso) swings to the upper left.
  sl::SkeletonInstance turning(figure_);
  turning.SetAnimation(0, "turn", false);
  turning.Update(0.5);
  sl::BonePose torso = turning.GetBonePose("torso");
  EXPECT_FLOAT_EQ(torso.rotation, 45.0f);
  EXPECT_FLOAT_EQ(torso.scaleX, 1.5f);
  EXPECT_FLOAT_EQ(torso.scaleY, 0.75f);
  sl::SkeletonPoint head = Centre(*Find(turning.Pictures(), "head"));
  // The head's offset of 60 runs along the torso's y axis, so scaleY shortens it to 45 and scaleX
  // has no effect. Turned by 45 degrees, it becomes about -31.82 across and 31.82 up, which puts
  // the head near (-31.82, 71.82).
  EXPECT_NEAR(head.x, -60.0f * 0.75f * 0.70710678f, 1e-3);
  EXPECT_NEAR(head.y, 40.0f + 60.0f * 0.75f * 0.70710678f, 1e-3);
}

TEST_F(FigureTest, ASkinChangesTheSlotsPicture) {
  sl::SkeletonInstance model(figure_);
  EXPECT_EQ(Find(model.Pictures(), "shirt")->attachment->path, "figure/shirt_red.svg");
  // The shirt changes at once here, without a call to SetSlotsToSetupPose.
  model.SetSkin("Green");
  EXPECT_EQ(Find(model.Pictures(), "shirt")->attachment->path, "figure/shirt_green.svg");
  EXPECT_FLOAT_EQ(Centre(*Find(model.Pictures(), "shirt")).y, 50.0f);
}

TEST_F(FigureTest, BonesSlotsAndKeysThatDoNotExistAreRefusedNamingTheFile) {
  struct Case {
    const char* json;
    const char* reason;
  };
  // A bone may name only a parent listed before it: "later" does exist in the second case, but
  // after its child, so it is refused. An attachment key likewise needs a name that some skin or
  // setup pose provides.
  const Case cases[] = {
      {R"({"slots": [{"name": "a", "bone": "arm"}]})", "bone \"arm\" names no bone"},
      {R"({"bones": [{"name": "b", "parent": "later"}, {"name": "later"}], "slots": []})", "parent \"later\""},
      {R"({"bones": [{"name": "b"}], "slots": [],
           "animations": [{"name": "x", "duration": 1, "bones": {"c": {"rotate": []}}}]})",
       "bone \"c\" names no bone"},
      {R"({"slots": [{"name": "a"}],
           "animations": [{"name": "x", "duration": 1, "slots": {"z": {"attachment": []}}}]})",
       "slot \"z\" names no slot"},
      {R"({"slots": [{"name": "a", "attachment": "p"}],
           "animations": [{"name": "x", "duration": 1, "slots": {"a": {"attachment": [{"time": 0, "name": "q"}]}}}]})",
       "no skin or setup pose has an attachment \"q\""},
      {R"({"bones": [{"name": "b", "x": "far"}], "slots": []})", "\"x\" must be a number"},
      {R"({"slots": [{"name": "a", "attachment": "p", "width": -3}]})", "a size must be 0 or more"},
  };
  for (const Case& c : cases) {
    sl::Log::ClearCaptured();
    std::string error;
    // The source name is given as a path so that the log line can be checked for the file that was
    // refused.
    EXPECT_EQ(sl::SkeletonData::Parse(c.json, &error, "figures/broken.json"), nullptr) << c.json;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_TRUE(sl::Log::CapturedContains("figures/broken.json", sl::LogLevel::Error)) << c.json;
  }
}

}  // namespace
