#pragma once
// Joins the wardrobe to the main scene and the start-up: the performer model
// answers the main scene's performer hooks, the wardrobe reaches the stage's
// background and light effect, and the dressed performer (or the reason it
// cannot be dressed) is told to the start-up.
namespace game {

void ConnectWardrobe();

}  // namespace game
