#pragma once
// Rows of the celebrity live room: favour levels, quotations with their
// rating tiers, highlight videos and the chat lines.
#include <string>
#include <string_view>
#include <vector>

#include "game/data/DataRowBase.h"

namespace game {

// One favour level of the celebrity; ids run 1, 2, 3 ... in order.
class HaoGanDuPrototype : public DataRowBase {
 public:
  static constexpr const char* kTableName = "HaoGanDu";

  int Id() const override { return id_; }
  void SetId(int id) override { id_ = id; }
  using DataRowBase::ParseDataRow;
  bool ParseDataRow(std::string_view dataRowString, std::string& error) override;

  // The price of a coin gift: a money text of exactly two parts, the
  // mantissa and the unit (which may be empty), since the gift form shows
  // both.
  static std::vector<std::string> ParseGiftPrice(std::string_view text);

  std::string HaoGanDuLevel;  // display name
  int HaoGanDuPoint1 = 0;     // favour at the level's start
  int HaoGanDuPoint2 = 0;     // favour that reaches the next level
  int Nextid = 0;
  std::string bbtxiaohao;
  int bbthaogan = 0;  // favour of a coin gift
  int yhhaogan = 0;   // favour of an ad gift
  int fushiquan = 0;  // clothes coupons

  std::vector<std::string> bbtxiaohaoList;

 private:
  int id_ = 0;
};

// One quotation of the celebrity with the three tiers of its rating.
class MuQingHeYuLuPrototype : public DataRowBase {
 public:
  static constexpr const char* kTableName = "MuQingHeYuLu";

  int Id() const override { return id_; }
  void SetId(int id) override { id_ = id; }
  using DataRowBase::ParseDataRow;
  bool ParseDataRow(std::string_view dataRowString, std::string& error) override;

  std::string Path;  // sound name of the voice clip
  int HaoGanDuLevel = 0;
  std::string HaoGanDuName;
  std::string WenBen;

  float shangxian1 = 0;
  float xiaxian1 = 0;
  int pingfenshangxian1 = 0;
  int pingfenxiaxian1 = 0;
  int Haoganshangxian1 = 0;
  int Haoganxiaxian1 = 0;
  std::string pingyuqianduan1;
  std::string pingyuhouduan1;  // "{0}" is the score

  float shangxian2 = 0;
  float xiaxian2 = 0;
  int pingfenshangxian2 = 0;
  int pingfenxiaxian2 = 0;
  int Haoganshangxian2 = 0;
  int Haoganxiaxian2 = 0;
  std::string pingyuqianduan2;
  std::string pingyuhouduan2;

  float shangxian3 = 0;
  float xiaxian3 = 0;
  int pingfenshangxian3 = 0;
  int pingfenxiaxian3 = 0;
  int Haoganshangxian3 = 0;
  int Haoganxiaxian3 = 0;
  std::string pingyuqianduan3;
  std::string pingyuhouduan3;

 private:
  int id_ = 0;
};

// One highlight video of the celebrity.
class VedioPrototype : public DataRowBase {
 public:
  static constexpr const char* kTableName = "Vedio";

  int Id() const override { return id_; }
  void SetId(int id) override { id_ = id; }
  using DataRowBase::ParseDataRow;
  bool ParseDataRow(std::string_view dataRowString, std::string& error) override;

  std::string Url;
  int HaoGanDuLevel = 0;
  std::string HaoGanDuName;
  std::string FileName;
  std::string view;

 private:
  int id_ = 0;
};

// One line of the live-room and story chat.
class BulletChatMuYuanZhouPrototype : public DataRowBase {
 public:
  static constexpr const char* kTableName = "BulletChatMuYuanZhou";

  int Id() const override { return id_; }
  void SetId(int id) override { id_ = id; }
  using DataRowBase::ParseDataRow;
  bool ParseDataRow(std::string_view dataRowString, std::string& error) override;

  std::string bulletChat;

 private:
  int id_ = 0;
};

}  // namespace game
