#pragma once
// The schedule board: the player's skills and popularity, the next story
// section, the four pool slots (three work slots, the course slot), the
// free-refresh counter, the pending emergency with its countdown, and the
// NPC page. Its start buttons hand the chosen schedule to the run.
//
// The story cell needs the story feature, reached through two hooks that
// boot connects: MainPlotSource (what the cell shows) and StartMainPlot (its
// start button, which continues the main story). Unconnected, the cell reads
// "敬请期待" and starts nothing.
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "game/ui/UGUIForm.h"
#include "platform/scene/Component.h"

namespace sl {
class GameObject;
class Slider;
class Text;
class LoopScrollRect;
}  // namespace sl

namespace game {

class ScheduleModule;
class ScheduleProfile;
class PlayerProfile;

class ScheduleUIPanel : public sl::Cloneable<ScheduleUIPanel, UGUIForm> {
 public:
  struct MainPlotInfo {
    bool hasPlot = false;
    std::string name;       // the current section's name
    std::string condition;  // what it needs; empty when nothing
    std::string award;      // what it gives; empty when nothing
  };
  using MainPlotQuery = std::function<MainPlotInfo()>;
  static MainPlotQuery& MainPlotSource();
  static std::function<void()>& StartMainPlot();

  ScheduleUIPanel() = default;
  ScheduleUIPanel(const ScheduleUIPanel& other) : Cloneable(other) {}
  ~ScheduleUIPanel() override;

  void OnInit(const std::any& userData) override;
  void OnOpen(const std::any& userData) override;
  void OnClose(bool isShutdown, const std::any& userData) override;
  void OnResume() override;
  void OnUpdate(double elapseSeconds, double realElapseSeconds) override;

  void refSchedulecell();
  void refMainPlotcell();
  void refEmergencyPanel();
  void refReshTimeText();
  void refui();
  void refBtn_OnClick();
  void workBtn_OnClick();
  void npcBtn_OnClick();
  void beginscheduleById(int id);
  void EmergencyStartBtn_OnClick();
  void EmergencyAdvBtn_OnClick();

  bool WorkSchedulePanelActive() const { return WorkSchedulePanelActive_; }
  sl::GameObject* Cell(int i) const;

 private:
  void Header(bool withNetwork);
  void PopularityLines();
  void Subscribe();
  void Unsubscribe();
  void CountDown();
  // The daily pool refresh when it is due; the refresh counter redrawn.
  void DailyRefresh();
  // Whether a play form or an end form is open (over the board).
  static bool RunOpen();
  void StaminaLine();

  sl::GameObject* SafePanel = nullptr;
  sl::GameObject* backBtn = nullptr;
  sl::GameObject* refBtn = nullptr;
  sl::GameObject* upLvBtn = nullptr;
  sl::GameObject* workBtn = nullptr;
  sl::GameObject* npcBtn = nullptr;
  sl::Slider* popularitySlider = nullptr;
  sl::Text* curPopularityNum = nullptr;
  sl::Text* popularityLv = nullptr;
  sl::Text* refbtntips = nullptr;
  sl::Text* actionLV = nullptr;
  sl::Text* singleLV = nullptr;
  sl::Text* eloquenceLV = nullptr;
  sl::Text* networkLv = nullptr;
  sl::Text* EmergencyLastTime = nullptr;
  sl::GameObject* MainPlotCell = nullptr;
  sl::GameObject* WorkSchedulePanel = nullptr;
  sl::GameObject* NpcSchedulePanel = nullptr;
  sl::GameObject* EmergencyPanel = nullptr;
  sl::GameObject* EmergencyEff = nullptr;
  sl::GameObject* StaminaBar = nullptr;
  sl::LoopScrollRect* scrollRect = nullptr;
  bool WorkSchedulePanelActive_ = true;
  std::vector<sl::GameObject*> ScheduleCellList;
  std::string emergencytaskId;
  std::string refschedulepooltaskId;
  bool subscribed_ = false;
};

}  // namespace game
