#include "game/social/RankListComponent.h"

#include "platform/core/Log.h"

namespace game {

void RankListComponent::OnInit() { sl::FrameworkComponent::OnInit(); }

void RankListComponent::Init() { sl::Log::Info("RankListComponent.Init: stand-in, nothing to do yet."); }

int RankListComponent::GetMyRank(RankType) const { return 0; }

}  // namespace game
