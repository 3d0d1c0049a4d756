#pragma once
// What every form does to its children: show or hide one that may be missing,
// make a button clickable or not (its interactable state and its click
// trigger together), and show a toast.
#include <string>

namespace sl {
class GameObject;
}  // namespace sl

namespace game::formkit {

void SetActive(sl::GameObject* go, bool active);
void SetClickable(sl::GameObject* go, bool on);
bool Clickable(sl::GameObject* go);
void Toast(const std::string& text);

}  // namespace game::formkit
