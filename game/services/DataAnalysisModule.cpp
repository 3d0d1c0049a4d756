/*
 * Turns game events into JSON records and hands them to the publisher SDK. Each public event
 * method fills one record from AnalyticsEvents.h, writes it with sl::json::Write and passes it to
 * Send, the single way out. Events are not queued: without an SDK at that moment they are dropped.
 * Only InitGame keeps something between runs, the start counter in the local store.
 */
#include "game/services/DataAnalysisModule.h"

#include "game/services/AnalyticsEvents.h"
#include "game/shell/MainGame.h"
#include "platform/core/Log.h"
#include "platform/json/Json.h"
#include "platform/sdk/PublisherSdk.h"
#include "platform/store/KeyValueStore.h"

namespace game {

void DataAnalysisModule::OnLoad() { BaseModule::OnLoad(); }

void DataAnalysisModule::Release() { BaseModule::Release(); }

// Looked up for each event, so an SDK that becomes available later is used from then on. Null when
// there is no runtime or no SDK in it.
sl::sdk::PublisherSdk* DataAnalysisModule::Sdk() const {
  sl::Runtime* rt = MainGame::Runtime();
  return rt ? rt->Find<sl::sdk::PublisherSdk>() : nullptr;
}

void DataAnalysisModule::Send(const char* eventName, const std::string& json) {
  sl::sdk::PublisherSdk* sdk = Sdk();
  if (!sdk) {
    // The warning is logged once per module object, so a build without the SDK does not repeat it
    // for every event.
    if (!warnedNoSdk_) {
      sl::Log::Warning("DataAnalysisModule: there is no publisher SDK; analytics events are dropped.");
      warnedNoSdk_ = true;
    }
    return;
  }
  sdk->AnalyticsEvent(eventName, json);
}

// Counts game starts. With nothing stored the first start sends 1 and stores 1, the next reads 1
// and sends 2. Calling it twice in one run counts two starts.
void DataAnalysisModule::InitGame() {
  sl::Runtime* rt = MainGame::Runtime();
  sl::KeyValueStore* kv = rt ? rt->Find<sl::KeyValueStore>() : nullptr;
  // A missing store reads as 0, so every such start is sent with initid 1.
  int64_t stored = kv ? kv->GetInt(initIdKey, 0) : 0;
  QuovelGameInit e;
  e.initid = static_cast<int>(stored + 1);
  e.initname = "游戏初始化成功";
  e.initresult = 0;
  e.initerror = "";
  Send(kInit, sl::json::Write(e));
  // The counter is saved whether or not the event could be sent, so ids skip the starts whose
  // event was dropped.
  if (kv) {
    kv->SetInt(initIdKey, e.initid);
  } else {
    sl::Log::Warning("DataAnalysisModule.InitGame: there is no local store; the start counter is not kept.");
  }
}

// Only the name varies; the guild fields and the login type are fixed values.
void DataAnalysisModule::Login(std::string_view playerName) {
  QuovelGameLogin e;
  e.username = std::string(playerName);
  e.joinguild = 0;
  e.guildid = "";
  e.logintype = "设备ID登录";
  Send(kLogin, sl::json::Write(e));
}

// The wave id goes out as mapid and the status as battleresult, without a range check; the battle
// type is fixed.
void DataAnalysisModule::Wave(int waveId, int status) {
  QuovelGameBattlemap e;
  e.battletype = "休闲模式";
  e.mapid = waveId;
  e.battleresult = status;
  Send(kBattlemap, sl::json::Write(e));
}

void DataAnalysisModule::GameRequest(std::string_view ad_type, std::string_view rit_id, std::string_view result) {
  // Values are given by position, so their order must match the member order of the record. The
  // views are copied into strings that the record owns.
  QuovelGameRequest e{std::string(ad_type), std::string(rit_id), std::string(result)};
  Send(kRequest, sl::json::Write(e));
}

// Parameters follow the record's order, with ad_code before result; both are texts, so swapped
// arguments would go unnoticed by the compiler.
void DataAnalysisModule::GameSend(std::string_view ad_type, std::string_view rit_id, std::string_view ad_code,
                                  std::string_view result) {
  QuovelGameSend e{std::string(ad_type), std::string(rit_id), std::string(ad_code), std::string(result)};
  Send(kSend, sl::json::Write(e));
}

void DataAnalysisModule::GameButtonShow(std::string_view ad_type, std::string_view ad_position,
                                        std::string_view ad_position_type, std::string_view rit_id) {
  QuovelGameButtonShow e{std::string(ad_type), std::string(ad_position), std::string(ad_position_type),
                         std::string(rit_id)};
  Send(kButtonShow, sl::json::Write(e));
}

// Same four values as GameButtonShow; only the record type and the event name differ.
void DataAnalysisModule::GameButtonClick(std::string_view ad_type, std::string_view ad_position,
                                         std::string_view ad_position_type, std::string_view rit_id) {
  QuovelGameButtonClick e{std::string(ad_type), std::string(ad_position), std::string(ad_position_type),
                          std::string(rit_id)};
  Send(kButtonClick, sl::json::Write(e));
}

// The scene pair comes last. AdModule passes "0" as rit_scene and its CustomRitScenesId as
// rit_scene_describe.
void DataAnalysisModule::GameShow(std::string_view ad_type, std::string_view ad_position,
                                  std::string_view ad_position_type, std::string_view rit_id,
                                  std::string_view rit_scene, std::string_view rit_scene_describe) {
  QuovelGameShow e{std::string(ad_type),  std::string(ad_position), std::string(ad_position_type),
                   std::string(rit_id),   std::string(rit_scene),   std::string(rit_scene_describe)};
  Send(kShow, sl::json::Write(e));
}

// Takes no ad code; the outcome is told by the result text alone, while AdModule sends the code
// through GameSend.
void DataAnalysisModule::GameShowEnd(std::string_view ad_type, std::string_view ad_position,
                                     std::string_view ad_position_type, std::string_view rit_id,
                                     std::string_view result) {
  QuovelGameShowEnd e{std::string(ad_type), std::string(ad_position), std::string(ad_position_type),
                      std::string(rit_id), std::string(result)};
  Send(kShowEnd, sl::json::Write(e));
}

// Members are set by name here, so unlike the ad events this does not depend on their order in the
// record.
void DataAnalysisModule::GameGuide(int guideId, std::string_view guideDesc) {
  QuovelGameGuide e;
  e.guideid = guideId;
  e.guidedesc = std::string(guideDesc);
  Send(kGuide, sl::json::Write(e));
}

}  // namespace game
