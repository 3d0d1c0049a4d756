/*
 * Runs one quotation's rating from opening to reward. A press and a release give the held time,
 * two chained waits lead to a tier and a drawn score, and Rate builds the pending result that the
 * take buttons pay out through Take; a rewarded video can reach Rate without the hold. Waits, the
 * clip load and videos finish later, so their callbacks carry the opening's token and the owner's
 * life token to tell whether the form is still in the same opening. OnOpen must have set data_
 * before a rating is made.
 */
#include "game/liveroom/MQHVoiceUI.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "game/data/LiveRoomRows.h"
#include "game/liveroom/LiveRoomAccess.h"
#include "game/liveroom/LiveRoomServices.h"
#include "game/shell/TaskComponent.h"
#include "game/tasks/TaskEvents.h"
#include "platform/core/Format.h"
#include "platform/core/Random.h"
#include "platform/framework/EventPool.h"
#include "platform/framework/ResourceManager.h"
#include "platform/media/AudioClipInfo.h"
#include "platform/sound/SoundManager.h"
#include "platform/ui/EventTrigger.h"

namespace game {

using namespace liveroom;

namespace {

constexpr const char* kWho = "MQHVoiceUI";

// Holds references into the table row, so it must not outlive that row.
struct TierColumns {
  const std::string& comment;
  int scoreLow, scoreHigh;
  const std::string& scoreText;
  int loveLow, loveHigh;
};

// A tier other than 1 or 2 reads the third set of columns.
TierColumns Columns(const MuQingHeYuLuPrototype& r, int tier) {
  switch (tier) {
    case 1:
      return {r.pingyuqianduan1, r.pingfenxiaxian1, r.pingfenshangxian1, r.pingyuhouduan1, r.Haoganxiaxian1, r.Haoganshangxian1};
    case 2:
      return {r.pingyuqianduan2, r.pingfenxiaxian2, r.pingfenshangxian2, r.pingyuhouduan2, r.Haoganxiaxian2, r.Haoganshangxian2};
    default:
      return {r.pingyuqianduan3, r.pingfenxiaxian3, r.pingfenshangxian3, r.pingyuhouduan3, r.Haoganxiaxian3, r.Haoganshangxian3};
  }
}

// Sorts the two ends first, so a row with its limits swapped still gives a valid range: 9 and 5
// draw from 5 to 9.
int Draw(sl::Random& rng, int a, int b) { return rng.Range(std::min(a, b), std::max(a, b)); }

void PostQuotationProgress() {
  if (auto* pool = MainGame::Event()) {
    pool->Fire(std::make_shared<GameTaskFinishEventArgs>(GameTaskType::FinishQuotations, 0, std::any()));
  }
}

}  // namespace

MQHVoiceUI::~MQHVoiceUI() = default;

sl::Random& MQHVoiceUI::Rng() const { return random_ ? *random_ : sl::Random::Shared(); }

// Without a runtime both ends of a hold read 0, which makes a hold of zero seconds.
double MQHVoiceUI::NowSeconds() const {
  sl::Runtime* rt = MainGame::Runtime();
  return rt ? rt->clock().RealtimeSinceStartup() : 0.0;
}

void MQHVoiceUI::OnInit(const std::any& userData) {
  UGUIForm::OnInit(userData);
  sl::GameObject& root = Owner();
  MessageBody = TextAt(root, "MessageBody", kWho);
  VoiceStartBg = ChildAt(root, "VoiceStartBg", kWho);
  VoiceStartMessage = ChildAt(root, "VoiceStartMessage", kWho);
  VoiceEndBg = ChildAt(root, "VoiceEndBg", kWho);
  VoiceEndMessage = TextAt(root, "VoiceEndMessage", kWho);
  VoiceClearBg = ChildAt(root, "VoiceClearBg", kWho);
  VoiceClearMessage = TextAt(root, "VoiceClearMessage", kWho);
  VoiceClearGrade = TextAt(root, "VoiceClearGrade", kWho);
  VoiceClearEndMessage = TextAt(root, "VoiceClearEndMessage", kWho);
  auto bind = [&root](const char* name, std::function<void()> action) {
    // A child that isn't found is skipped, so the other buttons still get their actions.
    if (sl::GameObject* go = ChildAt(root, name, kWho)) UIExtension::AddClick(*go, std::move(action));
  };
  bind("PlayBtn", [this] { PlayToggle(); });
  bind("StartBtn", [this] { StartRecording(); });
  bind("AdBtn", [this] { AdBtn_OnClick(); });
  bind("VoiceClearRetryBtn", [this] { VoiceClearRetryBtn_OnClick(); });
  bind("VoiceClearEndBtn", [this] { VoiceClearEndBtn_OnClick(); });
  bind("VoiceClearDoubleBtn", [this] { VoiceClearDoubleBtn_OnClick(); });
  bind("CloseBtn", [this] {
    if (Available()) Close(false);
  });
  if (sl::GameObject* hold = ChildAt(root, "VoiceStartBtn", kWho)) {
    auto* trigger = hold->GetComponent<sl::EventTrigger>();
    if (!trigger) trigger = hold->AddComponent<sl::EventTrigger>();
    trigger->AddEntry(sl::EventTriggerType::PointerDown, [this](sl::PointerEventData&) { VoiceStartBtnDown(); });
    trigger->AddEntry(sl::EventTriggerType::PointerUp, [this](sl::PointerEventData&) { VoiceStartBtnUp(); });
  }
}

void MQHVoiceUI::ResetPanels() {
  SetActive(VoiceStartBg, false);
  SetActive(VoiceStartMessage, false);
  SetActive(VoiceEndBg, false);
  SetActive(VoiceClearBg, false);
  // Both times go back to -1, which marks that no press has been seen in this opening.
  startTime = endTime = -1.0;
  rating_.reset();
}

void MQHVoiceUI::CancelWaits() {
  auto* tasks = MainGame::Task();
  for (std::string* id : {&waitTask1_, &waitTask2_}) {
    if (!id->empty() && tasks) tasks->Delete(*id);
    id->clear();
  }
}

void MQHVoiceUI::OnOpen(const std::any& userData) {
  UGUIForm::OnOpen(userData);
  // Callbacks from an earlier opening compare their token with this one and stop.
  ++openToken_;
  CancelWaits();
  ResetPanels();
  if (sl::GameObject* safe = Owner().Find("SafePanel")) MakePanelSafe(safe->Transform());
  data_ = nullptr;
  // The cast succeeds only for exactly this pointer type; anything else leaves data_ null and the
  // form closes.
  if (auto* const* d = std::any_cast<MQHAnaCellData*>(&userData)) data_ = *d;
  if (!data_ || !data_->Prototype) {
    sl::Log::Error("MQHVoiceUI: opened without a quotation; it closes.");
    Close(true);
    return;
  }
  MQHProfile* profile = Celebrity();
  // Equal levels are open: a quotation of level 3 can be rated at favour level 3.
  if (!profile || profile->LoveCountId < data_->loveLevel) {
    sl::Log::Warning("MQHVoiceUI: quotation " + std::to_string(data_->id) + " is still locked; it closes.");
    data_ = nullptr;
    Close(true);
    return;
  }
  SetText(MessageBody, data_->message);
  path = sl::Format(kClipFormat, {data_->path});
  // Stays 0 until the clip is loaded; a hold rated before then differs from it by its whole
  // length.
  soundLength_ = 0.f;
  LoadClipLength();
}

void MQHVoiceUI::LoadClipLength() {
  auto* resources = MainGame::Resource();
  if (!resources) return;
  std::weak_ptr<void> alive = Owner().LifeToken();
  const int token = openToken_;
  sl::LoadAssetCallbacks callbacks;
  callbacks.Success = [this, alive, token](const std::string& name, std::shared_ptr<const sl::Asset> asset, double,
                                           const std::any&) {
    // The load can finish after the form has closed, reopened or been destroyed. The life token is
    // tested first, since openToken_ is a member and must not be read once the owner is gone.
    if (alive.expired() || token != openToken_ || !asset) return;
    const sl::AudioClipInfo info = sl::AudioClipInfo::FromBytes(name, asset->Bytes());
    if (info.Known()) {
      soundLength_ = static_cast<float>(info.length);
    } else {
      sl::Log::Error("资源加载失败 " + name);
    }
  };
  callbacks.Failure = [](const std::string& name, sl::LoadResourceStatus, const std::string&, const std::any&) {
    sl::Log::Error("资源加载失败 " + name);
  };
  resources->LoadAsset(path, 100, std::move(callbacks));
}

void MQHVoiceUI::OnClose(bool isShutdown, const std::any& userData) {
  // Moving the token on makes callbacks still pending fail their check, including those
  // CancelWaits doesn't reach, such as a load or a video.
  ++openToken_;
  CancelWaits();
  StopClip();
  UGUIForm::OnClose(isShutdown, userData);
}

void MQHVoiceUI::StopClip() {
  if (playingSoundId_ != -1) {
    if (auto* sound = MainGame::Sound()) sound->StopSound(playingSoundId_);
  }
  state = false;
}

void MQHVoiceUI::PlayToggle() {
  if (playingSoundId_ != -1 && state) {
    StopClip();
    return;
  }
  auto* sound = MainGame::Sound();
  if (!sound) return;
  sl::PlaySoundParams params;
  params.Pitch = 1.f;
  auto id = sound->PlaySound(path, kSoundGroup, 100, params);
  // A clip that could not start leaves the id at -1 and state false, so the next click tries
  // again.
  playingSoundId_ = id ? *id : -1;
  state = id.has_value();
}

void MQHVoiceUI::StartRecording() {
  StopClip();
  SetActive(VoiceStartBg, true);
}

void MQHVoiceUI::VoiceStartBtnDown() {
  if (!VoiceStartBg || !VoiceStartBg->ActiveSelf()) return;
  SetActive(VoiceStartMessage, true);
  startTime = NowSeconds();
}

void MQHVoiceUI::VoiceStartBtnUp() {
  // Ignored while startTime is still -1 or the recording panel is hidden. Hiding the panel below
  // also makes a second release do nothing.
  if (startTime < 0 || !VoiceStartBg || !VoiceStartBg->ActiveSelf()) return;
  SetActive(VoiceStartMessage, false);
  SetActive(VoiceStartBg, false);
  SetActive(VoiceEndBg, true);
  endTime = NowSeconds();
  SetText(VoiceEndMessage, kListening);
  auto* tasks = MainGame::Task();
  if (!tasks) return;
  const int token = openToken_;
  std::weak_ptr<void> alive = Owner().LifeToken();
  // Drops an earlier chain, whose ids would be overwritten below and could then no longer be
  // cancelled.
  CancelWaits();
  waitTask1_ = tasks->AddTimeTask(
      kWaitSeconds,
      [this, alive, token] {
        if (alive.expired() || token != openToken_) return;
        SetText(VoiceEndMessage, kScoring);
        // This wait has run, so its id is dropped and CancelWaits has only the second one left to
        // delete.
        waitTask1_.clear();
        auto* tasks = MainGame::Task();
        if (!tasks) return;
        waitTask2_ = tasks->AddTimeTask(
            kWaitSeconds,
            [this, alive, token] {
              // Checked again, as the form can close or reopen between the two waits.
              if (alive.expired() || token != openToken_) return;
              waitTask2_.clear();
              // Whole seconds held, as the rating has always counted them.
              const float held = static_cast<float>(std::floor(std::max(0.0, endTime - startTime)));
              // A hold of 7.9 s counts as 7; against a clip of 6.4 s, d is 0.6. With limits of 0.5
              // and 1.5 that is tier 2.
              const float d = std::fabs(held - soundLength_);
              const int tier = TierOf(*data_->Prototype, d);
              const TierColumns c = Columns(*data_->Prototype, tier);
              Rate(tier, Draw(Rng(), c.scoreLow, c.scoreHigh));
              SetActive(VoiceEndBg, false);
            },
            1);
      },
      1);
}

// Limits are inclusive and tested from the tightest, so shangxian1 must be below shangxian2 for
// tier 2 to be reachable.
int MQHVoiceUI::TierOf(const MuQingHeYuLuPrototype& row, float d) {
  if (d <= row.shangxian1) return 1;
  if (d <= row.shangxian2) return 2;
  return 3;
}

// Works from the lower score bounds alone. With bounds of 90 and 75, a score of 92 is tier 1, 75
// is tier 2 and 60 is tier 3.
int MQHVoiceUI::TierOfScore(const MuQingHeYuLuPrototype& row, int score) {
  if (score >= row.pingfenxiaxian1) return 1;
  if (score >= row.pingfenxiaxian2) return 2;
  return 3;
}

void MQHVoiceUI::Rate(int tier, int score) {
  const TierColumns c = Columns(*data_->Prototype, tier);
  // A new object for each rating, never the old one reused: a double-reward video still running
  // may hold the earlier one and has to pay that.
  auto rating = std::make_shared<Rating>();
  rating->data = data_;
  rating->tier = tier;
  rating->grade = std::to_string(score);
  // Drawn once and kept, so the amount shown on the button is the amount a plain take pays.
  rating->love = Draw(Rng(), c.loveLow, c.loveHigh);
  rating_ = rating;
  SetText(VoiceClearMessage, c.comment);
  SetText(VoiceClearGrade, sl::Format(c.scoreText, {score}));
  SetText(VoiceClearEndMessage, kTakeFormat + std::to_string(rating->love));
  ShowRating();
  PostQuotationProgress();
}

void MQHVoiceUI::ShowRating() { SetActive(VoiceClearBg, true); }

void MQHVoiceUI::AdBtn_OnClick() {
  StopClip();
  const int token = openToken_;
  std::weak_ptr<void> alive = Owner().LifeToken();
  LiveRoomServices::RewardVideo([this, alive, token](bool ok) {
    if (alive.expired() || token != openToken_) return;
    if (!ok) {
      // No stale result stays on screen to be taken.
      rating_.reset();
      SetActive(VoiceClearBg, false);
      Toast(kAdFailed);
      return;
    }
    const int score = Rng().Range(60, 95);
    // Here the tier follows from the score; after a hold it is the other way round, with the score
    // drawn from the tier's range.
    Rate(TierOfScore(*data_->Prototype, score), score);
  });
}

// The result is kept until the video succeeds, so after a failed one it can still be taken.
void MQHVoiceUI::VoiceClearRetryBtn_OnClick() {
  if (!rating_) return;
  const int token = openToken_;
  std::weak_ptr<void> alive = Owner().LifeToken();
  LiveRoomServices::RewardVideo([this, alive, token](bool ok) {
    if (alive.expired() || token != openToken_) return;
    if (!ok) {
      Toast(kAdFailed);
      return;
    }
    rating_.reset();
    SetActive(VoiceClearBg, false);
  });
}

// Pays a result. It is static and uses only the rating and the shared modules, so it doesn't need
// the form to be open. The taken flag is set before anything is paid, so a second claim on the
// same rating does nothing. A love of 7 with times 2 adds 14.
void MQHVoiceUI::Take(Rating& rating, int times) {
  if (rating.taken || !rating.data) return;
  rating.taken = true;
  rating.data->isRead = 1;
  rating.data->grade = rating.grade;
  if (MQHProfile* profile = Celebrity()) profile->AddLoveSlider(rating.love * times, true);
  // Comes after the read mark, the grade and the favour are set, so the save finds all three in
  // place.
  if (MQHAnaDataModule* module = DataModule()) module->SaveMQHData();
  // The chain reads its progress from the read count, which has just grown.
  PostQuotationProgress();
}

void MQHVoiceUI::CloseAfterTake() {
  rating_.reset();
  SetActive(VoiceClearBg, false);
  if (Available()) Close(false);
}

void MQHVoiceUI::VoiceClearEndBtn_OnClick() {
  if (!rating_ || rating_->taken) return;
  Take(*rating_, 1);
  CloseAfterTake();
}

void MQHVoiceUI::VoiceClearDoubleBtn_OnClick() {
  if (!rating_ || rating_->taken) return;
  // The callback shares ownership of this rating, so resetting rating_ or rating again doesn't
  // change what the video pays. A plain take while the video runs sets taken, and the video then
  // adds nothing.
  std::shared_ptr<Rating> rating = rating_;
  const int token = openToken_;
  std::weak_ptr<void> alive = Owner().LifeToken();
  LiveRoomServices::RewardVideo([this, alive, token, rating](bool ok) {
    if (!ok) {
      Toast(kAdFailed);
      return;
    }
    // A watched video pays the rating it was watched for, even when the
    // form has closed meanwhile; never another one.
    Take(*rating, 2);
    // Only the opening that asked for the video is closed; a later one stays up with its own
    // result.
    if (!alive.expired() && token == openToken_) CloseAfterTake();
  });
}

}  // namespace game
