#include "game/economy/CoinModule.h"

#include "platform/core/Log.h"

namespace game {

void CoinModule::Init() { sl::Log::Info("CoinModule.Init: stand-in, nothing to do yet."); }

void CoinModule::CoinRun() { sl::Log::Info("CoinModule.CoinRun: stand-in, nothing to do yet."); }

void CoinModule::CoinAddChange() { sl::Log::Info("CoinModule.CoinAddChange: stand-in, nothing to do yet."); }

}  // namespace game
