#pragma once
// Small value types for positions and rectangles in screen pixels.
//
// Screen space has its origin at the bottom-left corner of the screen, x to
// the right and y up, like the UI toolkit the game's layouts were made for.
// Pointer positions use the same space; a renderer that draws top-down flips
// y once when it draws.
#include <algorithm>
#include <cmath>

namespace sl {

struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vec2() = default;
  constexpr Vec2(float xIn, float yIn) : x(xIn), y(yIn) {}

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  constexpr bool operator==(const Vec2&) const = default;

  // Component-wise product, as scales combine.
  static constexpr Vec2 Scale(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
  static constexpr Vec2 Lerp(Vec2 a, Vec2 b, Vec2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }
  static constexpr Vec2 One() { return {1.0f, 1.0f}; }
};

// An axis-aligned rectangle: (x, y) is its minimum (bottom-left) corner.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  constexpr Rect() = default;
  constexpr Rect(float xIn, float yIn, float w, float h) : x(xIn), y(yIn), width(w), height(h) {}

  // The rectangle spanned by two corners in any order.
  static Rect FromCorners(Vec2 a, Vec2 b) {
    float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
    float y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    return {x0, y0, x1 - x0, y1 - y0};
  }

  constexpr Vec2 Min() const { return {x, y}; }
  constexpr Vec2 Max() const { return {x + width, y + height}; }
  constexpr Vec2 Size() const { return {width, height}; }
  constexpr Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr float XMax() const { return x + width; }
  constexpr float YMax() const { return y + height; }

  // Half-open: the minimum edges belong to the rectangle, the maximum edges do
  // not, so two rectangles that share an edge never both contain a point on it.
  constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }

  constexpr bool operator==(const Rect&) const = default;
};

}  // namespace sl
