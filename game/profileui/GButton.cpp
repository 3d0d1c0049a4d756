/*
 * Adds press scaling to the base button and stores its settings in the layout. Each pointer
 * handler and settings method runs the base button's version first, then its own part. The scale
 * is set outright on press and release, not multiplied, so normalScale replaces whatever scale the
 * object had before.
 */
#include "game/profileui/GButton.h"

#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/WidgetSettings.h"

namespace game {

namespace {

// A missing key, a non-array or fewer than two entries leaves `out` unchanged, and so does a
// non-number for its own component. [0.9, 0.8] therefore sets x and y and keeps the earlier z.
void ReadScale(const sl::json::Json& settings, const char* key, std::array<float, 3>& out) {
  auto it = settings.find(key);
  if (it == settings.end() || !it->is_array() || it->size() < 2) return;
  for (size_t i = 0; i < 3 && i < it->size(); ++i) {
    if ((*it)[i].is_number()) out[i] = (*it)[i].get<float>();
  }
}

}  // namespace

void GButton::OnPointerDown(sl::PointerEventData& e) {
  sl::Button::OnPointerDown(e);
  if (scaleAnim) Transform().SetLocalScale({clickDownScale[0], clickDownScale[1]});
}

void GButton::OnPointerUp(sl::PointerEventData& e) {
  sl::Button::OnPointerUp(e);
  if (scaleAnim) Transform().SetLocalScale({normalScale[0], normalScale[1]});
}

void GButton::OnPointerClick(sl::PointerEventData& e) {
  sl::Button::OnPointerClick(e);
  if (sound && !clickEffect.empty()) sl::Log::Error("PlayAudioEffect");
}

void GButton::ReadSettings(const sl::json::Json& settings) {
  sl::Button::ReadSettings(settings);
  sl::SettingsReader r(settings, *this, TypeName());
  r.Bool("scaleAnim", scaleAnim);
  ReadScale(settings, "clickDownScale", clickDownScale);
  ReadScale(settings, "normalScale", normalScale);
  r.Bool("sound", sound);
  r.String("clickEffect", clickEffect);
}

void GButton::WriteSettings(sl::json::Json& settings) const {
  sl::Button::WriteSettings(settings);
  settings["scaleAnim"] = scaleAnim;
  // All three components are written, so a z value survives a save and reload.
  settings["clickDownScale"] = {clickDownScale[0], clickDownScale[1], clickDownScale[2]};
  settings["normalScale"] = {normalScale[0], normalScale[1], normalScale[2]};
  settings["sound"] = sound;
  settings["clickEffect"] = clickEffect;
}

}  // namespace game
