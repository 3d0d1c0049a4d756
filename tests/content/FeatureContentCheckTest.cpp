// The content check of the schedules, the story and live room, the wardrobe
// and the fans' feed: every table loads through its row class, and every id
// that a row names exists where the game looks for it. Each finding names the
// table, the row and the column to fix.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "game/data/CellText.h"
#include "game/data/FeatureTables.h"
#include "game/data/IdType.h"
#include "game/data/LiveRoomRows.h"
#include "game/data/ReviewRows.h"
#include "game/data/ScheduleRows.h"
#include "game/data/SharedRows.h"
#include "game/data/SocialRows.h"
#include "game/data/StoryRows.h"
#include "game/data/ToolsRows.h"
#include "game/data/WardrobeRows.h"
#include "platform/core/Paths.h"
#include "platform/expr/Expression.h"
#include "tests/content/ContentTables.h"

namespace {

using content::Problems;
using content::Table;
using game::IdType;

// Linear search with ==, meant for the id lists held in the rows. Maps and sets in this code are
// asked with count or find, which look at the key alone.
template <class C, class V>
bool Has(const C& c, const V& v) {
  return std::find(c.begin(), c.end(), v) != c.end();
}

std::string Num(int v) { return std::to_string(v); }

// The tables these checks read: the feature tables and the rows of the other
// subsystems that they name.
struct FeatureContent {
  Table<game::PlotConfigPrototype> plots;
  Table<game::SecConfigPrototype> sections;
  Table<game::PointConfigPrototype> points;
  Table<game::ItemPrototype> items;
  Table<game::ExpressionSkinPrototype> expressions;
  // Looked up in two ways: a story point names a scene by SceneId, through HasScene, and a
  // schedule point by row id, through Has. CheckStory asks that both numbers agree in every scene
  // row, so the two ways lead to the same scene.
  Table<game::AVGScenesPrototype> scenes;

  Table<game::ScheduleConfigPrototype> schedules;
  Table<game::ScheduleChapConfigPrototype> scheduleSections;
  // A point here is found by its PointId column, not by its row id as in the story's point table.
  // The two numbers may differ, so links are compared by PointId while findings are reported under
  // the row id.
  Table<game::SchedulePointConfigPrototype> schedulePoints;
  Table<game::ScheduleRandomWeightPrototype> weights;
  Table<game::BaoDiPrototype> pity;
  Table<game::EmergencyPrototype> emergencies;
  Table<game::NPCHaoGanDuPrototype> npcFavour;
  Table<game::CuteExpressionIconPrototype> emoji;
  Table<game::NPCScheduleConfigPrototype> npcSchedules;
  Table<game::NPCTypeConfigPlusPrototype> npcLevels;
  Table<game::ReviewMessagePrototype> reviews;
  Table<game::ReviewMessagePlusPrototype> reviewRanges;
  Table<game::headiconPrototype> headIcons;

  Table<game::HaoGanDuPrototype> favourLevels;
  Table<game::MuQingHeYuLuPrototype> quotations;
  Table<game::VedioPrototype> videos;
  Table<game::BulletChatMuYuanZhouPrototype> chat;

  Table<game::SuitPrototype> suitLevels;
  Table<game::SuitPlusPrototype> suits;
  Table<game::ChangeClothesPrototype> clothes;
  Table<game::ChangeClothesPlusPrototype> outfits;

  Table<game::BigEventsPrototype> posts;
  Table<game::BigEventsPlusPrototype> replies;
  Table<game::ScheduleRolePrototype> roles;

  // Rows of the other subsystems.
  Table<game::NpcTypeConfigPrototype> npcs;
  Table<game::MusicPrototype> music;
  Table<game::SoundPrototype> sounds;
  Table<game::RenQiDengJiPrototype> popularity;
  Table<game::NumberConversionPrototype> units;
  Table<game::PiecePrototype> pieces;
  Table<game::TipsPrototype> tips;
  // One table holds two sorts of layout, told apart by the first number of typeList: 7001 with a
  // plot id is a chapter's story map, read in CheckStory, and 6001 with a schedule id is a works
  // tree, read in CheckFeed.
  Table<game::CoordinatePrototype> trees;
  Table<game::PlayerInitPrototype> playerInit;

  // Reads all tables from one root and goes on after a problem, so one run collects the load
  // problems of every table in p. The checks then run on whatever was loaded. A new table needs a
  // field above, a line here and, to be of use, a check that reads it.
  static FeatureContent Load(const std::string& root, Problems& p) {
    using content::LoadTable;
    FeatureContent c;
    c.plots = LoadTable<game::PlotConfigPrototype>(root, p);
    c.sections = LoadTable<game::SecConfigPrototype>(root, p);
    c.points = LoadTable<game::PointConfigPrototype>(root, p);
    c.items = LoadTable<game::ItemPrototype>(root, p);
    c.expressions = LoadTable<game::ExpressionSkinPrototype>(root, p);
    c.scenes = LoadTable<game::AVGScenesPrototype>(root, p);
    c.schedules = LoadTable<game::ScheduleConfigPrototype>(root, p);
    c.scheduleSections = LoadTable<game::ScheduleChapConfigPrototype>(root, p);
    c.schedulePoints = LoadTable<game::SchedulePointConfigPrototype>(root, p);
    c.weights = LoadTable<game::ScheduleRandomWeightPrototype>(root, p);
    c.pity = LoadTable<game::BaoDiPrototype>(root, p);
    c.emergencies = LoadTable<game::EmergencyPrototype>(root, p);
    c.npcFavour = LoadTable<game::NPCHaoGanDuPrototype>(root, p);
    c.emoji = LoadTable<game::CuteExpressionIconPrototype>(root, p);
    c.npcSchedules = LoadTable<game::NPCScheduleConfigPrototype>(root, p);
    c.npcLevels = LoadTable<game::NPCTypeConfigPlusPrototype>(root, p);
    c.reviews = LoadTable<game::ReviewMessagePrototype>(root, p);
    c.reviewRanges = LoadTable<game::ReviewMessagePlusPrototype>(root, p);
    c.headIcons = LoadTable<game::headiconPrototype>(root, p);
    c.favourLevels = LoadTable<game::HaoGanDuPrototype>(root, p);
    c.quotations = LoadTable<game::MuQingHeYuLuPrototype>(root, p);
    c.videos = LoadTable<game::VedioPrototype>(root, p);
    c.chat = LoadTable<game::BulletChatMuYuanZhouPrototype>(root, p);
    c.suitLevels = LoadTable<game::SuitPrototype>(root, p);
    c.suits = LoadTable<game::SuitPlusPrototype>(root, p);
    c.clothes = LoadTable<game::ChangeClothesPrototype>(root, p);
    c.outfits = LoadTable<game::ChangeClothesPlusPrototype>(root, p);
    c.posts = LoadTable<game::BigEventsPrototype>(root, p);
    c.replies = LoadTable<game::BigEventsPlusPrototype>(root, p);
    c.roles = LoadTable<game::ScheduleRolePrototype>(root, p);
    c.npcs = LoadTable<game::NpcTypeConfigPrototype>(root, p);
    c.music = LoadTable<game::MusicPrototype>(root, p);
    c.sounds = LoadTable<game::SoundPrototype>(root, p);
    c.popularity = LoadTable<game::RenQiDengJiPrototype>(root, p);
    c.units = LoadTable<game::NumberConversionPrototype>(root, p);
    c.pieces = LoadTable<game::PiecePrototype>(root, p);
    c.tips = LoadTable<game::TipsPrototype>(root, p);
    c.trees = LoadTable<game::CoordinatePrototype>(root, p);
    c.playerInit = LoadTable<game::PlayerInitPrototype>(root, p);
    return c;
  }

  // An NPC type's row is the NpcTypeConfig row whose NPCID is the type + 1.
  bool HasNpc(int type) const {
    // Speakers, favour pairs and NPC lists all hold the type, so the shift by one happens here and
    // callers pass the bare type. Speaker 13, for instance, needs a row with NPCID 14.
    for (const auto& row : npcs) {
      if (row.NPCID == type + 1) return true;
    }
    return false;
  }
  // Compares the ItemID column, not the row id; CheckStory reports an ItemID that two rows share.
  bool HasItem(int itemId) const {
    for (const auto& row : items) {
      if (row.ItemID == itemId) return true;
    }
    return false;
  }
  bool HasScene(int sceneId) const {
    for (const auto& row : scenes) {
      if (row.SceneId == sceneId) return true;
    }
    return false;
  }
  // Searches by SkinId. Callers skip 0 beforehand, because an entry of 0 in a point's Expression
  // list means that the line has no expression.
  bool HasExpression(int skinId) const {
    for (const auto& row : expressions) {
      if (row.SkinId == skinId) return true;
    }
    return false;
  }
  bool HasEmoji(int iconId) const {
    for (const auto& row : emoji) {
      if (row.IconID == iconId) return true;
    }
    return false;
  }
  // Popularity rows that share a band collapse into one entry, and the set gives the bands in
  // rising order. The band is the level column; the row id of the same table is used elsewhere as
  // the popularity level itself, so the two must not be mixed up.
  std::set<int> RankBands() const {
    std::set<int> bands;
    for (const auto& row : popularity) bands.insert(row.level);
    return bands;
  }
  // Gives the first match or nullptr. The pointer leads into this object's own table, so it is
  // good only while the FeatureContent lives unchanged. The other lookups below that return a
  // pointer follow the same rule.
  const game::PlotConfigPrototype* PlotByPlotId(int plotId) const {
    for (const auto& row : plots) {
      if (row.PlotId == plotId) return &row;
    }
    return nullptr;
  }
  const game::SecConfigPrototype* SectionBySecId(int secId) const {
    for (const auto& row : sections) {
      if (row.SecId == secId) return &row;
    }
    return nullptr;
  }
  const game::ScheduleConfigPrototype* ScheduleByPlotId(int plotId) const {
    for (const auto& row : schedules) {
      if (row.PlotId == plotId) return &row;
    }
    return nullptr;
  }
  const game::ScheduleChapConfigPrototype* ScheduleSectionBySecId(int secId) const {
    for (const auto& row : scheduleSections) {
      if (row.SecId == secId) return &row;
    }
    return nullptr;
  }
  // With a PointId used twice only the first row is found, so the second would escape the checks
  // made per section; CheckSchedules reports such duplicates in a pass over the whole table.
  const game::SchedulePointConfigPrototype* SchedulePointByPointId(int pointId) const {
    for (const auto& row : schedulePoints) {
      if (row.PointId == pointId) return &row;
    }
    return nullptr;
  }
  // All points of a schedule, over its sections.
  std::set<int> SchedulePointsOf(const game::ScheduleConfigPrototype& s) const {
    // A section id without a row adds nothing here, since CheckSchedules reports it against the
    // schedule that lists it.
    std::set<int> out;
    for (int secId : s.SectionList) {
      if (const auto* sec = ScheduleSectionBySecId(secId)) out.insert(sec->PointsList.begin(), sec->PointsList.end());
    }
    return out;
  }
  // A missing row reads as 0 and is not reported here.
  int TipsValue(int id) const {
    const auto* row = tips.Find(id);
    return row ? row->number : 0;
  }
};

// ---- shared cell checks ----

// Every key of an attribute cell is an IdType member; an NPC favour pair
// names an NPC that exists and carries its amount.
template <class TRow>
void CheckAttributeCell(const FeatureContent& c, Problems& p, const Table<TRow>& table, int id, const char* column,
                        const std::map<IdType, int>& cell) {
  // The key may hold a number that no enum member has, so it is tested and printed as a plain int.
  for (const auto& [key, amount] : cell) {
    if (!game::IsDefinedIdType(static_cast<int>(key))) {
      p.Add(table, id, column, "names attribute " + Num(static_cast<int>(key)) + ", which is no IdType member");
    }
  }
  // The favour pair is spread over two keys of the cell: the value under 2001 is the NPC's type
  // and the value under 2002 is the amount. A cell with 2001 = 3 and 2002 = 5 gives NPC type 3
  // five points. As a map has one value per key, a cell can name one NPC at most.
  auto type = cell.find(IdType::NPCType);
  bool hasFavour = cell.count(IdType::NPCFavor) != 0;
  if (type != cell.end()) {
    if (!hasFavour) p.Add(table, id, column, "names an NPC (2001) without the favour it gains (2002)");
    if (!c.HasNpc(type->second))
      p.Add(table, id, column, "names NPC type " + Num(type->second) + ", which has no NpcTypeConfig row");
  } else if (hasFavour) {
    p.Add(table, id, column, "gives favour (2002) without naming the NPC (2001)");
  }
}

// Judges the form of the name only: an empty one, or one that IsSafeRelative refuses, is reported.
// Whether a file lies at that path is not tested.
template <class TRow>
void CheckAssetName(Problems& p, const Table<TRow>& table, int id, const char* column, const std::string& name) {
  if (name.empty() || !sl::paths::IsSafeRelative(name)) {
    p.Add(table, id, column, "'" + name + "' is not an asset path under the content root");
  }
}

// A formula with "{0}" filled by a few values must evaluate to the wanted kind.
enum class Wanted { Integer, Number, Boolean };

// Runs the formula once per fill value and stops at the first that fails, so a broken formula
// gives one finding, with the value that broke it. The callers pick the values: 0 and 5 for item
// formulas, and several candidate counts from 1 up for the draw weights.
template <class TRow>
void CheckFormula(Problems& p, const Table<TRow>& table, int id, const char* column, const std::string& formula,
                  Wanted wanted, std::initializer_list<int> fills) {
  for (int fill : fills) {
    sl::expr::Result r = sl::expr::Evaluate(formula, {fill});
    std::string where = "formula '" + formula + "' with {0} = " + Num(fill);
    if (!r.ok) {
      p.Add(table, id, column, where + " does not evaluate: " + r.message);
      return;
    }
    bool fits = false;
    // Integer is the strict case and asks for the integer type itself, while Number accepts
    // whatever the result class counts as numeric, so a weight may have a fraction and an item
    // amount may not.
    switch (wanted) {
      case Wanted::Integer:
        fits = r.value.GetType() == sl::expr::Type::Integer;
        break;
      case Wanted::Number:
        fits = r.value.IsNumber();
        break;
      case Wanted::Boolean:
        fits = r.value.GetType() == sl::expr::Type::Boolean;
        break;
    }
    if (!fits) {
      p.Add(table, id, column,
            where + " gives " + r.Text() + ", not " +
                (wanted == Wanted::Boolean   ? "true or false"
                 : wanted == Wanted::Integer ? "an integer"
                                             : "a number"));
      return;
    }
  }
}

// A failed (rollback) ending needs a way back: its own target in the
// section, or an earlier point with two or more options along the previous
// points.
template <class TPoint>
bool WalkBackFindsAChoice(const std::map<int, const TPoint*>& section, const TPoint& end,
                          size_t (*optionCount)(const TPoint&)) {
  // Depth-first walk against the direction of play. It starts from the points before the ending,
  // so the ending's own options do not count. If ending 5 follows 4, 4 has one option and follows
  // 2, and 2 has two options, the walk visits 4, then 2, and succeeds.
  std::set<int> seen;
  std::vector<int> todo(end.PrePointList.begin(), end.PrePointList.end());
  while (!todo.empty()) {
    int id = todo.back();
    todo.pop_back();
    // The insert fails for a point already visited. Without this a section whose points lead back
    // to one another would keep the loop running for ever.
    if (!seen.insert(id).second) continue;
    auto it = section.find(id);
    // Points outside the section are passed over, so a choice made in another section does not
    // count as a way back. The caller reports such stray ids itself.
    if (it == section.end()) continue;
    if (optionCount(*it->second) >= 2) return true;
    todo.insert(todo.end(), it->second->PrePointList.begin(), it->second->PrePointList.end());
  }
  return false;
}

// The points reached from the start by following the next points.
template <class TPoint>
std::set<int> Reachable(const std::map<int, const TPoint*>& section, int start) {
  // The result can hold ids that are not in the section, namely the start or a next point without
  // a row, because an id is recorded before it is looked up. Callers ask only about points of the
  // section, so those extras change nothing.
  std::set<int> seen;
  std::vector<int> todo{start};
  while (!todo.empty()) {
    int id = todo.back();
    todo.pop_back();
    if (!seen.insert(id).second) continue;
    auto it = section.find(id);
    if (it == section.end()) continue;
    todo.insert(todo.end(), it->second->nextPointList.begin(), it->second->nextPointList.end());
  }
  return seen;
}

// ---- story ----

size_t StoryOptions(const game::PointConfigPrototype& p) { return p.optionDic.size(); }

// Works from the outside in, and the order matters. The plots fill plotOfSection, the sections
// then use it to find their plot and fill sectionOfPoint and reachedSections, and the points are
// judged inside their section. What no plot, section or ending claimed can be told only after
// these loops.
void CheckStory(const FeatureContent& c, Problems& p) {
  // Plots are numbered 1, 2, 3 ... and the row id is the plot id.
  std::vector<int> plotIds;
  // Maps a section to the first plot that lists it; later parts use it to find the prologue's
  // sections and the plot that follows.
  std::map<int, int> plotOfSection;
  for (const auto& plot : c.plots) {
    if (plot.Id() != plot.PlotId)
      p.Add(c.plots, plot.Id(), "PlotId", "differs from the row id, by which the stamina check reads the plot");
    plotIds.push_back(plot.PlotId);
    if (!Has(plot.SectionsList, plot.StartSecId))
      p.Add(c.plots, plot.Id(), "StartSecId", Num(plot.StartSecId) + " is not among the plot's sections");
    if (!c.SectionBySecId(plot.StartSecId))
      p.Add(c.plots, plot.Id(), "StartSecId", "section " + Num(plot.StartSecId) + " does not exist");
    for (int secId : plot.SectionsList) {
      if (!c.SectionBySecId(secId)) p.Add(c.plots, plot.Id(), "Sections", "section " + Num(secId) + " does not exist");
      // The emplace leaves an existing entry alone, so on a second listing the map still holds the
      // first owner, which the message names. One plot that lists the same section twice is
      // reported as well.
      if (!plotOfSection.emplace(secId, plot.PlotId).second) {
        p.Add(c.plots, plot.Id(), "Sections",
              "section " + Num(secId) + " belongs to plot " + Num(plotOfSection[secId]) + " already");
      }
    }
    if (plot.PSConsume < 0) p.Add(c.plots, plot.Id(), "PSConsume", "is negative");
    CheckAttributeCell(c, p, c.plots, plot.Id(), "Condition", plot.ConditionList);
    CheckAttributeCell(c, p, c.plots, plot.Id(), "Award", plot.AwardDic);
  }
  // Sorting lets one comparison find gaps, duplicates and a wrong start. Ids 1, 2, 4 fail at place
  // 3, where 4 is found, and ids 1, 2, 2 fail at place 3 too, where 2 is found. The loop stops at
  // the first mismatch, since one gap shifts everything behind it.
  std::vector<int> sorted = plotIds;
  std::sort(sorted.begin(), sorted.end());
  for (size_t i = 0; i < sorted.size(); ++i) {
    if (sorted[i] != static_cast<int>(i) + 1) {
      p.AddTable(c.plots.Name(), "plot ids must run 1, 2, 3 ... without gaps; found " + Num(sorted[i]) + " at place " +
                                     Num(static_cast<int>(i) + 1));
      break;
    }
  }
  // Find goes by row id, which stands for the plot id because the loop above reports rows where
  // they differ. The pointer is used once more at the end, where the prologue must prove to have a
  // good ending.
  const auto* prologue = c.plots.Find(1);
  if (!prologue) {
    p.AddTable(c.plots.Name(), "the prologue, plot 1, is missing");
  } else if (prologue->PSConsume != 0) {
    p.Add(c.plots, 1, "PSConsume", "the prologue must cost no stamina");
  }

  std::set<int> secIds;
  std::map<int, int> sectionOfPoint;
  // Holds the sections that a plot start or a finishing ending names directly; it is not a full
  // walk from plot 1. The starts go in first, and the endings are added while the points are
  // checked.
  std::set<int> reachedSections;
  for (const auto& plot : c.plots) reachedSections.insert(plot.StartSecId);
  bool prologueHasGoodEnding = false;
  for (const auto& sec : c.sections) {
    const int id = sec.Id();
    if (!secIds.insert(sec.SecId).second) p.Add(c.sections, id, "SecId", Num(sec.SecId) + " is used twice");
    // An ending uses nextSecID 0 to say that it names no section, so a section numbered 0 could
    // not be told from none.
    if (sec.SecId == 0) p.Add(c.sections, id, "SecId", "0 is not a section id");
    if (id != sec.SecId)
      p.Add(c.sections, id, "SecId", "differs from the row id, by which the story map reads its nodes");
    if (!plotOfSection.count(sec.SecId)) p.Add(c.sections, id, "SecId", "belongs to no plot");
    if (!Has(sec.PointsList, sec.StartPoint))
      p.Add(c.sections, id, "StartPoint", Num(sec.StartPoint) + " is not among the section's points");
    // Holds just those listed points that have a row. Links, endings and walks of this section are
    // all tested against this map, so a point that exists in another section counts as missing
    // here.
    std::map<int, const game::PointConfigPrototype*> pts;
    for (int pid : sec.PointsList) {
      const auto* pt = c.points.Find(pid);
      // Story points are fetched by row id, and the ids in links are row ids as well; that is why
      // a PointId that differs from its row id is reported further down.
      if (!pt) {
        p.Add(c.sections, id, "Points", "point " + Num(pid) + " does not exist");
        continue;
      }
      pts[pid] = pt;
      if (!sectionOfPoint.emplace(pid, sec.SecId).second) {
        p.Add(c.sections, id, "Points",
              "point " + Num(pid) + " belongs to section " + Num(sectionOfPoint[pid]) + " already");
      }
    }
    // An ending is a point without next points. The count must come first: the square brackets
    // would insert a null pointer for an unknown id, and reading through it would crash. The
    // good-ending test below leans on the same order, as it reads pts[g] only after isEnding has
    // said yes.
    auto isEnding = [&](int pid) { return pts.count(pid) && pts[pid]->nextPointList.empty(); };
    for (int g : sec.GoodEndingList) {
      if (!isEnding(g) || pts[g]->IsGoodEnd != "1")
        p.Add(c.sections, id, "GoodEndings", Num(g) + " is not a good ending of this section");
    }
    for (int e : sec.endsIDList) {
      if (!isEnding(e)) p.Add(c.sections, id, "endsID", Num(e) + " is not an ending of this section");
    }
    // The two lists are matched by place, so the third tip belongs to the third ending of endsID.
    if (sec.endsTipList.size() != sec.endsIDList.size())
      p.Add(c.sections, id, "endsTip", "needs one tip per ending of endsID");
    for (const auto& tip : sec.endsTipList) {
      // Exactly two pieces are wanted, so a tip without a comma is reported, and so is one whose
      // text holds a second comma.
      if (game::celltext::Split(tip, ',').size() != 2)
        p.Add(c.sections, id, "endsTip", "'" + tip + "' is not a title and a text joined by ','");
    }
    // The attributes that a section's condition may name. A key outside this set is reported
    // because the condition would have no effect. Schedules have a smaller set of their own, in
    // CheckSchedules, so an attribute added to one does not reach the other.
    static const std::set<int> tested = {1002, 1019, 1003, 1006, 1005, 1009, 1008};
    for (const auto& [key, amount] : sec.ConditionList) {
      if (!tested.count(static_cast<int>(key)))
        p.Add(c.sections, id, "Condition", "attribute " + Num(static_cast<int>(key)) + " is never tested");
    }
    CheckAttributeCell(c, p, c.sections, id, "Award", sec.AwardDic);

    // Becomes true with the first ending whose IsGoodEnd is not "0". A section with failed endings
    // alone would send the player back without end.
    bool finishable = false;
    std::set<int> reach = Reachable(pts, sec.StartPoint);
    for (const auto& [pid, pt] : pts) {
      const auto& row = *pt;
      if (!reach.count(pid))
        p.Add(c.points, pid, "PointId", "cannot be reached from the start of section " + Num(sec.SecId));
      if (row.PointId != row.Id())
        p.Add(c.points, pid, "PointId", "differs from the row id, which every reference uses");
      // Speaker and line are matched by place, so the counts must be equal. The sound, expression
      // and shake lists further down are looser: they may be shorter than the lines, but not
      // longer.
      if (row.Talks.size() != row.NpcNames.size())
        p.Add(c.points, pid, "NPCName", "needs one speaker per line of NPCTalk");
      for (int code : row.NpcNames) {
        if (!c.HasNpc(code))
          p.Add(c.points, pid, "NPCName",
                "speaker " + Num(code) + " has no NpcTypeConfig row (NPCID " + Num(code + 1) + ")");
      }
      // 0 means that the point names no scene of its own, and it is let through without a lookup.
      // Music, sounds and expressions treat 0 the same way.
      if (row.BackGround != 0 && !c.HasScene(row.BackGround))
        p.Add(c.points, pid, "BackGround", "scene " + Num(row.BackGround) + " does not exist");
      if (row.MusicId != 0 && !c.music.Has(row.MusicId))
        p.Add(c.points, pid, "MusicId", "music " + Num(row.MusicId) + " does not exist");
      if (row.TalksSoundPathList.size() > row.Talks.size())
        p.Add(c.points, pid, "NPCTalkSound", "has more entries than lines");
      for (int s : row.TalksSoundPathList) {
        if (s != 0 && !c.sounds.Has(s)) p.Add(c.points, pid, "NPCTalkSound", "sound " + Num(s) + " does not exist");
      }
      if (row.Expressions.size() > row.Talks.size()) p.Add(c.points, pid, "Expression", "has more entries than lines");
      for (int e : row.Expressions) {
        if (e != 0 && !c.HasExpression(e))
          p.Add(c.points, pid, "Expression", "expression " + Num(e) + " does not exist");
      }
      if (row.bIsShanksList.size() > row.Talks.size()) p.Add(c.points, pid, "bIsShanks", "has more entries than lines");
      // Each link must be written at both ends. If 10102 leads to 10103, then 10103 has to list
      // 10102 among its previous points, or the walk back from a failed ending would miss that
      // way. The finding is filed under the target, because the cell to mend is in its row.
      for (int n : row.nextPointList) {
        if (!pts.count(n)) {
          p.Add(c.points, pid, "NextPoint", "point " + Num(n) + " is not in section " + Num(sec.SecId));
        } else if (!Has(pts[n]->PrePointList, pid)) {
          p.Add(c.points, n, "PrePoint",
                "does not list " + Num(pid) + ", which leads here; the retry walks back along it");
        }
      }
      // The engine reads 1 as "the first next point", so it refuses a
      // section that names point 1 as a way on anywhere.
      for (int n : row.nextPointList) {
        if (n == 1) p.Add(c.points, pid, "NextPoint", "point 1 stands for the first next point; it cannot be a target");
      }
      // Only membership in the section is asked of a previous point; whether that point really
      // leads here is not tested.
      for (int n : row.PrePointList) {
        if (!pts.count(n)) p.Add(c.points, pid, "PrePoint", "point " + Num(n) + " is not in section " + Num(sec.SecId));
      }
      if (row.optionDic.size() > 4) p.Add(c.points, pid, "Option", "more than the four option buttons");
      // Button number i shows next point number i, and its text is looked up by that point's id,
      // not by its place in the option cell. With next points a, b, c and two options, the texts
      // must belong to a and b; options for a and c are reported at button 2.
      for (size_t i = 0; i < row.optionDic.size() && i < row.nextPointList.size(); ++i) {
        if (!row.optionDic.count(row.nextPointList[i])) {
          p.Add(c.points, pid, "Option",
                "button " + Num(static_cast<int>(i) + 1) + " shows next point " + Num(row.nextPointList[i]) +
                    ", which has no option text");
        }
      }
      // The other direction: a text whose key is no next point would have no button to appear on.
      for (const auto& [key, text] : row.optionDic) {
        if (!Has(row.nextPointList, key))
          p.Add(c.points, pid, "Option", "option for " + Num(key) + ", which is not a next point");
        if (text.empty()) p.Add(c.points, pid, "Option", "option for " + Num(key) + " has no text");
      }
      // Formula and item are matched by place. The two loops after this check each list alone and
      // do not depend on equal lengths.
      if (row.ItemFormulaList.size() != row.AddItemList.size())
        p.Add(c.points, pid, "ItemFormula", "needs one formula per item of AddItem");
      for (int item : row.AddItemList) {
        if (!c.HasItem(item)) p.Add(c.points, pid, "AddItem", "item " + Num(item) + " does not exist");
      }
      for (const auto& f : row.ItemFormulaList)
        CheckFormula(p, c.points, pid, "ItemFormula", f, Wanted::Integer, {0, 5});
      // A branch test is stored in two maps with the same key, the next point it guards: one gives
      // the item and the other the formula that decides. The two loops here compare the keys in
      // both directions, so neither half can stand alone.
      for (const auto& [key, item] : row.CheckItemIdDic) {
        if (!Has(row.nextPointList, key))
          p.Add(c.points, pid, "HasItem", "test for " + Num(key) + ", which is not a next point");
        if (!c.HasItem(item)) p.Add(c.points, pid, "HasItem", "item " + Num(item) + " does not exist");
        if (!row.CheckItemIdFormulaDic.count(key))
          p.Add(c.points, pid, "HasItemOpreatar", "no formula for the test of " + Num(key));
      }
      for (const auto& [key, f] : row.CheckItemIdFormulaDic) {
        if (!row.CheckItemIdDic.count(key)) p.Add(c.points, pid, "HasItem", "no item for the formula of " + Num(key));
        CheckFormula(p, c.points, pid, "HasItemOpreatar", f, Wanted::Boolean, {0, 5});
      }
      // A point marked as an automatic branch decides by its item tests, so without any test there
      // is nothing to decide by.
      if (row.jumpNextPoint == "1" && row.CheckItemIdDic.empty())
        p.Add(c.points, pid, "jumpNextPoint", "an automatic branch without item tests");
      CheckAttributeCell(c, p, c.points, pid, "Award", row.AwardList);
      // Three sorts of ending are told apart: IsGoodEnd "1" is a good one, "0" is a failed one
      // that must offer a way back, and any other value finishes the section without counting as
      // good. Only the first two are compared by name; the rest follow from being not "0".
      if (row.nextPointList.empty()) {
        if (row.IsGoodEnd != "0") finishable = true;
        if (row.IsGoodEnd == "1" && plotOfSection.count(sec.SecId) && plotOfSection[sec.SecId] == 1)
          prologueHasGoodEnding = true;
        if (row.nextSecID != 0 && !c.SectionBySecId(row.nextSecID))
          p.Add(c.points, pid, "nextSecID", "section " + Num(row.nextSecID) + " does not exist");
        if (row.IsGoodEnd != "0") {
          // A finishing ending that names a section leads there. With 0 the story goes on at the
          // start section of the plot numbered one higher, so an ending of plot 1 reaches the
          // start of plot 2. The last plot has no successor, and its endings add nothing.
          if (row.nextSecID != 0) {
            reachedSections.insert(row.nextSecID);
          } else if (plotOfSection.count(sec.SecId)) {
            if (const auto* next = c.PlotByPlotId(plotOfSection[sec.SecId] + 1))
              reachedSections.insert(next->StartSecId);
          }
        }
        if (row.IsGoodEnd == "0") {
          // A target given in the row takes the place of the walk back, which is tried only when
          // the target is 0.
          if (row.RollBackToPointId != 0) {
            if (!pts.count(row.RollBackToPointId))
              p.Add(c.points, pid, "RollBackToPointId",
                    "point " + Num(row.RollBackToPointId) + " is not in section " + Num(sec.SecId));
          } else if (!WalkBackFindsAChoice(pts, row, StoryOptions)) {
            p.Add(c.points, pid, "RollBackToPointId",
                  "a failed ending whose retry finds no earlier point with two or more options");
          }
        }
      }
    }
    if (!finishable) p.Add(c.sections, id, "Points", "the section has no ending that finishes it");
  }
  // The map is keyed by the ids in the sections' Points cells, which are row ids, so the row id is
  // compared here.
  for (const auto& pt : c.points) {
    if (!sectionOfPoint.count(pt.Id())) p.Add(c.points, pt.Id(), "Id", "belongs to no section");
  }
  // This has to wait until all sections are done, since an ending in a later row can lead to a
  // section in an earlier one.
  for (const auto& sec : c.sections) {
    if (!reachedSections.count(sec.SecId))
      p.Add(c.sections, sec.Id(), "SecId", "no plot start or ending leads to this section");
  }
  if (prologue && !prologueHasGoodEnding) p.AddTable(c.plots.Name(), "the prologue has no good ending");

  // Items, expressions and scenes are referred to by an id column of their own and not by row id,
  // so the table's row ids do not show that these numbers are unique; the three sets do.
  std::set<int> itemIds;
  for (const auto& item : c.items) {
    if (!itemIds.insert(item.ItemID).second) p.Add(c.items, item.Id(), "ItemID", Num(item.ItemID) + " is used twice");
    for (int attr : item.CompoAtList) {
      if (!game::IsDefinedIdType(attr))
        p.Add(c.items, item.Id(), "CompositeAttribute", Num(attr) + " is no IdType member");
    }
  }
  std::set<int> skinIds;
  for (const auto& e : c.expressions) {
    if (!skinIds.insert(e.SkinId).second) p.Add(c.expressions, e.Id(), "SkinId", Num(e.SkinId) + " is used twice");
    if (e.IconPath.empty()) p.Add(c.expressions, e.Id(), "IconPath", "names no skin");
  }
  std::set<int> sceneIds;
  for (const auto& s : c.scenes) {
    if (!sceneIds.insert(s.SceneId).second) p.Add(c.scenes, s.Id(), "SceneId", Num(s.SceneId) + " is used twice");
    if (s.Id() != s.SceneId)
      p.Add(c.scenes, s.Id(), "SceneId", "differs from the row id, by which the NPC play form reads it");
    CheckAssetName(p, c.scenes, s.Id(), "AssetName", s.AssetName);
  }

  // Every chapter after the prologue has a story map laid out on a
  // Coordinate row (7001, plot) whose nodes are sections and points of it.
  for (const auto& plot : c.plots) {
    // The prologue, plot 1, needs no map.
    if (plot.PlotId < 2) continue;
    // Matches a layout row whose typeList starts with 7001 and the plot id, so plot 2 needs
    // 7001|2. The loop does not stop at a hit, so with several matching rows the last one is
    // checked.
    const game::CoordinatePrototype* tree = nullptr;
    for (const auto& t : c.trees) {
      if (t.typeList.size() >= 2 && t.typeList[0] == 7001 && t.typeList[1] == plot.PlotId) tree = &t;
    }
    if (!tree) {
      p.Add(c.plots, plot.Id(), "PlotId", "has no story map (a Coordinate row of type 7001|" + Num(plot.PlotId) + ")");
      continue;
    }
    // Gathers the points of all the plot's sections, because a marker on the map names a point
    // without saying which section it is in.
    std::set<int> plotPoints;
    for (int secId : plot.SectionsList) {
      if (const auto* sec = c.SectionBySecId(secId)) plotPoints.insert(sec->PointsList.begin(), sec->PointsList.end());
    }
    for (const auto& item : tree->BarCoordinatesList) {
      int secId = game::CoordinatePrototype::ParseSectionNode(item).SectionId;
      if (!Has(plot.SectionsList, secId))
        p.Add(c.trees, tree->Id(), "BarCoordinates", "section " + Num(secId) + " is not in plot " + Num(plot.PlotId));
    }
    // Both marker lists go through the same loop. The flag tells the parser which of the two cell
    // forms it reads, and the string is the column named in a finding.
    for (const auto& [list, choice, column] :
         {std::tuple{&tree->ReviewPointCellInfoList, false, "ReviewPointCellInfo"},
          std::tuple{&tree->ReviewChoiseCellInfoList, true, "ReviewChoiseCellInfo"}}) {
      for (const auto& item : *list) {
        for (int pid : game::CoordinatePrototype::ParsePointMarker(item, choice).PointIds) {
          if (!plotPoints.count(pid))
            p.Add(c.trees, tree->Id(), column, "point " + Num(pid) + " is not in plot " + Num(plot.PlotId));
        }
      }
    }
  }
}

// ---- schedules ----

size_t ScheduleOptions(const game::SchedulePointConfigPrototype& p) { return p.OptionDic.size(); }

// The kinds the board can draw. The checks below treat the other three differently: 6004 is
// offered by an NPC, 6005 is an emergency and 6006 is a course.
bool IsWorkKind(int kind) { return kind >= 6001 && kind <= 6003; }

// Follows the same path as CheckStory, from schedules to sections to points, and then turns to the
// tables that feed the board's draw, the pity rule and the emergencies. The first loop must finish
// before the second, which finds the schedule of a section through scheduleOfSection.
void CheckSchedules(const FeatureContent& c, Problems& p) {
  std::set<int> plotIds;
  std::map<int, int> scheduleOfSection;
  for (const auto& s : c.schedules) {
    const int id = s.Id();
    // Other tables name a schedule by its PlotId, and ScheduleByPlotId returns the first match, so
    // a second row with the same number could not be found.
    if (!plotIds.insert(s.PlotId).second) p.Add(c.schedules, id, "PlotId", Num(s.PlotId) + " is used twice");
    if (s.Type < 6001 || s.Type > 6006) p.Add(c.schedules, id, "Type", Num(s.Type) + " is no schedule kind");
    if (s.PSConsume < 0) p.Add(c.schedules, id, "PSConsume", "is negative");
    if (s.SectionList.empty()) p.Add(c.schedules, id, "Sections", "a schedule needs a section");
    for (int secId : s.SectionList) {
      if (!c.ScheduleSectionBySecId(secId))
        p.Add(c.schedules, id, "Sections", "section " + Num(secId) + " does not exist");
      if (!scheduleOfSection.emplace(secId, s.PlotId).second) {
        p.Add(c.schedules, id, "Sections",
              "section " + Num(secId) + " belongs to schedule " + Num(scheduleOfSection[secId]) + " already");
      }
    }
    if (!Has(s.SectionList, s.StartSecId))
      p.Add(c.schedules, id, "StartSecId", Num(s.StartSecId) + " is not among the schedule's sections");
    // Collects the good endings of all the schedule's sections; the schedule's own list may name
    // some of them, but nothing else.
    std::set<int> good;
    for (int secId : s.SectionList) {
      if (const auto* sec = c.ScheduleSectionBySecId(secId))
        good.insert(sec->GoodEndingList.begin(), sec->GoodEndingList.end());
    }
    for (int g : s.GoodEndingList) {
      if (!good.count(g))
        p.Add(c.schedules, id, "GoodEndnums", Num(g) + " is no good ending of the schedule's sections");
    }
    // In an emergency the Condition cell holds what a failure costs, not what is needed to start,
    // so its amounts must be zero or less: -50 passes and 50 is reported. For the other kinds the
    // same cell is a requirement, and there the attribute matters instead.
    if (s.Type == 6005) {
      for (const auto& [key, amount] : s.ConditonDic) {
        if (amount > 0)
          p.Add(c.schedules, id, "Condition",
                "a failed emergency would gain " + Num(amount) + " of " + Num(static_cast<int>(key)));
      }
    } else {
      static const std::set<int> tested = {1009, 1006, 1005, 1008};
      for (const auto& [key, amount] : s.ConditonDic) {
        if (!tested.count(static_cast<int>(key)))
          p.Add(c.schedules, id, "Condition", "attribute " + Num(static_cast<int>(key)) + " is never tested");
      }
    }
    CheckAttributeCell(c, p, c.schedules, id, "Condition", s.ConditonDic);
    CheckAttributeCell(c, p, c.schedules, id, "Award", s.AwardDic);
  }

  std::set<int> secIds;
  std::map<int, int> sectionOfPoint;
  for (const auto& sec : c.scheduleSections) {
    const int id = sec.Id();
    if (!secIds.insert(sec.SecId).second) p.Add(c.scheduleSections, id, "SecId", Num(sec.SecId) + " is used twice");
    // Two steps lead from a section to its schedule's row: the map gives the PlotId, and the
    // lookup gives the row. find is used because square brackets would add an entry of 0 for a
    // section that no schedule lists. The result may be null, so later uses test it first.
    auto owner = scheduleOfSection.find(sec.SecId);
    const game::ScheduleConfigPrototype* schedule =
        owner == scheduleOfSection.end() ? nullptr : c.ScheduleByPlotId(owner->second);
    if (!schedule) p.Add(c.scheduleSections, id, "SecId", "belongs to no schedule");
    if (!Has(sec.PointsList, sec.StartPoint))
      p.Add(c.scheduleSections, id, "StartPoint", Num(sec.StartPoint) + " is not among the section's points");
    if (sec.PointFloor < 0) p.Add(c.scheduleSections, id, "PointFloor", "is negative");
    // Keyed by PointId, the number that links and endings use. The row id of a point is taken
    // separately, as rid, for the findings.
    std::map<int, const game::SchedulePointConfigPrototype*> pts;
    for (int pid : sec.PointsList) {
      const auto* pt = c.SchedulePointByPointId(pid);
      if (!pt) {
        p.Add(c.scheduleSections, id, "Points", "point " + Num(pid) + " does not exist");
        continue;
      }
      pts[pid] = pt;
      if (!sectionOfPoint.emplace(pid, sec.SecId).second) {
        p.Add(c.scheduleSections, id, "Points",
              "point " + Num(pid) + " belongs to section " + Num(sectionOfPoint[pid]) + " already");
      }
    }
    auto isEnding = [&](int pid) { return pts.count(pid) && pts[pid]->nextPointList.empty(); };
    for (int g : sec.GoodEndingList) {
      if (!isEnding(g) || pts[g]->IsGoodEnd != "1")
        p.Add(c.scheduleSections, id, "GoodEndings", Num(g) + " is not a good ending of this section");
    }
    for (int e : sec.endsIDList) {
      if (!isEnding(e)) p.Add(c.scheduleSections, id, "endsID", Num(e) + " is not an ending of this section");
    }
    if (sec.endsTipList.size() != sec.endsIDList.size())
      p.Add(c.scheduleSections, id, "endsTip", "needs one tip per ending of endsID");
    for (const auto& tip : sec.endsTipList) {
      if (game::celltext::Split(tip, ',').size() != 2)
        p.Add(c.scheduleSections, id, "endsTip", "'" + tip + "' is not a title and a text joined by ','");
    }
    // A schedule is played within its own sections, so a following section has to be on the same
    // schedule's list. Without a known schedule there is nothing to compare with, and the missing
    // owner has been reported above.
    for (int n : sec.NextSecList) {
      if (schedule && !Has(schedule->SectionList, n))
        p.Add(c.scheduleSections, id, "NextSec", "section " + Num(n) + " is not in the same schedule");
    }
    CheckAttributeCell(c, p, c.scheduleSections, id, "Award", sec.AwardDic);
    CheckAttributeCell(c, p, c.scheduleSections, id, "Condition", sec.ConditionList);

    std::set<int> reach = Reachable(pts, sec.StartPoint);
    bool finishable = false;
    int optionPoints = 0;
    for (const auto& [pid, pt] : pts) {
      const auto& row = *pt;
      // Two ids are in play from here on: pid is compared with links and rid goes into the
      // findings, so that a message leads to the row as it stands in the table.
      const int rid = row.Id();
      if (!reach.count(pid))
        p.Add(c.schedulePoints, rid, "PointId", "cannot be reached from the start of section " + Num(sec.SecId));
      if (row.Talks.size() != row.NpcNames.size())
        p.Add(c.schedulePoints, rid, "NPCName", "needs one speaker per line of NPCTalk");
      for (int code : row.NpcNames) {
        if (!c.HasNpc(code))
          p.Add(c.schedulePoints, rid, "NPCName",
                "speaker " + Num(code) + " has no NpcTypeConfig row (NPCID " + Num(code + 1) + ")");
      }
      // This asks by row id, while a story point asks by SceneId; the scene check in CheckStory
      // holds the two numbers together.
      if (row.BackGround != 0 && !c.scenes.Has(row.BackGround))
        p.Add(c.schedulePoints, rid, "BackGround", "scene row " + Num(row.BackGround) + " does not exist");
      if (row.MusicID != 0 && !c.music.Has(row.MusicID))
        p.Add(c.schedulePoints, rid, "MusicID", "music " + Num(row.MusicID) + " does not exist");
      if (row.CuteIcon != 0 && !c.HasEmoji(row.CuteIcon))
        p.Add(c.schedulePoints, rid, "CuteIcon", "emoji " + Num(row.CuteIcon) + " does not exist");
      for (int n : row.nextPointList) {
        if (!pts.count(n)) {
          p.Add(c.schedulePoints, rid, "NextPoint", "point " + Num(n) + " is not in section " + Num(sec.SecId));
        } else if (!Has(pts[n]->PrePointList, pid)) {
          p.Add(c.schedulePoints, pts[n]->Id(), "PrePoint",
                "does not list " + Num(pid) + ", which leads here; the rollback walks back along it");
        }
      }
      for (int n : row.PrePointList) {
        if (!pts.count(n))
          p.Add(c.schedulePoints, rid, "PrePoint", "point " + Num(n) + " is not in section " + Num(sec.SecId));
      }
      if (row.OptionDic.size() > 4) p.Add(c.schedulePoints, rid, "Option", "more than the four option buttons");
      // Counts the points where the player picks. A point with jumpNextPoint "1" chooses by its
      // tests and is left out. The total is compared with the course's PointFloor after the loop.
      if (!row.OptionDic.empty() && row.jumpNextPoint != "1") ++optionPoints;
      // Buttons follow the order of the next points here too, so the first options have to belong
      // to the first next points.
      for (size_t i = 0; i < row.OptionDic.size() && i < row.nextPointList.size(); ++i) {
        if (!row.OptionDic.count(row.nextPointList[i])) {
          p.Add(c.schedulePoints, rid, "Option",
                "button " + Num(static_cast<int>(i) + 1) + " shows next point " + Num(row.nextPointList[i]) +
                    ", which has no option text");
        }
      }
      for (const auto& [key, text] : row.OptionDic) {
        if (!Has(row.nextPointList, key))
          p.Add(c.schedulePoints, rid, "Option", "option for " + Num(key) + ", which is not a next point");
        if (text.empty()) p.Add(c.schedulePoints, rid, "Option", "option for " + Num(key) + " has no text");
      }
      if (row.ItemFormulaList.size() != row.AddItemList.size())
        p.Add(c.schedulePoints, rid, "ItemFormula", "needs one formula per item of AddItem");
      for (int item : row.AddItemList) {
        if (!c.HasItem(item)) p.Add(c.schedulePoints, rid, "AddItem", "item " + Num(item) + " does not exist");
      }
      for (const auto& f : row.ItemFormulaList)
        CheckFormula(p, c.schedulePoints, rid, "ItemFormula", f, Wanted::Integer, {0, 5});
      // Unlike a story test, which names items only, this one may name a player attribute as well.
      for (const auto& [key, tested] : row.CheckItemIdDic) {
        if (!Has(row.nextPointList, key))
          p.Add(c.schedulePoints, rid, "HasItem", "test for " + Num(key) + ", which is not a next point");
        // A tested id is a player attribute when it is an IdType member,
        // otherwise a plot item.
        if (!game::IsDefinedIdType(tested) && !c.HasItem(tested)) {
          p.Add(c.schedulePoints, rid, "HasItem", Num(tested) + " is neither an attribute nor a plot item");
        }
        if (!row.CheckItemIdFormulaDic.count(key))
          p.Add(c.schedulePoints, rid, "HasItemOpreatar", "no formula for the test of " + Num(key));
      }
      for (const auto& [key, f] : row.CheckItemIdFormulaDic) {
        if (!row.CheckItemIdDic.count(key))
          p.Add(c.schedulePoints, rid, "HasItem", "no id for the formula of " + Num(key));
        CheckFormula(p, c.schedulePoints, rid, "HasItemOpreatar", f, Wanted::Boolean, {0, 5});
      }
      // A speakerless branch tests its first next points in order; the
      // automatic choice runs only where options are due.
      if (row.Talks.empty() && row.nextPointList.size() > 1) {
        // With n tests, the first n next points must be the tested ones. For next points a, b, c
        // and tests on a and c, the loop looks at a and b and reports b. A next point behind the
        // tested ones may go without a test.
        for (size_t i = 0; i < row.CheckItemIdDic.size() && i < row.nextPointList.size(); ++i) {
          if (!row.CheckItemIdDic.count(row.nextPointList[i])) {
            p.Add(c.schedulePoints, rid, "HasItem",
                  "the branch tests next point " + Num(row.nextPointList[i]) + ", which has no test");
          }
        }
        // With no test at all the loop above does not run, so this case is reported separately.
        if (row.CheckItemIdDic.empty())
          p.Add(c.schedulePoints, rid, "HasItem", "a branch without speakers needs tests on its ways");
      }
      if (row.jumpNextPoint == "1" && (row.OptionDic.empty() || row.CheckItemIdDic.empty())) {
        p.Add(c.schedulePoints, rid, "jumpNextPoint", "an automatic choice needs options and tests, or it never runs");
      }
      CheckAttributeCell(c, p, c.schedulePoints, rid, "Award", row.AwardList);
      if (row.nextPointList.empty()) {
        if (row.IsGoodEnd != "0") finishable = true;
        // An ending may lead to one of the listed following sections or back into its own section;
        // 0 names none and is judged by the rules below.
        if (row.nextSec != 0 && !Has(sec.NextSecList, row.nextSec) && row.nextSec != sec.SecId) {
          p.Add(c.schedulePoints, rid, "nextSec",
                "section " + Num(row.nextSec) + " is not among the sections after " + Num(sec.SecId));
        }
        // For an ending that is not a rollback, 0 finishes the schedule. That is right in a last
        // section alone, so it is reported where other sections still follow.
        if (row.IsGoodEnd != "0" && row.nextSec == 0 && !sec.NextSecList.empty()) {
          p.Add(c.schedulePoints, rid, "nextSec",
                "ends the schedule although section " + Num(sec.SecId) + " has sections after it");
        }
        if (row.IsGoodEnd == "0") {
          // The section end records progress before the rollback form
          // opens: ending the schedule here would mark it finished.
          if (row.nextSec == 0) p.Add(c.schedulePoints, rid, "nextSec", "a rollback ending must not end the schedule");
          // The same choice as for a failed story ending: an explicit target wins, and the walk
          // back is the fallback.
          if (row.RollBackToPointId != 0) {
            if (!pts.count(row.RollBackToPointId)) {
              p.Add(c.schedulePoints, rid, "RollBackToPointId",
                    "point " + Num(row.RollBackToPointId) + " is not in section " + Num(sec.SecId));
            }
          } else if (!WalkBackFindsAChoice(pts, row, ScheduleOptions)) {
            p.Add(c.schedulePoints, rid, "RollBackToPointId",
                  "a rollback ending whose walk back finds no earlier point with two or more options");
          }
        }
      }
    }
    if (!finishable) p.Add(c.scheduleSections, id, "Points", "the section has no ending that finishes it");
    // A course must allow at least as many choices as its section offers. With three option points
    // a PointFloor of 3 passes and 2 is reported. The finding names the count, so the cell can be
    // set from it.
    if (schedule && schedule->Type == 6006 && sec.PointFloor < optionPoints) {
      p.Add(c.scheduleSections, id, "PointFloor", "the course offers " + Num(optionPoints) + " choices");
    }
  }
  // sectionOfPoint is keyed by PointId here, so that column is compared and not the row id.
  for (const auto& pt : c.schedulePoints) {
    if (!sectionOfPoint.count(pt.PointId)) p.Add(c.schedulePoints, pt.Id(), "PointId", "belongs to no section");
  }
  std::set<int> pointIds;
  for (const auto& pt : c.schedulePoints) {
    if (!pointIds.insert(pt.PointId).second)
      p.Add(c.schedulePoints, pt.Id(), "PointId", Num(pt.PointId) + " is used twice");
  }
  std::set<int> iconIds;
  for (const auto& e : c.emoji) {
    if (!iconIds.insert(e.IconID).second) p.Add(c.emoji, e.Id(), "IconID", Num(e.IconID) + " is used twice");
    if (e.IconPath.empty()) p.Add(c.emoji, e.Id(), "IconPath", "names no sprite");
  }

  // The board's draw: every work schedule has a weight row, whose formula
  // gives a weight for any number of candidates.
  const std::set<int> bands = c.RankBands();
  // The schedules that have a weight row. It catches duplicates while it is filled, and then shows
  // which work schedules were left out.
  std::set<int> weighted;
  for (const auto& w : c.weights) {
    const int id = w.Id();
    if (!weighted.insert(w.ScheduleId).second)
      p.Add(c.weights, id, "ScheduleId", Num(w.ScheduleId) + " is listed twice");
    const auto* s = c.ScheduleByPlotId(w.ScheduleId);
    // The weight row repeats the schedule's kind. The draw check below picks its candidates by
    // this copy, so a copy that differs could put a schedule into the draw or leave it out against
    // its own Type.
    if (!s) {
      p.Add(c.weights, id, "ScheduleId", "schedule " + Num(w.ScheduleId) + " does not exist");
    } else if (s->Type != w.ScheduleIdType) {
      p.Add(c.weights, id, "ScheduleIdType",
            Num(w.ScheduleIdType) + " differs from the schedule's kind " + Num(s->Type));
    }
    if (!bands.count(w.LvLimit)) p.Add(c.weights, id, "LvLimit", Num(w.LvLimit) + " is no popularity rank band");
    // {0} stands for the number of candidates, which is at least 1 whenever a weight is worked
    // out, so 0 is not tried. 12000/{0} gives 12000 for one candidate and 1200 for ten. Weights of
    // the other kinds are not evaluated.
    if (IsWorkKind(w.ScheduleIdType)) {
      CheckFormula(p, c.weights, id, "RandomWeight", w.RandomWeight, Wanted::Number, {1, 3, 4, 6, 10});
    }
  }
  for (const auto& s : c.schedules) {
    if (IsWorkKind(s.Type) && !weighted.count(s.PlotId))
      p.Add(c.schedules, s.Id(), "PlotId", "a work schedule without a ScheduleRandomWeight row");
  }
  // At every band each candidate's range must start on the draw scale
  // (0 to 10000), or the candidate can never be drawn.
  for (int band : bands) {
    // The candidates at a band are the work rows whose LvLimit is not above it, in table order.
    // Higher bands therefore take in the rows of the lower ones, their number grows, and a weight
    // divided by that number shrinks.
    std::vector<const game::ScheduleRandomWeightPrototype*> candidates;
    for (const auto& w : c.weights) {
      if (IsWorkKind(w.ScheduleIdType) && w.LvLimit <= band) candidates.push_back(&w);
    }
    // Adds up the weights in table order, so before a candidate is added the sum is where its
    // range starts. Ten candidates of 12000/{0} weigh 1200 each: they start at 0, 1200, 2400 and
    // so on, and the tenth starts at 10800, beyond the scale, and is reported. A start of exactly
    // 10000 still passes.
    long long sum = 0;
    for (const auto* w : candidates) {
      if (sum > 10000) {
        p.Add(c.weights, w->Id(), "RandomWeight",
              "at rank band " + Num(band) + " its range starts at " + std::to_string(sum) + ", above the draw scale");
        // One finding per band is enough, because the candidates behind this one would start no
        // lower as long as weights are not negative.
        break;
      }
      // The formula is filled with the number of candidates at this band, so it has to be worked
      // out anew for each band.
      auto r = sl::expr::Evaluate(w->RandomWeight, {static_cast<int>(candidates.size())});
      // The cast drops a fraction, so a weight of 1333.3 adds 1333. A formula that yields no
      // number adds nothing to the sum.
      if (auto d = r.AsDecimal()) sum += static_cast<long long>(*d);
    }
  }
  // The tutorial relies on this one schedule by its number, so it must keep its PlotId and stay a
  // work kind even when the schedules around it change.
  const auto* tutorial = c.ScheduleByPlotId(90135000);
  if (!tutorial || !IsWorkKind(tutorial->Type))
    p.AddTable(c.schedules.Name(), "the tutorial's schedule 90135000 is missing or not a work schedule");

  // The loop over the rows finds nothing wrong in an empty table, so emptiness needs a test of its
  // own; the emergencies below have the same.
  if (c.pity.Count() == 0) p.AddTable(c.pity.Name(), "the pity rule needs at least one schedule");
  for (const auto& b : c.pity) {
    const auto* s = c.ScheduleByPlotId(b.tonggaoid);
    // Only S-class schedules stop the pity count, so a pity schedule of
    // another kind could be forced in again and again.
    if (!s || s->Type != 6001) p.Add(c.pity, b.Id(), "tonggaoid", Num(b.tonggaoid) + " is not an S-class schedule");
    if (b.tonggaoleixing != 6001) p.Add(c.pity, b.Id(), "tonggaoleixing", "must be 6001");
  }
  if (c.emergencies.Count() == 0) p.AddTable(c.emergencies.Name(), "an emergency cannot be rolled from an empty table");
  for (const auto& e : c.emergencies) {
    // The kind is asked as well as the existence: only a schedule of type 6005 has its Condition
    // cell checked as a penalty.
    const auto* s = c.ScheduleByPlotId(e.tufashijianid);
    if (!s || s->Type != 6005)
      p.Add(c.emergencies, e.Id(), "tufashijianid", Num(e.tufashijianid) + " is not an emergency schedule");
    if (e.Time <= 0) p.Add(c.emergencies, e.Id(), "Time", "the player needs time to respond");
  }
}

// ---- NPCs and comments ----

void CheckNpcsAndReviews(const FeatureContent& c, Problems& p) {
  std::set<int> npcIds;
  // Testing ids 1 up to the row count finds any gap: with ids 1, 2 and 4 the count is 3, and id 3
  // is missing. An id above the count therefore shows up as a hole below it. Several tables
  // further down are tested in the same way.
  for (int id = 1; id <= c.npcFavour.Count(); ++id) {
    if (!c.npcFavour.Has(id))
      p.AddTable(c.npcFavour.Name(), "rows are read by id 1 up to the row count; id " + Num(id) + " is missing");
  }
  for (const auto& n : c.npcFavour) {
    if (!npcIds.insert(n.NPCid).second) p.Add(c.npcFavour, n.Id(), "NPCid", Num(n.NPCid) + " is listed twice");
    if (!c.HasNpc(n.NPCid))
      p.Add(c.npcFavour, n.Id(), "NPCid", "NPC type " + Num(n.NPCid) + " has no NpcTypeConfig row");
  }
  // Row 2 is where the celebrity's favour starts; it must lie in level 1.
  const auto* celebrity = c.npcFavour.Find(2);
  const auto* level1 = c.favourLevels.Find(1);
  // The lower bound belongs to the level and the upper one does not, which agrees with the live
  // room's rule that a level starts where the one before it ends. If level 1 is missing, nothing
  // is compared here, and CheckLiveRoom reports the gap.
  if (!celebrity) {
    p.AddTable(c.npcFavour.Name(), "row 2, the celebrity's starting favour, is missing");
  } else if (level1 &&
             (celebrity->HaoGanDu < level1->HaoGanDuPoint1 || celebrity->HaoGanDu >= level1->HaoGanDuPoint2)) {
    p.Add(c.npcFavour, 2, "HaoGanDu", "the celebrity's starting favour lies outside favour level 1");
  }

  // Popularity levels are the row ids of their table, so the highest id is the highest level a
  // Requirement can ask for.
  const int maxPopularity = c.popularity.MaxId();
  // The NPCs that offer schedules. Further down, each of them has to have an attribute row for
  // every rank band.
  std::set<int> offered;
  // Gathers the schedules named in either list, so that the loop after this one can find NPC
  // schedules that nobody offers.
  std::set<int> npcScheduleIds;
  for (const auto& n : c.npcSchedules) {
    const int id = n.Id();
    if (!offered.insert(n.NPCid).second) p.Add(c.npcSchedules, id, "NPCid", Num(n.NPCid) + " is listed twice");
    if (!c.HasNpc(n.NPCid))
      p.Add(c.npcSchedules, id, "NPCid", "NPC type " + Num(n.NPCid) + " has no NpcTypeConfig row");
    if (n.Requirement < 1 || n.Requirement > maxPopularity)
      p.Add(c.npcSchedules, id, "Requirement", "popularity level " + Num(n.Requirement) + " does not exist");
    if (n.CommonIdList.empty())
      p.Add(c.npcSchedules, id, "CommonId", "the NPC's button draws from this list; it needs a schedule");
    // The common and the special list obey the same rule, that each entry is a schedule of type
    // 6004; the string keeps the right column in the finding.
    for (const auto& [list, column] :
         {std::pair{&n.CommonIdList, "CommonId"}, std::pair{&n.SpecialIdList, "SpecialId"}}) {
      for (int sid : *list) {
        const auto* s = c.ScheduleByPlotId(sid);
        if (!s || s->Type != 6004) p.Add(c.npcSchedules, id, column, Num(sid) + " is not an NPC schedule");
        npcScheduleIds.insert(sid);
      }
    }
    // Threshold and event are matched by place. One event with the cell 30|60 is reported, as the
    // second threshold has no event.
    if (n.FavorsList.size() != n.SpecialIdList.size())
      p.Add(c.npcSchedules, id, "Favors", "needs one threshold per favour event of SpecialId");
    if (!std::is_sorted(n.FavorsList.begin(), n.FavorsList.end()))
      p.Add(c.npcSchedules, id, "Favors", "thresholds must rise");
  }
  for (const auto& s : c.schedules) {
    if (s.Type == 6004 && !npcScheduleIds.count(s.PlotId))
      p.Add(c.schedules, s.Id(), "PlotId", "an NPC schedule that no NPC offers");
  }

  // The NPC card shows the NPC's six attributes at the player's rank band.
  const std::set<int> bands = c.RankBands();
  // The key is the pair of band and NPC, so an NPC may appear once per band. The same set answers
  // below whether a pair is missing.
  std::set<std::pair<int, int>> levelRows;
  for (const auto& l : c.npcLevels) {
    if (!levelRows.insert({l.level, l.NPCid}).second)
      p.Add(c.npcLevels, l.Id(), "NPCid", "NPC " + Num(l.NPCid) + " at band " + Num(l.level) + " is listed twice");
    if (!c.HasNpc(l.NPCid))
      p.Add(c.npcLevels, l.Id(), "NPCid", "NPC type " + Num(l.NPCid) + " has no NpcTypeConfig row");
    if (!bands.count(l.level)) p.Add(c.npcLevels, l.Id(), "level", Num(l.level) + " is no popularity rank band");
    // Each missing attribute gives its own finding with its name, so a row with two gaps is mended
    // in one go.
    for (IdType a : {IdType::LivesLv, IdType::PublicPraise, IdType::SingingSkills, IdType::ActingSkills,
                     IdType::EloquenceLV, IdType::NetworkValue}) {
      if (!l.PropertyDic.count(a)) p.Add(c.npcLevels, l.Id(), "property", "lacks " + game::IdTypeName(a));
    }
  }
  // Every offered NPC is crossed with every band: three NPCs and four bands need twelve rows. An
  // NPC with a type row but no schedules needs none.
  for (int npc : offered) {
    for (int band : bands) {
      if (!levelRows.count({band, npc}))
        p.AddTable(c.npcLevels.Name(), "NPC " + Num(npc) + " has no row at rank band " + Num(band));
    }
  }

  // The PointIds of all schedule points without a next point, over all schedules. Comments and
  // comment ranges may be tied to these alone.
  std::set<int> endPoints;
  for (const auto& pt : c.schedulePoints) {
    if (pt.nextPointList.empty()) endPoints.insert(pt.PointId);
  }
  for (const auto& r : c.reviews) {
    if (!endPoints.count(r.Ending)) p.Add(c.reviews, r.Id(), "Ending", Num(r.Ending) + " is not a schedule ending");
    if (!c.headIcons.Has(r.Nameid))
      p.Add(c.reviews, r.Id(), "Nameid", "head icon " + Num(r.Nameid) + " does not exist");
  }
  for (const auto& r : c.reviewRanges) {
    if (r.downlim > r.uplim) p.Add(c.reviewRanges, r.Id(), "uplim", "the range ends before it starts");
    if (!endPoints.count(r.endingid))
      p.Add(c.reviewRanges, r.Id(), "endingid", Num(r.endingid) + " is not a schedule ending");
    // A range covers the comment ids from downlim to uplim, both included, and each has to exist
    // and belong to the range's own ending. If the bounds are reversed the loop does not run, and
    // the finding above stands for the row.
    for (int id = r.downlim; id <= r.uplim; ++id) {
      const auto* m = c.reviews.Find(id);
      if (!m) {
        p.Add(c.reviewRanges, r.Id(), "downlim", "comment " + Num(id) + " of the range does not exist");
      } else if (m->Ending != r.endingid) {
        p.Add(c.reviewRanges, r.Id(), "endingid",
              "comment " + Num(id) + " of the range belongs to ending " + Num(m->Ending));
      }
    }
    // Both ends count, so 5 to 8 holds four comments. Each of the two numbers is compared with the
    // size alone; their sum is not limited.
    const int size = r.uplim - r.downlim + 1;
    if (r.message1number < 0 || r.message1number > size)
      p.Add(c.reviewRanges, r.Id(), "message1number", "more comments than the range holds");
    if (r.message2number < 0 || r.message2number > size)
      p.Add(c.reviewRanges, r.Id(), "message2number", "more comments than the range holds");
  }
  for (const auto& h : c.headIcons) {
    // "0" stands for an icon without a path, so it is left out of the path check.
    if (h.path != "0") CheckAssetName(p, c.headIcons, h.Id(), "path", h.path);
  }
}

// ---- live room ----

void CheckLiveRoom(const FeatureContent& c, Problems& p) {
  // The empty string is put in first, so a price written without a unit passes.
  std::set<std::string> units = {""};
  for (const auto& u : c.units) units.insert(u.characterstring);
  const game::HaoGanDuPrototype* previous = nullptr;
  // Goes by level number and not in table order, because each level is compared with the one
  // before it. A missing level ends the loop, as the levels behind the gap have no neighbour to be
  // compared with.
  for (int id = 1; id <= c.favourLevels.Count(); ++id) {
    const auto* l = c.favourLevels.Find(id);
    if (!l) {
      p.AddTable(c.favourLevels.Name(), "favour levels run 1, 2, 3 ...; level " + Num(id) + " is missing");
      break;
    }
    if (l->HaoGanDuPoint1 >= l->HaoGanDuPoint2)
      p.Add(c.favourLevels, id, "HaoGanDuPoint2", "the level ends before it starts");
    // The levels must join without gap or overlap: if level 1 ends at 100, level 2 has to start at
    // 100. The first level has no predecessor and is not tied to a fixed start.
    if (previous && previous->HaoGanDuPoint2 != l->HaoGanDuPoint1) {
      p.Add(c.favourLevels, id, "HaoGanDuPoint1", "does not start where level " + Num(id - 1) + " ends");
    }
    // Entry 1 of the parsed price is its unit.
    if (!units.count(l->bbtxiaohaoList[1]))
      p.Add(c.favourLevels, id, "bbtxiaohao", "unit '" + l->bbtxiaohaoList[1] + "' is no NumberConversion unit");
    if (l->bbthaogan <= 0) p.Add(c.favourLevels, id, "bbthaogan", "a coin gift must add favour");
    if (l->yhhaogan <= 0) p.Add(c.favourLevels, id, "yhhaogan", "an ad gift must add favour");
    if (l->fushiquan < 0) p.Add(c.favourLevels, id, "fushiquan", "is negative");
    previous = l;
  }
  // Quotations and videos carry both the number and the name of a favour level, and the two must
  // agree. In the level table the name is the column HaoGanDuLevel, while in the calling tables a
  // column of that name is the number. If the number is unknown there is no name to compare, so
  // one finding is given.
  auto checkLevel = [&](const auto& table, int id, int level, const std::string& name) {
    const auto* l = c.favourLevels.Find(level);
    if (!l) {
      p.Add(table, id, "HaoGanDuLevel", "favour level " + Num(level) + " does not exist");
    } else if (l->HaoGanDuLevel != name) {
      p.Add(table, id, "HaoGanDuName",
            "'" + name + "' is not the name of favour level " + Num(level) + " ('" + l->HaoGanDuLevel + "')");
    }
  };
  for (int id = 1; id <= c.quotations.Count(); ++id) {
    if (!c.quotations.Has(id))
      p.AddTable(c.quotations.Name(), "rows are read by id 1 up to the row count; id " + Num(id) + " is missing");
  }
  for (const auto& q : c.quotations) {
    const int id = q.Id();
    checkLevel(c.quotations, id, q.HaoGanDuLevel, q.HaoGanDuName);
    CheckAssetName(p, c.quotations, id, "Path", q.Path);
    if (q.WenBen.empty()) p.Add(c.quotations, id, "WenBen", "a quotation needs its text");
    if (!(q.shangxian1 <= q.shangxian2 && q.shangxian2 <= q.shangxian3))
      p.Add(c.quotations, id, "shangxian2", "the tiers' bounds must rise from tier 1 to tier 3");
    // Six pairs of lower and upper bound, two kinds of range for three tiers. A range of one
    // value, with both bounds equal, passes. The finding names the column of the upper bound.
    for (const auto& [lo, hi, column] : {std::tuple{q.pingfenxiaxian1, q.pingfenshangxian1, "pingfenshangxian1"},
                                         std::tuple{q.pingfenxiaxian2, q.pingfenshangxian2, "pingfenshangxian2"},
                                         std::tuple{q.pingfenxiaxian3, q.pingfenshangxian3, "pingfenshangxian3"},
                                         std::tuple{q.Haoganxiaxian1, q.Haoganshangxian1, "Haoganshangxian1"},
                                         std::tuple{q.Haoganxiaxian2, q.Haoganshangxian2, "Haoganshangxian2"},
                                         std::tuple{q.Haoganxiaxian3, q.Haoganshangxian3, "Haoganshangxian3"}}) {
      if (lo > hi) p.Add(c.quotations, id, column, "the range ends before it starts");
    }
  }
  for (int id = 1; id <= c.videos.Count(); ++id) {
    if (!c.videos.Has(id))
      p.AddTable(c.videos.Name(), "rows are read by id 1 up to the row count; id " + Num(id) + " is missing");
  }
  for (const auto& v : c.videos) {
    checkLevel(c.videos, v.Id(), v.HaoGanDuLevel, v.HaoGanDuName);
    CheckAssetName(p, c.videos, v.Id(), "Url", v.Url);
  }
  // The live room's chat draws its lines from rows 1 to 16.
  for (int id = 1; id <= std::max(16, c.chat.Count()); ++id) {
    if (!c.chat.Has(id))
      p.AddTable(c.chat.Name(), "chat rows 1 to 16 at least, without gaps; id " + Num(id) + " is missing");
  }
  for (const auto& b : c.chat) {
    if (b.bulletChat.empty()) p.Add(c.chat, b.Id(), "bulletChat", "an empty line");
  }
}

// ---- wardrobe ----

const std::map<std::string, std::pair<int, int>>& PartRedDots() {
  // The red-dot range of each part's list.
  static const std::map<std::string, std::pair<int, int>> ranges = {
      {"Hair", {100, 199}},     {"Clothes", {200, 299}}, {"Earring", {300, 399}},
      {"Necklace", {400, 499}}, {"Scene", {500, 599}},   {"Lighting", {600, 699}},
      {"Special", {700, 799}},  {"Suit", {800, 899}},    {"Expression", {100, 899}}};
  // Built on the first call and shared afterwards. Both ends of a range belong to it. Expression's
  // range spans those of all the other parts, and Suit's 800 to 899 is the range that
  // CheckWardrobe asks of the outfits.
  return ranges;
}

template <class TRow>
void CheckCondition(const FeatureContent& c, Problems& p, const Table<TRow>& table, int id, const char* column,
                    const std::vector<int>& cell) {
  // The first entry is the kind, and it decides what the others mean: kind and level for 1024 to
  // 1029; kind, plot and section for 9001; kind, suit and level for 1045; kind and count for 1057.
  // A new kind needs a branch here, or each row that uses it is reported as unknown.
  const int kind = cell[0];
  // Kind 0 means free from the start, so the remaining entries are not read.
  if (kind == 0) return;
  if (kind >= 1024 && kind <= 1029) {
    if (cell[1] < 1) p.Add(table, id, column, "an item level condition needs a level of 1 or more");
  } else if (kind == 9001) {
    if (!c.PlotByPlotId(cell[1])) p.Add(table, id, column, "plot " + Num(cell[1]) + " does not exist");
    if (!c.SectionBySecId(cell[2])) p.Add(table, id, column, "section " + Num(cell[2]) + " does not exist");
  } else if (kind == 1045) {
    // Counting the suit's rows gives its highest level, because CheckWardrobe wants the levels to
    // run from 1 in steps of one. The cell 1045|1|4 is therefore reported when suit 1 has fewer
    // than four rows. A suit without rows brings both findings, since no level can lie between 1
    // and 0.
    int levels = 0;
    for (const auto& s : c.suitLevels) levels += s.Type == cell[1];
    if (levels == 0) p.Add(table, id, column, "suit " + Num(cell[1]) + " does not exist");
    if (cell[2] < 1 || cell[2] > levels)
      p.Add(table, id, column, "suit " + Num(cell[1]) + " has no level " + Num(cell[2]));
  } else if (kind == 1057) {
    if (cell[1] < 1) p.Add(table, id, column, "a video count of 1 or more");
  } else if (kind == 2001 || kind == 2002) {
    if (cell[2] != 2002) p.Add(table, id, column, "an NPC favour condition reads kind, NPC, 2002, level");
  } else {
    p.Add(table, id, column, "kind " + Num(kind) + " is no condition the wardrobe knows");
  }
}

// Goes from suits to their levels, then to single clothes, then to outfits made of clothes. Each
// stage fills a set that the next one asks: suitTypes for the levels, clothesIds for the outfits
// and for the player's first skins.
void CheckWardrobe(const FeatureContent& c, Problems& p) {
  // The fragment types a player can get at all. A suit level that costs another type could not be
  // reached, so every PieceType is looked up here.
  std::set<int> fragmentTypes;
  for (const auto& piece : c.pieces) fragmentTypes.insert(piece.type);
  fragmentTypes.insert(c.TipsValue(8));  // the fragments rewarded videos give

  std::set<int> suitTypes;
  for (const auto& s : c.suits) {
    if (!suitTypes.insert(s.Type).second) p.Add(c.suits, s.Id(), "Type", "suit " + Num(s.Type) + " is listed twice");
    if (s.Name.empty()) p.Add(c.suits, s.Id(), "Name", "a suit needs its name");
  }
  // The form shows six fixed places, so those suits must exist; further suits are not reported.
  for (int t = 1; t <= 6; ++t) {
    if (!suitTypes.count(t))
      p.AddTable(c.suits.Name(), "the suit form shows suits 1 to 6; suit " + Num(t) + " is missing");
  }

  // The last level seen for each suit. An entry starts at 0 on first use, so a suit's first row
  // has to be level 1.
  std::map<int, int> lastLevel;
  std::map<int, std::vector<int>> bonus;  // suit -> [item, value] of its last bonus level
  for (int id = 1; id <= c.suitLevels.Count(); ++id) {
    if (!c.suitLevels.Has(id))
      p.AddTable(c.suitLevels.Name(), "rows are read by id 1 up to the row count; id " + Num(id) + " is missing");
  }
  for (const auto& s : c.suitLevels) {
    const int id = s.Id();
    if (!suitTypes.count(s.Type)) p.Add(c.suitLevels, id, "Type", "suit " + Num(s.Type) + " has no SuitPlus row");
    // Depends on table order, not on row ids: the levels of one suit must rise in the order the
    // rows stand, though rows of other suits may lie between them. Level 3 right after level 1 is
    // reported, and the count then goes on from 3.
    if (s.Level != lastLevel[s.Type] + 1) {
      p.Add(c.suitLevels, id, "Level",
            "suit " + Num(s.Type) + " goes from level " + Num(lastLevel[s.Type]) + " to " + Num(s.Level) +
                "; levels rise by one in table order");
    }
    lastLevel[s.Type] = s.Level;
    if (s.Piece <= 0) p.Add(c.suitLevels, id, "Piece", "a level must cost fragments");
    if (!fragmentTypes.count(s.PieceType))
      p.Add(c.suitLevels, id, "PieceType", "fragment type " + Num(s.PieceType) + " is never given");
    // A level may come without a bonus, and then the suit's last bonus stays the one to compare
    // with. Where there is one, the first entry is the item's level attribute and the second its
    // value.
    if (!s.DataList.empty()) {
      const int item = s.DataList[0];
      if (item < 1024 || item > 1029)
        p.Add(c.suitLevels, id, "Data", Num(item) + " is no upgrade item's level attribute");
      auto& last = bonus[s.Type];
      if (!last.empty() && last[0] != item)
        p.Add(c.suitLevels, id, "Data", "a suit's bonus levels must raise one item");
      // An equal value passes. With values 2, 2, 3 nothing is reported; with 2, 3, 2 the third
      // level is.
      if (!last.empty() && last[1] > s.DataList[1])
        p.Add(c.suitLevels, id, "Data", "the bonus must not fall below the last bonus level's");
      // last is a reference into the map, so this stores the bonus for the suit's next level. It
      // comes after both comparisons, which need the older value.
      last = s.DataList;
    }
    // "0" means that the level shows no unlocked item. Otherwise a clothes row must carry the
    // condition 1045, this suit, this level. The size is tested first, so shorter conditions of
    // other kinds are not read past their end.
    if (s.Icon != "0") {
      bool unlocks = false;
      for (const auto& cl : c.clothes) {
        unlocks |=
            cl.TaskList.size() >= 3 && cl.TaskList[0] == 1045 && cl.TaskList[1] == s.Type && cl.TaskList[2] == s.Level;
      }
      if (!unlocks) p.Add(c.suitLevels, id, "Icon", "shows an unlocked item, but no clothes row unlocks at this level");
    }
  }

  // Shared by clothes and outfits, so a red-dot number must be unique over both tables and not
  // just within one.
  std::set<int> redDots;
  std::set<int> clothesIds;
  for (const auto& cl : c.clothes) {
    const int id = cl.Id();
    clothesIds.insert(id);
    // The part's name gives the range its number must lie in. A Clothes row with 702 is outside
    // 200 to 299 and is reported. An unknown part has no range, so only the part is reported.
    auto part = PartRedDots().find(cl.Type);
    if (part == PartRedDots().end()) {
      p.Add(c.clothes, id, "Type", "'" + cl.Type + "' is no wardrobe part");
    } else if (cl.Reddot < part->second.first || cl.Reddot > part->second.second) {
      p.Add(c.clothes, id, "Reddot",
            Num(cl.Reddot) + " lies outside the " + cl.Type + " list's range " + Num(part->second.first) + " to " +
                Num(part->second.second));
    }
    if (!redDots.insert(cl.Reddot).second) p.Add(c.clothes, id, "Reddot", Num(cl.Reddot) + " is used twice");
    if (cl.Name.empty()) p.Add(c.clothes, id, "Name", "names nothing to wear");
    // Only scenes and lightings name an asset path here, and a lighting called "0" is exempt. For
    // the other parts the name just has to be present.
    if (cl.Type == "Scene" || (cl.Type == "Lighting" && cl.Name != "0"))
      CheckAssetName(p, c.clothes, id, "Name", cl.Name);
    CheckCondition(c, p, c.clothes, id, "task", cl.TaskList);
  }
  // The defaults the performer wears must be in the wardrobe, free, so that
  // the player can put them on again.
  for (const auto& [type, name] :
       {std::pair{"Hair", "BaiT_toufa"}, std::pair{"Clothes", "BaiT_yifu"}, std::pair{"Scene", "SceneTextures/1"}}) {
    // All three must match in one row: the part, the exact name and the raw condition cell "0". A
    // default that is offered, but for a condition, counts as missing.
    bool found = false;
    for (const auto& cl : c.clothes) found |= cl.Type == type && cl.Name == name && cl.task == "0";
    if (!found)
      p.AddTable(c.clothes.Name(), std::string("the default ") + type + " '" + name + "' is not offered for free");
  }
  for (const auto& o : c.outfits) {
    const int id = o.Id();
    for (int piece : o.NameIdList) {
      if (!clothesIds.count(piece)) p.Add(c.outfits, id, "NameId", "clothes " + Num(piece) + " do not exist");
    }
    if (o.Reddot < 800 || o.Reddot > 899)
      p.Add(c.outfits, id, "Reddot", Num(o.Reddot) + " lies outside the set list's range 800 to 899");
    if (!redDots.insert(o.Reddot).second) p.Add(c.outfits, id, "Reddot", Num(o.Reddot) + " is used twice");
    CheckCondition(c, p, c.outfits, id, "UnlockingConditions", o.UnlockingConditionList);
  }
  // Only row 1 is read. Its skins are clothes ids and are compared with the row ids gathered
  // above.
  if (const auto* init = c.playerInit.Find(1)) {
    for (int skin : init->InitialSkinList) {
      if (!clothesIds.count(skin)) p.Add(c.playerInit, 1, "InitialSkin", "clothes " + Num(skin) + " do not exist");
    }
  }
}

// ---- fans' feed ----

void CheckFeed(const FeatureContent& c, Problems& p) {
  // Stops at the first gap, so one missing row brings one finding per table.
  auto idsRunFromOne = [&](const auto& table) {
    for (int id = 1; id <= table.Count(); ++id) {
      if (!table.Has(id)) {
        p.AddTable(table.Name(), "ids run from 1 without gaps; id " + Num(id) + " is missing");
        return;
      }
    }
  };
  idsRunFromOne(c.posts);
  idsRunFromOne(c.replies);
  idsRunFromOne(c.roles);
  for (const auto& e : c.posts) {
    const int id = e.Id();
    const auto* s = c.ScheduleByPlotId(e.nameid);
    // The section and ending tests below read the schedule's row, so a post without one is left
    // after this finding.
    if (!s) {
      p.Add(c.posts, id, "nameid", "schedule " + Num(e.nameid) + " does not exist");
      continue;
    }
    if (e.subid != 0 && !Has(s->SectionList, e.subid))
      p.Add(c.posts, id, "subid", "section " + Num(e.subid) + " is not in schedule " + Num(e.nameid));
    if (e.endingid != 0) {
      const auto* pt = c.SchedulePointByPointId(e.endingid);
      // Three things are asked of an ending: the point exists, it lies in a section of this very
      // schedule, and no point follows it. An ending of another schedule fails the second. The
      // null test comes first, because the last one reads through the pointer.
      if (!pt || !c.SchedulePointsOf(*s).count(e.endingid) || !pt->nextPointList.empty()) {
        p.Add(c.posts, id, "endingid", Num(e.endingid) + " is not an ending of schedule " + Num(e.nameid));
      }
    }
    // 0 in either column means not set, and one of the two is enough.
    if (e.subid == 0 && e.endingid == 0)
      p.Add(c.posts, id, "subid", "a post needs a section or an ending that brings it");
    // Three is the least, not the exact number; longer lists pass, and each of their replies is
    // looked up.
    if (e.BigeventsPlusList.size() < 3)
      p.Add(c.posts, id, "BigeventsPlus", "the feed shows three replies under every post");
    for (int r : e.BigeventsPlusList) {
      if (!c.replies.Has(r)) p.Add(c.posts, id, "BigeventsPlus", "reply " + Num(r) + " does not exist");
    }
    if (e.Activitedown > e.Activiteup) p.Add(c.posts, id, "Activiteup", "the range ends before it starts");
  }
  for (const auto& r : c.roles) {
    if (!c.ScheduleByPlotId(r.TongGaoid))
      p.Add(c.roles, r.Id(), "TongGaoid", "schedule " + Num(r.TongGaoid) + " does not exist");
  }
  // The portfolio shows a finished S-class schedule's work and role, and the
  // works page lays out its ending tree.
  for (const auto& s : c.schedules) {
    // Kind 6001 is the only one that needs a role and a works tree.
    if (s.Type != 6001) continue;
    bool hasRole = false;
    for (const auto& r : c.roles) hasRole |= r.TongGaoid == s.PlotId;
    if (!hasRole) p.Add(c.schedules, s.Id(), "PlotId", "an S-class schedule without a ScheduleRole row");
    // Looks for the row that starts with 6001 and the schedule's id. As with the story maps, the
    // last match counts, and without one the checks of the tree are skipped.
    const game::CoordinatePrototype* tree = nullptr;
    for (const auto& t : c.trees) {
      if (t.typeList.size() >= 2 && t.typeList[0] == 6001 && t.typeList[1] == s.PlotId) tree = &t;
    }
    if (!tree) {
      p.Add(c.schedules, s.Id(), "PlotId",
            "an S-class schedule without its works tree (a Coordinate row 6001|" + Num(s.PlotId) + ")");
      continue;
    }
    // A tree may show the points of this schedule alone, so its markers are compared with the
    // points of all the schedule's sections and not with the whole point table.
    std::set<int> points = c.SchedulePointsOf(s);
    for (const auto& item : tree->BarCoordinatesList) {
      int secId = game::CoordinatePrototype::ParseSectionNode(item).SectionId;
      if (!Has(s.SectionList, secId))
        p.Add(c.trees, tree->Id(), "BarCoordinates", "section " + Num(secId) + " is not in schedule " + Num(s.PlotId));
    }
    for (const auto& [list, choice, column] :
         {std::tuple{&tree->ReviewPointCellInfoList, false, "ReviewPointCellInfo"},
          std::tuple{&tree->ReviewChoiseCellInfoList, true, "ReviewChoiseCellInfo"}}) {
      for (const auto& item : *list) {
        for (int pid : game::CoordinatePrototype::ParsePointMarker(item, choice).PointIds) {
          if (!points.count(pid))
            p.Add(c.trees, tree->Id(), column, "point " + Num(pid) + " is not in schedule " + Num(s.PlotId));
        }
      }
    }
  }
}

// Runs the whole set on one list of problems. The checks only read the content and add findings,
// so none depends on another having run. The test with broken copies uses this, as a changed cell
// may be noticed by any of them.
void CheckAll(const FeatureContent& c, Problems& p) {
  CheckStory(c, p);
  CheckSchedules(c, p);
  CheckNpcsAndReviews(c, p);
  CheckLiveRoom(c, p);
  CheckWardrobe(c, p);
  CheckFeed(c, p);
}

// ---- the shipped content ----

class ShippedFeatureContent : public ::testing::Test {
 protected:
  // Loads the shipped tables once for all tests of the suite. The load problems are kept apart, so
  // the first test reports them and the others show their own findings alone.
  static void SetUpTestSuite() {
    loadProblems_ = new Problems;
    content_ = new FeatureContent(FeatureContent::Load(content::ShippedRoot(), *loadProblems_));
  }
  static void TearDownTestSuite() {
    delete content_;
    delete loadProblems_;
    content_ = nullptr;
    loadProblems_ = nullptr;
  }
  // Both accessors read through pointers that are set only while the suite runs, so they are for
  // the bodies of this fixture's tests.
  static const FeatureContent& C() { return *content_; }
  static const Problems& LoadProblems() { return *loadProblems_; }

 private:
  static FeatureContent* content_;
  static Problems* loadProblems_;
};
FeatureContent* ShippedFeatureContent::content_ = nullptr;
Problems* ShippedFeatureContent::loadProblems_ = nullptr;

TEST_F(ShippedFeatureContent, EveryTableLoadsThroughItsRowClass) {
  // Shows all load problems at once and lets the test go on, so the second pass below runs as
  // well.
  EXPECT_TRUE(LoadProblems().Empty()) << LoadProblems().Text();
  // The generic list preloading uses reads the same files.
  for (const auto& table : game::FeatureTables()) {
    std::string text, error;
    ASSERT_TRUE(content::ReadWholeFile(content::TablePath(content::ShippedRoot(), table.Name), text)) << table.Name;
    // This is the parser from the feature list, so a table whose entry there is wrong fails here
    // even if the typed load above succeeded. The error text is part of the failure message.
    auto rows = table.Parse(text, error);
    ASSERT_TRUE(rows.has_value()) << table.Name << ": " << error;
    EXPECT_FALSE(rows->empty()) << table.Name << " has no rows";
  }
}

TEST_F(ShippedFeatureContent, TheStoryHangsTogether) {
  // Starts with an empty list, so a failure here lists what CheckStory found and nothing from
  // loading. The tests below do the same with their own checks.
  Problems p;
  CheckStory(C(), p);
  EXPECT_TRUE(p.Empty()) << p.Text();
}

TEST_F(ShippedFeatureContent, SchedulesHangTogether) {
  Problems p;
  CheckSchedules(C(), p);
  EXPECT_TRUE(p.Empty()) << p.Text();
}

TEST_F(ShippedFeatureContent, NpcsAndCommentsHangTogether) {
  Problems p;
  CheckNpcsAndReviews(C(), p);
  EXPECT_TRUE(p.Empty()) << p.Text();
}

TEST_F(ShippedFeatureContent, TheLiveRoomHangsTogether) {
  Problems p;
  CheckLiveRoom(C(), p);
  EXPECT_TRUE(p.Empty()) << p.Text();
}

TEST_F(ShippedFeatureContent, TheWardrobeHangsTogether) {
  Problems p;
  CheckWardrobe(C(), p);
  EXPECT_TRUE(p.Empty()) << p.Text();
}

TEST_F(ShippedFeatureContent, TheFeedHangsTogether) {
  Problems p;
  CheckFeed(C(), p);
  EXPECT_TRUE(p.Empty()) << p.Text();
}

// ---- the check itself catches broken content ----

// A copy of the shipped tables under a temporary root, for editing one cell.
class BrokenCopy {
 public:
  BrokenCopy() {
    namespace fs = std::filesystem;
    // The process id keeps test programs that run side by side apart, and the counter keeps the
    // copies within one program apart.
    root_ = fs::temp_directory_path() /
            ("feature-content-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    // The parent folders must exist before the copy. Only the DataTables folder is copied, and it
    // keeps its place under the root, so the path that TablePath builds fits the copy as well.
    fs::create_directories(root_ / "Assets/GameResources");
    fs::copy(fs::path(content::ShippedRoot()) / "Assets/GameResources/DataTables",
             root_ / "Assets/GameResources/DataTables", fs::copy_options::recursive);
  }
  ~BrokenCopy() {
    // With an error code the removal does not throw, which matters in a destructor; a folder that
    // cannot be removed is left behind.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  // Replaces the first occurrence of `from` in the table's text.
  bool Edit(const std::string& table, const std::string& from, const std::string& to) {
    std::string path = content::TablePath(root_.string(), table);
    std::string text;
    // False means that the table could not be read or does not hold the wanted text. The caller
    // has to test this, or it would go on with an unbroken copy.
    if (!content::ReadWholeFile(path, text)) return false;
    size_t at = text.find(from);
    if (at == std::string::npos) return false;
    text.replace(at, from.size(), to);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before anything loads it. Binary mode leaves the line ends as they were read.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    return true;
  }
  std::string Root() const { return root_.string(); }

 private:
  static inline int counter_ = 0;
  std::filesystem::path root_;
};

TEST(FeatureContentCheck, ABrokenCellIsReportedWithItsTableRowAndColumn) {
  // One cell to break: the table, the text to find, its replacement, and a part of the report that
  // must then appear.
  struct Case {
    const char* table;
    const char* from;
    const char* to;
    const char* expected;
  };
  // The searched texts include tabs and neighbouring cells, because Edit changes the first
  // occurrence in the file; a bare number could match in another row or column. A change to the
  // shipped tables can call for a new text here.
  const Case cases[] = {
      // A next point that is not in the section.
      {"SchedulePointConfig", "\t0\t350104|350103\t350101\t", "\t0\t350109|350103\t350101\t",
       "SchedulePointConfig row 350102, column NextPoint: point 350109 is not in section 3501"},
      // A weight that does not evaluate.
      {"ScheduleRandomWeight", "12000/{0}", "12000/",
       "ScheduleRandomWeight row 1, column RandomWeight: formula '12000/'"},
      // Clothes that wait for a suit level that does not exist.
      {"ChangeClothes", "1045|1|1\t", "1045|1|4\t", "ChangeClothes row 4, column task: suit 1 has no level 4"},
      // A suit whose levels skip one.
      {"Suit", "\t2\t1\t2\t3\t", "\t2\t1\t3\t3\t", "Suit row 2, column Level"},
      // A feed post that names a reply that is not there.
      {"BigEvents", "\t1|2|3\t", "\t1|2|99\t", "BigEvents row 1, column BigeventsPlus: reply 99 does not exist"},
      // A list cell that does not parse fails its table at load.
      {"NPCScheduleConfig", "\t90140000\t30\t", "\t90140000\t3O\t", "NPCScheduleConfig: does not load: line"},
      // A quotation tied to a favour level that does not exist.
      {"MuQingHeYuLu", "\tMQHVoice/yulu_01\t1\t", "\tMQHVoice/yulu_01\t9\t",
       "MuQingHeYuLu row 1, column HaoGanDuLevel: favour level 9 does not exist"},
      // The prologue costs stamina.
      {"PlotConfig", "\t1\t1\t序章·初入星途\t怀揣梦想的新人来到星城，在试镜中遇见了影后穆青禾。\t101\t0\t",
       "\t1\t1\t序章·初入星途\t怀揣梦想的新人来到星城，在试镜中遇见了影后穆青禾。\t101\t5\t",
       "PlotConfig row 1, column PSConsume: the prologue must cost no stamina"},
      // A speaker without an NPC row.
      {"PointConfig", "\t1|1\t0\t10103|10104\t", "\t1|13\t0\t10103|10104\t",
       "PointConfig row 10102, column NPCName: speaker 13 has no NpcTypeConfig row"},
      // A rollback ending that would record the schedule as finished.
      {"SchedulePointConfig", "\t2\t3511\t\t351104\t", "\t2\t0\t\t351104\t",
       "SchedulePointConfig row 351106, column nextSec: a rollback ending must not end the schedule"},
      // One threshold too many for the NPC's favour events.
      {"NPCScheduleConfig", "\t90140000\t30\t", "\t90140000\t30|60\t",
       "NPCScheduleConfig row 1, column Favors: needs one threshold per favour event"},
      // A clothes red dot outside its part's range.
      {"ChangeClothes", "\t休闲卫衣\t202", "\t休闲卫衣\t702",
       "ChangeClothes row 12, column Reddot: 702 lies outside the Clothes list's range"},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so one defect cannot hide or cause the finding of another. It is
    // removed at the end of the pass.
    BrokenCopy copy;
    // Ends the test when the text is no longer in the table, so a case that has gone out of date
    // is not mistaken for a check that missed something.
    ASSERT_TRUE(copy.Edit(c.table, c.from, c.to)) << c.table << ": '" << c.from << "' not found";
    Problems p;
    // Load and the checks write into the same list, because some defects show up at load: 3O in
    // place of 30 does not parse and is reported there.
    FeatureContent loaded = FeatureContent::Load(copy.Root(), p);
    CheckAll(loaded, p);
    // Asks only that the expected text is among the findings. One broken cell can cause several: a
    // next point changed to an unknown id may also leave the old target out of reach.
    EXPECT_TRUE(p.Contains(c.expected)) << "expected '" << c.expected << "' among:\n" << p.Text();
  }
}

}  // namespace
