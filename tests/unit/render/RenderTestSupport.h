#pragma once
// Shared set-up for renderer tests: no display, no sound card, a temporary
// content folder, and helpers to look at pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/render/PixelBuffer.h"
#include "platform/render/PngCodec.h"
#include "platform/render/Renderer.h"
#include "tests/support/TestFiles.h"

namespace rendertest {

inline void UseHeadlessDrivers() {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// A fresh folder under the system's temporary folder, removed afterwards.
class TempDir : public sltest::TempDir {
 public:
  TempDir() : sltest::TempDir("sl_render_test_") {}
  std::filesystem::path Path() const { return Dir(); }
  std::string Str() const { return sltest::TempDir::Path(); }
};

// Rectangles of a layout that share area.
inline bool Overlap(const sl::Rect& a, const sl::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// `inner` lies within `outer`, give or take `slack`.
inline bool Inside(const sl::Rect& inner, const sl::Rect& outer, float slack = 0.5f) {
  return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
         inner.x + inner.width <= outer.x + outer.width + slack &&
         inner.y + inner.height <= outer.y + outer.height + slack;
}

// Draws the scene, writes the frame as `name` under SL_RENDER_SHOTS when that
// is set, and gives the frame.
inline sl::render::PixelBuffer Shot(sl::render::Renderer& renderer, const sl::Scene& scene, const std::string& name) {
  renderer.RenderFrame(scene);
  if (const char* shots = std::getenv("SL_RENDER_SHOTS")) {
    std::filesystem::create_directories(shots);
    renderer.SaveScreenshot((std::filesystem::path(shots) / name).string());
  }
  return renderer.CaptureFrame();
}

inline bool Near(sl::text::Color a, sl::text::Color b, int tolerance = 8) {
  auto d = [](int x, int y) { return x > y ? x - y : y - x; };
  return d(a.r, b.r) <= tolerance && d(a.g, b.g) <= tolerance && d(a.b, b.b) <= tolerance;
}

inline std::string Describe(sl::text::Color c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
         std::to_string(c.a) + ")";
}

// Counts pixels close to `color` inside a screen-space rectangle (y up).
inline int CountNear(const sl::render::PixelBuffer& frame, sl::Rect r, sl::text::Color color, int tolerance = 40) {
  int n = 0;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y) {
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
      if (Near(frame.AtScreen(x, y), color, tolerance)) ++n;
    }
  }
  return n;
}

// Pixels of `a` and `b` inside a screen-space rectangle that differ clearly
// (by more than 30 over the three channels).
inline int Changed(const sl::render::PixelBuffer& a, const sl::render::PixelBuffer& b, const sl::Rect& r) {
  auto d = [](int x, int y) { return x > y ? x - y : y - x; };
  int n = 0;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y) {
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
      const sl::text::Color p = a.AtScreen(x, y), q = b.AtScreen(x, y);
      if (d(p.r, q.r) + d(p.g, q.g) + d(p.b, q.b) > 30) ++n;
    }
  }
  return n;
}

// Pixels close to `color` outside a screen-space rectangle.
inline int CountNearOutside(const sl::render::PixelBuffer& frame, sl::Rect r, sl::text::Color color,
                            int tolerance = 40) {
  int n = 0;
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      if (r.Contains({x + 0.5f, y + 0.5f})) continue;
      if (Near(frame.AtScreen(x, y), color, tolerance)) ++n;
    }
  }
  return n;
}

// A picture file written for a test: every pixel from `pixel(x, row)`.
template <class F>
void WritePicture(const std::filesystem::path& file, int w, int h, F pixel) {
  sl::render::PixelBuffer p(w, h);
  for (int row = 0; row < h; ++row)
    for (int x = 0; x < w; ++x) p.Set(x, row, pixel(x, row));
  std::filesystem::create_directories(file.parent_path());
  ASSERT_TRUE(sl::render::SavePng(p, file.string()));
}

constexpr sl::text::Color kBlack = sl::text::Color::Rgba(0, 0, 0);
constexpr sl::text::Color kWhite = sl::text::Color::Rgba(255, 255, 255);
constexpr sl::text::Color kRed = sl::text::Color::Rgba(255, 0, 0);
constexpr sl::text::Color kGreen = sl::text::Color::Rgba(0, 255, 0);
constexpr sl::text::Color kBlue = sl::text::Color::Rgba(0, 0, 255);
constexpr sl::text::Color kYellow = sl::text::Color::Rgba(255, 255, 0);

}  // namespace rendertest
