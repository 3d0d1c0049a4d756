#include "game/social/FriendSystemComponent.h"

#include "platform/core/Log.h"

namespace game {

void FriendSystemComponent::OnInit() { sl::FrameworkComponent::OnInit(); }

void FriendSystemComponent::Init() { sl::Log::Info("FriendSystemComponent.Init: stand-in, nothing to do yet."); }

}  // namespace game
