/*
 * Keeps the records behind the scroll lists, one CellDataList per kind of cell: features add and
 * clear records, and cells fetch theirs by row index. Init must run first, because it creates all
 * the lists together. Before that, adding, clearing, removing and fetching do nothing but log a
 * warning, while the counts and whole-list accessors quietly report an empty list. Some lists
 * accept repeated records and others skip a record they already hold, which decides how many rows
 * a feature gets when it adds the same one twice.
 */
#include "game/uikit/LoopCellModule.h"

#include <string>

#include "platform/core/Log.h"

namespace game {

// Calling this again destroys the existing lists and starts with empty ones, so references
// obtained earlier from the whole-list accessors become invalid.
void LoopCellModule::Init() { lists_.emplace(); }

// Guards each access that would otherwise dereference the missing lists. The operation name goes
// into the warning to show which call came too early.
bool LoopCellModule::Ready(const char* operation) const {
  if (lists_) return true;
  sl::Log::Warning(std::string("LoopCellModule.") + operation + ": the lists do not exist before Init.");
  return false;
}

// Appends without any check, so the same record added twice takes two rows, and a null record
// takes a row as well. A feature that refills the list has to clear it first.
void LoopCellModule::AddAnnunciateCellData(std::shared_ptr<AnnunciateCellData> data) {
  if (Ready("AddAnnunciateCellData")) lists_->AnnunciateCellDatasList.Add(std::move(data));
}
// Drops only the list's references; a record that a cell or feature still holds stays alive.
void LoopCellModule::ClearAnnunciateCellDataList() {
  if (Ready("ClearAnnunciateCellDataList")) lists_->AnnunciateCellDatasList.Clear();
}
// Null can mean three things: Init has not run, the index is outside the list, or the stored
// record is itself null. The first two are logged.
std::shared_ptr<AnnunciateCellData> LoopCellModule::GetAnnunciateCellData(int index) const {
  return Ready("GetAnnunciateCellData") ? lists_->AnnunciateCellDatasList.Get(index) : nullptr;
}

void LoopCellModule::AddCareerReviewUI1CellData(std::shared_ptr<CareerReviewUI1CellData> data) {
  if (Ready("AddCareerReviewUI1CellData")) lists_->CareerReviewUI1CellDatasList.Add(std::move(data));
}
void LoopCellModule::ClearCareerReviewUI1CellDataList() {
  if (Ready("ClearCareerReviewUI1CellDataList")) lists_->CareerReviewUI1CellDatasList.Clear();
}
std::shared_ptr<CareerReviewUI1CellData> LoopCellModule::GetCareerReviewUI1CellData(int index) const {
  return Ready("GetCareerReviewUI1CellData") ? lists_->CareerReviewUI1CellDatasList.Get(index) : nullptr;
}

void LoopCellModule::AddClothesItemCellData(std::shared_ptr<ClothesItemCellData> data) {
  if (Ready("AddClothesItemCellData")) lists_->ClothesItemCellDatasList.Add(std::move(data));
}
void LoopCellModule::ClearClothesItemCellDataList() {
  if (Ready("ClearClothesItemCellDataList")) lists_->ClothesItemCellDatasList.Clear();
}
std::shared_ptr<ClothesItemCellData> LoopCellModule::GetClothesItemCellData(int index) const {
  return Ready("GetClothesItemCellData") ? lists_->ClothesItemCellDatasList.Get(index) : nullptr;
}

void LoopCellModule::AddGetMoneyCellData(std::shared_ptr<GetMoneyCellData> data) {
  if (Ready("AddGetMoneyCellData")) lists_->GetMoneyCellDatasList.Add(std::move(data));
}
void LoopCellModule::ClearGetMoneyCellDataList() {
  if (Ready("ClearGetMoneyCellDataList")) lists_->GetMoneyCellDatasList.Clear();
}
std::shared_ptr<GetMoneyCellData> LoopCellModule::GetGetMoneyCellData(int index) const {
  return Ready("GetGetMoneyCellData") ? lists_->GetMoneyCellDatasList.Get(index) : nullptr;
}

// Ordinary and AD suit cells use the same record type but separate lists, so clearing or refilling
// one leaves the other's rows unchanged.
void LoopCellModule::AddSuitCellUICellData(std::shared_ptr<SuitCellUICellData> data) {
  if (Ready("AddSuitCellUICellData")) lists_->SuitCellUICellDatasList.Add(std::move(data));
}
void LoopCellModule::ClearSuitCellUICellDataList() {
  if (Ready("ClearSuitCellUICellDataList")) lists_->SuitCellUICellDatasList.Clear();
}
std::shared_ptr<SuitCellUICellData> LoopCellModule::GetSuitCellUICellData(int index) const {
  return Ready("GetSuitCellUICellData") ? lists_->SuitCellUICellDatasList.Get(index) : nullptr;
}

void LoopCellModule::AddADSuitCellData(std::shared_ptr<SuitCellUICellData> data) {
  if (Ready("AddADSuitCellData")) lists_->ADSuitCellDatasList.Add(std::move(data));
}
void LoopCellModule::ClearADSuitCellDataList() {
  if (Ready("ClearADSuitCellDataList")) lists_->ADSuitCellDatasList.Clear();
}
std::shared_ptr<SuitCellUICellData> LoopCellModule::GetADSuitCellData(int index) const {
  return Ready("GetADSuitCellData") ? lists_->ADSuitCellDatasList.Get(index) : nullptr;
}

void LoopCellModule::ClearClickCellList() {
  if (Ready("ClearClickCellList")) lists_->ClickCellList.Clear();
}
// Returns one record, not the list, despite the name.
std::shared_ptr<ChangeCommentCellData> LoopCellModule::GetClickCellList(int index) const {
  return Ready("GetClickCellList") ? lists_->ClickCellList.Get(index) : nullptr;
}

// Later records move down one place: after removing index 1 of 3, the former index 2 is found at
// 1. To remove several by index, go from the highest down. An index outside the list is ignored
// without the warning that fetching logs.
void LoopCellModule::RemoveClickCellList(int index) {
  if (!Ready("RemoveClickCellList")) return;
  auto& items = lists_->ClickCellList.Items();
  if (index < 0 || static_cast<size_t>(index) >= items.size()) return;
  items.erase(items.begin() + index);
}

// Compares pointers, not contents: adding A, A, B gives two rows, while two separate records with
// equal contents both stay. Each add scans the whole list.
void LoopCellModule::AddChangeCommentCellData(std::shared_ptr<ChangeCommentCellData> data) {
  if (Ready("AddChangeCommentCellData")) lists_->ChangeCommentCellDataList.AddUnlessSameRecord(std::move(data));
}
void LoopCellModule::ClearChangeCommentCellDataList() {
  if (Ready("ClearChangeCommentCellDataList")) lists_->ChangeCommentCellDataList.Clear();
}
std::shared_ptr<ChangeCommentCellData> LoopCellModule::GetChangeCommentCellData(int index) const {
  return Ready("GetChangeCommentCellData") ? lists_->ChangeCommentCellDataList.Get(index) : nullptr;
}

// Adding a listed record again does not move it; it keeps the row of its first add.
void LoopCellModule::AddBigEventsData(std::shared_ptr<BigEventsCellData> data) {
  if (Ready("AddBigEventsData")) lists_->BigEventsDataList.AddUnlessSameRecord(std::move(data));
}
void LoopCellModule::ClearBigEventsDataList() {
  if (Ready("ClearBigEventsDataList")) lists_->BigEventsDataList.Clear();
}
std::shared_ptr<BigEventsCellData> LoopCellModule::GetBigEventsData(int index) const {
  return Ready("GetBigEventsData") ? lists_->BigEventsDataList.Get(index) : nullptr;
}

// The identity check treats null like any other pointer, so at most one null record can be listed
// through this call.
void LoopCellModule::AddSampleReelsData(std::shared_ptr<SampleReelsCellData> data) {
  if (Ready("AddSampleReelsData")) lists_->SampleReelsCellDataList.AddUnlessSameRecord(std::move(data));
}
void LoopCellModule::ClearSampleReelsDataList() {
  if (Ready("ClearSampleReelsDataList")) lists_->SampleReelsCellDataList.Clear();
}
std::shared_ptr<SampleReelsCellData> LoopCellModule::GetSampleReelsData(int index) const {
  return Ready("GetSampleReelsData") ? lists_->SampleReelsCellDataList.Get(index) : nullptr;
}

// Returns the live list, not a copy: later adds and clears show through the reference and
// invalidate iterators, so do not change the list while looping over it. The records themselves
// are not const and can be edited through it.
const std::vector<std::shared_ptr<GetMoneyCellData>>& LoopCellModule::GetAllMoneyCellData() const {
  // Static, so that the reference returned before Init stays valid after the call. It remains
  // empty and does not turn into the real list later; ask again after Init.
  static const std::vector<std::shared_ptr<GetMoneyCellData>> none;
  return lists_ ? lists_->GetMoneyCellDatasList.Items() : none;
}

const std::vector<std::shared_ptr<ChangeCommentCellData>>& LoopCellModule::ChangeCommentCellDataList() const {
  static const std::vector<std::shared_ptr<ChangeCommentCellData>> none;
  return lists_ ? lists_->ChangeCommentCellDataList.Items() : none;
}

// The counts give 0 before Init without a warning, so a view can ask for its row count at any
// time. Valid indexes for the matching fetch run from 0 to the count minus 1.
size_t LoopCellModule::AnnunciateCellDatasCount() const { return lists_ ? lists_->AnnunciateCellDatasList.Count() : 0; }
size_t LoopCellModule::ClickCellListCount() const { return lists_ ? lists_->ClickCellList.Count() : 0; }
size_t LoopCellModule::ChangeCommentCellDataCount() const { return lists_ ? lists_->ChangeCommentCellDataList.Count() : 0; }
size_t LoopCellModule::BigEventsDataCount() const { return lists_ ? lists_->BigEventsDataList.Count() : 0; }
size_t LoopCellModule::SampleReelsDataCount() const { return lists_ ? lists_->SampleReelsCellDataList.Count() : 0; }
size_t LoopCellModule::GetMoneyCellDatasCount() const { return lists_ ? lists_->GetMoneyCellDatasList.Count() : 0; }
size_t LoopCellModule::ADSuitCellDatasCount() const { return lists_ ? lists_->ADSuitCellDatasList.Count() : 0; }

}  // namespace game
