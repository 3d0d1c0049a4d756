/*
 * Plays one story section on screen while the engine module holds the position in the script. A
 * tap, an option or a skip goes to the engine through StepEngine, which locks input; the answer
 * comes back as an event to refreshOption or avgEnd. refreshOption swaps the background when a
 * point names a new one, then hands over to ShowLine, which picks the text box and starts the
 * typewriter. OnUpdate drives typewriter, fades and timers from one clock. Picture and dialog
 * callbacks check alive_ before they touch the form, and ended_ stops input once the run is over.
 */
#include "game/story/AVGUI.h"

#include <algorithm>

#include "game/ui/LoadingEvents.h"
#include "game/data/PlayerProfile.h"
#include "game/data/StoryRows.h"
#include "game/data/ToolsRows.h"
#include "game/mainscreen/MainGameSceneModule.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/shell/AssetUtility.h"
#include "game/shell/MainGame.h"
#include "game/shell/ModuleComponent.h"
#include "game/shell/SoundExtension.h"
#include "game/story/AVGEvents.h"
#include "game/story/AVGUIModule.h"
#include "game/story/BullChat.h"
#include "game/tools/ToolsComponent.h"
#include "game/tools/ToolsSeams.h"
#include "game/ui/DialogParams.h"
#include "game/ui/UIExtension.h"
#include "game/ui/UIType.h"
#include "platform/core/Log.h"
#include "platform/core/Utf8.h"
#include "platform/framework/EventPool.h"
#include "platform/framework/ResourceManager.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/sound/SoundManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "platform/scene/Scene.h"
#include "platform/text/RichText.h"
#include "platform/uimanager/UIManager.h"

namespace game {

namespace {

PlayerProfile* Player() {
  auto* store = MainGame::GetSvrData();
  return store ? store->Get<PlayerProfile>(UserDataType::PlayerProfile) : nullptr;
}

// A nonzero IsFirstInGame means the prologue is done; avgEnd sets it to 1 at the first good end.
// Without a profile the answer is false, so the player is treated as still in the prologue.
bool PastPrologue() {
  PlayerProfile* p = Player();
  return p && p->GetIntValue(IdType::IsFirstInGame) != 0;
}

// A table's picture name becomes a path under the content root: it may not
// climb out of it or name an absolute place.
bool SafeAssetName(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos ||
      name.find(':') != std::string::npos) {
    return false;
  }
  // Compares whole path segments, not substrings: "a/../b" fails on its second segment, while
  // "a..b" passes. The last segment has no slash after it, so its end is taken as the end of the
  // name; that way "a/.." is caught too.
  size_t from = 0;
  while (from <= name.size()) {
    size_t to = name.find('/', from);
    if (to == std::string::npos) to = name.size();
    if (name.compare(from, to - from, "..") == 0) return false;
    from = to + 1;
  }
  return true;
}

}  // namespace

sl::GameObject* AVGUI::Child(const char* name) const { return Owner().FindChildRecursive(name); }

sl::Text* AVGUI::TextOf(const char* name) const {
  sl::GameObject* go = Child(name);
  return go ? go->GetComponent<sl::Text>() : nullptr;
}

void AVGUI::Show(sl::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

// Switches input only, not visibility: the object stays on screen but stops taking clicks. It
// covers both kinds of click receiver, since an object may carry a Button, an EventTrigger or
// both.
void AVGUI::SetTrigger(sl::GameObject* go, bool on) {
  if (!go) return;
  if (auto* button = go->GetComponent<sl::Button>()) button->SetInteractable(on);
  if (auto* trigger = go->GetComponent<sl::EventTrigger>()) trigger->SetEnabled(on);
}

// Looks the widgets up by name and binds the clicks that last for the life of the form. A widget
// the layout lacks stays null, which is why later code tests each pointer before use. The start
// panel's click is not bound here but in OnOpen, after its fade.
void AVGUI::OnInit(const std::any& userData) {
  UGUIForm::OnInit(userData);
  SafePanel = Child("SafePanel");
  AVGStartWgt = Child("AVGStartWgt");
  AVGName = TextOf("AVGName");
  AVGAward = TextOf("AVGAward");
  AVGPlayPanel = Child("AVGPlayPanel");
  AVGBg = Child("AVGBg");
  npcName = TextOf("npcName");
  npcNameBg = Child("npcNameBg");
  talk = TextOf("talk");
  npcTalk = TextOf("npcTalk");
  npcIcon = Child("npcIcon");
  NpcDrawImage = Child("NpcDrawImage");
  selfName = TextOf("selfName");
  selfNameBg = Child("selfNameBg");
  selfTalk = TextOf("selfTalk");
  selfImage = Child("selfImage");
  nextBtn = Child("nextBtn");
  reviewBtn = Child("reviewBtn");
  systemBtn = Child("systemBtn");
  choiceBtnWgt = Child("choiceBtnWgt");
  clickPanel = Child("clickPanel");
  awardPopWgt = Child("awardPopWgt");
  awardPopTemplate = awardPopWgt ? awardPopWgt->FindChildRecursive("AwardPop") : nullptr;
  returnBtn = Child("returnBtn");
  if (sl::GameObject* chat = Child("bulltchatWgt")) bulltchatWgt = chat->GetComponent<BullChat>();
  NarratorBg = Child("NarratorBg");
  talkBg = Child("talkBg");
  NarratorTalk = TextOf("NarratorTalk");
  for (int i = 1; i <= 4; ++i) {
    sl::GameObject* b = choiceBtnWgt ? choiceBtnWgt->FindChildRecursive("ChoiceBtn" + std::to_string(i)) : nullptr;
    if (b) UIExtension::AddClick(*b, [this, i] { choiceBtnClickFunc(i); });
  }
  if (nextBtn) UIExtension::AddClick(*nextBtn, [this] { nextBtnClickFunc(); });
  if (reviewBtn) UIExtension::AddClick(*reviewBtn, [this] { reviewBtnClickFunc(); });
  if (clickPanel) UIExtension::AddClick(*clickPanel, [this] { typeWriteEnd(); });
  if (systemBtn) {
    UIExtension::AddClick(*systemBtn, [] {
      if (auto* ui = MainGame::UI()) UIExtension::OpenUIForm(*ui, UIType::OptionsUI);
    });
  }
  if (returnBtn) UIExtension::AddClick(*returnBtn, [this] { returnBtn_Onclick(); });
  if (!SafePanel || !AVGPlayPanel || !talk || !clickPanel) {
    sl::Log::Error("AVGUI: the layout lacks SafePanel, AVGPlayPanel, talk or clickPanel; the story cannot be shown.");
  }
}

void AVGUI::OnOpen(const std::any& userData) {
  UGUIForm::OnOpen(userData);
  // From here on, callbacks that captured the serial of an earlier opening no longer match and
  // return at once.
  ++serial_;
  timers_.clear();
  fades_.clear();
  if (SafePanel) MakePanelSafe(SafePanel->Transform());
  // Both subscriptions carry this form as owner, so that OnClose can drop them with a single
  // UnsubscribeOwner call.
  if (auto* pool = MainGame::Event()) {
    pool->Subscribe(AVGNextPointEventArgs::EventId(), this, [this](const sl::GameEventArgs& e) { refreshOption(e); });
    pool->Subscribe(AVGEndPointEventArgs::EventId(), this, [this](const sl::GameEventArgs& e) { avgEnd(e); });
  }
  avgUIModule = MainGame::Module() ? MainGame::Module()->GetModule<AVGUIModule>() : nullptr;
  choiceBtn.clear();
  for (int i = 1; i <= 4; ++i) {
    sl::GameObject* b = choiceBtnWgt ? choiceBtnWgt->FindChildRecursive("ChoiceBtn" + std::to_string(i)) : nullptr;
    // A missing button is stored as null rather than left out, so that position i in choiceBtn
    // still matches entry i of the point's nextPointList.
    choiceBtn.push_back(b);
    Show(b, false);
  }
  curAward.clear();
  ended_ = false;
  pendingStep_ = false;
  bIsStarttypeWrite = false;
  bIsHaveChoise = false;
  line_.clear();
  awardPopsShown_ = 0;
  // The boxes start as the layout has them: the line box up, the narrator's
  // down; the first narrator line swaps them.
  Show(talkBg, true);
  Show(NarratorBg, false);
  if (NarratorTalk) Show(&NarratorTalk->Owner(), false);
  bIsNarrator = false;
  Show(AVGStartWgt, true);
  Show(AVGPlayPanel, false);
  if (bulltchatWgt) Show(&bulltchatWgt->Owner(), false);
  const PlotConfigPrototype* plot = avgUIModule ? avgUIModule->GetCurPlotConfig() : nullptr;
  const SecConfigPrototype* sec = avgUIModule ? avgUIModule->GetCurSecConfig() : nullptr;
  if (AVGName) AVGName->SetText((plot ? plot->Name : std::string()) + "\n" + (sec ? sec->Name : std::string()));
  if (AVGAward) AVGAward->SetText("奖励\n" + (avgUIModule ? avgUIModule->GetCurSecAwardStr() : std::string()));
  sl::CanvasGroup* startGroup = AVGStartWgt ? AVGStartWgt->GetComponent<sl::CanvasGroup>() : nullptr;
  if (startGroup) startGroup->SetAlpha(0.f);
  // The panel takes no clicks while it fades in; its handler is attached only when the fade is
  // over. The old trigger is removed first, because a panel that was closed without a tap still
  // carries the handler of that opening.
  SetTrigger(AVGStartWgt, false);
  FadeToAlpha(startGroup, 1.f, kFadeTime, [this] {
    if (AVGStartWgt) {
      UIExtension::RemoveEventTrigger(*AVGStartWgt);
      UIExtension::AddClick(*AVGStartWgt, [this] { AVGStartWgt_OnClick(); });
      SetTrigger(AVGStartWgt, true);
    }
  });
  bisHaveBulltChat = false;
  // Leaving early is offered only after the prologue, since a new player has no other screen to go
  // back to.
  Show(returnBtn, PastPrologue());
  if (auto* pool = MainGame::Event()) pool->Fire(std::make_shared<LoadingUIChangeProgressEventArgs>(1.0f), this);
}

bool AVGUI::StartPanelUp() const { return AVGStartWgt && AVGStartWgt->ActiveSelf(); }

// Leaves the start panel and shows the first line. The panel must be hidden before refreshOption
// is called, because refreshOption returns without doing anything while the panel is up.
void AVGUI::AVGStartWgt_OnClick() {
  if (!StartPanelUp() || ended_) return;
  Show(AVGPlayPanel, true);
  if (AVGStartWgt) {
    UIExtension::RemoveEventTrigger(*AVGStartWgt);
    if (auto* g = AVGStartWgt->GetComponent<sl::CanvasGroup>()) g->SetAlpha(0.f);
  }
  Show(AVGStartWgt, false);
  refreshOption(AVGNextPointEventArgs(false, false));
}

// Gives up on a run whose data cannot be played: tells the engine, shows a tip and closes the
// form. Setting ended_ first makes a second call harmless and turns away story events that still
// arrive.
void AVGUI::Abort(const std::string& why) {
  if (ended_) return;
  ended_ = true;
  if (avgUIModule) avgUIModule->AbortRun(why);
  if (auto* ui = MainGame::UI()) {
    UIExtension::OpenTips(*ui, std::vector<std::any>{std::string("剧情数据有误，本节已退出，进度未改变")});
  }
  if (PastPrologue()) {
    Close(true);
    return;
  }
  // A new player cannot be left without a form: on to the main form.
  if (auto* ui = MainGame::UI()) UIExtension::OpenUIForm(*ui, UIType::MainUI);
  Close(true);
}

// Runs when the engine has moved, and once directly from the start panel. It reads the point and
// line index afresh from the engine; the event itself only tells whether the move was a skip.
void AVGUI::refreshOption(const sl::GameEventArgs& e) {
  if (!Available() || ended_ || StartPanelUp()) return;
  const auto* next = dynamic_cast<const AVGNextPointEventArgs*>(&e);
  const bool isSkip = next && next->isSkip;
  config = avgUIModule ? avgUIModule->GetCurpointConfig() : nullptr;
  talksNum = avgUIModule ? avgUIModule->CurTalkIndex() : 0;
  if (!config) {
    sl::Log::Info("AVG剧情没有可用节点");
    Abort("point " + std::to_string(avgUIModule ? avgUIModule->CurPointID() : 0) + " is missing");
    return;
  }
  // A background belongs to a point, so it is looked at only on the point's first line, and 0
  // means keep the current one. lastBgId is set before the load, so a picture that fails is not
  // tried again while the following points name the same id.
  if (talksNum == 0 && config->BackGround != 0 && config->BackGround != lastBgId) {
    lastBgId = config->BackGround;
    auto* tools = MainGame::Tools();
    const AVGScenesPrototype* scene = tools ? tools->GetScenesConfigByID(config->BackGround) : nullptr;
    if (!scene || !SafeAssetName(scene->AssetName)) {
      sl::Log::Error("AVGUI: point " + std::to_string(config->Id()) + " names background " +
                     std::to_string(config->BackGround) + ", which has no usable AVGScenes row; the old one stays.");
      ShowLine(isSkip);
      return;
    }
    // The line waits for the new picture; taps wait with it.
    pendingStep_ = true;
    const int serial = serial_;
    // With no target this call only makes sure the picture can be loaded; the visible swap follows
    // in the callback. If the load fails, the line is shown over the old background, so the story
    // does not stall.
    LoadSprite(nullptr, AssetUtility::GetSpriteAsset(scene->AssetName), [this, serial, isSkip](bool ok) {
      if (serial != serial_ || !Available()) return;
      if (!ok) {
        ShowLine(isSkip);
        return;
      }
      const std::string asset = AssetUtility::GetSpriteAsset(
          MainGame::Tools()->GetScenesConfigByID(lastBgId)->AssetName);
      // The text panel is hidden for the whole change: one second to fade out, the picture swapped
      // at alpha 0, one second to fade in. Only then does ShowLine run and release input, about
      // two seconds after the load. Closing the form clears the timers and so cuts this chain.
      Show(SafePanel, false);
      sl::CanvasGroup* bgGroup = AVGBg ? AVGBg->GetComponent<sl::CanvasGroup>() : nullptr;
      FadeToAlpha(bgGroup, 0.f, kFadeTime, [this, bgGroup, asset, isSkip] {
        if (sl::Image* image = AVGBg ? AVGBg->GetComponent<sl::Image>() : nullptr) image->SetSprite(asset);
        FadeToAlpha(bgGroup, 1.f, kFadeTime, [this, isSkip] {
          Show(SafePanel, true);
          ShowLine(isSkip);
        });
      });
    });
    return;
  }
  ShowLine(isSkip);
}

// Loads a picture and, if a target is given, puts it there and makes the target visible. done gets
// true or false and may be empty. Without a resource manager it is called with false before this
// method returns, so callers must set their state beforehand.
void AVGUI::LoadSprite(sl::GameObject* target, const std::string& asset, std::function<void(bool)> done) {
  auto* resources = MainGame::Resource();
  if (!resources) {
    sl::Log::Error(asset);
    if (done) done(false);
    return;
  }
  // The callbacks test this weak pointer before anything else: once the form is destroyed, neither
  // the target nor what done captured may be touched.
  std::weak_ptr<int> alive = alive_;
  resources->LoadAsset(
      asset, 100,
      {[alive, target, done](const std::string& name, std::shared_ptr<const sl::Asset>, double, const std::any&) {
         if (alive.expired()) return;
         if (target) {
           if (auto* image = target->GetComponent<sl::Image>()) image->SetSprite(name);
           target->SetActive(true);
         }
         if (done) done(true);
       },
       [alive, done](const std::string& name, sl::LoadResourceStatus, const std::string&, const std::any&) {
         if (alive.expired()) return;
         sl::Log::Error(name);
         if (done) done(false);
       }});
}

// Puts the current line on screen and lets taps through again. The point is fetched anew because a
// background change may have delayed this call since refreshOption read it.
void AVGUI::ShowLine(bool isSkip) {
  pendingStep_ = false;
  config = avgUIModule ? avgUIModule->GetCurpointConfig() : nullptr;
  if (!config) {
    Abort("the point vanished");
    return;
  }
  talksNum = avgUIModule->CurTalkIndex();
  // Bullet chat works across two calls: a point's first line loads the messages and sets the flag,
  // and the next line shown starts them and clears it.
  if (bisHaveBulltChat && bulltchatWgt) {
    Show(&bulltchatWgt->Owner(), true);
    bulltchatWgt->StartRandomBullChat();
    bisHaveBulltChat = false;
  }
  if (talksNum == 0) {
    if (config->MusicId != 0 && config->MusicId != lastBgmId) {
      lastBgmId = config->MusicId;
      SoundExtension::PlayMusic(MainGame::Sound(), lastBgmId);
    }
    // Awards and items are the engine's: once per entry of the path, also
    // for points a skip passes.
    std::vector<std::string> awards = avgUIModule->ApplyStartActions();
    if (!awards.empty()) {
      curAwardIdx = 0;
      curAward = std::move(awards);
      popAward();
    }
    if (!config->BulletCurtainList.empty() && bulltchatWgt) {
      Show(&bulltchatWgt->Owner(), true);
      bulltchatWgt->LoadAddMessage(config->BulletCurtainList);
      bisHaveBulltChat = true;
    }
  }
  const int lines = AVGUIModule::LineCount(*config);
  // With 3 lines the indexes run from 0 to 2, so index 2 gives 2 + 1 >= 3 and is the last. If that
  // line has options the next button is hidden, because the player has to choose rather than skip.
  const bool lastLine = talksNum + 1 >= lines;
  Show(nextBtn, !(lastLine && !config->optionDic.empty()));
  bIsHaveChoise = !config->optionDic.empty() && lastLine;
  // A point without lines has nothing to type. With typing off, typeWriteEnd goes straight to its
  // stepping part, so the story can move on without a tap.
  if (lines == 0) {
    bIsStarttypeWrite = false;
    line_.clear();
    typeWriteEnd();
    return;
  }
  for (sl::GameObject* b : choiceBtn) Show(b, false);
  // The voice of the line before is cut off so that two do not overlap; -1 means none is playing.
  // In the table, a sound id of 0 means the line has no voice.
  if (cursoundid != -1) {
    if (auto* sound = MainGame::Sound()) sound->StopSound(cursoundid);
    cursoundid = -1;
  }
  if (talksNum < static_cast<int>(config->TalksSoundPathList.size()) &&
      config->TalksSoundPathList[static_cast<size_t>(talksNum)] != 0) {
    if (auto id = SoundExtension::PlaySound(MainGame::Sound(), config->TalksSoundPathList[static_cast<size_t>(talksNum)])) {
      cursoundid = *id;
    }
  }
  // The table's line stays as it is; the player's name goes into a copy.
  line_ = AVGUIModule::WithPlayerName(AVGUIModule::LineOf(*config, talksNum));
  // The typewriter counts decoded characters, not bytes. Cutting the UTF-8 text at a byte position
  // could split a Chinese character, which takes three bytes.
  lineChars_ = sl::utf8::Decode(line_);
  if (talksNum < static_cast<int>(config->bIsShanksList.size()) &&
      config->bIsShanksList[static_cast<size_t>(talksNum)] == 1) {
    sl::Log::Info("AVGUI: the scene shakes.");
  }
  const int code = AVGUIModule::SpeakerOf(*config, talksNum);
  sl::Text* box = nullptr;
  // The player's side and the other speakers' side use separate widgets, so each branch hides the
  // other side before it shows its own. Each also picks the box that the text goes into.
  if (AVGUIModule::IsPlayerSpeaker(code)) {
    Show(NpcDrawImage, false);
    Show(npcNameBg, false);
    if (talk) Show(&talk->Owner(), false);
    if (npcTalk) Show(&npcTalk->Owner(), false);
    Show(npcIcon, false);
    Show(selfNameBg, true);
    if (selfTalk) Show(&selfTalk->Owner(), true);
    Show(selfImage, true);
    auto* tools = MainGame::Tools();
    const std::string expression =
        tools && talksNum < static_cast<int>(config->Expressions.size())
            ? tools->GetExpressionSkinName(config->Expressions[static_cast<size_t>(talksNum)])
            : std::string();
    ShowSelfPortrait(expression);
    // The name is chosen by the player, so it is escaped here; markup typed into it would
    // otherwise be read as formatting.
    if (selfName) selfName->SetText(sl::text::EscapeRichText(AVGUIModule::PlayerName()));
    box = selfTalk;
  } else {
    Show(selfNameBg, false);
    if (selfTalk) Show(&selfTalk->Owner(), false);
    Show(selfImage, false);
    auto* tools = MainGame::Tools();
    const NpcTypeConfigPrototype* npc = tools ? tools->GetNpcByNpcType(code) : nullptr;
    const bool narrator = code == AVGUIModule::kNarrator;
    if (!npc && !narrator) {
      sl::Log::Warning("AVGUI: speaker " + std::to_string(code) + " of point " + std::to_string(config->Id()) +
                       " has no NpcTypeConfig row.");
    }
    const std::string icon = npc ? npc->NpcIcon : std::string();
    const std::string figure = npc ? npc->NpcDrawImage : std::string();
    // A speaker without a full figure uses one of two layouts: with a usable head picture the text
    // goes to npcTalk beside it, otherwise to the plain talk box.
    if (!narrator && figure.empty()) {
      Show(NpcDrawImage, false);
      Show(npcNameBg, true);
      if (icon.empty() || !SafeAssetName(icon)) {
        if (talk) Show(&talk->Owner(), true);
        if (npcTalk) Show(&npcTalk->Owner(), false);
        Show(npcIcon, false);
        box = talk;
      } else {
        if (talk) Show(&talk->Owner(), false);
        if (npcTalk) Show(&npcTalk->Owner(), true);
        // The head shows once its picture is there; the line does not wait.
        Show(npcIcon, false);
        LoadSprite(npcIcon, AssetUtility::GetNPCDrawImageSpriteAsset(icon), {});
        box = npcTalk;
      }
    } else {
      // Covers speakers with a full figure and the narrator. The figure is hidden first and comes
      // back when its picture has loaded; if the name is unusable it stays hidden and the text
      // still shows. The narrator's own boxes are handled further down.
      Show(npcIcon, false);
      if (npcTalk) Show(&npcTalk->Owner(), false);
      if (!narrator) {
        Show(npcNameBg, true);
        if (talk) Show(&talk->Owner(), true);
      }
      Show(NpcDrawImage, false);
      if (!figure.empty() && SafeAssetName(figure)) {
        LoadSprite(NpcDrawImage, AssetUtility::GetNPCDrawImageSpriteAsset(figure), {});
      }
      box = talk;
    }
    if (npcName) npcName->SetText(AVGUIModule::WithPlayerName(npc ? npc->NpaName : std::string()));
  }
  // The narrator's boxes replace the usual ones on the first of several narrator lines, and
  // bIsNarrator remembers that. The first line by someone else swaps them back. This runs after
  // the speaker branches so that box ends up as NarratorTalk for the narrator.
  if (code == AVGUIModule::kNarrator) {
    if (!bIsNarrator) {
      Show(npcNameBg, false);
      if (talk) Show(&talk->Owner(), false);
      Show(talkBg, false);
      Show(NarratorBg, true);
      if (NarratorTalk) Show(&NarratorTalk->Owner(), true);
      bIsNarrator = true;
    }
    box = NarratorTalk;
  } else if (bIsNarrator) {
    Show(talkBg, true);
    Show(NarratorBg, false);
    if (NarratorTalk) Show(&NarratorTalk->Owner(), false);
    bIsNarrator = false;
  }
  // Only one line box shows the line; the others are emptied.
  for (sl::Text* t : {talk, npcTalk, selfTalk, NarratorTalk}) {
    if (t && t != box) t->SetText("");
  }
  curTalk = box;
  // After a skip the line appears whole and its options come up at once, with no typing in
  // between.
  if (isSkip) {
    if (curTalk) curTalk->SetText(line_);
    bIsStarttypeWrite = false;
    ShowOptions();
    return;
  }
  if (curTalk) curTalk->SetText("");
  typeWriteBegin();
}

void AVGUI::typeWriteBegin() {
  curpos = 0;
  timer = 0;
  bIsStarttypeWrite = true;
}

void AVGUI::OnUpdate(double elapseSeconds, double realElapseSeconds) {
  UGUIForm::OnUpdate(elapseSeconds, realElapseSeconds);
  if (!Available()) return;
  // Real time is used, so a slowed or paused game clock does not hold up the story.
  const double dt = realElapseSeconds;
  // Fades first, then timers, which may start new fades and timers.
  for (size_t i = 0; i < fades_.size(); ++i) {
    Fade& f = fades_[i];
    f.elapsed += dt;
    // A fade of zero length counts as finished at once, which also avoids dividing by zero.
    const double t = f.duration > 0 ? std::min(1.0, f.elapsed / f.duration) : 1.0;
    if (f.group) f.group->SetAlpha(f.from + static_cast<float>(t) * (f.to - f.from));
  }
  fades_.erase(std::remove_if(fades_.begin(), fades_.end(), [](const Fade& f) { return f.elapsed >= f.duration; }),
               fades_.end());
  // Due timers are moved out before they run, because a callback may add timers or clear the list,
  // which would invalidate an iterator into it. The small tolerance lets a timer fire even if
  // repeated subtraction leaves a tiny rest above zero.
  std::vector<Timer> due;
  for (auto it = timers_.begin(); it != timers_.end();) {
    it->left -= dt;
    if (it->left <= 1e-9) {
      due.push_back(std::move(*it));
      it = timers_.erase(it);
    } else {
      ++it;
    }
  }
  const int serial = serial_;
  for (Timer& t : due) {
    // A callback may close or reopen the form, which changes the serial; the remaining due timers
    // belong to the ended opening and are dropped.
    if (serial != serial_) break;
    if (t.run) t.run();
  }
  if (bIsStarttypeWrite && curTalk) {
    timer += dt;
    // At most one character is added per update, however long the frame was. For a line of 5
    // characters, the first four steps show 1 to 4 of them and the fifth calls typeWriteEnd, which
    // writes the whole line. An empty line ends on its first step.
    if (timer > kTypeInterval) {
      timer = 0;
      ++curpos;
      if (curpos < lineChars_.size()) {
        curTalk->SetText(sl::utf8::Encode(std::u32string_view(lineChars_).substr(0, curpos)));
      } else {
        typeWriteEnd();
      }
    }
  }
}

void AVGUI::After(double seconds, std::function<void()> run) { timers_.push_back({seconds, std::move(run)}); }

// The fade and its follow-up are two entries of equal length. OnUpdate moves fades before timers,
// so the action finds the alpha at its target. With a null group nothing is drawn, but the action
// still runs after the wait, so a chain does not break on a missing widget.
void AVGUI::FadeToAlpha(sl::CanvasGroup* group, float alpha, double duration, std::function<void()> action) {
  fades_.push_back({group, group ? group->Alpha() : alpha, alpha, 0.0, duration});
  After(duration, std::move(action));
}

void AVGUI::StepEngine(const std::function<void()>& step) {
  // The lock is set before the step, not after it: should the answer arrive while step is still
  // running, ShowLine clears the lock, and setting it afterwards would leave taps blocked.
  pendingStep_ = true;
  step();
}

// Serves both as the tap on the panel and as the natural end of typing. While a line is being
// typed it only completes the line and shows the options; called again on a complete line, it
// steps the engine. It does nothing while a step is pending.
void AVGUI::typeWriteEnd() {
  if (!Available() || ended_ || pendingStep_ || StartPanelUp() || !config || !avgUIModule) return;
  if (bIsStarttypeWrite) {
    if (curTalk) curTalk->SetText(line_);
    bIsStarttypeWrite = false;
    ShowOptions();
    return;
  }
  const bool lastLine = talksNum + 1 >= AVGUIModule::LineCount(*config);
  // An automatic branch on the last line. For next points 12 and 13, both with tests: if only 13's
  // holds, 13 is taken; if neither holds, it is 12, the first. A point without a test cannot win
  // in the loop, and an empty list gives 1.
  if (config->jumpNextPoint == "1" && lastLine) {
    // The first next point whose test holds; the first next point when none does.
    for (int np : config->nextPointList) {
      if (config->CheckItemIdDic.count(np) && avgUIModule->EvaluateItemTest(*config, np)) {
        StepEngine([&] { avgUIModule->Next(np, false); });
        return;
      }
    }
    const int first = config->nextPointList.empty() ? 1 : config->nextPointList.front();
    StepEngine([&] { avgUIModule->Next(first, false); });
    return;
  }
  // A plain line moves on, passing the single next point if there is exactly one and 1 otherwise.
  // When options are up nothing happens here: the step must come from choiceBtnClickFunc.
  if (!bIsHaveChoise) {
    const int index = config->nextPointList.size() == 1 ? config->nextPointList.front() : 1;
    StepEngine([&] { avgUIModule->Next(index, false); });
  }
}

// Fills the option buttons once the last line is complete. Button i stands for entry i of
// nextPointList, so next points beyond the number of buttons get none. Points that branch
// automatically show no options.
void AVGUI::ShowOptions() {
  if (!config || config->optionDic.empty() || config->jumpNextPoint != "0") return;
  if (talksNum + 1 < AVGUIModule::LineCount(*config)) return;
  for (size_t i = 0; i < choiceBtn.size() && i < config->nextPointList.size(); ++i) {
    sl::GameObject* b = choiceBtn[i];
    if (!b) continue;
    const int np = config->nextPointList[i];
    auto text = config->optionDic.find(np);
    Show(b, true);
    if (sl::GameObject* label = b->FindChildRecursive("Text")) {
      if (auto* t = label->GetComponent<sl::Text>()) {
        t->SetText(AVGUIModule::WithPlayerName(text == config->optionDic.end() ? std::string() : text->second));
      }
    }
    // A test that holds bars the option.
    const bool barred = config->CheckItemIdDic.count(np) && avgUIModule->EvaluateItemTest(*config, np);
    // A barred option stays visible but cannot be clicked. The call is made for allowed options
    // too, since the same button may have been barred at an earlier choice.
    SetTrigger(b, !barred);
  }
}

// idx counts from 1, as the button names do: with next points 20, 21 and 22, button 3 gives entry
// 2, which is 22. Buttons beyond the list are ignored.
void AVGUI::choiceBtnClickFunc(int idx) {
  if (!Available() || ended_ || pendingStep_ || !config || !avgUIModule || !bIsHaveChoise) return;
  if (idx < 1 || idx > static_cast<int>(config->nextPointList.size())) return;
  choseIdx = config->nextPointList[static_cast<size_t>(idx - 1)];
  auto text = config->optionDic.find(choseIdx);
  // The choice enters the backlog before the engine moves, so it stands ahead of whatever the next
  // point adds.
  avgUIModule->ReViewPoint().emplace_back(AVGUIModule::PlayerName(),
                                          text == config->optionDic.end() ? std::string() : text->second, true,
                                          AVGTalk::IsNpc);
  for (sl::GameObject* b : choiceBtn) Show(b, false);
  bIsHaveChoise = false;
  const int chosen = choseIdx;
  StepEngine([&] { avgUIModule->Next(chosen, true); });
  choseIdx = 0;
}

// Finishes the current line on screen, then asks the engine to skip ahead. Typing is switched off
// first so the typewriter does not go on while the answer is awaited.
void AVGUI::nextBtnClickFunc() {
  if (!Available() || ended_ || pendingStep_ || StartPanelUp() || !avgUIModule) return;
  bIsStarttypeWrite = false;
  if (curTalk) curTalk->SetText(line_);
  StepEngine([&] { avgUIModule->Skip(); });
}

void AVGUI::reviewBtnClickFunc() {
  if (auto* ui = MainGame::UI()) UIExtension::OpenUIForm(*ui, UIType::AVGReviewUI);
}

void AVGUI::returnBtn_Onclick() {
  auto* ui = MainGame::UI();
  if (!ui) return;
  DialogParams params;
  params.Mode = 2;
  params.Title = "提示";
  params.Message = "中途退出不会结算数值，且无法获得任何奖励，是否退出？";
  // The roles are swapped on purpose of the labels: the confirm button reads "cancel" and merely
  // stays in the story, while the cancel button reads "exit". That is why leaving is handled in
  // OnClickCancel.
  params.ConfirmText = "取消";
  params.CancelText = "退出";
  std::weak_ptr<int> alive = alive_;
  const int serial = serial_;
  // The dialog can outlast this opening, so the form's life, the serial and its availability are
  // checked before anything is closed.
  params.OnClickCancel = [this, alive, serial](const std::any&) {
    if (alive.expired() || serial != serial_ || !Available()) return;
    ended_ = true;
    Close();
  };
  params.CloseType = DialogCloseType::NoneCloseBtn;
  UIExtension::OpenDialog(*ui, std::move(params));
}

void AVGUI::avgEnd(const sl::GameEventArgs&) {
  pendingStep_ = false;
  if (!Available() || ended_ || !avgUIModule) return;
  const PointConfigPrototype* p = avgUIModule->GetCurpointConfig();
  if (!p) {
    Abort("the ending point is missing");
    return;
  }
  auto* ui = MainGame::UI();
  // A failed ending leaves ended_ false, because the run goes on if the player retries.
  if (p->IsGoodEnd == "0") {
    DialogParams params;
    params.Title = "提示";
    params.Message = "通关失败";
    params.ConfirmText = "重试";
    std::weak_ptr<int> alive = alive_;
    const int serial = serial_;
    params.OnClickConfirm = [this, alive, serial](const std::any&) {
      if (alive.expired() || serial != serial_ || !Available() || !avgUIModule) return;
      for (sl::GameObject* b : choiceBtn) Show(b, false);
      bIsHaveChoise = false;
      // The rollback is a step like any other and locks taps until its line arrives. If the engine
      // cannot roll back, no line will come, so the lock is released at once.
      pendingStep_ = true;
      if (!avgUIModule->RollBackToLastOption()) pendingStep_ = false;
    };
    if (PastPrologue()) {
      params.Mode = 2;
      params.CancelText = "返回日程表";
      params.OnClickCancel = [this, alive, serial](const std::any&) {
        if (alive.expired() || serial != serial_ || !Available()) return;
        ended_ = true;
        Close();
      };
    } else {
      // In the prologue there is no schedule board to go back to.
      params.Mode = 1;
    }
    params.CloseType = DialogCloseType::None;
    if (ui) UIExtension::OpenDialog(*ui, std::move(params));
    return;
  }
  ended_ = true;
  avgUIModule->AVGEnd();
  // An index past the end of the award list makes the next popAward clear the list and stop, so no
  // further pop-ups start.
  curAwardIdx = 999;
  if (PastPrologue()) {
    Close(true);
    if (ui) UIExtension::OpenUIForm(*ui, UIType::AVGEndUI);
    return;
  }
  if (auto* modules = MainGame::Module()) {
    if (auto* stage = modules->GetModule<MainGameSceneModule>()) stage->HideMainGameCharacterModel();
  }
  // The flag changes only after the PastPrologue test above; set earlier, the first good end would
  // take the branch for later sections. The main form is then opened before this one closes, so
  // the player is not left without a screen.
  if (PlayerProfile* player = Player()) player->ChangeIntValue(IdType::IsFirstInGame, 1, true, false);
  avgUIModule->NextSec();
  if (ui) {
    UIExtension::OpenUIForm(*ui, UIType::MainUI);
    UIExtension::CloseUIForm(*ui, UIType::AVGUI);
  }
}

// Draws the performer into a texture shown by selfImage, or falls back to a plain colour when
// there is no performer. The warning is logged once per form, not on each line the player speaks.
void AVGUI::ShowSelfPortrait(const std::string& skinName) {
  auto* raw = selfImage ? selfImage->GetComponent<sl::RawImage>() : nullptr;
  if (!raw) return;
  ModuleComponent* modules = MainGame::Module();
  IPerformerPortrait* portrait = modules ? modules->FindModule<IPerformerPortrait>() : nullptr;
  if (!portrait || !portrait->HasPerformerPortrait()) {
    // The flat look: a RawImage without a texture fills with its colour.
    raw->SetTexture(nullptr);
    // The saved colour exists only once a portrait has replaced it with white; before that the
    // image still has its own colour and nothing needs restoring.
    if (selfImageFlatColor_) raw->SetColor(*selfImageFlatColor_);
    if (!selfPortraitMissingLogged_) {
      selfPortraitMissingLogged_ = true;
      sl::Log::Warning("AVGUI: no performer is on the stage; the player's portrait stays plain.");
    }
    return;
  }
  // The texture is made on first use and then reused. Its size follows the widget with fractions
  // cut off, so 300.7 becomes 300; a side below 1 becomes 256, so that no empty texture is made.
  if (!selfIconRenderTexture) {
    sl::Vec2 size = selfImage->Transform().SizeDelta();
    selfIconRenderTexture = std::make_shared<sl::RenderTexture>(size.x >= 1 ? static_cast<int>(size.x) : 256,
                                                                size.y >= 1 ? static_cast<int>(size.y) : 256);
  }
  if (!selfImageFlatColor_) selfImageFlatColor_ = raw->GetColor();
  // The portrait shows in its own colours.
  raw->SetColor(sl::Color::White());
  raw->SetTexture(selfIconRenderTexture);
  portrait->PrintPerformerPortrait(selfIconRenderTexture, 0.f, 48.f, -10.f, 50.f, skinName);
}

void AVGUI::popAward() {
  if (curAwardIdx >= curAward.size()) {
    curAward.clear();
    return;
  }
  if (awardPopTemplate && awardPopWgt) {
    sl::GameObject* pop = sl::Instantiate(awardPopTemplate, awardPopWgt);
    if (pop) {
      pop->SetName("AwardPop " + std::to_string(curAwardIdx));
      pop->SetActive(true);
      if (sl::GameObject* label = pop->FindChildRecursive("Text")) {
        if (auto* t = label->GetComponent<sl::Text>()) t->SetText(curAward[curAwardIdx]);
      }
      sl::CanvasGroup* group = pop->GetComponent<sl::CanvasGroup>();
      if (group) group->SetAlpha(0.f);
      // In over 0.3 s, out over the last 0.3 s, gone at 1.5 s.
      FadeToAlpha(group, 1.f, 0.3, {});
      // The timers hold a weak reference, since the pop-up may be destroyed before they fire.
      sl::WeakRef<sl::GameObject> weak(pop);
      After(kAwardLife - 0.3, [this, weak] {
        if (sl::GameObject* go = weak.Get()) FadeToAlpha(go->GetComponent<sl::CanvasGroup>(), 0.f, 0.3, {});
      });
      After(kAwardLife, [this, weak] {
        // The fade of a pop-up ends with it.
        if (sl::GameObject* go = weak.Get()) {
          sl::CanvasGroup* g = go->GetComponent<sl::CanvasGroup>();
          // A fade keeps a plain pointer to its group, so it must leave the list before the object
          // goes; otherwise the next update would write to a destroyed group.
          fades_.erase(std::remove_if(fades_.begin(), fades_.end(), [g](const Fade& f) { return f.group == g; }),
                       fades_.end());
          sl::Destroy(go);
        }
      });
    }
  }
  ++awardPopsShown_;
  ++curAwardIdx;
  After(kAwardInterval, [this] { popAward(); });
}

// Ends the opening: events are unsubscribed and the serial raised before the state is taken down.
// The fades are cleared before the pop-ups are destroyed because they point at the pop-ups'
// groups. The template is spared, as later pop-ups are copied from it.
void AVGUI::OnClose(bool isShutdown, const std::any& userData) {
  if (auto* pool = MainGame::Event()) pool->UnsubscribeOwner(this);
  ++serial_;
  // Nothing of this opening runs on after it: no fade, no pop-up.
  timers_.clear();
  fades_.clear();
  if (awardPopWgt) {
    for (sl::GameObject* child : awardPopWgt->Children()) {
      if (child != awardPopTemplate) sl::Destroy(child);
    }
  }
  curAwardIdx = 0;
  choseIdx = 0;
  // With the last background and music ids back at 0, the next opening sets both again even if it
  // starts with the same ones.
  lastBgId = 0;
  lastBgmId = 0;
  bisHaveBulltChat = false;
  bIsStarttypeWrite = false;
  pendingStep_ = false;
  if (bulltchatWgt) {
    bulltchatWgt->CloseBullChat();
    Show(&bulltchatWgt->Owner(), false);
  }
  if (cursoundid != -1) {
    if (auto* sound = MainGame::Sound()) sound->StopSound(cursoundid);
    cursoundid = -1;
  }
  UGUIForm::OnClose(isShutdown, userData);
}

void AVGUI::OnRecycle() {
  for (sl::GameObject* b : choiceBtn) {
    if (b) UIExtension::RemoveEventTrigger(*b);
  }
  choiceBtn.clear();
  avgUIModule = nullptr;
  UGUIForm::OnRecycle();
}

}  // namespace game
