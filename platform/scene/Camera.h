#pragma once
// A camera over the scene that can render one frame into a texture on
// demand (portraits and the like). The scene is 2D: the camera keeps its own
// depth (z) beside its transform's position, and an orthographic size (half
// the height it sees, in scene units).
//
// Render() draws through the render hook a renderer installs (a headless run
// has none: the texture then only records the frame it was asked for, so its
// owner can see that it was rendered, from where and at what size). A
// camera sees what lies under its own parent object (its siblings and their
// children), not the forms above.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Geometry.h"

namespace sl {

class Camera;

// The pixels one camera rendered last, RGBA8, row by row from the top.
class RenderTexture {
 public:
  RenderTexture(int width, int height) : width_(width < 0 ? 0 : width), height_(height < 0 ? 0 : height) {}
  int Width() const { return width_; }
  int Height() const { return height_; }
  std::vector<uint8_t>& Pixels() { return pixels_; }
  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  // Changes whenever new pixels are put in (never the same for two textures),
  // so a renderer knows when to upload them again.
  uint64_t Version() const { return version_; }
  // Puts in new pixels (RGBA8, rows from the top, Width x Height).
  void SetPixels(std::vector<uint8_t> rgba);

  // Frames rendered into it so far, and how the last one was taken.
  int RenderCount() const { return renderCount_; }
  float LastOrthographicSize() const { return lastSize_; }
  float LastX() const { return lastX_; }
  float LastY() const { return lastY_; }
  float LastZ() const { return lastZ_; }

 private:
  friend class Camera;
  int width_;
  int height_;
  std::vector<uint8_t> pixels_;
  uint64_t version_ = 0;
  int renderCount_ = 0;
  float lastSize_ = 0.f;
  float lastX_ = 0.f;
  float lastY_ = 0.f;
  float lastZ_ = 0.f;
};

class Camera : public Cloneable<Camera, Component> {
 public:
  using RenderHook = std::function<void(Camera&, RenderTexture&)>;

  Camera() = default;
  Camera(const Camera& other) = default;

  float OrthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float size) { orthographicSize_ = size; }
  float Z() const { return z_; }
  // Moves the camera's object to (x, y) and keeps z.
  void SetPosition(float x, float y, float z);

  // Null: the camera draws to the screen.
  const std::shared_ptr<RenderTexture>& TargetTexture() const { return targetTexture_; }
  void SetTargetTexture(std::shared_ptr<RenderTexture> texture) { targetTexture_ = std::move(texture); }

  // Renders one frame into the target texture now; false (logged) when the
  // camera has no target texture.
  bool Render();

  // Installed by a renderer; empty by default.
  static void SetRenderHook(RenderHook hook);
  static bool HasRenderHook();

  // Screen pixels per scene unit: the camera sees a rectangle centred on its
  // object, 2 x orthographicSize units high, as wide as its texture's shape.
  float PixelsPerUnit() const { return pixelsPerUnit_; }
  void SetPixelsPerUnit(float k) { pixelsPerUnit_ = k; }
  // That rectangle on screen for a texture of `width` x `height`.
  Rect ViewRect(int width, int height) const;

  // Settings: "orthographicSize", "z".
  void ReadSettings(const json::Json& settings) override;
  void WriteSettings(json::Json& settings) const override;

 private:
  float orthographicSize_ = 5.f;
  float z_ = -10.f;
  float pixelsPerUnit_ = 1.f;
  std::shared_ptr<RenderTexture> targetTexture_;
};

}  // namespace sl
