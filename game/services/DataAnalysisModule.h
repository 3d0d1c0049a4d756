#pragma once
// The analytics module: turns game moments into analytics events of the
// publisher SDK, each an event name with its record as JSON text.
//
// Only the rewarded-video flow (AdModule) sends events; InitGame, Login,
// Wave and GameGuide are offered with their fixed texts for callers to come.
// The analytics user id, header values and flush are set by the device
// component when the SDK has started; this module only sends events.
//
// Nothing of an event is written to the log: the records may carry a player
// name. Without an SDK service the event is dropped (a warning, once).
#include <string>
#include <string_view>

#include "game/shell/BaseModule.h"

namespace sl::sdk {
class PublisherSdk;
}

namespace game {

class DataAnalysisModule : public BaseModule {
 public:
  static constexpr const char* kInit = "quovel_game_init";
  static constexpr const char* kLogin = "quovel_game_login";
  static constexpr const char* kRequest = "quovel_game_request";
  static constexpr const char* kSend = "quovel_game_send";
  static constexpr const char* kButtonShow = "quovel_game_button_show";
  static constexpr const char* kButtonClick = "quovel_game_button_click";
  static constexpr const char* kShow = "quovel_game_show";
  static constexpr const char* kShowEnd = "quovel_game_show_end";
  static constexpr const char* kGuide = "quovel_game_guide";
  static constexpr const char* kBattlemap = "quovel_game_battlemap";

  // The start counter's key in the local key-value store.
  std::string initIdKey = "initIdKey";

  void OnLoad() override;
  void Release() override;

  // "quovel_game_init" with the stored counter + 1, which is then stored.
  void InitGame();
  void Login(std::string_view playerName);
  void Wave(int waveId, int status);
  void GameRequest(std::string_view ad_type, std::string_view rit_id, std::string_view result);
  void GameSend(std::string_view ad_type, std::string_view rit_id, std::string_view ad_code, std::string_view result);
  void GameButtonShow(std::string_view ad_type, std::string_view ad_position, std::string_view ad_position_type,
                      std::string_view rit_id);
  void GameButtonClick(std::string_view ad_type, std::string_view ad_position, std::string_view ad_position_type,
                       std::string_view rit_id);
  void GameShow(std::string_view ad_type, std::string_view ad_position, std::string_view ad_position_type,
                std::string_view rit_id, std::string_view rit_scene, std::string_view rit_scene_describe);
  void GameShowEnd(std::string_view ad_type, std::string_view ad_position, std::string_view ad_position_type,
                   std::string_view rit_id, std::string_view result);
  void GameGuide(int guideId, std::string_view guideDesc);

 private:
  void Send(const char* eventName, const std::string& json);
  sl::sdk::PublisherSdk* Sdk() const;

  bool warnedNoSdk_ = false;
};

}  // namespace game
