#pragma once
// Rows of the main story: plots (chapters), their sections and points, the
// plot items, the player's portrait expressions and the scene pictures.
//
// Every list and map cell is parsed when the row is read, so a malformed cell
// fails its table at load instead of breaking a story run.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/DataRowBase.h"

namespace game {

// One plot (chapter). The row id equals `PlotId`.
class PlotConfigPrototype : public DataRowBase {
 public:
  static constexpr const char* kTableName = "PlotConfig";

  int Id() const override { return id_; }
  void SetId(int id) override { id_ = id; }
  using DataRowBase::ParseDataRow;
  bool ParseDataRow(std::string_view dataRowString, std::string& error) override;

  int PlotId = 0;
  std::string Name;
  std::string Brief;
  std::string Sections;
  int PSConsume = 0;  // stamina per start and per retry of any of its sections
  std::string Condition;
  std::string Award;
  int StartSecId = 0;

  std::vector<int> SectionsList;
  std::map<IdType, int> ConditionList;
  std::map<IdType, int> AwardDic;

 private:
  int id_ = 0;
};

// One playable section of a plot.
class SecConfigPrototype : public DataRowBase {
 public:
  static constexpr const char* kTableName = "SecConfig";

  int Id() const override { return id_; }
  void SetId(int id) override { id_ = id; }
  using DataRowBase::ParseDataRow;
  bool ParseDataRow(std::string_view dataRowString, std::string& error) override;

  int SecId = 0;
  int StartPoint = 0;  // a PointConfig row id
  std::string Name;
  std::string Brief;
  std::string Points;
  std::string GoodEndings;
  std::string NextSec;
  std::string endsID;
  std::string endsTip;
  std::string Award;
  std::string Condition;

  std::vector<int> PointsList;
  std::vector<int> GoodEndingList;
  std::vector<int> NextSecList;
  std::vector<int> endsIDList;
  std::vector<std::string> endsTipList;
  std::map<IdType, int> AwardDic;
  std::map<IdType, int> ConditionList;  // start minimums

 private:
  int id_ = 0;
};

// One step of a story section.
class PointConfigPrototype : public DataRowBase {
 public:
  static constexpr const char* kTableName = "PointConfig";

  int Id() const override { return id_; }
  void SetId(int id) override { id_ = id; }
  using DataRowBase::ParseDataRow;
  bool ParseDataRow(std::string_view dataRowString, std::string& error) override;

  int PointId = 0;
  std::string IsGoodEnd;  // "1" good, "0" failed (retry), other text plain
  int BackGround = 0;     // AVGScenes SceneId, 0 keeps the current one
  int MusicId = 0;        // 0 keeps the current music
  std::string NPCTalk;
  std::string NPCName;
  int nextSecID = 0;  // 0: the start section of the next plot
  std::string NextPoint;
  std::string PrePoint;
  std::string Option;
  std::string AddItem;
  std::string ItemFormula;
  std::string HasItem;
  std::string jumpNextPoint;
  std::string Award;
  std::string endOption;
  int RollBackToPointId = 0;
  std::string BulletCurtain;
  std::string NPCTalkSound;
  std::string HasItemOpreatar;
  std::string Expression;
  std::string bIsShanks;

  std::vector<std::string> Talks;
  std::vector<int> NpcNames;  // 2 narrator; 7, 9, 10 the player; else an NPC type
  std::vector<int> nextPointList;
  std::vector<int> PrePointList;
  std::map<int, std::string> optionDic;
  std::vector<int> AddItemList;
  std::vector<std::string> ItemFormulaList;
  std::map<int, int> CheckItemIdDic;
  std::map<IdType, int> AwardList;
  std::vector<std::string> BulletCurtainList;
  std::vector<int> TalksSoundPathList;
  std::map<int, std::string> CheckItemIdFormulaDic;
  std::vector<int> Expressions;
  std::vector<int> bIsShanksList;

 private:
  int id_ = 0;
};

// A plot item, counted in the bag or, when composite, as a sum of attributes.
class ItemPrototype : public DataRowBase {
 public:
  static constexpr const char* kTableName = "Item";

  int Id() const override { return id_; }
  void SetId(int id) override { id_ = id; }
  using DataRowBase::ParseDataRow;
  bool ParseDataRow(std::string_view dataRowString, std::string& error) override;

  // "0" is an ordinary item (no attributes); anything else is a "|" list of
  // IdType numbers.
  static std::vector<int> ParseCompositeAttribute(std::string_view text);

  int ItemID = 0;
  std::string CompositeAttribute;
  std::string NpaName;

  std::vector<int> CompoAtList;

 private:
  int id_ = 0;
};

// A facial expression of the performer model used on the story portrait.
class ExpressionSkinPrototype : public DataRowBase {
 public:
  static constexpr const char* kTableName = "ExpressionSkin";

  int Id() const override { return id_; }
  void SetId(int id) override { id_ = id; }
  using DataRowBase::ParseDataRow;
  bool ParseDataRow(std::string_view dataRowString, std::string& error) override;

  int SkinId = 0;
  std::string IconPath;  // skin name in the performer's skeleton
  std::string IconName;

 private:
  int id_ = 0;
};

// A background picture of the story.
class AVGScenesPrototype : public DataRowBase {
 public:
  static constexpr const char* kTableName = "AVGScenes";

  int Id() const override { return id_; }
  void SetId(int id) override { id_ = id; }
  using DataRowBase::ParseDataRow;
  bool ParseDataRow(std::string_view dataRowString, std::string& error) override;

  int SceneId = 0;
  std::string AssetName;  // under Textures/, without the extension

 private:
  int id_ = 0;
};

}  // namespace game
