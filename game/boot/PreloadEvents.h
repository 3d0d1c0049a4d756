#pragma once
// What the preloading tells the rest of the start-up.
#include <string>

#include "platform/framework/GameEventArgs.h"

namespace game {

// One of the start-up loads failed, so the game cannot start: the loading
// screen shows it to the player instead of a bar that never moves.
// Kind is "table", "cell" or "font"; Name is the table, template or font
// name, AssetName its asset path, Reason the error.
class PreloadFailureEventArgs final : public sl::GameEvent<PreloadFailureEventArgs> {
 public:
  PreloadFailureEventArgs() = default;
  PreloadFailureEventArgs(std::string kind, std::string name, std::string assetName, std::string reason)
      : Kind(std::move(kind)), Name(std::move(name)), AssetName(std::move(assetName)), Reason(std::move(reason)) {}
  std::string Kind;
  std::string Name;
  std::string AssetName;
  std::string Reason;
  // The line for the player, in the game's language.
  std::string PlayerText() const { return "游戏资源加载失败，无法启动：" + Name + "（" + Reason + "）"; }
};

}  // namespace game
