/*
 * Builds the quotation and video lists from the data tables and the saved record, and writes
 * progress back to that record. InitModuleData must run first, since the unlock check, the getters
 * and the save all work on the lists it fills. Grades and read flags are stored by row position,
 * unlocks by id. Cells receive pointers into the lists, change rows in place and rely on
 * SaveMQHData to store the result.
 */
#include "game/liveroom/MQHAnaDataModule.h"

#include <algorithm>
#include <memory>

#include "game/data/LiveRoomRows.h"
#include "game/liveroom/MQHProfile.h"
#include "game/reddot/RedDotEvents.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/shell/MainGame.h"
#include "game/tools/TextCodec.h"
#include "platform/core/Log.h"
#include "platform/framework/DataTableManager.h"
#include "platform/framework/EventPool.h"

namespace game {

namespace {

// Null covers both a missing table manager and a table that is not loaded.
template <class TRow>
const sl::DataTable<TRow>* Table() {
  auto* tables = MainGame::DataTable();
  return tables ? tables->template GetDataTable<TRow>() : nullptr;
}

// Empty items are kept because positions matter: "80||95" gives "80", "" and "95". An empty text
// gives no items at all, not one empty item.
std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> items;
  if (text.empty()) return items;
  size_t start = 0;
  for (;;) {
    size_t bar = text.find('|', start);
    items.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return items;
}

// The reverse of Split. Nothing is escaped, so an item must not contain '|' or the later positions
// would shift.
std::string Join(const std::vector<std::string>& items) {
  std::string text;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i) text += '|';
    text += items[i];
  }
  return text;
}

std::string JoinInts(const std::vector<int>& items) {
  std::vector<std::string> texts;
  for (int v : items) texts.push_back(std::to_string(v));
  return Join(texts);
}

bool Contains(const std::vector<int>& list, int id) { return std::find(list.begin(), list.end(), id) != list.end(); }

void OpenRedDot(int id) {
  if (auto* pool = MainGame::Event()) pool->Fire(std::make_shared<RedDotOpenEventArgs>(id));
}

void SaveRecord() {
  if (auto* store = MainGame::GetSvrData()) store->Save(UserDataType::MQHProfile);
}

}  // namespace

MQHProfile* MQHAnaDataModule::Profile() {
  auto* store = MainGame::GetSvrData();
  return store ? store->Get<MQHProfile>(UserDataType::MQHProfile) : nullptr;
}

// Clearing the lists ends the life of every row pointer handed out before.
void MQHAnaDataModule::OnLoad() {
  AnaCellDataList.clear();
  unLockAnaDataList.clear();
  VideoCellDataList.clear();
  unLockVideoDataList.clear();
}

void MQHAnaDataModule::Release() {}

void MQHAnaDataModule::InitModuleData() {
  // Starts from empty lists so that a second call does not append each row twice.
  OnLoad();
  MQHProfile* profile = Profile();
  if (!profile) {
    sl::Log::Error("MQHAnaDataModule: the live room's record is not loaded; the lists stay empty.");
    return;
  }
  // Ids already unlocked are loaded here so that ChickUnlockData does not announce them again.
  unLockAnaDataList = TextCodec::StringToList<int>(profile->UnlockAnaList);
  const std::vector<std::string> grades = Split(profile->AnaGradeList);
  const std::vector<std::string> reads = Split(profile->IsReadList);
  if (const auto* table = Table<MuQingHeYuLuPrototype>()) {
    const auto& rows = table->GetAllDataRows();
    // A mismatch only warns. With 3 grades for 5 rows, the first three rows take theirs and the
    // last two keep the default "0". No stored grades at all is the normal state of a new record
    // and stays silent.
    if (!grades.empty() && grades.size() != rows.size()) {
      sl::Log::Warning("MQHAnaDataModule: " + std::to_string(grades.size()) + " stored grades for " +
                       std::to_string(rows.size()) + " quotations; the grades are kept by position.");
    }
    for (size_t i = 0; i < rows.size(); ++i) {
      const MuQingHeYuLuPrototype* row = rows[i];
      MQHAnaCellData d;
      d.id = row->Id();
      d.path = row->Path;
      d.loveLevel = row->HaoGanDuLevel;
      d.loveName = row->HaoGanDuName;
      d.message = row->WenBen;
      // Borrowed from the table, which must outlive this list.
      d.Prototype = row;
      // An empty item also leaves the default "0", so the grade text is never blank after loading.
      if (i < grades.size() && !grades[i].empty()) d.grade = grades[i];
      // Anything but "1" counts as unread, as does a missing item.
      if (i < reads.size()) d.isRead = reads[i] == "1" ? 1 : 0;
      AnaCellDataList.push_back(std::move(d));
    }
  } else {
    sl::Log::Error("MQHAnaDataModule: the MuQingHeYuLu table is not loaded.");
  }
  unLockVideoDataList = TextCodec::StringToList<int>(profile->UnlockVideoList);
  if (const auto* table = Table<VedioPrototype>()) {
    for (const VedioPrototype* row : table->GetAllDataRows()) {
      VideoCellData d;
      d.id = row->Id();
      d.name = row->FileName;
      // Nothing is downloaded: a video plays from the content or an https
      // address, so the local folder is only named.
      d.path = "Video/";
      d.url = row->Url;
      d.view = row->view;
      d.loveLevel = row->HaoGanDuLevel;
      d.loveName = row->HaoGanDuName;
      VideoCellDataList.push_back(std::move(d));
    }
  } else {
    sl::Log::Error("MQHAnaDataModule: the Vedio table is not loaded.");
  }
  sl::Log::Info("MQHAnaDataModule: " + std::to_string(AnaCellDataList.size()) + " quotations, " +
                std::to_string(VideoCellDataList.size()) + " videos.");
}

// Adds the ids of rows whose level has been reached and raises a red dot for each new one. Ids are
// never removed, so every row is announced once. With LoveCountId 3, rows 1, 2 and 3 at levels 1,
// 3 and 5, and row 1 already listed, only row 2 is added and the record holds "1|2".
void MQHAnaDataModule::ChickUnlockData() {
  MQHProfile* profile = Profile();
  if (!profile) return;
  bool changed = false;
  for (const MQHAnaCellData& d : AnaCellDataList) {
    if (d.loveLevel > profile->LoveCountId || Contains(unLockAnaDataList, d.id)) continue;
    unLockAnaDataList.push_back(d.id);
    OpenRedDot(kQuotationRedDot);
    changed = true;
  }
  if (changed) profile->UnlockAnaList = JoinInts(unLockAnaDataList);
  bool videos = false;
  for (const VideoCellData& d : VideoCellDataList) {
    if (d.loveLevel > profile->LoveCountId || Contains(unLockVideoDataList, d.id)) continue;
    unLockVideoDataList.push_back(d.id);
    OpenRedDot(kVideoRedDot);
    videos = true;
  }
  if (videos) profile->UnlockVideoList = JoinInts(unLockVideoDataList);
  // One save covers both lists, and a call that unlocks nothing writes nothing.
  if (changed || videos) SaveRecord();
}

// Rewrites both strings from the whole list in table order, the order InitModuleData reads them
// in. Grades 80, 0 and 95 become "80|0|95". The list must be filled beforehand, since an empty one
// stores empty strings.
void MQHAnaDataModule::SaveMQHData() {
  MQHProfile* profile = Profile();
  if (!profile) return;
  std::vector<std::string> grades, reads;
  for (const MQHAnaCellData& d : AnaCellDataList) {
    grades.push_back(d.grade);
    reads.push_back(std::to_string(d.isRead));
  }
  profile->AnaGradeList = Join(grades);
  profile->IsReadList = Join(reads);
  SaveRecord();
}

// The row is handed out for changing; a new grade or read flag reaches the record only with the
// next SaveMQHData. An index out of range gives null.
MQHAnaCellData* MQHAnaDataModule::GetMQHCellDataByIndex(int idx) {
  if (idx < 0 || idx >= static_cast<int>(AnaCellDataList.size())) return nullptr;
  return &AnaCellDataList[static_cast<size_t>(idx)];
}

VideoCellData* MQHAnaDataModule::GetMQHVideoCellDataByIndex(int idx) {
  if (idx < 0 || idx >= static_cast<int>(VideoCellDataList.size())) return nullptr;
  return &VideoCellDataList[static_cast<size_t>(idx)];
}

// Counted from the rows on each call, so it follows changes that are not saved yet.
int MQHAnaDataModule::GetIsReadMQHVoiceNum() const {
  return static_cast<int>(std::count_if(AnaCellDataList.begin(), AnaCellDataList.end(),
                                        [](const MQHAnaCellData& d) { return d.isRead == 1; }));
}

}  // namespace game
