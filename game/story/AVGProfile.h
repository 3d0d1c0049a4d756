#pragma once
// The main story's progress, record 2: the highest plot reached, the section
// the story goes on with, the story map's position marker, the endings
// reached and what finished runs unlocked.
//
// Reading is tolerant entry by entry: a list entry that is not an integer, or
// one that is already in its list, is logged and skipped, and the rest of the
// record is kept. Only a text that is not a JSON object fails the load.
#include <string>
#include <string_view>
#include <vector>

#include "game/data/BaseUserData.h"

namespace game {

class AVGProfile final : public BaseUserData {
 public:
  AVGProfile() = default;

  int plotID = -1;
  // 0 stands for the start section of plot `plotID`.
  int secID = -1;
  int curPlotID = -1;
  int curSecID = -1;
  std::vector<int> FinishEnds;
  std::vector<int> UnLockPlot;
  std::vector<int> UnLockSec;
  std::vector<int> UnLockPoint;

  template <class V>
  void Fields(V& v) {
    v("Version", Version);
    v("plotID", plotID);
    v("secID", secID);
    v("curPlotID", curPlotID);
    v("curSecID", curSecID);
    v("FinishEnds", FinishEnds);
    v("UnLockPlot", UnLockPlot);
    v("UnLockSec", UnLockSec);
    v("UnLockPoint", UnLockPoint);
  }

  std::string ToSaveString() const override;
  bool FromSaveString(std::string_view text, std::string* error = nullptr) override;

  UserDataType Key() const override { return UserDataType::AVGProfile; }
  void NewData() override {
    if (plotID < 0) plotID = 1;
    if (secID < 0) secID = 0;
    if (curPlotID < 0) curPlotID = 1;
    if (curSecID < 0) curSecID = 0;
  }
  void CheckNewAdd() override { NewData(); }

  void UnLockPlotID(int id);
  void UnLockSecID(int id);
  void UnLockPointID(int id);
  void UnLockPointID(const std::vector<int>& ids);
  // True while section `secid` has never been finished.
  bool CheckSecIdIsLock(int secid) const;
  bool GetPointIsUnLockById(int pointid) const;
  // At least one of the ids is unlocked (false for none).
  bool GetPointIsUnLockById(const std::vector<int>& pointids) const;
  void FinishEndByID(int pointID);
  bool GetPointIDIsFinish(int pointid) const;
};

}  // namespace game
