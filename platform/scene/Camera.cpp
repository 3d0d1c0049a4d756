/*
 * Renders on demand: Render stamps the target texture with the camera's values, then calls one
 * hook shared by all cameras to do the drawing. The hook can ask ViewRect what to cover and return
 * pixels through SetPixels. Without a hook the stamp alone remains.
 */
#include "platform/scene/Camera.h"

#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"

namespace sl {

namespace {
Camera::RenderHook& Hook() {
  static Camera::RenderHook hook;
  return hook;
}

void ReadFloat(const json::Json& settings, const char* key, float& out) {
  if (!settings.is_object()) return;
  auto it = settings.find(key);
  if (it == settings.end()) return;
  if (it->is_number()) {
    out = it->get<float>();
  } else {
    Log::Warning(std::string("Camera setting '") + key + "' is not a number; kept " + std::to_string(out));
  }
}
}  // namespace

void Camera::SetPosition(float x, float y, float z) {
  Owner().Transform().SetLocalPosition({x, y});
  z_ = z;
}

bool Camera::Render() {
  if (!targetTexture_) {
    Log::Warning("Camera '" + Owner().Path() + "' has no target texture; nothing rendered");
    return false;
  }
  RenderTexture& texture = *targetTexture_;
  Vec2 at = Owner().Transform().LocalPosition();
  // Stamped before the hook runs, so the hook already sees this frame's values.
  texture.lastSize_ = orthographicSize_;
  texture.lastX_ = at.x;
  texture.lastY_ = at.y;
  texture.lastZ_ = z_;
  ++texture.renderCount_;
  if (Hook()) Hook()(*this, texture);
  return true;
}

void Camera::SetRenderHook(RenderHook hook) { Hook() = std::move(hook); }

bool Camera::HasRenderHook() { return static_cast<bool>(Hook()); }

void RenderTexture::SetPixels(std::vector<uint8_t> rgba) {
  // One counter serves all textures and first hands out 1, so version 0 means SetPixels was never
  // called.
  static uint64_t serial = 0;
  pixels_ = std::move(rgba);
  version_ = ++serial;
}

// With size 5, 1 pixel per unit and a 200 x 100 texture, h is 10 and w is 20, so a camera at (0,
// 0) gives Rect(-10, -5, 20, 10). A height of zero or less gives a square.
Rect Camera::ViewRect(int width, int height) const {
  Vec2 centre = Owner().Transform().WorldPosition();
  float k = pixelsPerUnit_ > 0 ? pixelsPerUnit_ : 1.f;
  float h = 2.f * orthographicSize_ * k;
  float w = height > 0 ? h * static_cast<float>(width) / static_cast<float>(height) : h;
  return Rect(centre.x - w / 2, centre.y - h / 2, w, h);
}

void Camera::ReadSettings(const json::Json& settings) {
  ReadFloat(settings, "orthographicSize", orthographicSize_);
  ReadFloat(settings, "z", z_);
  ReadFloat(settings, "pixelsPerUnit", pixelsPerUnit_);
}

void Camera::WriteSettings(json::Json& settings) const {
  settings["orthographicSize"] = json::FloatForJson(orthographicSize_);
  settings["z"] = json::FloatForJson(z_);
  settings["pixelsPerUnit"] = json::FloatForJson(pixelsPerUnit_);
}

}  // namespace sl
