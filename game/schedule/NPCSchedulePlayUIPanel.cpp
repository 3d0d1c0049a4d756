/*
 * Plays one section of an NPC schedule: a start card, talk lines typed out letter by letter,
 * options, then the end form. showpoint loads the current point and starts the typing, OnUpdate
 * types, and typeWriteEnd completes the line and then moves on or offers the options. A picked
 * option is first typed as the player's own line and only afterwards passed to the module. The
 * module's next-point event leads back to showpoint and its end-point event to scheduleend.
 * `choseIdx`, `nextPointId` and `bIsStarttypeWrite` carry the state between these calls.
 */
#include "game/schedule/NPCSchedulePlayUIPanel.h"

#include <memory>

#include "game/data/PlayerProfile.h"
#include "game/data/ScheduleRows.h"
#include "game/data/StoryRows.h"
#include "game/data/ToolsRows.h"
#include "game/schedule/ScheduleEvents.h"
#include "game/schedule/ScheduleFormKit.h"
#include "game/schedule/ScheduleModule.h"
#include "game/schedule/ScheduleProfile.h"
#include "game/shell/AssetUtility.h"
#include "game/shell/MainGame.h"
#include "game/shell/TaskComponent.h"
#include "game/shell/SoundExtension.h"
#include "game/tasks/TaskEvents.h"
#include "game/tasks/TaskProfile.h"
#include "game/tools/ToolsComponent.h"
#include "game/ui/DialogParams.h"
#include "game/ui/UIExtension.h"
#include "game/ui/UIType.h"
#include "platform/core/Log.h"
#include "platform/framework/EventPool.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/uimanager/UIManager.h"

namespace game {

using namespace schedulekit;

namespace {

constexpr const char* kForm = "NPCSchedulePlayUIPanel";

// Byte length of the first `chars` characters of a UTF-8 text.
size_t PrefixBytes(const std::string& text, size_t chars) {
  size_t at = 0;
  for (size_t n = 0; n < chars && at < text.size(); ++n) {
    const unsigned char c = static_cast<unsigned char>(text[at]);
    // The lead byte tells the length of a UTF-8 character: below 0x80 one byte, 110xxxxx two,
    // 1110xxxx three, otherwise four. For "a好" two characters give 1 + 3 = 4 bytes.
    at += c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : 4;
  }
  // A sequence cut off at the end of the text could step past it, so the result is capped at the
  // text's size.
  return at < text.size() ? at : text.size();
}

size_t CharCount(const std::string& text) {
  size_t n = 0;
  // Bytes of the form 10xxxxxx continue a character and are not counted, so the four bytes of "a好"
  // count as 2.
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

std::string WithPlayerName(std::string text) {
  // Most callers' text can be returned here without asking for the player record.
  if (text.find("{0}") == std::string::npos) return text;
  PlayerProfile* player = Player();
  const std::string name = player ? player->GetStringValue(IdType::Name) : std::string();
  // The search resumes behind the inserted name, so a name that itself contains "{0}" is not
  // replaced again and the loop ends.
  for (size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + name.size())) text.replace(at, 3, name);
  return text;
}

}  // namespace

// The event handlers capture this form, so they must be gone before it is destroyed, even if
// OnClose did not run.
NPCSchedulePlayUIPanel::~NPCSchedulePlayUIPanel() { Unsubscribe(); }

// Looks up the parts of the layout and ties the buttons to their methods. The state of a run is
// not touched here; OnOpen resets it.
void NPCSchedulePlayUIPanel::OnInit(const std::any& userData) {
  UGUIForm::OnInit(userData);
  sl::GameObject& root = Owner();
  ScheduleStartWgt = Child(root, "ScheduleStartWgt", kForm);
  SchedulePlayPanel = Child(root, "SchedulePlayPanel", kForm);
  if (auto* go = Child(root, "SchedulePlayPanel/ScheduleBg", kForm)) ScheduleBg = go->GetComponent<sl::Image>();
  npcName = TextAt(root, "SchedulePlayPanel/TalkBox/npcName", kForm);
  npcTalk = TextAt(root, "SchedulePlayPanel/TalkBox/npcTalk", kForm);
  if (auto* go = Child(root, "SchedulePlayPanel/NpcDrawImage", kForm)) NpcDrawImage = go->GetComponent<sl::Image>();
  selfName = TextAt(root, "SchedulePlayPanel/TalkBox/selfName", kForm);
  selfTalk = TextAt(root, "SchedulePlayPanel/TalkBox/selfTalk", kForm);
  selfImage = Child(root, "SchedulePlayPanel/selfImage", kForm);
  choiceBtnWgt = Child(root, "SchedulePlayPanel/choiceBtnWgt", kForm);
  arrow = Child(root, "SchedulePlayPanel/TalkBox/arrow", kForm);
  awardPopWgt = Child(root, "SchedulePlayPanel/awardPopWgt", kForm);
  awardPopTemplate = Child(root, "SchedulePlayPanel/awardPopWgt/awardPopTemplate", kForm);
  for (int k = 0; k < 4; ++k) {
    sl::GameObject* button = choiceBtnWgt ? choiceBtnWgt->Find("ChoiceBtn" + std::to_string(k + 1)) : nullptr;
    // The buttons are named from 1 while options are indexed from 0, so "ChoiceBtn1" passes 0. `k`
    // is captured by value to keep each button's own index.
    if (button) UIExtension::AddClick(*button, [this, k] { choiceBtnClickFunc(k); });
  }
  if (auto* go = Child(root, "SchedulePlayPanel/nextBtn", kForm)) UIExtension::AddClick(*go, [this] { nextBtnClickFunc(); });
  if (auto* go = Child(root, "SchedulePlayPanel/reviewBtn", kForm)) {
    UIExtension::AddClick(*go, [] {
      if (auto* ui = MainGame::UI()) UIExtension::OpenUIForm(*ui, UIType::AVGReviewUI);
    });
  }
  // One click completes a line that is still being typed; the next one moves on. Both go through
  // typeWriteEnd.
  if (auto* go = Child(root, "SchedulePlayPanel/clickPanel", kForm)) UIExtension::AddClick(*go, [this] { typeWriteEnd(); });
  if (auto* go = Child(root, "SchedulePlayPanel/systemBtn", kForm)) {
    UIExtension::AddClick(*go, [] {
      if (auto* ui = MainGame::UI()) UIExtension::OpenUIForm(*ui, UIType::OptionsUI);
    });
  }
  if (auto* go = Child(root, "SchedulePlayPanel/returnBtn", kForm)) UIExtension::AddClick(*go, [this] { returnBtn_Onclick(); });
  if (ScheduleStartWgt) UIExtension::AddClick(*ScheduleStartWgt, [this] { startCardClick(); });
}

void NPCSchedulePlayUIPanel::Subscribe() {
  auto* events = MainGame::Event();
  // The flag keeps a repeated call from registering the handlers twice, which would run each event
  // twice.
  if (!events || subscribed_) return;
  events->Subscribe(ScheduleNextPointEventArgs::EventId(), this, [this](const sl::GameEventArgs&) { showpoint(); });
  events->Subscribe(ScheduleEndPointEventArgs::EventId(), this, [this](const sl::GameEventArgs& e) {
    scheduleend(static_cast<const ScheduleEndPointEventArgs&>(e));
  });
  subscribed_ = true;
}

void NPCSchedulePlayUIPanel::Unsubscribe() {
  if (!subscribed_) return;
  // Both handlers were registered with this form as owner, so one call removes them.
  if (auto* events = MainGame::Event()) events->UnsubscribeOwner(this);
  subscribed_ = false;
}

void NPCSchedulePlayUIPanel::OnOpen(const std::any& userData) {
  UGUIForm::OnOpen(userData);
  MakePanelSafe(Owner().Transform());
  // User data of another type leaves `scheduleType` as it was.
  if (const IdType* kind = std::any_cast<IdType>(&userData)) scheduleType = *kind;
  Subscribe();
  choiceBtn.clear();
  // Missing buttons are stored as null so that a button's place in the list still matches its
  // option index.
  for (int k = 0; k < 4; ++k) choiceBtn.push_back(choiceBtnWgt ? choiceBtnWgt->Find("ChoiceBtn" + std::to_string(k + 1)) : nullptr);
  for (sl::GameObject* button : choiceBtn) SetActive(button, false);
  choseIdx = -1;
  nextPointId = 0;
  bIsStarttypeWrite = false;
  SetActive(ScheduleStartWgt, true);
  SetActive(SchedulePlayPanel, false);
  // Clicks on the card are ignored until the timed task below sets this flag.
  startWaiting_ = false;
  if (ScheduleModule* module = Module()) {
    if (const ScheduleConfigPrototype* row = module->GetCurScheduleConfig()) {
      SetText(Owner().Find("ScheduleStartWgt/ScheduleName"), row->Name);
      SetText(Owner().Find("ScheduleStartWgt/ScheduleTarget"), row->Brief);
      SetText(Owner().Find("ScheduleStartWgt/ScheduleAward"), ScheduleModule::AwardText(row->AwardDic));
    }
  }
  // The card waits for a click once it has faded in.
  if (auto* tasks = MainGame::Task()) {
    // The form may be destroyed or closed within the half second, so the task holds a weak
    // reference and checks both.
    sl::WeakRef<NPCSchedulePlayUIPanel> self(this);
    tasks->AddTimeTask(0.5f, [self] {
      if (NPCSchedulePlayUIPanel* form = self.Get(); form && form->Available()) form->startWaiting_ = true;
    }, 1);
  }
}

void NPCSchedulePlayUIPanel::startCardClick() {
  if (!startWaiting_) return;
  // Cleared at once, so a second click on the card does not start the point again.
  startWaiting_ = false;
  SetActive(SchedulePlayPanel, true);
  SetActive(ScheduleStartWgt, false);
  showpoint();
}

// Picks the text to type: the chosen option while `nextPointId` is set, otherwise the current talk
// line. A missing config, option or line gives an empty text. The reference points into the config
// or to a static string, so it stays valid after the return.
const std::string& NPCSchedulePlayUIPanel::LineText() const {
  static const std::string none;
  if (!config) return none;
  if (nextPointId != 0) {
    auto it = config->OptionDic.find(nextPointId);
    return it == config->OptionDic.end() ? none : it->second;
  }
  if (talksNum < 0 || talksNum >= static_cast<int>(config->Talks.size())) return none;
  return config->Talks[static_cast<size_t>(talksNum)];
}

std::string NPCSchedulePlayUIPanel::CurTalkText() const { return curTalk ? curTalk->GetText() : std::string(); }

void NPCSchedulePlayUIPanel::showpoint() {
  ScheduleModule* module = Module();
  // An event can arrive when the section is over or the form is no longer available; such a call
  // changes nothing.
  if (!module || module->SectionEnded() || !Available()) return;
  config = module->GetCurSchedulePointConfig();
  talksNum = module->CurTalkIndex;
  if (!config) return;
  auto* tools = MainGame::Tools();
  // The last background is remembered, so points that share one do not load it again. An id of 0
  // keeps the current picture.
  if (config->BackGround != 0 && config->BackGround != lastBgId) {
    lastBgId = config->BackGround;
    if (const AVGScenesPrototype* scene = tools ? tools->GetScenesConfigByID(config->BackGround) : nullptr) {
      LoadSprite(ScheduleBg, AssetUtility::GetSpriteAsset(scene->AssetName));
    }
  }
  // Music is restarted when its id changed or when other music played since.
  if (config->MusicID != 0 && (config->MusicID != lastBgmId || SoundExtension::s_MusicSerialId != musicSerial_ ||
                               !musicSerial_)) {
    lastBgmId = config->MusicID;
    musicSerial_ = SoundExtension::PlayMusic(MainGame::Sound(), config->MusicID);
  }
  if (!config->AwardList.empty()) {
    // popAward walks through the award texts by this index, so it has to be back at 0 before the
    // first call.
    curAwardIdx = 0;
    popAward();
  }
  if (!config->AddItemList.empty()) {
    const ScheduleModule::ItemBag& bag = ScheduleModule::PlotItemBag();
    const int item = config->AddItemList[0];
    // The bag takes the new amount and not the difference: with 3 held, 4 is passed. Both
    // functions have to be set, otherwise the item is skipped.
    if (bag.GetPropNum && bag.ChangeProp) bag.ChangeProp(item, bag.GetPropNum(item) + 1);
  }
  // Options belong to the last talk line. With three lines, index 2 qualifies as 2 + 1 >= 3, while
  // index 1 does not.
  bIsHaveChoise = !config->OptionDic.empty() && talksNum + 1 >= static_cast<int>(config->Talks.size());
  if (auto* go = Owner().Find("SchedulePlayPanel/nextBtn")) SetActive(go, !bIsHaveChoise);
  // A point without speakers starts no typing. With no line in progress, typeWriteEnd moves on or
  // offers the options right away.
  if (config->NpcNames.empty()) {
    typeWriteEnd();
    return;
  }
  // The options stay hidden while a line is typed; typeWriteEnd brings them back.
  for (sl::GameObject* button : choiceBtn) SetActive(button, false);
  // A pending choice means that this line is spoken by the player, so the player's name, text and
  // image replace those of the NPC.
  if (choseIdx != -1) {
    SetActive(npcName ? &npcName->Owner() : nullptr, false);
    SetActive(npcTalk ? &npcTalk->Owner() : nullptr, false);
    SetActive(selfName ? &selfName->Owner() : nullptr, true);
    SetActive(selfTalk ? &selfTalk->Owner() : nullptr, true);
    SetActive(selfImage, true);
    PlayerProfile* player = Player();
    SetText(selfName, player ? player->GetStringValue(IdType::Name) : std::string());
    curTalk = selfTalk;
  } else {
    SetActive(npcName ? &npcName->Owner() : nullptr, true);
    SetActive(npcTalk ? &npcTalk->Owner() : nullptr, true);
    SetActive(selfName ? &selfName->Owner() : nullptr, false);
    SetActive(selfTalk ? &selfTalk->Owner() : nullptr, false);
    SetActive(selfImage, false);
    // Speakers run parallel to the talk lines, and a short list repeats its last speaker: with two
    // names, line index 3 uses the second. The list is not empty here, so back() is valid.
    const int speaker = talksNum >= 0 && talksNum < static_cast<int>(config->NpcNames.size())
                            ? config->NpcNames[static_cast<size_t>(talksNum)]
                            : config->NpcNames.back();
    const NpcTypeConfigPrototype* npc = tools ? tools->GetNpcByNpcType(speaker) : nullptr;
    if (npc && !npc->NpcDrawImage.empty()) LoadSprite(NpcDrawImage, AssetUtility::GetNPCDrawImageSpriteAsset(npc->NpcDrawImage));
    SetText(npcName, WithPlayerName(tools ? tools->GetNpcNameByNpcType(speaker) : std::string()));
    curTalk = npcTalk;
  }
  // `curTalk` has been set to the speaker's text by now. Text, position and timer restart
  // together, or the new line would begin partway through.
  SetText(curTalk, "");
  curpos = 0;
  timer = 0;
  bIsStarttypeWrite = true;
  SetActive(arrow, false);
}

void NPCSchedulePlayUIPanel::OnUpdate(double elapseSeconds, double realElapseSeconds) {
  UGUIForm::OnUpdate(elapseSeconds, realElapseSeconds);
  if (!bIsStarttypeWrite) return;
  timer += realElapseSeconds;
  if (timer <= kCharSeconds) return;
  // The timer restarts from 0 and drops the surplus, so one update adds at most one character,
  // however long the frame took.
  timer = 0;
  ++curpos;
  const std::string text = WithPlayerName(LineText());
  // Only incomplete prefixes are drawn here. For a text of five characters, steps 1 to 4 draw a
  // prefix and step 5 lets typeWriteEnd write the full text. An empty line ends at the first step.
  if (curpos < CharCount(text)) {
    SetText(curTalk, text.substr(0, PrefixBytes(text, curpos)));
  } else {
    typeWriteEnd();
  }
}

// What this does depends on the state. A line in progress is completed; otherwise a pending choice
// is passed on, or a point without options advances. The cases that do not return go on to offer
// the options.
void NPCSchedulePlayUIPanel::typeWriteEnd() {
  ScheduleModule* module = Module();
  if (!module || !config || module->SectionEnded()) return;
  if (bIsStarttypeWrite) {
    SetText(curTalk, WithPlayerName(LineText()));
    bIsStarttypeWrite = false;
    SetActive(arrow, true);
    // A point marked "1" advances by itself after its last line, without a further click, unless a
    // choice is pending.
    if (config->jumpNextPoint == "1" && talksNum + 1 >= static_cast<int>(config->Talks.size()) && choseIdx == -1) {
      module->Next(-1, false);
      return;
    }
  } else if (choseIdx != -1) {
    // The choice is copied and cleared before Next, so a showpoint run from inside that call sees
    // no pending choice and shows the NPC again.
    const int chosen = choseIdx;
    choseIdx = -1;
    nextPointId = 0;
    module->Next(chosen, true);
    return;
  } else if (!bIsHaveChoise) {
    module->Next(-1, false);
    return;
  }
  // The player's own line has just been completed. The options stay hidden, and the next call
  // passes the choice on.
  if (choseIdx != -1) return;
  for (size_t i = 0; i < choiceBtn.size(); ++i) {
    sl::GameObject* button = choiceBtn[i];
    if (!button) continue;
    // Button i stands for entry i of `nextPointList`. Buttons beyond the options or the next
    // points are left as they are.
    if (!bIsHaveChoise || i >= config->OptionDic.size() || i >= config->nextPointList.size()) continue;
    const int key = config->nextPointList[i];
    auto option = config->OptionDic.find(key);
    if (option == config->OptionDic.end()) {
      sl::Log::Error(std::string(kForm) + ": point " + std::to_string(config->PointId) + " has no option text for " +
                     std::to_string(key) + "; that option is not offered.");
      continue;
    }
    button->SetActive(true);
    SetText(button, option->second);
    bool enabled = true;
    auto test = config->CheckItemIdDic.find(key);
    if (test != config->CheckItemIdDic.end()) {
      // An option with an item test can be clicked only if at least one such item is held. It is
      // still shown when the test fails, and it counts as failed when the bag has no lookup
      // function.
      const ScheduleModule::ItemBag& bag = ScheduleModule::PlotItemBag();
      enabled = bag.GetPropNum && bag.GetPropNum(test->second) > 0;
    }
    SetClickable(button, enabled);
  }
}

void NPCSchedulePlayUIPanel::choiceBtnClickFunc(int k) {
  // A second click is refused while a choice is pending, so the first one stands.
  if (!config || k < 0 || k >= static_cast<int>(config->nextPointList.size()) || choseIdx != -1) return;
  ScheduleModule* module = Module();
  if (!module || module->SectionEnded()) return;
  // Both fields must be set before showpoint: `choseIdx` switches it to the player's side, and
  // `nextPointId` makes LineText return the option's text. The module receives the choice later,
  // from typeWriteEnd.
  choseIdx = k;
  nextPointId = config->nextPointList[static_cast<size_t>(k)];
  if (auto it = config->OptionDic.find(nextPointId); it != config->OptionDic.end()) {
    module->AddScheduleTalkData(0, it->second, true);
  }
  showpoint();
}

void NPCSchedulePlayUIPanel::nextBtnClickFunc() {
  ScheduleModule* module = Module();
  if (!module || module->SectionEnded()) return;
  // Completes the line or passes a pending choice on before anything is skipped.
  typeWriteEnd();
  // typeWriteEnd may already have ended the section; the skip then does nothing.
  if (!module->SectionEnded()) module->Skip();
}

void NPCSchedulePlayUIPanel::returnBtn_Onclick() {
  auto* ui = MainGame::UI();
  if (!ui) return;
  DialogParams params;
  params.Mode = 2;
  params.Title = "提示";
  params.Message = "中途退出不会结算数值，且无法获得任何奖励，是否退出？";
  // The texts are swapped on purpose of the layout: the confirm button keeps the player in the
  // schedule and the cancel button leaves it, so closing hangs on OnClickCancel.
  params.ConfirmText = "取消";
  params.CancelText = "退出";
  sl::WeakRef<NPCSchedulePlayUIPanel> self(this);
  params.OnClickCancel = [self](const std::any&) {
    if (NPCSchedulePlayUIPanel* form = self.Get(); form && form->Available()) form->Close();
  };
  UIExtension::OpenDialog(*ui, std::move(params));
}

// Shows one award text and schedules itself again a second later, until the texts run out. As each
// popup lasts 1.5 seconds, neighbours overlap by half a second: three awards appear at 0, 1 and 2
// seconds, and the last goes at 3.5.
void NPCSchedulePlayUIPanel::popAward() {
  ScheduleModule* module = Module();
  if (!module || !awardPopTemplate || !awardPopWgt) return;
  const std::vector<std::string> texts = module->GetCurPointAwardStr();
  // Ends the chain: no further task is added once the index has passed the last text.
  if (curAwardIdx >= texts.size()) return;
  auto* scene = MainGame::Scene();
  sl::GameObject* pop = scene ? scene->Instantiate(awardPopTemplate, awardPopWgt) : nullptr;
  if (pop) {
    pop->SetName("awardPop");
    pop->SetActive(true);
    SetText(pop, texts[curAwardIdx]);
  }
  ++curAwardIdx;
  auto* tasks = MainGame::Task();
  if (!tasks) return;
  sl::WeakRef<NPCSchedulePlayUIPanel> self(this);
  tasks->AddTimeTask(1.f, [self] {
    if (NPCSchedulePlayUIPanel* form = self.Get(); form && form->Available()) form->popAward();
  }, 1);
  if (pop) {
    // The popup can be gone before its time is up, for instance together with the form, so it is
    // held weakly.
    sl::WeakRef<sl::GameObject> gone(pop);
    tasks->AddTimeTask(1.5f, [gone, scene] {
      if (sl::GameObject* go = gone.Get(); go && scene) scene->Destroy(go);
    }, 1);
  }
}

void NPCSchedulePlayUIPanel::scheduleend(const ScheduleEndPointEventArgs& e) {
  ScheduleModule* module = Module();
  // A run that is already paid is not ended a second time.
  if (!module || !Available() || module->Paid()) return;
  const ScheduleChapConfigPrototype* chap = module->GetCurScheduleChapConfig();
  const ScheduleConfigPrototype* row = module->GetCurScheduleConfig();
  // The task event is fired only when no section follows in the chapter. It carries the schedule's
  // own type, or the form's `scheduleType` if there is no config row.
  if (chap && chap->NextSecList.empty()) {
    if (auto* events = MainGame::Event()) {
      events->Fire(std::make_shared<GameTaskFinishEventArgs>(GameTaskType::SchedulePlot, 0,
                                                             std::any(row ? row->Type : static_cast<int>(scheduleType))),
                   this);
    }
  }
  Close(true);
  // The end form gets these values as an untyped list, so their order and types have to match what
  // it reads.
  std::vector<std::any> args{scheduleType, e.bIsgoodEnding, e.nextSec, e.bIsCount};
  module->ScheduleEnd(false);
  if (auto* ui = MainGame::UI()) UIExtension::OpenUIForm(*ui, UIType::ScheduleEndUI, args);
}

// Stops the events and the typing and drops a pending choice, so nothing of this run carries on
// after the form is closed.
void NPCSchedulePlayUIPanel::OnClose(bool isShutdown, const std::any& userData) {
  Unsubscribe();
  choseIdx = -1;
  nextPointId = 0;
  bIsStarttypeWrite = false;
  UGUIForm::OnClose(isShutdown, userData);
}

}  // namespace game
