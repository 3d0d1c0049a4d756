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
    data_ = sl::SkeletonData::Load("tests/fixtures/skeleton/performer.json");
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
    sl::Log::ClearCaptured();
    std::string error;
    auto parsed = sl::SkeletonData::Parse(c.json, &error, "case");
    EXPECT_FALSE(parsed) << c.json;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.json << " gave: " << error;
    EXPECT_TRUE(sl::Log::CapturedContains("Skeleton data case refused", sl::LogLevel::Error)) << c.json;
  }
  std::string error;
  EXPECT_FALSE(sl::SkeletonData::Load("tests/fixtures/skeleton/no-such-file.json", &error));
  EXPECT_NE(error.find("cannot read"), std::string::npos);
  // The smallest data that is fine.
  EXPECT_TRUE(sl::SkeletonData::Parse("{\"slots\": []}", &error));
  EXPECT_TRUE(error.empty());
}

TEST_F(SkeletonTest, CombinedSkinTakesTheLaterSkinOnTheSameSlot) {
  sl::SkeletonInstance model(data_);
  sl::Skin dressed = model.CombineSkins("character-base", {"Suti", "BaiT_toufa", "BaiT_yifu", "HongQun"});
  EXPECT_EQ(dressed.Name(), "character-base");
  EXPECT_EQ(dressed.GetAttachment("clothes")->name, "hongqun");
  EXPECT_EQ(dressed.GetAttachment("body")->name, "suti_body");
  sl::Skin reversed = model.CombineSkins("r", {"HongQun", "BaiT_yifu"});
  EXPECT_EQ(reversed.GetAttachment("clothes")->name, "yifu_white");
  EXPECT_EQ(reversed.GetAttachment("necklace")->name, "Performer/hongqun_necklace.png");

  // Built step by step the way the performer model rebuilds its skin.
  sl::Skin stepwise("character-base");
  for (const char* name : {"Suti", "BaiT_toufa", "HongQun", "BaiT_yifu"}) stepwise.AddSkin(*model.FindSkin(name));
  EXPECT_EQ(stepwise.GetAttachment("clothes")->name, "yifu_white");
  stepwise.Clear();
  EXPECT_TRUE(stepwise.Empty());
}

TEST_F(SkeletonTest, WearingASkinShowsItAndTheSetupPoseFillsTheRest) {
  sl::SkeletonInstance model(data_);
  sl::Skin dressed = model.CombineSkins("character-base", {"Suti", "BaiT_toufa", "BaiT_yifu", "BaiT_ershi"});
  model.SetSkin(dressed);
  model.SetSlotsToSetupPose();
  EXPECT_EQ(Drawn(model), "body=suti_body clothes=yifu_white hair=toufa_white earring=ershi_white necklace=- face=face_plain");
  EXPECT_EQ(model.GetAttachment("hair")->path, "Performer/toufa_white.png");

  // The instance keeps its own copy: the caller's later changes show only
  // when the skin is set again.
  dressed.Clear();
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
  EXPECT_TRUE(model.SetAttachment("hair", ""));
  EXPECT_TRUE(model.SetAttachment("body", "body_base"));  // the setup attachment
  EXPECT_EQ(Drawn(model), "body=body_base clothes=- hair=- earring=- necklace=- face=face_smile");
  model.SetSlotsToSetupPose();
  EXPECT_EQ(Drawn(model), "body=suti_body clothes=- hair=toufa_white earring=- necklace=- face=face_plain");
}

TEST_F(SkeletonTest, UnknownNamesWarnAndChangeNothing) {
  sl::SkeletonInstance model(data_);
  ASSERT_TRUE(model.SetSkin("BaiT_yifu"));
  ASSERT_TRUE(model.SetAnimation(0, "animation", true));
  std::string before = Drawn(model);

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
    ASSERT_TRUE(model.GetCurrent(0)) << c.what;
    EXPECT_EQ(model.GetCurrent(0)->animation, "animation") << c.what;
    EXPECT_EQ(model.CurrentSkin()->Name(), "BaiT_yifu") << c.what;
  }

  sl::Log::ClearCaptured();
  sl::Skin combined = model.CombineSkins("c", {"Suti", "Missing", "BaiT_toufa"});
  EXPECT_TRUE(sl::Log::CapturedContains("no skin named \"Missing\"", sl::LogLevel::Warning));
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
  model.Update(4.5);  // 4.75 s: two passes of the loop, the wave long over
  EXPECT_EQ(completed, (std::vector<std::string>{"0animation", "0animation", "1wave"}));
  EXPECT_NEAR(model.GetCurrent(0)->time, 0.75, 1e-9);
  EXPECT_EQ(model.GetCurrent(0)->completedLoops, 2);
  EXPECT_TRUE(model.GetCurrent(1)->complete);
  EXPECT_DOUBLE_EQ(model.GetCurrent(1)->time, 0.5);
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

}  // namespace
