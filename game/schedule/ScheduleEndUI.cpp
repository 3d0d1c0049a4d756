/*
 * Runs the closing sequence of a section as a chain of delayed steps and then starts whatever the
 * player picks. OnOpen reads the arguments, sets the bar's start and target and shows the effect;
 * timers bring in the panel and set isUpdate, which lets OnUpdate move the bar. When the bar
 * reaches its target, Finish may open the star exchange and, after one more delay, ShowButtons
 * offers the ways on. The timers compare opening_ with the value they captured, so steps of an
 * earlier opening do nothing. The button handlers act on the schedule module and the saved
 * emergency fields, and OnClose resets the emergency's start time.
 */
#include "game/schedule/ScheduleEndUI.h"

#include <algorithm>
#include <memory>

#include "game/data/PlayerProfile.h"
#include "game/guide/GuideModule.h"
#include "game/schedule/ScheduleFormKit.h"
#include "game/schedule/ScheduleModule.h"
#include "game/schedule/ScheduleProfile.h"
#include "game/shell/MainGame.h"
#include "game/shell/ModuleComponent.h"
#include "game/shell/TaskComponent.h"
#include "game/tools/ToolsComponent.h"
#include "game/ui/UIEvents.h"
#include "game/ui/UIExtension.h"
#include "game/ui/UIType.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/framework/EventPool.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/uimanager/UIManager.h"

namespace game {

using namespace schedulekit;

namespace {
constexpr const char* kForm = "ScheduleEndUI";

int Stars() {
  PlayerProfile* player = Player();
  return player ? player->GetIntValue(IdType::StarNum) : 0;
}
}  // namespace

ScheduleEndUI::~ScheduleEndUI() {
  // The event handler captures this, so a form destroyed while still subscribed has to drop its
  // subscription here.
  if (subscribed_) {
    if (auto* events = MainGame::Event()) events->UnsubscribeOwner(this);
  }
}

void ScheduleEndUI::OnInit(const std::any& userData) {
  UGUIForm::OnInit(userData);
  sl::GameObject& root = Owner();
  award = TextAt(root, "panel/award", kForm);
  money = TextAt(root, "panel/money", kForm);
  if (auto* go = Child(root, "panel/slider", kForm)) slider = go->GetComponent<sl::Slider>();
  slidertext = TextAt(root, "panel/slidertext", kForm);
  returnBtn = Child(root, "panel/returnBtn", kForm);
  nextBtn = Child(root, "panel/nextBtn", kForm);
  panel = Child(root, "panel", kForm);
  eff = Child(root, "eff", kForm);
  if (returnBtn) UIExtension::AddClick(*returnBtn, [this] { returnBtn_OnClick(); });
  if (nextBtn) UIExtension::AddClick(*nextBtn, [this] { nextBtn_OnClick(); });
  if (!root.Find("mask")) MakeMask(root, {}, 125);
}

void ScheduleEndUI::OnOpen(const std::any& userData) {
  UGUIForm::OnOpen(userData);
  MakePanelSafe(Owner().Transform());
  if (auto* events = MainGame::Event(); events && !subscribed_) {
    events->Subscribe(UiRefreshDataEventArgs::EventId(), this, [this](const sl::GameEventArgs& e) {
      if (static_cast<const UiRefreshDataEventArgs&>(e).uiType == UIType::AVGEndUI) refstarnum();
    });
    subscribed_ = true;
  }
  SetActive(returnBtn, false);
  SetActive(nextBtn, false);
  // The form is reused, so values of the last opening are cleared first. If the arguments are
  // missing, kind_ stays None and the next button is never offered.
  kind_ = IdType::None;
  good_ = false;
  nextSec_ = 0;
  counted_ = false;
  // Each element is cast on its own and must hold exactly the expected type; one that does not
  // leaves its default in place. Elements after the fourth are ignored.
  if (const auto* args = std::any_cast<std::vector<std::any>>(&userData); args && args->size() >= 4) {
    if (const IdType* k = std::any_cast<IdType>(&(*args)[0])) kind_ = *k;
    if (const bool* g = std::any_cast<bool>(&(*args)[1])) good_ = *g;
    if (const int* n = std::any_cast<int>(&(*args)[2])) nextSec_ = *n;
    if (const bool* c = std::any_cast<bool>(&(*args)[3])) counted_ = *c;
  } else {
    sl::Log::Error(std::string(kForm) + ": opened without its four arguments; only the way back is offered.");
  }
  ScheduleModule* module = Module();
  // The bar starts at the stars held before this section and fills by what
  // it gave; it never shows a negative count.
  const int stars = Stars();
  const int gained = module ? module->StarsGainedThisSection() : 0;
  // Holding 2 stars with 1 gained here, the bar starts at 1 and fills to 2. With nothing gained,
  // start and target are equal and the first update finishes at once.
  curProgress = static_cast<float>(std::max(0, stars - gained));
  progress = static_cast<float>(stars);
  if (slider) {
    slider->SetMaxValue(3);
    slider->SetValue(curProgress);
  }
  SetText(slidertext, std::to_string(static_cast<int>(curProgress)) + "/3");
  sl::Log::Info("progress:  " + std::to_string(progress) + "  curProgress  " + std::to_string(curProgress));
  SetText(award, module ? module->GetLastAwardStr() : std::string());
  SetText(money, module ? module->GeMoneyAwardStr() : std::string());
  // showNext_ decides what ShowButtons reveals later. A won emergency or an unknown kind leaves
  // only the way back. A lost emergency gets its replay button switched on already here, so it
  // appears together with the panel instead of waiting for the bar.
  showNext_ = true;
  if (kind_ == IdType::Annunciate_Random) {
    if (good_) {
      showNext_ = false;
    } else {
      SetText(nextBtn, "看广告重玩");
      SetActive(nextBtn, true);
    }
  } else if (kind_ == IdType::None) {
    showNext_ = false;
  } else {
    SetText(nextBtn, nextSec_ != 0 ? "下一节" : "随机新通告");
  }
  SetActive(eff, true);
  SetActive(panel, false);
  isUpdate = false;
  done_ = false;
  // Two nested timers start the bar: the panel replaces the effect after 1.5, and isUpdate is set
  // 0.3 later. Both check opening_, since the form may have been closed or reopened in between.
  const int opening = ++opening_;
  if (auto* tasks = MainGame::Task()) {
    sl::WeakRef<ScheduleEndUI> self(this);
    tasks->AddTimeTask(1.5f, [self, opening] {
      ScheduleEndUI* form = self.Get();
      if (!form || !form->Available() || form->opening_ != opening) return;
      SetActive(form->panel, true);
      SetActive(form->eff, false);
      if (auto* t = MainGame::Task()) {
        t->AddTimeTask(0.3f, [self, opening] {
          ScheduleEndUI* f = self.Get();
          if (f && f->Available() && f->opening_ == opening) f->isUpdate = true;
        }, 1);
      }
    }, 1);
  }
}

std::string ScheduleEndUI::StarText() const { return slidertext ? slidertext->GetText() : std::string(); }

void ScheduleEndUI::OnUpdate(double elapseSeconds, double realElapseSeconds) {
  UGUIForm::OnUpdate(elapseSeconds, realElapseSeconds);
  if (!isUpdate) return;
  // The step is per update and not scaled by elapsed time: one whole star takes about 50 updates
  // of 0.02. The min stops the bar exactly on its target.
  if (curProgress < progress) {
    curProgress = std::min(progress, curProgress + kStep);
  } else {
    curProgress = std::max(progress, curProgress - kStep);
  }
  if (slider) slider->SetValue(curProgress);
  if (progress <= curProgress) Finish();
}

void ScheduleEndUI::Finish() {
  isUpdate = false;
  // done_ keeps the exchange panel and the button timer to one run per opening.
  if (done_) return;
  done_ = true;
  PlayerProfile* player = Player();
  const int stars = Stars();
  SetText(slidertext, std::to_string(stars) + "/3");
  auto* tools = MainGame::Tools();
  // The exchange opens from 3 stars up, and only if the piece type for the current exchange count
  // is not 0.
  if (stars > 2 && player && tools && tools->GetCurPieceType(player->GetIntValue(IdType::StarExchangetimes)) != 0) {
    if (auto* ui = MainGame::UI()) UIExtension::OpenUIForm(*ui, UIType::StarExchangePanel);
    sl::Log::Info("本节星星收集完成，恭喜获得服饰券");
  }
  // opening_ is read, not raised, because this timer still belongs to the current opening.
  const int opening = opening_;
  if (auto* tasks = MainGame::Task()) {
    sl::WeakRef<ScheduleEndUI> self(this);
    tasks->AddTimeTask(1.f, [self, opening] {
      ScheduleEndUI* form = self.Get();
      if (form && form->Available() && form->opening_ == opening) form->ShowButtons();
    }, 1);
  }
}

void ScheduleEndUI::ShowButtons() {
  SetActive(returnBtn, true);
  SetActive(nextBtn, showNext_ || (kind_ == IdType::Annunciate_Random && !good_));
  auto* modules = MainGame::Module();
  if (auto* guide = modules ? modules->GetModule<GuideModule>() : nullptr) guide->ShowGuide(5);
}

void ScheduleEndUI::refstarnum() {
  // Start and target both jump to the current star count, for example after stars were spent. A
  // bar still moving then finishes on its next update.
  const int stars = Stars();
  if (slider) slider->SetValue(static_cast<float>(stars));
  progress = static_cast<float>(stars);
  curProgress = progress;
  SetText(slidertext, std::to_string(stars) + "/3");
}

void ScheduleEndUI::nextBtn_OnClick() {
  ScheduleModule* module = Module();
  ScheduleProfile* profile = Schedules();
  const IdType kind = kind_;
  const int nextSec = nextSec_;
  const bool counted = counted_;
  Close(true);
  if (!module || !profile) return;
  if (kind == IdType::Annunciate_Random) {
    // A lost emergency may be tried again after a video while it is pending.
    if (good_ || profile->EmergencyId == -1) return;
    // The callback captures nothing from the form, which has been closed by then, and looks up the
    // module and profile again. The emergency is checked a second time because it may have ended
    // during the video. The start time is set here, after the Close above, since OnClose writes -1
    // to it.
    ScheduleModule::PlayRewardVideo([](bool earned) {
      ScheduleModule* m = Module();
      ScheduleProfile* p = Schedules();
      if (!earned) {
        Toast("请检查网络环境或重启游戏");
        return;
      }
      if (!m || !p || p->EmergencyId == -1) return;
      p->EmergencyStartTime = m->Now();
      m->StartSchdule(p->EmergencyId, -1, false);
      SaveSchedules();
    });
    return;
  }
  // A next section continues the running schedule, so no schedule id is passed (-1) and the
  // counted flag is handed on.
  if (nextSec != 0) {
    module->StartSchdule(-1, nextSec, counted);
    return;
  }
  const std::vector<int>& pool = profile->schedulePool;
  if (pool.empty()) return;
  // The search starts at a random slot and wraps around the first four, taking the first filled
  // one. Starting from 2 it tries 2, 3, 0, 1 and then 2 again. Slots beyond the pool's size and
  // empty ones are skipped; if none is filled, the form just closes.
  int r = module->Rng().Range(0, 3);
  for (int step = 0; step < 5; ++step) {
    const int slot = r % 4;
    r = slot + 1;
    if (slot >= static_cast<int>(pool.size())) continue;
    const int id = pool[static_cast<size_t>(slot)];
    if (id == ScheduleProfile::kEmptyPoolSlot) continue;
    module->StartSchdule(id, -1, true);
    return;
  }
}

void ScheduleEndUI::returnBtn_OnClick() {
  ScheduleModule* module = Module();
  ScheduleProfile* profile = Schedules();
  const IdType kind = kind_;
  if (module && (kind == IdType::Annunciate_WorkS || kind == IdType::Annunciate_WorkA || kind == IdType::Annunciate_WorkC)) {
    module->StartEmergency();
  } else if (module && profile && kind == IdType::Annunciate_Random) {
    // The failure is handled while EmergencyId still names the emergency; only then are the id and
    // end time cleared and saved. A won emergency is cleared without it.
    if (!good_) module->EmergencyFail();
    profile->EmergencyId = -1;
    profile->EmergencyEndTime = -1;
    SaveSchedules();
  }
  Close(true);
}

void ScheduleEndUI::OnClose(bool isShutdown, const std::any& userData) {
  if (subscribed_) {
    if (auto* events = MainGame::Event()) events->UnsubscribeOwner(this);
    subscribed_ = false;
  }
  // Raising the counter here makes all timers still pending from this opening return without
  // effect.
  ++opening_;
  if (ScheduleProfile* profile = Schedules()) {
    profile->EmergencyStartTime = -1;
    SaveSchedules();
  }
  SetActive(panel, false);
  SetActive(eff, false);
  isUpdate = false;
  // The schedule board is told to refresh after the emergency fields are saved, so it can read
  // their new state.
  if (auto* events = MainGame::Event()) {
    events->Fire(std::make_shared<UiRefreshDataEventArgs>(UIType::ScheduleUIPanel, std::vector<std::any>{}), this);
  }
  UGUIForm::OnClose(isShutdown, userData);
}

}  // namespace game
