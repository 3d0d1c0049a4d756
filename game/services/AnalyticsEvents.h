/*
 * Defines one record per analytics event, each listing its members by key through a Fields
 * template that the JSON writer visits. DataAnalysisModule fills a record, turns it into text and
 * sends it under the event's name. The keys and their order are the format the service receives,
 * so a changed key changes the data sent.
 */
#pragma once
// The analytics event records: plain records whose JSON form (members in
// declaration order, integers as numbers, texts as strings, an unset text as
// "") is what the analytics service receives with the event name.
#include <string>

namespace game {

struct QuovelGameInit {
  int initid = 0;
  std::string initname;
  int initresult = 0;
  std::string initerror;
  // The visitor is called once per member with key and reference. A new member must be added here
  // as well, or it is missing from the JSON without any compile error.
  template <class V>
  void Fields(V& v) {
    v("initid", initid);
    v("initname", initname);
    v("initresult", initresult);
    v("initerror", initerror);
  }
};

struct QuovelGameLogin {
  std::string username;
  int joinguild = 0;
  std::string guildid;
  std::string logintype;
  template <class V>
  void Fields(V& v) {
    v("username", username);
    v("joinguild", joinguild);
    v("guildid", guildid);
    v("logintype", logintype);
  }
};

struct QuovelGameLevelup {
  int aflevel = 0;
  int beflevel = 0;
  template <class V>
  void Fields(V& v) {
    v("aflevel", aflevel);
    v("beflevel", beflevel);
  }
};

struct QuovelGameBattlemap {
  std::string battletype;
  int mapid = 0;
  // Carries the status given to Wave, unchanged.
  int battleresult = 0;
  template <class V>
  void Fields(V& v) {
    v("battletype", battletype);
    v("mapid", mapid);
    v("battleresult", battleresult);
  }
};

struct QuovelGameOtherlevelup {
  std::string othertype;
  std::string othername;
  std::string uptype;
  template <class V>
  void Fields(V& v) {
    v("othertype", othertype);
    v("othername", othername);
    v("uptype", uptype);
  }
};

// Filled by position in GameRequest. All members are strings, so reordering them would still
// compile and put values under the wrong keys; the same holds for the other ad records.
struct QuovelGameRequest {
  std::string ad_type;
  std::string rit_id;
  std::string result;
  template <class V>
  void Fields(V& v) {
    v("ad_type", ad_type);
    v("rit_id", rit_id);
    v("result", result);
  }
};

struct QuovelGameSend {
  std::string ad_type;
  std::string rit_id;
  // AdModule sends "2000" for a completed or skipped video, "0" for a video error and the SDK's
  // code for a failed load.
  std::string ad_code;
  std::string result;
  template <class V>
  void Fields(V& v) {
    v("ad_type", ad_type);
    v("rit_id", rit_id);
    v("ad_code", ad_code);
    v("result", result);
  }
};

struct QuovelGameButtonShow {
  std::string ad_type;
  std::string ad_position;
  std::string ad_position_type;
  std::string rit_id;
  template <class V>
  void Fields(V& v) {
    v("ad_type", ad_type);
    v("ad_position", ad_position);
    v("ad_position_type", ad_position_type);
    v("rit_id", rit_id);
  }
};

struct QuovelGameButtonClick {
  std::string ad_type;
  std::string ad_position;
  std::string ad_position_type;
  std::string rit_id;
  template <class V>
  void Fields(V& v) {
    v("ad_type", ad_type);
    v("ad_position", ad_position);
    v("ad_position_type", ad_position_type);
    v("rit_id", rit_id);
  }
};

// The first four members match the button records; the scene pair comes last, in the order of
// GameShow's parameters.
struct QuovelGameShow {
  std::string ad_type;
  std::string ad_position;
  std::string ad_position_type;
  std::string rit_id;
  std::string rit_scene;
  std::string rit_scene_describe;
  template <class V>
  void Fields(V& v) {
    v("ad_type", ad_type);
    v("ad_position", ad_position);
    v("ad_position_type", ad_position_type);
    v("rit_id", rit_id);
    v("rit_scene", rit_scene);
    v("rit_scene_describe", rit_scene_describe);
  }
};

struct QuovelGameShowEnd {
  std::string ad_type;
  std::string ad_position;
  std::string ad_position_type;
  std::string rit_id;
  // AdModule sends one of three texts: "成功" for completed, "跳过" for skipped, "失败" for a video
  // error.
  std::string result;
  template <class V>
  void Fields(V& v) {
    v("ad_type", ad_type);
    v("ad_position", ad_position);
    v("ad_position_type", ad_position_type);
    v("rit_id", rit_id);
    v("result", result);
  }
};

struct QuovelGameGuide {
  int guideid = 0;
  std::string guidedesc;
  template <class V>
  void Fields(V& v) {
    v("guideid", guideid);
    v("guidedesc", guidedesc);
  }
};

}  // namespace game
