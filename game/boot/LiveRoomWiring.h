#pragma once
// Connects the live room to the areas it reaches without knowing them: the
// suit fragments of its level-ups and the task chain's quotation count.
namespace game {

void ConnectLiveRoom();

}  // namespace game
