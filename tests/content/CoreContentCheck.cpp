/*
 * Loads the game's tables from a content folder and checks their cells, the references between
 * them and a few rules that span whole tables. CheckCoreContent fills a Core and a Feature, then
 * hands both to the check functions, which add findings to one shared Problems list. Tables in
 * Core report their own load failures; those in Feature are only looked into, and an unreadable
 * one is named in NotChecked. ReadUnits must run before CheckGiftPacks and CheckClothesLevel,
 * which need its result. Lookups into another table are commonly guarded by Loaded(), so that one
 * unreadable file does not turn into a finding for each row that refers to it.
 */
#include "tests/content/CoreContentCheck.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <limits>
#include <map>
#include <set>

#include "game/data/EconomyRows.h"
#include "game/data/GuideRows.h"
#include "game/data/IdType.h"
#include "game/data/ScheduleRows.h"
#include "game/data/SharedRows.h"
#include "game/data/StoryRows.h"
#include "game/data/ToolsRows.h"
#include "game/data/WardrobeRows.h"
#include "platform/core/Paths.h"
#include "platform/core/NumberText.h"
#include "platform/json/Json.h"
#include "platform/expr/Expression.h"
#include "tests/content/TreeLayoutCheck.h"

namespace content {
namespace {

using game::IdType;

std::string Quote(const std::string& s) { return "'" + s + "'"; }

// Readers that walk a table by id from 1 to its row count stop at the first
// missing id, so such tables must hold exactly the ids 1..N.
template <class TRow>
void CheckIdsFromOne(const Table<TRow>& table, Problems& p, const char* why) {
  // LoadTable has already reported a table that could not be read, and its count of 0 would
  // otherwise add a second finding.
  if (!table.Loaded()) return;
  if (table.Count() == 0) {
    p.AddTable(table.Name(), "has no rows");
    return;
  }
  // Count() counts rows while Has() looks at distinct ids, so a repeated id shows up as a gap too:
  // the ids 1, 2, 2 give a count of 3, and id 3 is reported missing. The loop stops at the first
  // gap, since later ones often follow from it.
  for (int id = 1; id <= table.Count(); ++id) {
    if (!table.Has(id)) {
      p.Add(table, id, "Id", std::string("missing: ids must run 1..") + std::to_string(table.Count()) +
                                 " without gaps, because " + why);
      return;
    }
  }
}

bool IsSafeAsset(const std::string& name) { return sl::paths::IsSafeRelative(name); }

// An empty name is settled here and never reaches the path test. allowEmpty is set for columns
// where a row may go without an asset.
void CheckAsset(Problems& p, std::string_view table, int id, const char* column, const std::string& name, bool allowEmpty) {
  if (name.empty()) {
    if (!allowEmpty) p.Add(table, id, column, "is empty; it must name an asset");
    return;
  }
  if (!IsSafeAsset(name)) p.Add(table, id, column, Quote(name) + " is not a safe relative asset name");
}

void CheckIdType(Problems& p, std::string_view table, int id, const char* column, int value) {
  if (!game::IsDefinedIdType(value)) p.Add(table, id, column, std::to_string(value) + " is not an IdType");
}

// log10 of a money amount; -infinity for zero.
double Magnitude(const game::MoneyCell& cell, int exponent) {
  // The logarithm has no finite value here, and minus infinity sorts below any real amount. Two
  // zero amounts in a row compare as equal, so a run of free levels at the start does not count as
  // a fall.
  if (cell.Mantissa <= 0) return -std::numeric_limits<double>::infinity();
  // Amounts with different units become comparable this way: 999 with exponent 0 gives about
  // 2.9996 and 1 with exponent 3 gives 3, so the second is the larger one.
  return std::log10(static_cast<double>(cell.Mantissa)) + exponent;
}

// The units of NumberConversion as ReadUnits gathers them. CheckGiftPacks asks only whether a unit
// exists; CheckClothesLevel also uses the exponents and Top.
struct Units {
  std::map<std::string, int> ExponentOf;  // unit text -> exponent
  int Top = 0;                            // highest exponent with a unit
  // The exponent a unit text reads as; the empty text reads as 0 when no
  // row has it.
  bool Find(const std::string& unit, int& exponent) const {
    // The table is asked first, so a row that gives the empty text an exponent of its own wins
    // over the default of 0.
    auto it = ExponentOf.find(unit);
    if (it != ExponentOf.end()) {
      exponent = it->second;
      return true;
    }
    if (unit.empty()) {
      exponent = 0;
      return true;
    }
    // The exponent is left as it was. CheckClothesLevel relies on this: it starts from 0 and goes
    // on comparing amounts after an unknown unit has been reported.
    return false;
  }
};

// The tables this check is responsible for. A default Table is empty and not loaded, so a member
// that CheckCoreContent forgets to fill makes the checks guarded by Loaded() pass without looking
// at anything.
struct Core {
  Table<game::PlayerInitPrototype> PlayerInit;
  Table<game::RenQiDengJiPrototype> RenQiDengJi;
  Table<game::ZhiBoJianlevelPrototype> ZhiBoJianlevel;
  Table<game::SoundPrototype> Sound;
  Table<game::MusicPrototype> Music;
  Table<game::CoordinatePrototype> Coordinate;
  Table<game::ImpressionLablePrototype> ImpressionLable;
  Table<game::NumberConversionPrototype> NumberConversion;
  Table<game::NpcTypeConfigPrototype> NpcTypeConfig;
  Table<game::PiecePrototype> Piece;
  Table<game::AttributePrototype> Attribute;
  Table<game::LiBaoRewardPrototype> LiBaoReward;
  Table<game::FakeUserFirstNamePrototype> FakeUserFirstName;
  Table<game::FakeUserLastNamePrototype> FakeUserLastName;
  Table<game::TipsPrototype> Tips;
  Table<game::FansFormulaPrototype> FansFormula;
  Table<game::GuidePrototype> Guide;
  Table<game::TaskPrototype> Task;
  Table<game::AwardConfigPrototype> AwardConfig;
  Table<game::ClothesLevelPrototype> ClothesLevel;
  Table<game::BulletChatPrototype> BulletChat;
  Table<game::ZhiBoJianLiWuPrototype> ZhiBoJianLiWu;
  Table<game::FansTaskPrototype> FansTask;
};

// Tables of the other features that references point into.
struct Feature {
  Table<game::ChangeClothesPrototype> ChangeClothes;
  Table<game::SuitPrototype> Suit;
  Table<game::PlotConfigPrototype> PlotConfig;
  Table<game::SecConfigPrototype> SecConfig;
  Table<game::PointConfigPrototype> PointConfig;
  Table<game::ScheduleConfigPrototype> ScheduleConfig;
  Table<game::ScheduleChapConfigPrototype> ScheduleChapConfig;
  Table<game::SchedulePointConfigPrototype> SchedulePointConfig;
};

// The attributes whose display names the game shows in condition, reward and
// lock texts.
void NeedsName(const Core& c, Problems& p, std::string_view table, int id, const char* column, int idType) {
  // An undefined code is left to CheckIdType, which the award and upgrade checks call just before
  // this. Without the Attribute table nothing can be said about names.
  if (!c.Attribute.Loaded() || !game::IsDefinedIdType(idType)) return;
  // The IdType stands in the ID column and is not the row id that Table indexes, so Has() and
  // Find() would answer a different question. Hence the scan.
  for (const auto& row : c.Attribute) {
    if (row.ID == idType) return;
  }
  p.Add(table, id, column, "IdType " + std::to_string(idType) + " has no Attribute row, so its texts show no name");
}

// Faulty rows are reported but still enter the result, so the later checks can look units up and
// do not repeat the same fault for each amount.
Units ReadUnits(const Core& c, Problems& p) {
  Units units;
  const auto& t = c.NumberConversion;
  CheckIdsFromOne(t, p, "money operations scan the units by id from 1 and stop at a missing row");
  for (const auto& row : t) {
    // ChangeIntToString picks a unit by the number of thousand-steps (the
    // row id), the other operations by the exponent; both name the same unit
    // only when row k stands for 10^(3k).
    if (row.StfCountingMethod != 3 * row.Id()) {
      p.Add(t, row.Id(), "StfCountingMethod", std::to_string(row.StfCountingMethod) + " must be " +
                                                  std::to_string(3 * row.Id()) + " (three times the row id)");
    }
    // A money cell is split at this character, so a unit holding it could not be read back from
    // its own text.
    if (row.characterstring.find('|') != std::string::npos) {
      p.Add(t, row.Id(), "characterstring", Quote(row.characterstring) + " holds '|', the money separator");
    }
    // This test must come before the assignment below, or each row would find its own unit and be
    // reported. When two rows share a unit, the exponent of the later row stays in the map.
    if (units.ExponentOf.count(row.characterstring)) {
      p.Add(t, row.Id(), "characterstring", Quote(row.characterstring) + " is also the unit of another row");
    }
    units.ExponentOf[row.characterstring] = row.StfCountingMethod;
    units.Top = std::max(units.Top, row.StfCountingMethod);
  }
  return units;
}

// Checks the two level ladders, popularity and live room. In both the row id is the level and each
// row starts where the row before it ended, so that a number on the way up belongs to one level
// and falls into no hole.
void CheckLadders(const Core& c, Problems& p) {
  const auto& pop = c.RenQiDengJi;
  CheckIdsFromOne(pop, p, "the popularity level is the row id and levels rise one by one");
  std::map<int, std::string> rankNames;
  int lastRank = 0;
  // Rows are visited by id and not in file order, because each one is compared with the level
  // below it. A missing id ends the walk; CheckIdsFromOne has reported it already.
  for (int id = 1; id <= pop.Count(); ++id) {
    const auto* row = pop.Find(id);
    if (!row) break;
    if (row->renqixiaxian > row->renqishangxian) {
      p.Add(pop, id, "renqishangxian", "is below renqixiaxian");
    }
    // Level 1 normally has no row before it, so its bounds are compared only with each other.
    if (const auto* prev = pop.Find(id - 1)) {
      if (row->renqishangxian <= prev->renqishangxian) {
        p.Add(pop, id, "renqishangxian", "must rise with the level (row " + std::to_string(id - 1) + " needs " +
                                             std::to_string(prev->renqishangxian) + ")");
      }
      if (row->renqixiaxian != prev->renqishangxian) {
        p.Add(pop, id, "renqixiaxian", "must equal renqishangxian of row " + std::to_string(id - 1));
      }
    }
    // lastRank starts at 0, so the first row can only be rank 1. The ranks 1, 1, 2 pass, while 1,
    // 3 is reported at the second row. lastRank then takes the value found, so a further 3 is not
    // reported again.
    if (row->level < lastRank || row->level > lastRank + 1 || row->level < 1) {
      p.Add(pop, id, "level", "rank levels start at 1 and rise by at most one per row");
    }
    // The count test keeps operator[] from adding an empty name for a new rank. The emplace below
    // does not overwrite, so the first row of a rank sets the name that its later rows must
    // repeat.
    if (rankNames.count(row->level) && rankNames[row->level] != row->levelname) {
      p.Add(pop, id, "levelname", "differs from the name of rank level " + std::to_string(row->level));
    }
    rankNames.emplace(row->level, row->levelname);
    lastRank = row->level;
    if (row->manual != 0 && row->manual != 1) p.Add(pop, id, "manual", "must be 0 or 1");
    CheckAsset(p, pop.Name(), id, "Name", row->Name, false);
    CheckAsset(p, pop.Name(), id, "ResourcesName", row->ResourcesName, false);
  }

  const auto& live = c.ZhiBoJianlevel;
  CheckIdsFromOne(live, p, "the live-room level is the row id and levels rise one by one");
  for (int id = 1; id <= live.Count(); ++id) {
    const auto* row = live.Find(id);
    if (!row) break;
    // The likes bar divides by the width of the level.
    if (row->dianzanshangxian <= row->dianzanxiaxian) {
      p.Add(live, id, "dianzanshangxian", "must be above dianzanxiaxian");
    }
    if (const auto* prev = live.Find(id - 1)) {
      if (row->dianzanxiaxian != prev->dianzanshangxian) {
        p.Add(live, id, "dianzanxiaxian", "must equal dianzanshangxian of row " + std::to_string(id - 1));
      }
    }
    int fans = 0;
    // The cell is text, and CheckTips puts the same text into the formula of Tips row 7. A value
    // that is not a number would therefore spoil that result as well.
    if (!game::DataRowBase::TryParseInt(row->muqinghefensi, fans) || fans < 0) {
      p.Add(live, id, "muqinghefensi", Quote(row->muqinghefensi) + " is not a whole number");
    }
    if (row->Renqi < 0) p.Add(live, id, "Renqi", "is negative");
  }
}

// Checks the start values of a new player, which are read from row 1 alone; further rows of the
// table are not looked at.
void CheckPlayerInit(const Core& c, const Feature& f, Problems& p) {
  const auto& t = c.PlayerInit;
  if (!t.Loaded()) return;
  const auto* row = t.Find(1);
  if (!row) {
    p.AddTable(t.Name(), "has no row 1, the only row a new player reads");
    return;
  }
  // Start levels are row ids of the two ladders, so a level without a row would leave the player
  // on a step that does not exist.
  if (c.ZhiBoJianlevel.Loaded() && !c.ZhiBoJianlevel.Has(row->LivesLv)) {
    p.Add(t, 1, "LivesLv", "level " + std::to_string(row->LivesLv) + " has no ZhiBoJianlevel row");
  }
  if (c.RenQiDengJi.Loaded() && !c.RenQiDengJi.Has(row->PopularityLv)) {
    p.Add(t, 1, "PopularityLv", "level " + std::to_string(row->PopularityLv) + " has no RenQiDengJi row");
  }
  if (row->PhysicalStrength <= 0) p.Add(t, 1, "PhysicalStrength", "must be above 0");
  // The stamina clock divides the elapsed time by the interval.
  if (row->HuiFuJianGe <= 0) p.Add(t, 1, "HuiFuJianGe", "must be above 0 seconds");
  // Coins are a mantissa and a power of ten. From 1000 on, the amount belongs to the next unit:
  // 1500 with exponent 0 has to be written as 1.5 with exponent 3.
  if (row->Coin1 < 0 || row->Coin1 >= 1000) p.Add(t, 1, "Coin1", "a mantissa must lie in 0 .. below 1000");
  // The remainder test finds values between the thousand-steps, such as 4, which leaves 1. It lets
  // -3 through, because that leaves no remainder, so the sign needs its own test.
  if (std::fmod(row->Coin2, 3.0f) != 0 || row->Coin2 < 0) p.Add(t, 1, "Coin2", "an exponent must be 0, 3, 6, ...");
  const std::pair<const char*, int> levels[] = {{"HairLevel", row->HairLevel},         {"ClothesLevel", row->ClothesLevel},
                                                {"EarringsLevel", row->EarringsLevel}, {"NecklaceLevel", row->NecklaceLevel},
                                                {"SceneLevel", row->SceneLevel},       {"LightingLevel", row->LightingLevel}};
  for (const auto& [column, level] : levels) {
    if (level < 0) p.Add(t, 1, column, "is negative");
    // An item at level L reads row L + 1, and row L + 2 once upgraded.
    if (c.ClothesLevel.Loaded() && (!c.ClothesLevel.Has(level + 1) || !c.ClothesLevel.Has(level + 2))) {
      p.Add(t, 1, column, "level " + std::to_string(level) + " needs ClothesLevel rows " + std::to_string(level + 1) +
                              " and " + std::to_string(level + 2));
    }
  }
  if (f.ChangeClothes.Loaded()) {
    for (int skin : row->InitialSkinList) {
      if (!f.ChangeClothes.Has(skin)) p.Add(t, 1, "InitialSkin", "skin " + std::to_string(skin) + " has no ChangeClothes row");
    }
  }
}

// Checks the playback values of both tables, then looks at the story and schedule points that name
// a music or a voice by id.
void CheckSounds(const Core& c, const Feature& f, Problems& p) {
  for (const auto& row : c.Sound) {
    CheckAsset(p, c.Sound.Name(), row.Id(), "AssetName", row.AssetName, false);
    if (row.Volume < 0 || row.Volume > 1) p.Add(c.Sound, row.Id(), "Volume", "must lie in 0 .. 1");
    if (row.SpatialBlend < 0 || row.SpatialBlend > 1) p.Add(c.Sound, row.Id(), "SpatialBlend", "must lie in 0 .. 1");
    if (row.Pitch <= 0) p.Add(c.Sound, row.Id(), "Pitch", "must be above 0");
    if (row.Priority < 0 || row.Priority > 256) p.Add(c.Sound, row.Id(), "Priority", "must lie in 0 .. 256");
  }
  for (const auto& row : c.Music) {
    CheckAsset(p, c.Music.Name(), row.Id(), "AssetName", row.AssetName, false);
    if (row.Pitch <= 0) p.Add(c.Music, row.Id(), "Pitch", "must be above 0");
  }
  if (c.Music.Loaded() && !c.Music.Has(1)) p.AddTable(c.Music.Name(), "has no row 1, the music of the main form");
  // Music and voice ids named by the story and the schedules.
  auto music = [&](std::string_view table, int id, const char* column, int musicId) {
    // An id of 0 is passed over as naming no music. The voice ids further down follow the same
    // rule.
    if (musicId != 0 && c.Music.Loaded() && !c.Music.Has(musicId)) {
      p.Add(table, id, column, "music " + std::to_string(musicId) + " has no Music row");
    }
  };
  for (const auto& row : f.PointConfig) {
    music(f.PointConfig.Name(), row.Id(), "MusicId", row.MusicId);
    for (int sound : row.TalksSoundPathList) {
      if (sound != 0 && c.Sound.Loaded() && !c.Sound.Has(sound)) {
        p.Add(f.PointConfig, row.Id(), "NPCTalkSound", "sound " + std::to_string(sound) + " has no Sound row");
      }
    }
  }
  for (const auto& row : f.SchedulePointConfig) music(f.SchedulePointConfig.Name(), row.Id(), "MusicID", row.MusicID);
}

// Section and point ids of one ending tree.
struct TreeIds {
  std::set<int> Sections;
  std::set<int> Points;
};

// First collects which sections and points belong to each schedule and plot, then tests each
// Coordinate row against the tree its key names. At the end it looks the other way round, for
// schedules and plots that have no row.
void CheckCoordinate(const Core& c, const Feature& f, Problems& p) {
  const auto& t = c.Coordinate;
  CheckIdsFromOne(t, p, "the works page and the story map walk the ids 1 to the row count");
  std::map<int, TreeIds> schedules;  // 6001 schedules by PlotId
  for (const auto& s : f.ScheduleConfig) {
    // Schedules of the other kinds are left out of the map, so a works row that names one of them
    // is reported just like one that names no schedule at all.
    if (s.Type != static_cast<int>(IdType::Annunciate_WorkS)) continue;
    TreeIds ids;
    for (int sec : s.SectionList) {
      ids.Sections.insert(sec);
      // The chapter rows are matched by their SecId column and not by row id. If several rows
      // carry the same section, their points are put together.
      for (const auto& chap : f.ScheduleChapConfig) {
        if (chap.SecId == sec) ids.Points.insert(chap.PointsList.begin(), chap.PointsList.end());
      }
    }
    schedules[s.PlotId] = ids;
  }
  std::map<int, TreeIds> plots;
  // The lowest PlotId counts as the prologue and is excused from needing a map row. With the plots
  // 1, 2 and 3, only 2 and 3 must have one. The start value of the largest int lets the first plot
  // win the comparison.
  int prologue = std::numeric_limits<int>::max();
  for (const auto& plot : f.PlotConfig) {
    TreeIds ids;
    for (int sec : plot.SectionsList) {
      ids.Sections.insert(sec);
      for (const auto& s : f.SecConfig) {
        if (s.SecId == sec) ids.Points.insert(s.PointsList.begin(), s.PointsList.end());
      }
    }
    plots[plot.PlotId] = ids;
    prologue = std::min(prologue, plot.PlotId);
  }
  // Story keys are compared among themselves, and the keys of the remaining kinds share the set
  // named other. Works keys are also kept in a set of their own, which the closing loop needs to
  // find schedules without a row.
  std::set<int> works, story, other;
  for (const auto& row : t) {
    const int id = row.Id();
    if (row.typeList.empty()) {
      p.Add(t, id, "type", "is empty; it needs a kind and a key");
      continue;
    }
    const int kind = row.typeList[0];
    const bool isWorks = kind == static_cast<int>(IdType::Annunciate_WorkS);
    const bool isStory = kind == static_cast<int>(IdType::SpuerLiveGift);
    // Rows of these two kinds must have exactly a kind and a key. Leaving early keeps a malformed
    // key out of the sets and away from the tree lookups.
    if ((isWorks || isStory) && row.typeList.size() != 2) {
      p.Add(t, id, "type", Quote(row.type) + " needs the kind and one key");
      continue;
    }
    // Only rows of the remaining kinds can get here without a key. They read as key 0, so two of
    // them count as rows with the same key.
    const int key = row.typeList.size() > 1 ? row.typeList[1] : 0;
    auto& seen = isStory ? story : other;
    if (!seen.insert(key).second) p.Add(t, id, "type", "key " + std::to_string(key) + " has another row of the same list");
    if (isWorks && !works.insert(key).second) {
      p.Add(t, id, "type", "schedule " + std::to_string(key) + " has another works row");
    }
    // The tree stays null when the key is unknown or its table is not loaded. The section and
    // point tests are then skipped, so one wrong key does not make each id in the row a finding.
    const TreeIds* tree = nullptr;
    if (isWorks && f.ScheduleConfig.Loaded()) {
      auto it = schedules.find(key);
      if (it == schedules.end()) {
        p.Add(t, id, "type", "schedule " + std::to_string(key) + " is not an S-class (6001) ScheduleConfig row");
      } else {
        tree = &it->second;
      }
    }
    if (isStory && f.PlotConfig.Loaded()) {
      auto it = plots.find(key);
      if (it == plots.end()) {
        p.Add(t, id, "type", "plot " + std::to_string(key) + " has no PlotConfig row");
      } else {
        tree = &it->second;
      }
    }
    for (const auto& item : row.BarCoordinatesList) {
      auto node = game::CoordinatePrototype::ParseSectionNode(item);
      if (tree && !tree->Sections.count(node.SectionId)) {
        p.Add(t, id, "BarCoordinates", "section " + std::to_string(node.SectionId) + " is not a section of this tree");
      }
    }
    // Both marker columns go through the same test; the choice flag is handed on to
    // ParsePointMarker to tell the two formats apart.
    auto markers = [&](const std::vector<std::string>& items, const char* column, bool choice) {
      for (const auto& item : items) {
        auto marker = game::CoordinatePrototype::ParsePointMarker(item, choice);
        for (int point : marker.PointIds) {
          if (tree && !tree->Points.count(point)) {
            p.Add(t, id, column, "point " + std::to_string(point) + " is not a point of this tree");
          }
        }
      }
    };
    markers(row.ReviewPointCellInfoList, "ReviewPointCellInfo", false);
    markers(row.ReviewChoiseCellInfoList, "ReviewChoiseCellInfo", true);
    CheckAsset(p, t.Name(), id, "path", row.path, true);
    if (isWorks || isStory) {
      // Final-ending nodes stand under the endings of a schedule's last sections.
      std::set<int> finalEnds;
      if (isWorks) {
        for (const auto& chap : f.ScheduleChapConfig) {
          if (tree && tree->Sections.count(chap.SecId) && chap.NextSecList.empty()) {
            finalEnds.insert(chap.endsIDList.begin(), chap.endsIDList.end());
          }
        }
      }
      CheckTreeLayout(row, isWorks ? TreeKind::Works : TreeKind::StoryMap, finalEnds, p);
    }
  }
  // Without the Coordinate table both sets are empty, and the loops below would report each
  // schedule and plot as lacking a row.
  if (!t.Loaded()) return;
  // Every S-class schedule unfolds into its tree, and every chapter after the
  // prologue has a map tab.
  for (const auto& [plotId, ids] : schedules) {
    if (!works.count(plotId)) p.AddTable(t.Name(), "S-class schedule " + std::to_string(plotId) + " has no 6001 row");
  }
  for (const auto& [plotId, ids] : plots) {
    if (plotId != prologue && !story.count(plotId)) {
      p.AddTable(t.Name(), "plot " + std::to_string(plotId) + " has no 7001 story-map row");
    }
  }
}

// In both bound lists the second number is the bound, so the length is tested before index 1 is
// read. The same holds for the reward, which is a pair of kind and amount.
void CheckTitles(const Core& c, Problems& p) {
  const auto& t = c.ImpressionLable;
  for (const auto& row : t) {
    const int id = row.Id();
    if (row.qujian < 1 || row.qujian > 6) p.Add(t, id, "qujian", "condition kind must lie in 1 .. 6");
    if (row.xiaxianList.size() < 2) p.Add(t, id, "xiaxian", "needs two integers, the second the lower bound");
    // Only condition kind 2 needs an upper bound. The two bounds are compared when both lists are
    // long enough, and equal bounds pass as a range of a single value.
    if (row.qujian == 2) {
      if (row.shangxianList.size() < 2) {
        p.Add(t, id, "shangxian", "a public-praise title needs two integers, the second the upper bound");
      } else if (row.xiaxianList.size() >= 2 && row.xiaxianList[1] > row.shangxianList[1]) {
        p.Add(t, id, "shangxian", "the upper bound is below the lower bound");
      }
    }
    if (row.unlockrewardList.size() < 2) {
      p.Add(t, id, "unlockreward", "needs an IdType code and an amount");
    } else {
      CheckIdType(p, t.Name(), id, "unlockreward", row.unlockrewardList[0]);
      if (row.unlockrewardList[1] <= 0) p.Add(t, id, "unlockreward", "the amount must be above 0");
    }
    if (row.message.empty()) p.Add(t, id, "message", "is empty");
  }
}

// Collects the NPCID of each row first, because the speakers in the story and schedule points are
// looked up in that set and not by row id.
void CheckNpcs(const Core& c, const Feature& f, Problems& p) {
  const auto& t = c.NpcTypeConfig;
  std::set<int> npcIds;
  for (const auto& row : t) {
    if (!npcIds.insert(row.NPCID).second) p.Add(t, row.Id(), "NPCID", std::to_string(row.NPCID) + " is also the NPCID of another row");
    if (row.NPCID < 1) p.Add(t, row.Id(), "NPCID", "NPC type t has NPCID t + 1, so it must be at least 1");
    CheckAsset(p, t.Name(), row.Id(), "NpcIcon", row.NpcIcon, true);
    CheckAsset(p, t.Name(), row.Id(), "NpcDrawImage", row.NpcDrawImage, true);
  }
  // With no NPC table the set is empty and each speaker of each point would be reported.
  if (!t.Loaded()) return;
  auto speaker = [&](std::string_view table, int id, int code) {
    // Speaker codes count from 0 and NPCID from 1: code 0 needs a row with NPCID 1, code 4 one
    // with NPCID 5.
    if (!npcIds.count(code + 1)) {
      p.Add(table, id, "NPCName", "speaker " + std::to_string(code) + " has no NpcTypeConfig row with NPCID " + std::to_string(code + 1));
    }
  };
  for (const auto& row : f.PointConfig) {
    for (int code : row.NpcNames) speaker(f.PointConfig.Name(), row.Id(), code);
  }
  for (const auto& row : f.SchedulePointConfig) {
    for (int code : row.NpcNames) speaker(f.SchedulePointConfig.Name(), row.Id(), code);
  }
}

// Checks the exchange bands, and that each fragment type given out can be spent on a Suit row.
void CheckPieces(const Core& c, const Feature& f, Problems& p) {
  const auto& t = c.Piece;
  std::set<int> suitTypes;
  for (const auto& s : f.Suit) suitTypes.insert(s.PieceType);
  // The first band in table order that holds the exchange count wins, so
  // bands must follow each other without overlap; a gap would stop the
  // exchange until the count passes it, which never happens.
  int next = 0;
  // A band includes both of its ends. A first row 0 .. 9 sets next to 10, so the second row must
  // start at 10; 9 would overlap and 11 would leave a gap.
  for (const auto& row : t) {
    if (row.LimitDown > row.LimitUp) p.Add(t, row.Id(), "LimitUp", "is below LimitDown");
    if (row.LimitDown != next) {
      p.Add(t, row.Id(), "LimitDown", "must be " + std::to_string(next) + " so the bands follow each other from 0");
    }
    // The expected start follows this row's own end even if its beginning was wrong, so a single
    // bad cell gives one finding and not one for each band after it.
    next = row.LimitUp + 1;
    if (row.type < 1) p.Add(t, row.Id(), "type", "0 means no fragment");
    if (f.Suit.Loaded() && !suitTypes.count(row.type)) {
      p.Add(t, row.Id(), "type", "fragment type " + std::to_string(row.type) + " is spent by no Suit row");
    }
  }
}

// Award and condition lines all over the game show each key's name.
void CheckShownKeys(const Core& c, const Feature& f, Problems& p) {
  auto keys = [&](std::string_view table, int id, const char* column, const std::map<IdType, int>& cell) {
    for (const auto& [kind, amount] : cell) {
      // Favour is left out here, so an award or condition cell may hold it without an Attribute
      // row.
      if (kind != IdType::NPCFavor) NeedsName(c, p, table, id, column, static_cast<int>(kind));
    }
  };
  for (const auto& row : f.ScheduleConfig) {
    keys(f.ScheduleConfig.Name(), row.Id(), "Condition", row.ConditonDic);
    keys(f.ScheduleConfig.Name(), row.Id(), "Award", row.AwardDic);
  }
  for (const auto& row : f.ScheduleChapConfig) keys(f.ScheduleChapConfig.Name(), row.Id(), "Award", row.AwardDic);
  for (const auto& row : f.SchedulePointConfig) keys(f.SchedulePointConfig.Name(), row.Id(), "Award", row.AwardList);
  for (const auto& row : f.PlotConfig) keys(f.PlotConfig.Name(), row.Id(), "Award", row.AwardDic);
  for (const auto& row : f.SecConfig) {
    keys(f.SecConfig.Name(), row.Id(), "Award", row.AwardDic);
    keys(f.SecConfig.Name(), row.Id(), "Condition", row.ConditionList);
  }
  for (const auto& row : f.PointConfig) keys(f.PointConfig.Name(), row.Id(), "Award", row.AwardList);
}

// Two columns must not be confused: row.Id() numbers the row, while row.ID holds the IdType whose
// name the row gives.
void CheckAttributes(const Core& c, Problems& p) {
  const auto& t = c.Attribute;
  std::set<int> seen;
  for (const auto& row : t) {
    CheckIdType(p, t.Name(), row.Id(), "ID", row.ID);
    // NeedsName is content with the first row that has the ID, so it would not notice a second
    // one. It is caught here.
    if (!seen.insert(row.ID).second) p.Add(t, row.Id(), "ID", "IdType " + std::to_string(row.ID) + " has another row");
    if (row.Option.empty()) p.Add(t, row.Id(), "Option", "is empty");
  }
}

// An entry's number and text mean different things depending on the kind: coins have an amount and
// a unit, skins have the id of a clothes row, and the rest have an amount.
void CheckGiftPacks(const Core& c, const Feature& f, const Units& units, Problems& p) {
  const auto& t = c.LiBaoReward;
  for (const auto& row : t) {
    for (const auto& [kind, entries] : row.RewardList()) {
      const int k = static_cast<int>(kind);
      CheckIdType(p, t.Name(), row.Id(), "Reward", k);
      for (const auto& [key, text] : entries) {
        if (kind == IdType::GOLDCOIN) {
          int exponent = 0;
          if (key <= 0) p.Add(t, row.Id(), "Reward", "coins need an amount above 0");
          // Only the existence of the unit matters here and the exponent is thrown away. An empty
          // unit passes, since Units::Find reads it as exponent 0.
          if (c.NumberConversion.Loaded() && !units.Find(text, exponent)) {
            p.Add(t, row.Id(), "Reward", "coin unit " + Quote(text) + " has no NumberConversion row");
          }
        } else if (k >= static_cast<int>(IdType::HairSkin) && k <= static_cast<int>(IdType::HairAccessorySkin)) {
          // Here the number is a ChangeClothes id and not an amount. The kinds are recognised as
          // one range of IdType values from HairSkin to HairAccessorySkin, so a new kind numbered
          // between those two would be treated as clothes as well.
          if (f.ChangeClothes.Loaded() && !f.ChangeClothes.Has(key)) {
            p.Add(t, row.Id(), "Reward", "clothes " + std::to_string(key) + " has no ChangeClothes row");
          }
        } else if (key <= 0) {
          p.Add(t, row.Id(), "Reward", "IdType " + std::to_string(k) + " needs an amount above 0");
        }
      }
    }
  }
}

// Names are picked by a random id, so a gap in the ids would give a speaker without a name.
void CheckNames(const Core& c, Problems& p) {
  // The live room's chat draws its names from at least this many rows.
  CheckIdsFromOne(c.FakeUserFirstName, p, "names are drawn by an id from 1 to the row count");
  CheckIdsFromOne(c.FakeUserLastName, p, "names are drawn by an id from 1 to the row count");
  // The Loaded() test matters because an unreadable table counts 0 rows and would also be reported
  // as too short.
  if (c.FakeUserFirstName.Loaded() && c.FakeUserFirstName.Count() < 25) {
    p.AddTable(c.FakeUserFirstName.Name(), "needs at least 25 rows for the live-room chat");
  }
  if (c.FakeUserLastName.Loaded() && c.FakeUserLastName.Count() < 50) {
    p.AddTable(c.FakeUserLastName.Name(), "needs at least 50 rows for the live-room chat");
  }
  for (const auto& row : c.FakeUserFirstName) {
    if (row.FakeUserFirstName.empty()) p.Add(c.FakeUserFirstName, row.Id(), "FakeUserFirstName", "is empty");
  }
  for (const auto& row : c.FakeUserLastName) {
    if (row.FakeUserLastName.empty()) p.Add(c.FakeUserLastName, row.Id(), "FakeUserLastName", "is empty");
  }
}

// The rows of Tips are single constants, each read by its fixed id, so the rules are given for
// each id and not for a column.
void CheckTips(const Core& c, const Feature& f, Problems& p) {
  const auto& t = c.Tips;
  if (!t.Loaded()) return;
  // A missing row reads as 0 without a word, so every constant the game
  // reads must be there.
  for (int id : {1, 2, 3, 4, 5, 6, 7, 8, 10}) {
    // Id 9 is not in the list, so its absence is no finding.
    if (!t.Has(id)) p.Add(t, id, "Id", "missing; the game reads this constant");
  }
  // A missing row is passed over here, because the loop above has reported it.
  auto positive = [&](int id) {
    if (const auto* row = t.Find(id); row && row->number <= 0) p.Add(t, id, "number", "must be above 0");
  };
  // Rows 3, 7 and 8 are not in this list, as each has a rule of its own below: a percentage, a
  // formula and a fragment type.
  for (int id : {1, 2, 4, 5, 6, 10}) positive(id);
  if (const auto* row = t.Find(3); row && (row->number < 0 || row->number > 100)) {
    p.Add(t, 3, "number", "a chance in percent must lie in 0 .. 100");
  }
  if (const auto* row = t.Find(7)) {
    // This is tested apart from the evaluation, because a formula without the placeholder can
    // still give a number, but the same one for each celebrity.
    if (row->formal.find("{0}") == std::string::npos) {
      p.Add(t, 7, "formal", "the formula needs the placeholder {0} for the celebrity's fans");
    }
    for (const auto& level : c.ZhiBoJianlevel) {
      // The formula is worked out with the fans text of each live-room level in place of {0}, so a
      // formula that fails for some levels only is found too.
      auto result = sl::expr::Evaluate(row->formal, {sl::expr::FillArg(level.muqinghefensi)});
      if (!result.ok || !result.value.IsNumber()) {
        p.Add(t, 7, "formal", Quote(row->formal) + " with ZhiBoJianlevel row " + std::to_string(level.Id()) +
                                  " does not give a number: " + result.message);
        // One finding is enough: a broken formula would most likely fail in the same way for the
        // levels that follow.
        break;
      }
    }
  }
  if (const auto* row = t.Find(8); row && f.Suit.Loaded()) {
    bool spent = false;
    // Two conditions must meet in the same Suit row: it is of type 6 and it takes the fragment
    // type that this constant names.
    for (const auto& s : f.Suit) spent = spent || (s.Type == 6 && s.PieceType == row->number);
    if (!spent) p.Add(t, 8, "number", "fragment type " + std::to_string(row->number) + " is not spent by suit 6");
  }
}

// The table holds two kinds of rows, told apart by position alone. With 10 rows, ids 1 to 6 are
// brackets and 7 to 10 are weights, so adding a row at the end shifts which rows count as weights.
void CheckFansFormula(const Core& c, Problems& p) {
  const auto& t = c.FansFormula;
  CheckIdsFromOne(t, p, "the last four ids carry the attribute weights");
  if (!t.Loaded()) return;
  const int n = t.Count();
  if (n < 5) {
    p.AddTable(t.Name(), "needs the four weight rows and at least one public-praise bracket");
    return;
  }
  // Brackets in id order must follow each other: a public praise outside
  // every bracket shows 0 fans. New players start at 0, and praise falls
  // below it.
  bool first = true;
  int next = 0;
  bool coversZero = false, coversMinusOne = false;
  for (int id = 1; id <= n - 4; ++id) {
    const auto* row = t.Find(id);
    // With a gap in the ids nothing reliable can be said about the coverage, so the check ends
    // here. CheckIdsFromOne has named the missing id.
    if (!row) return;
    if (row->Wom1 > row->wom2) p.Add(t, id, "wom2", "is below Wom1");
    if (!first && row->Wom1 != next) p.Add(t, id, "Wom1", "must be " + std::to_string(next) + " to follow the bracket before");
    if (row->Magnification <= 0) p.Add(t, id, "Magnification", "a bracket's factor must be above 0");
    // The values 0 and -1 are looked for separately, because they may lie in different brackets,
    // such as -100 .. -1 and 0 .. 49.
    coversZero = coversZero || (row->Wom1 <= 0 && 0 <= row->wom2);
    coversMinusOne = coversMinusOne || (row->Wom1 <= -1 && -1 <= row->wom2);
    // The upper end belongs to the bracket, so one that ends at 49 must be followed by one that
    // starts at 50.
    next = row->wom2 + 1;
    first = false;
  }
  if (!coversZero || !coversMinusOne) p.AddTable(t.Name(), "the brackets must hold the public praise values -1 and 0");
  for (int id = n - 3; id <= n; ++id) {
    // A weight may be 0, which takes its attribute out of the sum, while a bracket's factor must
    // be above 0.
    if (const auto* row = t.Find(id); row && row->Magnification < 0) p.Add(t, id, "Magnification", "a weight must not be negative");
  }
}

// Follows the tutorial from step 1 to learn which steps a player can reach, then tests each row,
// including those the chain does not touch.
void CheckGuide(const Core& c, Problems& p) {
  const auto& t = c.Guide;
  if (!t.Loaded()) return;
  if (!t.Has(1)) {
    p.AddTable(t.Name(), "has no step 1, the first step of a new player");
    return;
  }
  std::set<int> reached;
  // The walk ends at a NextId of 0, at a step without a row or at a step already seen. A missing
  // step is not reported here but by the row loop, which knows the row that named it.
  for (int id = 1; id != 0;) {
    const auto* row = t.Find(id);
    if (!row) break;
    // Without this test a chain such as 1, 2, 1 would never end. The insert fails at the second
    // visit to step 1, and that step is reported.
    if (!reached.insert(id).second) {
      p.Add(t, id, "NextId", "the chain returns to step " + std::to_string(id));
      break;
    }
    id = row->NextId;
  }
  for (const auto& row : t) {
    const int id = row.Id();
    if (!reached.count(id)) p.Add(t, id, "Id", "the chain from step 1 never reaches this step");
    if (row.NextId != 0 && !t.Has(row.NextId)) {
      p.Add(t, id, "NextId", "step " + std::to_string(row.NextId) + " does not exist");
    }
    // Open forms offer the next step only while a row CurrentGuideId + 1
    // exists, and clicks read that row, so the chain runs through
    // consecutive ids.
    if (row.NextId != 0 && row.NextId != id + 1) p.Add(t, id, "NextId", "must be " + std::to_string(id + 1) + " or 0");
    if (row.MaskType < 1 || row.MaskType > 5) p.Add(t, id, "MaskType", "must lie in 1 .. 5");
    // A click outside the target of a type 4 step reads the condition's
    // attribute and minimum.
    if (row.Type == 4 && !row.HasCondition()) p.Add(t, id, "Condition", "a type 4 step needs an IdType and a minimum");
    // HasCondition() must be asked first, since ConditionList may have no element 0 in a row
    // without a condition.
    if (row.HasCondition()) {
      CheckIdType(p, t.Name(), id, "Condition", row.ConditionList[0]);
    }
  }
}

// The forms that exist, by the label of their tutorial steps (column 0 of
// Guide, "主界面:通告按钮"), with the layouts whose GuideTarget ids the
// steps point at, and the ids their cells place at run time (GetMoneyCell's
// upgrade anchors). A step of a form not listed here belongs to a form not
// built yet and is checked when that form comes.
struct GuideForm {
  // CheckGuideTargets adds a colon to the label and compares it with the start of a step's first
  // cell.
  const char* label;
  // Paths below Assets/GameResources/. A step is satisfied when one of these layouts holds its
  // target.
  std::vector<const char*> layouts;
  // These ids count as present without being found in a layout file.
  std::set<int> placedAtRunTime;
};

const std::vector<GuideForm>& GuideForms() {
  static const std::vector<GuideForm> forms = {
      {"主界面", {"UI/UIPanel/MainUI.json", "UI/UICell/GetMoneyCell.json"}, {8, 9, 10, 11}},
  };
  return forms;
}

// Walks a layout tree from the given node down and adds the target ids to the set, which is not
// cleared, so several layouts can be gathered into one. Parts of an unexpected shape are passed
// over without a finding.
void CollectGuideTargets(const sl::json::Json& node, std::set<int>& ids) {
  if (!node.is_object()) return;
  if (auto comps = node.find("components"); comps != node.end() && comps->is_array()) {
    for (const auto& comp : *comps) {
      if (!comp.is_object()) continue;
      auto type = comp.find("type");
      auto id = comp.find("TargetId");
      // The order of these tests matters: each entry is known to exist and to have the right type
      // before its value is taken out.
      if (type != comp.end() && type->is_string() && type->get<std::string>() == "GuideTarget" && id != comp.end() &&
          id->is_number_integer()) {
        ids.insert(id->get<int>());
      }
    }
  }
  if (auto children = node.find("children"); children != node.end() && children->is_array()) {
    for (const auto& child : *children) CollectGuideTargets(child, ids);
  }
}

// Every step of a form that exists points at a target that form carries: a
// step without one stops the tutorial for good ("没有找到TargetId=1的物体！").
void CheckGuideTargets(const std::string& root, const Core& c, Problems& p) {
  const auto& t = c.Guide;
  if (!t.Loaded()) return;
  // The label stands in the cell before the first tab, so the text of the table is read again line
  // by line. For a line that starts with "主界面:通告按钮", a tab and 12, the label is the first part and
  // the id is 12.
  std::ifstream in(TablePath(root, t.Name()), std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    const std::string label = line.substr(0, tab);
    const size_t end = line.find('\t', tab + 1);
    // The id lies between the first two tabs: with tabs at 5 and 8 the part taken starts at 6 and
    // is 2 characters long. If there is no second tab, the rest of the line is the id.
    const auto id = sl::ParseInt(line.substr(tab + 1, end == std::string::npos ? std::string::npos : end - tab - 1));
    if (!id) continue;
    for (const GuideForm& form : GuideForms()) {
      // Calling rfind from position 0 tests only the start of the label. The colon keeps a form
      // from claiming the steps of another form whose name merely begins with the same text.
      if (label.rfind(std::string(form.label) + ":", 0) != 0) continue;
      // Starting from the ids placed at run time lets their steps pass, as no layout file can show
      // them.
      std::set<int> ids = form.placedAtRunTime;
      bool anyLayout = false;
      for (const char* layout : form.layouts) {
        std::ifstream file(root + "/Assets/GameResources/" + layout, std::ios::binary);
        // A layout that is not there is passed over. If none of a form's layouts exists, anyLayout
        // stays false and its steps are not judged, so a content folder that holds only tables
        // gets no findings here.
        if (!file) continue;
        anyLayout = true;
        std::stringstream text;
        text << file.rdbuf();
        // The parser throws on bad text. Turning that into a finding lets the remaining layouts,
        // steps and checks run.
        try {
          CollectGuideTargets(sl::json::Parse(text.str()), ids);
        } catch (const std::exception& e) {
          p.AddTable(layout, std::string("does not parse: ") + e.what());
        }
      }
      if (anyLayout && !ids.count(*id)) {
        p.Add(t, *id, "Id", "no layout of " + std::string(form.label) + " carries GuideTarget " + std::to_string(*id));
      }
    }
  }
}

// Works in three parts: the chain of tasks from task 1, the cells of each task, and the awards
// that tasks point to. A missing task 1 skips only the chain, since the cells can still be judged.
void CheckTasks(const Core& c, const Feature& f, Problems& p) {
  const auto& t = c.Task;
  if (!t.Loaded()) return;
  if (!t.Has(1)) {
    p.AddTable(t.Name(), "has no task 1, where the chain starts");
  } else {
    std::set<int> reached;
    // The same kind of walk as in CheckGuide, stopping at 0, at a missing task or at a repeat.
    // Unlike tutorial steps, tasks may jump to any existing id.
    for (int id = 1; id != 0;) {
      const auto* row = t.Find(id);
      if (!row) break;
      if (!reached.insert(id).second) {
        p.Add(t, id, "NextID", "the chain returns to task " + std::to_string(id));
        break;
      }
      id = row->NextID;
    }
    for (const auto& row : t) {
      if (!reached.count(row.Id())) p.Add(t, row.Id(), "Id", "the chain from task 1 never reaches this task");
    }
  }
  // Tasks name plots and sections by these columns and not by row id, so the numbers are gathered
  // for lookup.
  std::set<int> plotIds, secIds;
  for (const auto& plot : f.PlotConfig) plotIds.insert(plot.PlotId);
  for (const auto& sec : f.SecConfig) secIds.insert(sec.SecId);
  for (const auto& row : t) {
    const int id = row.Id();
    if (row.NextID != 0 && !t.Has(row.NextID)) p.Add(t, id, "NextID", "task " + std::to_string(row.NextID) + " does not exist");
    if (c.AwardConfig.Loaded() && !c.AwardConfig.Has(row.RewardID)) {
      p.Add(t, id, "RewardID", "award " + std::to_string(row.RewardID) + " has no AwardConfig row");
    }
    if (row.Stype < 1 || row.Stype > 12) p.Add(t, id, "Stype", "must be a task kind 1 .. 12");
    if (row.Aid < 1) p.Add(t, id, "Aid", "the target must be at least 1");
    if (row.Type != 0 && row.Type != 1) p.Add(t, id, "Type", "must be 0 or 1");
    if (row.RewardTime < 0) p.Add(t, id, "RewardTime", "must not be negative");
    if (row.Stype == 2 && row.Conditions != 0 &&
        (row.Conditions < static_cast<int>(IdType::Annunciate_WorkS) || row.Conditions > static_cast<int>(IdType::Annunciate_Course))) {
      p.Add(t, id, "Conditions", "a schedule task counts schedule kinds 6001 .. 6006, or 0 for any");
    }
    if (row.Stype == 10 && row.Conditions != 0 && row.Conditions != static_cast<int>(IdType::SpuerLiveGift) &&
        row.Conditions != static_cast<int>(IdType::NormalLiveGift)) {
      p.Add(t, id, "Conditions", "a gift task counts 7001, 7002, or 0 for any gift");
    }
    // A task of kind 1 names a plot in one column and a section in the other. Each is looked up by
    // itself; whether the section belongs to that plot is not tested.
    if (row.Stype == 1) {
      if (f.PlotConfig.Loaded() && !plotIds.count(row.Conditions)) {
        p.Add(t, id, "Conditions", "plot " + std::to_string(row.Conditions) + " has no PlotConfig row");
      }
      if (f.SecConfig.Loaded() && !secIds.count(row.AncillaryConditions)) {
        p.Add(t, id, "AncillaryConditions", "section " + std::to_string(row.AncillaryConditions) + " has no SecConfig row");
      }
    }
  }
  std::set<int> npcIds;
  for (const auto& npc : c.NpcTypeConfig) npcIds.insert(npc.NPCID);
  for (const auto& row : c.AwardConfig) {
    const int id = row.Id();
    for (const auto& [kind, amount] : row.AwardList) {
      const int k = static_cast<int>(kind);
      CheckIdType(p, c.AwardConfig.Name(), id, "AwardListStr", k);
      NeedsName(c, p, c.AwardConfig.Name(), id, "AwardListStr", k);
      // The NPC type is excused because its value is a code that starts at 0, not an amount: type
      // 0 stands for NPCID 1.
      if (amount <= 0 && kind != IdType::NPCType) p.Add(c.AwardConfig, id, "AwardListStr", "IdType " + std::to_string(k) + " needs an amount above 0");
    }
    const bool type = row.AwardList.count(IdType::NPCType) != 0;
    const bool favour = row.AwardList.count(IdType::NPCFavor) != 0;
    // An award that has just one of the two is reported: favour needs to know whose it is, and a
    // type without favour gives nothing.
    if (type != favour) p.Add(c.AwardConfig, id, "AwardListStr", "2001 (NPC type) and 2002 (favour) go together");
    // The test of type must come first, because at() throws when the key is not in the map.
    if (type && c.NpcTypeConfig.Loaded() && !npcIds.count(row.AwardList.at(IdType::NPCType) + 1)) {
      p.Add(c.AwardConfig, id, "AwardListStr", "NPC type " + std::to_string(row.AwardList.at(IdType::NPCType)) + " has no NpcTypeConfig row");
    }
  }
}

// Whether an upgrade condition can ever hold, and whether it can never hold.
struct Reach {
  int TopLive = 0;
  int TopPopularity = 0;
  int TopItemLevel = 0;
};

// Relies on the six item levels having neighbouring values in IdType, from HairLevel to
// LightingLevel.
bool IsItemLevel(int idType) {
  return idType >= static_cast<int>(IdType::HairLevel) && idType <= static_cast<int>(IdType::LightingLevel);
}

// Answers true only when the condition asks for more than the ceiling. With a top live-room level
// of 30, asking for 30 gives false and asking for 31 gives true. A kind that has no ceiling here
// gives false, so the caller treats it as possible.
bool CanNeverHold(const std::vector<int>& cond, const Reach& r) {
  if (cond.size() != 2) return false;
  if (cond[0] == static_cast<int>(IdType::LivesLv)) return cond[1] > r.TopLive;
  if (cond[0] == static_cast<int>(IdType::PopularityLv)) return cond[1] > r.TopPopularity;
  if (IsItemLevel(cond[0])) return cond[1] > r.TopItemLevel;
  return false;
}

// Goes through the table item by item and, for each item, level by level, so that a row can be
// compared with the row before it. The six items have the same rules but different columns, and
// the name lists below exist only to name the right column in a finding.
void CheckClothesLevel(const Core& c, const Units& units, Problems& p) {
  const auto& t = c.ClothesLevel;
  CheckIdsFromOne(t, p, "an item at level L reads row L + 1");
  if (!t.Loaded()) return;
  const int n = t.Count();
  if (n < 101) p.AddTable(t.Name(), "needs at least 101 rows: 100 levels per item and the row above the top");
  // The order of these lists is hair, clothes, earrings, necklace, scene, lighting. It must match
  // the item index used for Item(), CostList, IncomeList and ConditionList, or a finding would
  // name the wrong column.
  static const char* kCost[] = {"fashixiaohaojinqian", "yifuxiaohaojinqian", "erhuanxiaohaojinqian",
                                "xianglianxiaohaojinqian", "changjingxiaohaojinqian", "guangxiaoxiaohaojinqian"};
  static const char* kIncome[] = {"fashitigongjinqian", "yifutigongjinqian", "erhuantigongjinqian",
                                  "xiangliantigongjinqian", "changjingtigongjinqian", "guangxiaotigongjinqian"};
  static const char* kCond[] = {"fashijiesuo", "yifujiesuo", "erhuanjiesuo", "xianglianjiesuo", "changjingjiesuo", "guangxiaojiesuo"};
  static const char* kMilestone[] = {"UnlockLevel1", "UnlockLevel2", "UnlockLevel3", "UnlockLevel4", "UnlockLevel5", "UnlockLevel6"};
  // This list has one name fewer than the others, so the sixth item must have a null Icon; the
  // test of block.Icon below is what keeps the index within the list.
  static const char* kIcon[] = {"HairIcon", "ClothesIcon", "EarringIcon", "NecklaceIcon", "BgIcon"};
  // An item rises to level N - 1 at most: the top row must hold it there.
  Reach reach{c.ZhiBoJianlevel.MaxId(), c.RenQiDengJi.MaxId(), n - 1};
  int topCost = 0, topIncome = 0;
  for (int item = 0; item < game::ClothesLevelPrototype::kItemCount; ++item) {
    // These start values lie below anything a row can hold, so the first row of each item passes
    // the comparisons. They are set anew for each item, because the items do not have to cost or
    // earn alike.
    double lastCost = -std::numeric_limits<double>::infinity();
    double lastIncome = -std::numeric_limits<double>::infinity();
    int lastMin = std::numeric_limits<int>::min();
    for (int id = 1; id <= n; ++id) {
      const auto* row = t.Find(id);
      if (!row) break;
      auto block = row->Item(item);
      int costExp = 0, incomeExp = 0;
      const auto& cost = row->CostList[item];
      const auto& income = row->IncomeList[item];
      // An unknown unit leaves the exponent at 0. The amounts are still compared, so such a cell
      // can also be reported as lying below the level before.
      bool costUnit = units.Find(cost.Unit, costExp);
      bool incomeUnit = units.Find(income.Unit, incomeExp);
      if (c.NumberConversion.Loaded() && !costUnit) p.Add(t, id, kCost[item], "unit " + Quote(cost.Unit) + " has no NumberConversion row");
      if (c.NumberConversion.Loaded() && !incomeUnit) p.Add(t, id, kIncome[item], "unit " + Quote(income.Unit) + " has no NumberConversion row");
      if (cost.Mantissa < 0 || cost.Mantissa >= 1000) p.Add(t, id, kCost[item], "the number must lie in 0 .. below 1000");
      if (income.Mantissa < 0 || income.Mantissa >= 1000) p.Add(t, id, kIncome[item], "the number must lie in 0 .. below 1000");
      double costMag = Magnitude(cost, costExp), incomeMag = Magnitude(income, incomeExp);
      // Compares whole amounts and not mantissas: going from 999 without a unit to 1 with exponent
      // 3 is a rise. Equal amounts pass.
      if (costMag < lastCost) p.Add(t, id, kCost[item], "is below the cost of the level before");
      if (incomeMag < lastIncome) p.Add(t, id, kIncome[item], "is below the income of the level before");
      lastCost = costMag;
      lastIncome = incomeMag;
      // The largest exponents over all items and levels are kept for the test of the units at the
      // end.
      topCost = std::max(topCost, costExp);
      topIncome = std::max(topIncome, incomeExp);

      const auto& cond = row->ConditionList[item];
      CheckIdType(p, t.Name(), id, kCond[item], cond[0]);
      NeedsName(c, p, t.Name(), id, kCond[item], cond[0]);
      // Below the last row a condition that cannot be met would stop the item for good. In the
      // last row the rule is turned round by the next test.
      if (id < n && CanNeverHold(cond, reach)) {
        p.Add(t, id, kCond[item], Quote(*block.Condition) + " can never be met, so the item stops below the top");
      }
      // An item at level n - 1 reads row n. If that condition could be met, the item would reach
      // level n and look for row n + 1, which does not exist.
      if (id == n && !CanNeverHold(cond, reach)) {
        p.Add(t, id, kCond[item], Quote(*block.Condition) + " lets the item rise to level " + std::to_string(n) +
                                      ", which has no row above it");
      }
      // Only live-room conditions are compared with each other; rows with another kind leave
      // lastMin as it is. The last row is left out, as its value only serves to keep the item from
      // rising.
      if (id > 1 && id < n && cond[0] == static_cast<int>(IdType::LivesLv)) {
        if (cond[1] < lastMin) p.Add(t, id, kCond[item], "asks for less than the level before");
        lastMin = cond[1];
      }
      if (block.Likes < 0) p.Add(t, id, "dianzanshu", "is negative");
      if (block.Fans < 0) p.Add(t, id, "FansNumber", "is negative");
      if (block.Milestone != 0 && block.Milestone != 1) p.Add(t, id, kMilestone[item], "must be 0 or 1");
      // The text "0" stands for no icon, so it is not tested as an asset name, while an empty text
      // is reported.
      if (block.Icon && *block.Icon != "0") CheckAsset(p, t.Name(), id, kIcon[item], *block.Icon, false);
    }
  }
  // The purse grows past the costs: by the top income for up to about 30
  // years of seconds (10^9) and by a gift's multiplier, so the units must
  // reach that far.
  if (c.NumberConversion.Loaded()) {
    // The 12 covers the 9 powers of ten for the seconds and leaves 3 more. With a top cost of
    // 10^36 and a top income of 10^30 the units must reach 10^42, because the income side is the
    // larger one.
    int need = std::max(topCost, topIncome + 12);
    if (units.Top < need) {
      p.AddTable(c.NumberConversion.Name(), "units end at 10^" + std::to_string(units.Top) + "; the purse can reach 10^" +
                                                std::to_string(need));
    }
  }
}

// From a new player's start, with coins to spare, upgrades alone must carry
// every item to the top: the likes they give raise the live-room and
// popularity levels that later upgrades ask for. A gate that the likes can
// never open leaves the items stuck for good.
void CheckUpgradePath(const Core& c, Problems& p) {
  const auto& t = c.ClothesLevel;
  const auto* init = c.PlayerInit.Find(1);
  // Without one of these tables, or without two upgrade rows, there is no path to follow. The
  // other checks report what is missing.
  if (!t.Loaded() || !init || !c.ZhiBoJianlevel.Loaded() || !c.RenQiDengJi.Loaded() || t.Count() < 2) return;
  static const char* kCond[] = {"fashijiesuo", "yifujiesuo", "erhuanjiesuo", "xianglianjiesuo", "changjingjiesuo", "guangxiaojiesuo"};
  // The last row is the closed one, so an item is finished at one level less than the row count.
  const int top = t.Count() - 1;
  int level[6] = {init->HairLevel, init->ClothesLevel, init->EarringsLevel, init->NecklaceLevel, init->SceneLevel, init->LightingLevel};
  long long likes = init->LikesNum;
  int live = init->LivesLv, popularity = init->PopularityLv;
  // The variables are captured by reference, so each call sees the levels and likes as they are
  // after the latest upgrade.
  auto value = [&](int idType) -> long long {
    switch (static_cast<IdType>(idType)) {
      case IdType::LivesLv: return live;
      case IdType::PopularityLv: return popularity;
      case IdType::LikesNum: return likes;
      case IdType::HairLevel: return level[0];
      case IdType::ClothesLevel: return level[1];
      case IdType::EarringsLevel: return level[2];
      case IdType::NecklaceLevel: return level[3];
      case IdType::SceneLevel: return level[4];
      case IdType::LightingLevel: return level[5];
      // A condition on anything else is therefore closed as soon as it asks for more than 0, even
      // if the player could meet it by other means.
      default: return 0;  // nothing an upgrade raises
    }
  };
  // Each round upgrades one item by one level, so the loop ends after at most six times top
  // rounds. Conditions are minimums and the values only grow while likes are not negative, so an
  // open gate stays open whichever item goes first.
  while (true) {
    int pick = -1;
    for (int item = 0; item < 6; ++item) {
      if (level[item] >= top) continue;
      const auto* row = t.Find(level[item] + 1);
      // A gap in the ids is already reported by CheckClothesLevel, and the path cannot be followed
      // across it.
      if (!row) return;
      const auto& cond = row->ConditionList[item];
      // Among the items whose gate is open, the one with the lowest level is taken, and of equal
      // ones the first. This keeps the items close together, which helps conditions that ask for
      // another item's level.
      if (value(cond[0]) >= cond[1] && (pick < 0 || level[item] < level[pick])) pick = item;
    }
    if (pick < 0) break;
    // The row is taken before the level is raised: an item at level L pays by row L + 1 and gets
    // the likes of that row.
    const auto* row = t.Find(level[pick] + 1);
    likes += row->Item(pick).Likes;
    level[pick] += 1;
    // The live-room level rises by at most one for each upgrade, even if the likes would do for
    // more. The Has() test keeps it on the last row of the ladder.
    if (const auto* room = c.ZhiBoJianlevel.Find(live); room && likes >= room->dianzanshangxian && c.ZhiBoJianlevel.Has(live + 1)) {
      live += 1;
    }
    // Popularity rises as far as the likes allow, so one upgrade may pass several levels. The loop
    // ends at the last row or at the first bound not yet reached.
    while (true) {
      const auto* rank = c.RenQiDengJi.Find(popularity);
      if (!rank || !c.RenQiDengJi.Has(popularity + 1) || likes < rank->renqishangxian) break;
      popularity += 1;
    }
  }
  // No gate is open any more. Each item that is not at the top is reported at the row it could not
  // pass, with the values reached, so the reader can see how much is missing.
  for (int item = 0; item < 6; ++item) {
    if (level[item] >= top) continue;
    const auto* row = t.Find(level[item] + 1);
    p.Add(t, level[item] + 1, kCond[item], "upgrades alone never meet it: with every item upgraded as far as it goes, the likes reach " +
                                               std::to_string(likes) + ", live-room level " + std::to_string(live) +
                                               " and popularity level " + std::to_string(popularity) + " (" +
                                               *row->Item(item).Condition + ")");
  }
}

// Covers three tables of the live room and the message board: the chat lines, the gifts and the
// fans' tasks.
void CheckMessageBoard(const Core& c, Problems& p) {
  const auto& chat = c.BulletChat;
  CheckIdsFromOne(chat, p, "opening lines pick an id from 1 to the row count");
  // Counts the lines by rank level, so that a level without any line of one sort can be found
  // afterwards.
  std::map<int, std::pair<int, int>> pools;  // rank level -> good, bad
  for (const auto& row : chat) {
    const int id = row.Id();
    if (row.bulletChat.empty()) p.Add(chat, id, "bulletChat", "is empty");
    // The placeholder and type 1 must go together. A type 1 line without it would lose the name,
    // and another line would show the bare {0}.
    const bool named = row.bulletChat.find("{0}") != std::string::npos;
    if (row.Type == 1 && !named) p.Add(chat, id, "Type", "a type 1 line needs {0} for the player's name");
    if (row.Type != 1 && named) p.Add(chat, id, "bulletChat", "holds {0} but only type 1 lines get the player's name");
    if (c.RenQiDengJi.Loaded()) {
      bool known = false;
      // The limit is compared with the rank in the level column and not with the popularity level,
      // which is the row id; several rows share one rank.
      for (const auto& level : c.RenQiDengJi) known = known || level.level == row.PlayerLevelLimit;
      if (!known) p.Add(chat, id, "PlayerLevelLimit", "rank level " + std::to_string(row.PlayerLevelLimit) + " is in no RenQiDengJi row");
    }
    // The operator[] creates a pair of zeros for a rank seen for the first time, so counting can
    // start at once.
    auto& pool = pools[row.PlayerLevelLimit];
    (row.IsNegative == 1 ? pool.second : pool.first) += 1;
  }
  if (chat.Loaded() && c.RenQiDengJi.Loaded()) {
    std::set<int> ranks;
    for (const auto& level : c.RenQiDengJi) ranks.insert(level.level);
    for (int rank : ranks) {
      // A rank for which no line was counted gets its zeros here, so it is reported as having
      // neither a good nor a bad line.
      if (pools[rank].first == 0) p.AddTable(chat.Name(), "rank level " + std::to_string(rank) + " has no good line");
      if (pools[rank].second == 0) p.AddTable(chat.Name(), "rank level " + std::to_string(rank) + " has no bad line");
    }
  }

  const auto& gifts = c.ZhiBoJianLiWu;
  if (gifts.Loaded()) {
    // Types are row ids here. Further rows are allowed and only have their cells checked.
    for (int type = 1; type <= 4; ++type) {
      if (!gifts.Has(type)) p.Add(gifts, type, "Id", "missing; gift types 1 (big) and 2 .. 4 (small) all appear");
    }
  }
  for (const auto& row : gifts) {
    if (row.rewarddown < 1) p.Add(gifts, row.Id(), "rewarddown", "must be at least 1 second of income");
    if (row.rewarddown > row.rewardup) p.Add(gifts, row.Id(), "rewardup", "is below rewarddown");
    if (row.liwuname.empty()) p.Add(gifts, row.Id(), "liwuname", "is empty");
  }

  const auto& tasks = c.FansTask;
  CheckIdsFromOne(tasks, p, "the board draws a task by an id from 1 to the row count");
  for (const auto& row : tasks) {
    const int id = row.Id();
    // The number is cast to IdType so the cases can be written by name; a value that is no IdType
    // also ends up in the default branch.
    switch (static_cast<IdType>(row.ConditionType)) {
      case IdType::PopularityNum:
      case IdType::SingingSkills:
      case IdType::ActingSkills:
      case IdType::EloquenceLV:
        break;
      default:
        p.Add(tasks, id, "ConditionType", std::to_string(row.ConditionType) + " is not 1003, 1005, 1006 or 1008");
    }
    if (row.Condition < 1) p.Add(tasks, id, "Condition", "must be at least 1");
    if (row.Time < 1) p.Add(tasks, id, "Time", "must be at least 1 second");
    // The panel writes the award text for popularity only.
    if (row.RewardType != static_cast<int>(IdType::PopularityNum)) p.Add(tasks, id, "RewardType", "the panel shows only a popularity (1003) reward");
    if (row.Reward < 1) p.Add(tasks, id, "Reward", "must be at least 1");
    if (row.RefreshTime1 < 0) p.Add(tasks, id, "RefreshTime1", "is negative");
    // Both times may be equal, which makes the waiting time fixed.
    if (row.RefreshTime1 > row.RefreshTime2) p.Add(tasks, id, "RefreshTime2", "is below RefreshTime1");
  }
}

}  // namespace

// Each call loads the tables afresh and keeps nothing between calls, so a test may check several
// folders one after another.
CoreCheckResult CheckCoreContent(const std::string& root) {
  CoreCheckResult result;
  // The name p refers to the list inside the result, so each finding added through it is returned
  // to the caller.
  Problems& p = result.Found;
  Core c;
  c.PlayerInit = LoadTable<game::PlayerInitPrototype>(root, p);
  c.RenQiDengJi = LoadTable<game::RenQiDengJiPrototype>(root, p);
  c.ZhiBoJianlevel = LoadTable<game::ZhiBoJianlevelPrototype>(root, p);
  c.Sound = LoadTable<game::SoundPrototype>(root, p);
  c.Music = LoadTable<game::MusicPrototype>(root, p);
  c.Coordinate = LoadTable<game::CoordinatePrototype>(root, p);
  c.ImpressionLable = LoadTable<game::ImpressionLablePrototype>(root, p);
  c.NumberConversion = LoadTable<game::NumberConversionPrototype>(root, p);
  c.NpcTypeConfig = LoadTable<game::NpcTypeConfigPrototype>(root, p);
  c.Piece = LoadTable<game::PiecePrototype>(root, p);
  c.Attribute = LoadTable<game::AttributePrototype>(root, p);
  c.LiBaoReward = LoadTable<game::LiBaoRewardPrototype>(root, p);
  c.FakeUserFirstName = LoadTable<game::FakeUserFirstNamePrototype>(root, p);
  c.FakeUserLastName = LoadTable<game::FakeUserLastNamePrototype>(root, p);
  c.Tips = LoadTable<game::TipsPrototype>(root, p);
  c.FansFormula = LoadTable<game::FansFormulaPrototype>(root, p);
  c.Guide = LoadTable<game::GuidePrototype>(root, p);
  c.Task = LoadTable<game::TaskPrototype>(root, p);
  c.AwardConfig = LoadTable<game::AwardConfigPrototype>(root, p);
  c.ClothesLevel = LoadTable<game::ClothesLevelPrototype>(root, p);
  c.BulletChat = LoadTable<game::BulletChatPrototype>(root, p);
  c.ZhiBoJianLiWu = LoadTable<game::ZhiBoJianLiWuPrototype>(root, p);
  c.FansTask = LoadTable<game::FansTaskPrototype>(root, p);

  // The other features' tables are checked by their own check; here they
  // only serve as targets of references, and one that cannot be read leaves
  // those references unchecked.
  Feature f;
  // Takes the load failures of these tables and is dropped at the end. NotChecked carries just the
  // names, which lets a test folder leave such tables out without a finding.
  Problems ignored;
  // A generic lambda, because each table has its own row type. The table is moved into its place
  // before Loaded() is asked.
  auto feature = [&](auto& table, auto loaded) {
    table = std::move(loaded);
    if (!table.Loaded()) result.NotChecked.push_back(table.Name());
  };
  feature(f.ChangeClothes, LoadTable<game::ChangeClothesPrototype>(root, ignored));
  feature(f.Suit, LoadTable<game::SuitPrototype>(root, ignored));
  feature(f.PlotConfig, LoadTable<game::PlotConfigPrototype>(root, ignored));
  feature(f.SecConfig, LoadTable<game::SecConfigPrototype>(root, ignored));
  feature(f.PointConfig, LoadTable<game::PointConfigPrototype>(root, ignored));
  feature(f.ScheduleConfig, LoadTable<game::ScheduleConfigPrototype>(root, ignored));
  feature(f.ScheduleChapConfig, LoadTable<game::ScheduleChapConfigPrototype>(root, ignored));
  feature(f.SchedulePointConfig, LoadTable<game::SchedulePointConfigPrototype>(root, ignored));

  // The findings appear in the order of these calls. Apart from the units, which two later checks
  // take as input, no check depends on the result of another.
  Units units = ReadUnits(c, p);
  CheckLadders(c, p);
  CheckPlayerInit(c, f, p);
  CheckSounds(c, f, p);
  CheckCoordinate(c, f, p);
  CheckTitles(c, p);
  CheckNpcs(c, f, p);
  CheckPieces(c, f, p);
  CheckAttributes(c, p);
  CheckShownKeys(c, f, p);
  CheckGiftPacks(c, f, units, p);
  CheckNames(c, p);
  CheckTips(c, f, p);
  CheckFansFormula(c, p);
  CheckGuide(c, p);
  // This check needs the root as well, since it reads the raw text of Guide and the layout files
  // of the forms.
  CheckGuideTargets(root, c, p);
  CheckTasks(c, f, p);
  CheckClothesLevel(c, units, p);
  CheckUpgradePath(c, p);
  CheckMessageBoard(c, p);
  return result;
}

}  // namespace content
