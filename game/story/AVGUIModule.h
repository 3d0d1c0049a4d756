#pragma once
// The story engine: where the main story stands, and one run of a section
// point by point, line by line, as the story form asks.
//
// A run is a progression run when it plays the story record's own position
// (its plot and section); only such a run writes the position and the story
// map's marker into the record. Any other run (a replay from the story map,
// or a section other than the record's) writes only unlocks, endings and
// stars, so a replay never moves the story.
//
// What a run adds at each point (awards, NPC favour, item counts) is kept
// per path entry, so a retry takes back exactly what the undone part of the
// path added and restores the bag as it was there.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/data/IdType.h"
#include "game/shell/BaseModule.h"
#include "game/story/AVGReview.h"
#include "game/tools/OrderedDictionary.h"

namespace game {

class AVGProfile;
class NPCFavorProfile;
class PlayerModule;
class PlayerProfile;
class PlotConfigPrototype;
class PlotPropsBPProfile;
class PointConfigPrototype;
class SecConfigPrototype;

class AVGUIModule : public BaseModule {
 public:
  static constexpr int kNarrator = 2;
  static bool IsPlayerSpeaker(int code) { return code == 7 || code == 9 || code == 10; }

  void OnLoad() override;
  void Release() override;

  void Init();
  void RefshData();
  // Starts a run; -1 for either id means the engine's current one.
  void GoToAppointAVG(int plotID, int secID, bool bisReview);
  // One step; `index` 1 stands for the current point's first next point.
  void Next(int index, bool isChoise);
  void Skip();
  bool RollBackToLastOption();
  void AVGEnd();
  void NextSec();
  void SaveAvgProfile(bool isStart);
  // Ends a run that cannot go on (a point missing from the tables): nothing
  // is paid and the position stays where it was.
  void AbortRun(const std::string& why);

  // The non-visual start actions of the current point (awards of a point an
  // earlier finished run passed, item changes); run once per path entry,
  // by the form at a point's first line and by a skip for every point it
  // passes. Gives the award texts to pop up (empty when none were added).
  std::vector<std::string> ApplyStartActions();

  void AddAward(const std::map<IdType, int>& awardList);
  void SubAward(const std::map<IdType, int>& awardList);
  void AddAward(IdType idType, int value);
  void AddPlayerProp();
  bool GetPSIsCanStartAVG();
  IdType GetConditionIsCanStartAVG(int& lastnum) const;

  const PointConfigPrototype* GetCurpointConfig() const;
  const PointConfigPrototype* GetCurpointConfig(int pointid) const;
  const PlotConfigPrototype* GetCurPlotConfig() const;
  const SecConfigPrototype* GetCurSecConfig() const;
  const PlotConfigPrototype* GetPlotPrototype(int plotId) const;
  const SecConfigPrototype* GetSecPrototype(int secId) const;
  const std::map<int, const PlotConfigPrototype*>& GetAllPlotPrototype() const { return plotDict; }
  const std::map<int, const SecConfigPrototype*>& GetAllSecPrototype() const { return secDict; }

  std::string GetPlotSecName() const;
  std::string GetCurSecAwardStr() const;
  std::string GetCurSecConditionStr() const;
  std::vector<std::string> GetCurPointAwardStr() const;
  std::string GetLastAwardStr() const;
  std::string GetCurPlotAwardStr() const;

  // The count an item test reads: the sum of a composite item's attributes,
  // or, when that is 0, the bag's count.
  int ItemTestCount(int itemId) const;
  // A test formula of the current point for next point `np`; a formula that
  // does not evaluate is logged with its point and counts as false.
  bool EvaluateItemTest(const PointConfigPrototype& p, int np) const;

  // The speaker code of line `index` of a point; the last code stands for
  // lines beyond the speaker list, the narrator for a point without codes.
  static int SpeakerOf(const PointConfigPrototype& p, int index);
  static int LineCount(const PointConfigPrototype& p);
  static std::string LineOf(const PointConfigPrototype& p, int index);
  // The player's name put in for every literal "{0}" (escaped for rich text).
  static std::string WithPlayerName(const std::string& text);
  static std::string PlayerName();

  const std::vector<AVGReview>& ReViewPoint() const { return reViewPoint; }
  std::vector<AVGReview>& ReViewPoint() { return reViewPoint; }
  int CurTalkIndex() const { return curTalkIndex; }
  int CurPointID() const { return curPointID; }
  int CurPlotID() const { return curPlotID; }
  int CurSecID() const { return curSecID; }
  bool IsReview() const { return bIsReview; }
  bool IsProgression() const { return progression_; }
  bool RunAborted() const { return aborted_; }
  const std::vector<int>& Path() const { return LastPoint; }
  const OrderedDictionary<IdType, int>& RunAwards() const { return curAwardList; }
  const OrderedDictionary<int, int>& RunFavour() const { return npcFavorAddList; }

 private:
  // What entering one point of the path added.
  struct PathEntry {
    int point = 0;
    bool applied = false;
    std::map<IdType, int> awards;
    std::map<int, int> favour;
    // Item id and the count before the change (none: the item was not held).
    std::vector<std::pair<int, std::optional<int>>> bag;
  };

  void Bind();
  // The start steps; false when the run was refused (and said why).
  bool StartRun(int plotID, int secID, bool bisReview);
  void EnterPoint(int point);
  void SettleEnding(const PointConfigPrototype& p);
  void TakeBackFrom(size_t pathIndex);
  void ResetRun();
  // The record's own position: its plot and section (0 resolved to the
  // plot's start section).
  std::pair<int, int> RecordPosition() const;
  // Where the story goes after the current point's ending.
  std::pair<int, int> FollowingSection() const;
  bool SectionRefersToPointOne(const SecConfigPrototype& sec) const;
  void AddAwardTo(PathEntry* entry, const std::map<IdType, int>& awardList);

  int curPointID = 0;
  int curPlotID = 1;
  int curSecID = 1;
  int curTalkIndex = 0;
  std::map<int, const PlotConfigPrototype*> plotDict;
  std::map<int, const SecConfigPrototype*> secDict;
  std::map<int, const PointConfigPrototype*> pointList;
  std::vector<AVGReview> reViewPoint;
  std::vector<int> LastPoint;
  OrderedDictionary<IdType, int> curAwardList;
  OrderedDictionary<int, int> npcFavorAddList;
  PlayerProfile* playerProfile = nullptr;
  AVGProfile* avgprofile = nullptr;
  NPCFavorProfile* npcProfile = nullptr;
  PlayerModule* playerModule = nullptr;
  bool bIsReview = false;

  std::vector<PathEntry> pathEntries_;
  bool progression_ = false;
  bool aborted_ = false;
  bool paid_ = false;
};

}  // namespace game
