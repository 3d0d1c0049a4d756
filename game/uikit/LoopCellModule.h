#pragma once
// The list-cell data registry: the records behind the recycling lists. A
// form clears its list, adds one record per row, gives the scroll list the
// count, and each cell fetches its record by position. The records belong to
// the features that fill the lists; the registry keeps shared references and
// never copies them. The lists exist from Init (main-game entry) on; before
// it, adds are dropped and gets give nothing, each with a log line.
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "game/shell/BaseModule.h"
#include "game/uikit/CellDataList.h"

namespace game {

class AnnunciateCellData;
class CareerReviewUI1CellData;
class ClothesItemCellData;
class GetMoneyCellData;
class SuitCellUICellData;
class ChangeCommentCellData;
class BigEventsCellData;
class SampleReelsCellData;

class LoopCellModule : public BaseModule {
 public:
  // Creates the ten empty lists (again empty when called a second time).
  void Init();
  bool IsInit() const { return lists_.has_value(); }

  void AddAnnunciateCellData(std::shared_ptr<AnnunciateCellData> data);
  void ClearAnnunciateCellDataList();
  std::shared_ptr<AnnunciateCellData> GetAnnunciateCellData(int index) const;

  void AddCareerReviewUI1CellData(std::shared_ptr<CareerReviewUI1CellData> data);
  void ClearCareerReviewUI1CellDataList();
  std::shared_ptr<CareerReviewUI1CellData> GetCareerReviewUI1CellData(int index) const;

  void AddClothesItemCellData(std::shared_ptr<ClothesItemCellData> data);
  void ClearClothesItemCellDataList();
  std::shared_ptr<ClothesItemCellData> GetClothesItemCellData(int index) const;

  void AddGetMoneyCellData(std::shared_ptr<GetMoneyCellData> data);
  void ClearGetMoneyCellDataList();
  std::shared_ptr<GetMoneyCellData> GetGetMoneyCellData(int index) const;
  // The upgrade-item list itself (empty before Init).
  const std::vector<std::shared_ptr<GetMoneyCellData>>& GetAllMoneyCellData() const;

  void AddSuitCellUICellData(std::shared_ptr<SuitCellUICellData> data);
  void ClearSuitCellUICellDataList();
  std::shared_ptr<SuitCellUICellData> GetSuitCellUICellData(int index) const;

  void AddADSuitCellData(std::shared_ptr<SuitCellUICellData> data);
  void ClearADSuitCellDataList();
  std::shared_ptr<SuitCellUICellData> GetADSuitCellData(int index) const;

  // Selected impression labels: at most one record per label `id`.
  template <class T>
  void AddClickCellList(std::shared_ptr<T> data) {
    static_assert(std::is_same_v<T, ChangeCommentCellData>, "ClickCellList holds ChangeCommentCellData");
    if (!Ready("AddClickCellList")) return;
    lists_->ClickCellList.AddUnlessSameKey(std::move(data), [](const T& e) { return e.id; });
  }
  void ClearClickCellList();
  std::shared_ptr<ChangeCommentCellData> GetClickCellList(int index) const;
  // Takes the entry at `index` out of the selection (nothing when absent).
  void RemoveClickCellList(int index);

  // All impression labels: each record at most once.
  void AddChangeCommentCellData(std::shared_ptr<ChangeCommentCellData> data);
  void ClearChangeCommentCellDataList();
  std::shared_ptr<ChangeCommentCellData> GetChangeCommentCellData(int index) const;
  const std::vector<std::shared_ptr<ChangeCommentCellData>>& ChangeCommentCellDataList() const;

  void AddBigEventsData(std::shared_ptr<BigEventsCellData> data);
  void ClearBigEventsDataList();
  std::shared_ptr<BigEventsCellData> GetBigEventsData(int index) const;

  void AddSampleReelsData(std::shared_ptr<SampleReelsCellData> data);
  void ClearSampleReelsDataList();
  std::shared_ptr<SampleReelsCellData> GetSampleReelsData(int index) const;

  // Entry counts, for the scroll lists and for checks (0 before Init).
  size_t AnnunciateCellDatasCount() const;
  size_t ClickCellListCount() const;
  size_t ChangeCommentCellDataCount() const;
  size_t BigEventsDataCount() const;
  size_t SampleReelsDataCount() const;
  size_t GetMoneyCellDatasCount() const;
  size_t ADSuitCellDatasCount() const;

 private:
  struct Lists {
    CellDataList<AnnunciateCellData> AnnunciateCellDatasList{"AnnunciateCellDatasList"};
    CellDataList<CareerReviewUI1CellData> CareerReviewUI1CellDatasList{"CareerReviewUI1CellDatasList"};
    CellDataList<ClothesItemCellData> ClothesItemCellDatasList{"ClothesItemCellDatasList"};
    CellDataList<GetMoneyCellData> GetMoneyCellDatasList{"GetMoneyCellDatasList"};
    CellDataList<SuitCellUICellData> SuitCellUICellDatasList{"SuitCellUICellDatasList"};
    CellDataList<SuitCellUICellData> ADSuitCellDatasList{"ADSuitCellDatasList"};
    CellDataList<ChangeCommentCellData> ClickCellList{"ClickCellList"};
    CellDataList<ChangeCommentCellData> ChangeCommentCellDataList{"ChangeCommentCellDataList"};
    CellDataList<BigEventsCellData> BigEventsDataList{"BigEventsDataList"};
    CellDataList<SampleReelsCellData> SampleReelsCellDataList{"SampleReelsCellDataList"};
  };
  // Logs once per call site name when the lists do not exist yet.
  bool Ready(const char* operation) const;

  std::optional<Lists> lists_;
};

}  // namespace game
