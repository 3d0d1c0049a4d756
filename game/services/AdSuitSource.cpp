#include "game/services/AdSuitSource.h"

#include <map>
#include <string>
#include <vector>

#include "game/data/IdType.h"
#include "game/data/PlayerProfile.h"
#include "game/data/UserDataType.h"
#include "game/data/WardrobeRows.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/shell/MainGame.h"
#include "game/wardrobe/SuitProfile.h"
#include "platform/core/Log.h"
#include "platform/framework/DataTableManager.h"

namespace game {
namespace {

bool ParseInt(const std::string& text, int& out) {
  try {
    size_t used = 0;
    int v = std::stoi(text, &used);
    if (used != text.size()) return false;
    out = v;
    return true;
  } catch (...) {
    return false;
  }
}

// "a,b|c,d" as ordered pairs; malformed entries are skipped.
std::vector<std::pair<int, int>> ParsePairs(const std::string& text) {
  std::vector<std::pair<int, int>> out;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t bar = text.find('|', pos);
    std::string entry = text.substr(pos, bar == std::string::npos ? std::string::npos : bar - pos);
    size_t comma = entry.find(',');
    int a = 0, b = 0;
    if (comma != std::string::npos && ParseInt(entry.substr(0, comma), a) && ParseInt(entry.substr(comma + 1), b)) {
      out.emplace_back(a, b);
    }
    if (bar == std::string::npos) break;
    pos = bar + 1;
  }
  return out;
}

class TableAdSuitSource final : public IAdSuitSource {
 public:
  const SuitPrototype* GetSuitItemDataByType(int type, int level) override {
    if (level == -1) level = CurrentLevel(type);
    for (const SuitPrototype* r : Rows(type)) {
      if (r->Level == level) return r;
    }
    return nullptr;
  }

  const SuitPrototype* GetNextSuitItemDataByType(int type, int level) override {
    if (level == -1) level = CurrentLevel(type);
    auto rows = Rows(type);
    for (size_t i = level < 0 ? 0 : static_cast<size_t>(level); i < rows.size(); ++i) {
      if (rows[i]->Icon != "0") return rows[i];
    }
    return nullptr;
  }

  int GetSuitDebrisUpLineByType(int type, int level) override {
    const SuitPrototype* r = NextRow(type, level);
    return r ? r->Piece : -1;
  }

  int GetSuitPieceTypeBySuitTypeAndLevel(int type, int level) override {
    const SuitPrototype* r = NextRow(type, level);
    return r ? r->PieceType : -1;
  }

  int GetSuitDebrisCountByType(int pieceType) override {
    auto map = Fragments();
    auto it = map.find(pieceType);
    if (it != map.end()) return it->second;
    map[pieceType] = 0;
    Store(map);
    return 0;
  }

  bool AddSuitDebrisCount(int pieceType, int count) override {
    auto map = Fragments();
    int now = map.count(pieceType) ? map[pieceType] : 0;
    if (now + count < 0) return false;
    if (!Profile()) {
      sl::Log::Error("AdSuitSource: there is no player record; the fragments are not added.");
      return false;
    }
    map[pieceType] = now + count;
    Store(map);
    return true;
  }

 private:
  static std::vector<const SuitPrototype*> Rows(int type) {
    std::vector<const SuitPrototype*> out;
    const sl::DataTableManager* tables = MainGame::DataTable();
    const auto* table = tables ? tables->GetDataTable<SuitPrototype>() : nullptr;
    if (!table) return out;
    for (const SuitPrototype* r : table->GetAllDataRows()) {
      if (r->Type == type) out.push_back(r);
    }
    return out;
  }

  const SuitPrototype* NextRow(int type, int level) {
    if (level == -1) level = CurrentLevel(type);
    for (const SuitPrototype* r : Rows(type)) {
      if (r->Level == level + 1) return r;
    }
    return nullptr;
  }

  static int CurrentLevel(int type) {
    GetSvrDataComponent* store = MainGame::GetSvrData();
    auto* suits = store ? store->Get<SuitProfile>(UserDataType::SuitProfile) : nullptr;
    if (!suits) return 0;
    for (auto [t, level] : ParsePairs(suits->SuitLevelData)) {
      if (t == type) return level;
    }
    return 0;
  }

  static PlayerProfile* Profile() {
    GetSvrDataComponent* store = MainGame::GetSvrData();
    return store ? store->Get<PlayerProfile>(UserDataType::PlayerProfile) : nullptr;
  }

  // Fragment type -> count, in the order of the stored list.
  static std::map<int, int> Fragments() {
    std::map<int, int> map;
    PlayerProfile* p = Profile();
    if (!p) return map;
    std::string text = p->GetStringValue(IdType::FragmentNum);
    if (text == "-1") return map;
    for (auto [t, n] : ParsePairs(text)) {
      if (t != -1) map[t] = n;
    }
    return map;
  }

  static void Store(const std::map<int, int>& map) {
    PlayerProfile* p = Profile();
    if (!p) return;
    std::string text;
    for (auto [t, n] : map) {
      if (!text.empty()) text += "|";
      text += std::to_string(t) + "," + std::to_string(n);
    }
    p->ChangeStringValue(IdType::FragmentNum, text, true, false);
  }
};

std::shared_ptr<IAdSuitSource>& Slot() {
  static std::shared_ptr<IAdSuitSource> source;
  return source;
}

}  // namespace

IAdSuitSource& AdSuitSource::Current() {
  static TableAdSuitSource fallback;
  auto& s = Slot();
  return s ? *s : fallback;
}

void AdSuitSource::SetCurrent(std::shared_ptr<IAdSuitSource> source) { Slot() = std::move(source); }

}  // namespace game
