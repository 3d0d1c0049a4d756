#pragma once
// Makes the story's forms, widgets and list cells known to layouts.
namespace game {

void RegisterStoryTypes();

}  // namespace game
