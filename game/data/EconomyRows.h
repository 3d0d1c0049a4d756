#pragma once
// Rows of the idle economy on the main screen: the upgrade-item levels, the
// live-stream chat lines, the gifts of the message board and the fans tasks.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/DataRowBase.h"

namespace game {

// A money text of a cell: the mantissa, then "|" and a unit name.
struct MoneyCell {
  float Mantissa = 0;
  std::string Unit;
  bool HasSeparator = false;
};

// One row of the upgrade-item level table. For an item at level L, row L + 1
// gives the item's income and icon and the cost, condition, likes and fans of
// the upgrade to L + 1. Items in column order: hair, clothes, earrings,
// necklace, scene, lighting (lighting has no icon column).
class ClothesLevelPrototype : public DataRowBase {
 public:
  static constexpr const char* kTableName = "ClothesLevel";
  static constexpr int kItemCount = 6;

  int Id() const override { return id_; }
  void SetId(int id) override { id_ = id; }
  using DataRowBase::ParseDataRow;
  bool ParseDataRow(std::string_view dataRowString, std::string& error) override;

  // "mantissa|unit" (the unit may be empty, the "|" may not be missing when
  // `requireSeparator`). Throws CellParseError on anything else.
  static MoneyCell ParseMoneyCell(std::string_view text, bool requireSeparator);
  // "IdType|minimum". Throws CellParseError on anything else.
  static std::vector<int> ParseCondition(std::string_view text);

  std::string fashixiaohaojinqian;
  std::string fashitigongjinqian;
  std::string fashijiesuo;
  int fashidianzanshu = 0;
  int FansNumber1 = 0;
  int UnlockLevel1 = 0;
  std::string HairIcon;
  std::string yifuxiaohaojinqian;
  std::string yifutigongjinqian;
  std::string yifujiesuo;
  int yifudianzanshu = 0;
  int FansNumber2 = 0;
  int UnlockLevel2 = 0;
  std::string ClothesIcon;
  std::string erhuanxiaohaojinqian;
  std::string erhuantigongjinqian;
  std::string erhuanjiesuo;
  int erhuandianzanshu = 0;
  int FansNumber3 = 0;
  int UnlockLevel3 = 0;
  std::string EarringIcon;
  std::string xianglianxiaohaojinqian;
  std::string xiangliantigongjinqian;
  std::string xianglianjiesuo;
  int xiangliandianzanshu = 0;
  int FansNumber4 = 0;
  int UnlockLevel4 = 0;
  std::string NecklaceIcon;
  std::string changjingxiaohaojinqian;
  std::string changjingtigongjinqian;
  std::string changjingjiesuo;
  int changjingdianzanshu = 0;
  int FansNumber5 = 0;
  int UnlockLevel5 = 0;
  std::string BgIcon;
  std::string guangxiaoxiaohaojinqian;
  std::string guangxiaotigongjinqian;
  std::string guangxiaojiesuo;
  int guangxiaodianzanshu = 0;
  int FansNumber6 = 0;
  int UnlockLevel6 = 0;

  // The parsed cells, by item index 0 (hair) .. 5 (lighting).
  std::array<MoneyCell, kItemCount> CostList;
  std::array<MoneyCell, kItemCount> IncomeList;
  std::array<std::vector<int>, kItemCount> ConditionList;  // [IdType, minimum]

  // One item's block of this row.
  struct ItemBlock {
    const std::string* Cost = nullptr;       // xiaohaojinqian
    const std::string* Income = nullptr;     // tigongjinqian
    const std::string* Condition = nullptr;  // jiesuo
    int Likes = 0;                           // dianzanshu
    int Fans = 0;                            // FansNumber k
    int Milestone = 0;                       // UnlockLevel k
    const std::string* Icon = nullptr;       // none for lighting
  };
  // `item` from 0 (hair) to 5 (lighting); out of range gives an empty block.
  ItemBlock Item(int item) const;

 private:
  int id_ = 0;
};

// One chat line of the live stream.
class BulletChatPrototype : public DataRowBase {
 public:
  static constexpr const char* kTableName = "BulletChat";

  int Id() const override { return id_; }
  void SetId(int id) override { id_ = id; }
  using DataRowBase::ParseDataRow;
  bool ParseDataRow(std::string_view dataRowString, std::string& error) override;

  std::string bulletChat;
  int Type = 0;              // 1: the line holds {0} for the player's name
  int PlayerLevelLimit = 0;  // popularity rank level whose pools hold the line
  int IsNegative = 0;        // 1: the bad pool

 private:
  int id_ = 0;
};

// One gift of the message board; the id is the gift type (1 big, 2..4 small).
class ZhiBoJianLiWuPrototype : public DataRowBase {
 public:
  static constexpr const char* kTableName = "ZhiBoJianLiWu";

  int Id() const override { return id_; }
  void SetId(int id) override { id_ = id; }
  using DataRowBase::ParseDataRow;
  bool ParseDataRow(std::string_view dataRowString, std::string& error) override;

  std::string liwuname;
  int rewardup = 0;    // most seconds of income paid
  int rewarddown = 0;  // fewest seconds of income paid
  std::string iconpath;

 private:
  int id_ = 0;
};

// One fans task the viewers may ask for.
class FansTaskPrototype : public DataRowBase {
 public:
  static constexpr const char* kTableName = "FansTask";

  int Id() const override { return id_; }
  void SetId(int id) override { id_ = id; }
  using DataRowBase::ParseDataRow;
  bool ParseDataRow(std::string_view dataRowString, std::string& error) override;

  std::string RequestMessage;
  int Time = 0;           // seconds allowed
  int ConditionType = 0;  // IdType whose growth counts
  int Condition = 0;      // growth needed
  int RewardType = 0;     // IdType that receives the reward
  int Reward = 0;
  int RefreshTime1 = 0;  // fewest seconds of waiting before it is offered
  int RefreshTime2 = 0;  // most seconds of waiting

 private:
  int id_ = 0;
};

}  // namespace game
