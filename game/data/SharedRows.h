#pragma once
// Rows that many features share: the new player's starting values, the
// popularity and live-room ladders, sounds and music, the layouts of the
// ending trees and the impression titles.
//
// List cells are parsed when the row is read, so a malformed cell fails its
// table at load rather than surfacing in the middle of a game.
#include <string>
#include <string_view>
#include <vector>

#include "game/data/DataRowBase.h"

namespace game {

// Starting values of a new player; only row 1 is read.
class PlayerInitPrototype : public DataRowBase {
 public:
  static constexpr const char* kTableName = "PlayerInit";

  int Id() const override { return id_; }
  void SetId(int id) override { id_ = id; }
  using DataRowBase::ParseDataRow;
  bool ParseDataRow(std::string_view dataRowString, std::string& error) override;

  std::string Name;  // a new player's name stays unset; kept for the sheet
  int LikesNum = 0;
  int PopularityNum = 0;
  int LivesLv = 0;
  int PopularityLv = 0;
  int PhysicalStrength = 0;  // also the level up to which stamina refills
  int HuiFuJianGe = 0;       // seconds per stamina point of the refill
  float Coin1 = 0;
  float Coin2 = 0;
  int HairLevel = 0;
  int ClothesLevel = 0;
  int EarringsLevel = 0;
  int NecklaceLevel = 0;
  int SceneLevel = 0;
  int LightingLevel = 0;
  int fansnum = 0;
  std::string InitialSkin;    // skin ids joined by "|"
  std::string InitialRedDot;  // red-dot ids joined by "|"

  std::vector<int> InitialSkinList;
  std::vector<int> InitialRedDotList;

 private:
  int id_ = 0;
};

// One popularity level; the id is the level, rows 1 to N without gaps.
class RenQiDengJiPrototype : public DataRowBase {
 public:
  static constexpr const char* kTableName = "RenQiDengJi";

  int Id() const override { return id_; }
  void SetId(int id) override { id_ = id; }
  using DataRowBase::ParseDataRow;
  bool ParseDataRow(std::string_view dataRowString, std::string& error) override;

  std::string name;       // name of the level
  int level = 0;          // rank level; consecutive rows share one
  std::string levelname;  // name of the rank level
  int renqixiaxian = 0;
  int renqishangxian = 0;  // likes needed to rise to the next level
  int manual = 0;          // 1: the rise waits for the player's button
  std::string Name;        // badge sprite under "MainUI/RenQiLevelBg/"
  std::string ResourcesName;

 private:
  int id_ = 0;
};

// One live-room level; the id is the level.
class ZhiBoJianlevelPrototype : public DataRowBase {
 public:
  static constexpr const char* kTableName = "ZhiBoJianlevel";

  int Id() const override { return id_; }
  void SetId(int id) override { id_ = id; }
  using DataRowBase::ParseDataRow;
  bool ParseDataRow(std::string_view dataRowString, std::string& error) override;

  int Levelid = 0;
  std::string Levelname;
  int dianzanxiaxian = 0;    // likes at which the level starts
  int dianzanshangxian = 0;  // likes at which the next level is reached
  int nextlevel = 0;
  std::string muqinghefensi;  // the celebrity's fans at this level, a number
  int Renqi = 0;              // popularity granted on leaving the level

 private:
  int id_ = 0;
};

// One sound effect, addressed by the row id.
class SoundPrototype : public DataRowBase {
 public:
  static constexpr const char* kTableName = "Sound";

  int Id() const override { return id_; }
  void SetId(int id) override { id_ = id; }
  using DataRowBase::ParseDataRow;
  bool ParseDataRow(std::string_view dataRowString, std::string& error) override;

  int SoundId = 0;
  std::string AssetName;
  int Priority = 0;
  bool Loop = false;
  float Volume = 0;
  float Pitch = 0;
  float SpatialBlend = 0;
  float MaxDistance = 0;

 private:
  int id_ = 0;
};

// One music track, addressed by the row id.
class MusicPrototype : public DataRowBase {
 public:
  static constexpr const char* kTableName = "Music";

  int Id() const override { return id_; }
  void SetId(int id) override { id_ = id; }
  using DataRowBase::ParseDataRow;
  bool ParseDataRow(std::string_view dataRowString, std::string& error) override;

  int MusicID = 0;
  std::string AssetName;
  float Pitch = 0;

 private:
  int id_ = 0;
};

// The layout of one ending tree: a schedule's works tree (type 6001) or a
// story chapter's map (type 7001).
class CoordinatePrototype : public DataRowBase {
 public:
  static constexpr const char* kTableName = "Coordinate";

  int Id() const override { return id_; }
  void SetId(int id) override { id_ = id; }
  using DataRowBase::ParseDataRow;
  bool ParseDataRow(std::string_view dataRowString, std::string& error) override;

  std::string type;  // an IdType code and a key joined by "|"
  std::string BarCoordinates;
  std::string ReviewPointCellInfo;
  std::string ReviewChoiseCellInfo;
  std::string path;  // background sprite; empty for none
  int Length = 0;

  std::vector<int> typeList;
  // Section nodes: "(unused),section id,x,y".
  std::vector<std::string> BarCoordinatesList;
  // End and choice markers: "point ids joined by a,tip,x,y" (choices may add
  // a width).
  std::vector<std::string> ReviewPointCellInfoList;
  std::vector<std::string> ReviewChoiseCellInfoList;

  // The parts of one node or marker item, as the trees read them.
  struct SectionNode {
    int SectionId = 0;
    float X = 0;
    float Y = 0;
  };
  struct PointMarker {
    std::vector<int> PointIds;
    std::string Tip;
    float X = 0;
    float Y = 0;
    float Width = 208;  // choice markers only; 208 when not given
  };
  // Throw CellParseError on an item that does not have the form above.
  static SectionNode ParseSectionNode(std::string_view item);
  static PointMarker ParsePointMarker(std::string_view item, bool choice);

 private:
  int id_ = 0;
};

// One impression title.
class ImpressionLablePrototype : public DataRowBase {
 public:
  static constexpr const char* kTableName = "ImpressionLable";

  int Id() const override { return id_; }
  void SetId(int id) override { id_ = id; }
  using DataRowBase::ParseDataRow;
  bool ParseDataRow(std::string_view dataRowString, std::string& error) override;

  int qujian = 0;         // condition kind 1..6
  std::string xiaxian;    // "code|lower bound"
  std::string shangxian;  // "code|upper bound", kind 2 only
  std::string message;
  std::string unlockreward;  // "IdType code|amount"

  std::vector<int> xiaxianList;
  std::vector<int> shangxianList;
  std::vector<int> unlockrewardList;

 private:
  int id_ = 0;
};

}  // namespace game
