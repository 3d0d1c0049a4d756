#pragma once
// The story tab of the career review: a drop-down of chapter tabs (every plot
// after the prologue) and the map of the chosen chapter. Chapter maps are
// built the first time they are shown and kept for the life of the form.
#include <map>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Component.h"

namespace sl {
class GameObject;
class Text;
}  // namespace sl

namespace game {

class AVGProfile;
class BaseBodyCell;
class BaseSecCell;
class CoordinatePrototype;

class StoryInterface : public sl::Cloneable<StoryInterface, sl::Behaviour> {
 public:
  static constexpr float kTabHeight = 72.f;

  StoryInterface() = default;
  StoryInterface(const StoryInterface& other) : Cloneable(other) {}

  void OnOpen();
  void OnClose();
  void RefreshData(int plotId);
  void SetPanelShown(bool shown);

  int NowPlotId() const { return nowPlotId; }
  bool PanelState() const { return panelState; }
  const std::vector<BaseSecCell*>& Tabs() const { return AllBaseSecCell; }
  const std::map<int, BaseBodyCell*>& Maps() const { return AllBaseBodyCell; }
  BaseBodyCell* ShownMap() const;
  bool CoverShown() const;

 private:
  void OnInit();
  void initData();

  std::vector<BaseSecCell*> AllBaseSecCell;
  std::map<int, BaseBodyCell*> AllBaseBodyCell;
  sl::GameObject* ChangeSectionBtn = nullptr;
  sl::GameObject* panel = nullptr;
  sl::GameObject* m_BaseBodyCell = nullptr;
  sl::GameObject* m_BaseSecCell = nullptr;
  sl::GameObject* BodyList = nullptr;
  sl::GameObject* SecBtnContent = nullptr;
  sl::GameObject* Cover = nullptr;
  sl::Text* Title = nullptr;
  AVGProfile* AVGProfile_ = nullptr;
  std::map<int, const CoordinatePrototype*> storyPlotsPosList;
  bool panelState = false;
  int nowPlotId = 2;
  bool isInit = false;
};

}  // namespace game
