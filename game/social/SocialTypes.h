#pragma once
// Registers the component types of the friend, visit, feed-hub and
// impression-label forms and of their cells.
namespace game {

void RegisterSocialTypes();

}  // namespace game
