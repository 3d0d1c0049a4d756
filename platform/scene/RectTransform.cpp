/*
 * Turns the stored layout values into positions, sizes and scales on screen, and back again. No
 * result is cached: size, position and rectangle queries go through Resolve, which reads the
 * current screen rectangle and the whole parent chain, so a change further up shows in the next
 * query. The size and position setters here measure the present result and add the difference to
 * sizeDelta_ or anchoredPosition_. The transform must already belong to an object in a scene.
 */
#include "platform/scene/RectTransform.h"

#include <cmath>
#include <vector>

#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace sl {
namespace {

// A scale of exactly 0 maps everything to one point and nothing back.
float DivideOr(float value, float by, float fallback) { return by == 0.0f ? fallback : value / by; }

json::Json ToJsonVec(Vec2 v) { return json::Json::array({json::FloatForJson(v.x), json::FloatForJson(v.y)}); }

// Reads [x, y] or {"x": .., "y": ..}; anything else is logged and ignored.
void ReadVec(const json::Json& settings, const char* key, Vec2& out, const std::string& owner) {
  auto it = settings.find(key);
  // A missing key and an explicit null both leave `out` as it was, without a log line, so settings
  // may name just the values they change.
  if (it == settings.end() || it->is_null()) return;
  const json::Json& j = *it;
  if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
    out = {j[0].get<float>(), j[1].get<float>()};
    return;
  }
  if (j.is_object()) {
    auto x = j.find("x");
    auto y = j.find("y");
    if (x != j.end() && y != j.end() && x->is_number() && y->is_number()) {
      out = {x->get<float>(), y->get<float>()};
      return;
    }
  }
  Log::Error("RectTransform of '" + owner + "': '" + key + "' should be [x, y] but is " + j.dump());
}

}  // namespace

std::unique_ptr<Component> RectTransform::Clone() const { return std::make_unique<RectTransform>(*this); }

void RectTransform::StretchToParent() {
  anchorMin_ = {0.0f, 0.0f};
  anchorMax_ = {1.0f, 1.0f};
  anchoredPosition_ = {0.0f, 0.0f};
  sizeDelta_ = {0.0f, 0.0f};
}

// Each anchor fraction becomes a point of the parent rectangle, and the pivot picks a point
// between the two. With a parent rectangle from (-50, -50) to (50, 50), anchors (0, 0)-(1, 1) and
// pivot (0, 0.5) the result is (-50, 0).
Vec2 RectTransform::AnchorReference(const Rect& parentRect) const {
  Vec2 aMin = parentRect.Min() + Vec2::Scale(anchorMin_, parentRect.Size());
  Vec2 aMax = parentRect.Min() + Vec2::Scale(anchorMax_, parentRect.Size());
  return Vec2::Lerp(aMin, aMax, pivot_);
}

// On an 800 x 600 screen, a root with the default values gets size (100, 100) and local position
// (400, 300). A child stretched over it sees the parent rectangle (-50, -50, 100, 100) and gets
// size (100, 100), local position (0, 0) and parent position (400, 300).
RectTransform::Placement RectTransform::Resolve() const {
  // Chain from this transform up to its root.
  std::vector<const RectTransform*> chain;
  for (const GameObject* o = &Owner(); o; o = o->Parent()) chain.push_back(&o->Transform());

  // The root's parent is the screen: its rectangle starts at the origin and
  // its pivot is the origin.
  Rect parentRect = Owner().GetScene().GetScreen().ScreenRect();
  Vec2 parentPos{0.0f, 0.0f};
  Vec2 parentScale{1.0f, 1.0f};
  Placement p;
  for (size_t i = chain.size(); i-- > 0;) {
    const RectTransform& t = *chain[i];
    Vec2 span = Vec2::Scale(t.anchorMax_ - t.anchorMin_, parentRect.Size());
    Vec2 size = span + t.sizeDelta_;
    Vec2 local = t.AnchorReference(parentRect) + t.anchoredPosition_;
    // Stored before this transform's own scale is multiplied in, so the caller gets the parent's
    // scale and has to apply localScale_ itself, as WorldRect does.
    p = Placement{parentPos, parentScale, local, size};
    // Step down: this transform becomes the parent of the next one.
    parentPos = parentPos + Vec2::Scale(parentScale, local);
    parentScale = Vec2::Scale(parentScale, t.localScale_);
    parentRect = Rect(-t.pivot_.x * size.x, -t.pivot_.y * size.y, size.x, size.y);
  }
  return p;
}

Rect RectTransform::GetRect() const {
  Vec2 size = Resolve().size;
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  Vec2 current = Size();
  if (axis == Axis::Horizontal) {
    // Size is anchor span plus sizeDelta_, so adding the difference hits the target whatever the
    // span: span 200, sizeDelta 10 and a wanted 250 give 10 + (250 - 210) = 50.
    sizeDelta_.x += size - current.x;
  } else {
    sizeDelta_.y += size - current.y;
  }
}

void RectTransform::SetSize(Vec2 size) {
  Vec2 current = Size();
  sizeDelta_ += size - current;
}

Vec2 RectTransform::LocalPosition() const { return Resolve().localPos; }

void RectTransform::SetLocalPosition(Vec2 position) {
  Vec2 current = LocalPosition();
  anchoredPosition_ += position - current;
}

Vec2 RectTransform::WorldPosition() const {
  Placement p = Resolve();
  return p.parentWorldPos + Vec2::Scale(p.parentWorldScale, p.localPos);
}

void RectTransform::SetWorldPosition(Vec2 position) {
  Placement p = Resolve();
  // On an axis where the parent's scale is 0 no local value can produce the wanted position;
  // falling back to the present one makes the difference 0 and leaves that axis alone.
  Vec2 wantedLocal{DivideOr(position.x - p.parentWorldPos.x, p.parentWorldScale.x, p.localPos.x),
                   DivideOr(position.y - p.parentWorldPos.y, p.parentWorldScale.y, p.localPos.y)};
  anchoredPosition_ += wantedLocal - p.localPos;
}

Vec2 RectTransform::WorldScale() const {
  Vec2 s = localScale_;
  for (const GameObject* o = Owner().Parent(); o; o = o->Parent()) s = Vec2::Scale(s, o->Transform().localScale_);
  return s;
}

Rect RectTransform::WorldRect() const {
  Placement p = Resolve();
  Vec2 pos = p.parentWorldPos + Vec2::Scale(p.parentWorldScale, p.localPos);
  Vec2 scale = Vec2::Scale(p.parentWorldScale, localScale_);
  Rect local(-pivot_.x * p.size.x, -pivot_.y * p.size.y, p.size.x, p.size.y);
  // A negative scale swaps the corners: with pivot 0, width 100 and scale -1 they lie at 0 and
  // -100, and FromCorners still gives a positive width.
  return Rect::FromCorners(pos + Vec2::Scale(scale, local.Min()), pos + Vec2::Scale(scale, local.Max()));
}

std::array<Vec2, 4> RectTransform::WorldCorners() const {
  Rect r = WorldRect();
  return {Vec2{r.x, r.y}, Vec2{r.x, r.YMax()}, Vec2{r.XMax(), r.YMax()}, Vec2{r.XMax(), r.y}};
}

std::optional<Vec2> RectTransform::ScreenPointToLocalPoint(Vec2 screenPoint) const {
  Vec2 pos = WorldPosition();
  Vec2 scale = WorldScale();
  if (scale.x == 0.0f || scale.y == 0.0f) return std::nullopt;
  return Vec2{(screenPoint.x - pos.x) / scale.x, (screenPoint.y - pos.y) / scale.y};
}

Vec2 RectTransform::LocalPointToScreenPoint(Vec2 localPoint) const {
  return WorldPosition() + Vec2::Scale(WorldScale(), localPoint);
}

bool RectTransform::DrawnRotated() const {
  for (const GameObject* o = &Owner(); o; o = o->Parent()) {
    if (o->Transform().localRotation_ != 0.0f) return true;
  }
  return false;
}

Vec2 RectTransform::TurnForDrawing(Vec2 p) const {
  for (const GameObject* o = &Owner(); o; o = o->Parent()) {
    const RectTransform& t = o->Transform();
    if (t.localRotation_ == 0.0f) continue;
    // The centers are unturned positions, which is why the walk must go outwards: each ancestor's
    // turn then carries along the turns already applied below it. A turn of 90 degrees takes an
    // offset of (10, 0) to (0, 10).
    Vec2 c = t.WorldPosition();
    double r = t.localRotation_ * 3.14159265358979323846 / 180.0;
    float cs = static_cast<float>(std::cos(r)), sn = static_cast<float>(std::sin(r));
    Vec2 d = p - c;
    p = Vec2{c.x + cs * d.x - sn * d.y, c.y + sn * d.x + cs * d.y};
  }
  return p;
}

bool RectTransform::Contains(Vec2 screenPoint) const { return WorldRect().Contains(screenPoint); }

void RectTransform::ReadSettings(const json::Json& settings) {
  if (!settings.is_object()) return;
  const std::string owner = Owner().Path();
  ReadVec(settings, "anchorMin", anchorMin_, owner);
  ReadVec(settings, "anchorMax", anchorMax_, owner);
  ReadVec(settings, "pivot", pivot_, owner);
  ReadVec(settings, "anchoredPosition", anchoredPosition_, owner);
  ReadVec(settings, "sizeDelta", sizeDelta_, owner);
  ReadVec(settings, "localScale", localScale_, owner);
  auto rot = settings.find("localRotation");
  if (rot != settings.end() && !rot->is_null()) {
    if (rot->is_number() && std::isfinite(rot->get<double>())) {
      localRotation_ = rot->get<float>();
    } else {
      Log::Error("RectTransform of '" + owner + "': 'localRotation' should be a number but is " + rot->dump());
    }
  }
}

void RectTransform::WriteSettings(json::Json& settings) const {
  // Keys already in an object are kept; anything else passed in is replaced by a fresh object.
  if (!settings.is_object()) settings = json::Json::object();
  settings["anchorMin"] = ToJsonVec(anchorMin_);
  settings["anchorMax"] = ToJsonVec(anchorMax_);
  settings["pivot"] = ToJsonVec(pivot_);
  settings["anchoredPosition"] = ToJsonVec(anchoredPosition_);
  settings["sizeDelta"] = ToJsonVec(sizeDelta_);
  settings["localScale"] = ToJsonVec(localScale_);
  if (localRotation_ != 0.0f) settings["localRotation"] = json::FloatForJson(localRotation_);
}

}  // namespace sl
