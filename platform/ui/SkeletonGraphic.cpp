/*
 * Turns a skeleton asset into quads: a path is requested, the parsed data builds an instance,
 * Update advances it by the scaled frame time, and FillDrawItem reads its current pictures. The
 * loadRequested_ flag ties these steps together, since clearing it is what lets Start or Update
 * ask again. Load callbacks check alive_ and the wanted path, so a result for a destroyed figure
 * or an outdated path is dropped.
 */
#include "platform/ui/SkeletonGraphic.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/framework/ResourceManager.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UIDrawList.h"
#include "platform/ui/WidgetSettings.h"
#include "platform/ui/WidgetTypes.h"

namespace sl {

SkeletonGraphic::SkeletonGraphic() { SetRaycastTarget(false); }

// loadRequested_ and alive_ are left out of the list, so the copy gets a fresh flag and its own
// lifetime token. A shared token would stay alive after one of the two figures was destroyed and
// let its callbacks run.
SkeletonGraphic::SkeletonGraphic(const SkeletonGraphic& other)
    : Cloneable(other),
      data_(other.data_),
      dataAsset_(other.dataAsset_),
      skin_(other.skin_),
      animation_(other.animation_),
      loop_(other.loop_),
      timeScale_(other.timeScale_),
      scale_(other.scale_) {
  // A copy starts its own figure from the same data, in its starting pose.
  if (data_) SetSkeletonData(data_);
}

std::string SkeletonGraphic::TypeName() const { return RegisteredTypeName(*this, "SkeletonGraphic"); }

// The data is taken by value, so the copy constructor can pass data_ itself without losing it
// while data_ is reassigned.
void SkeletonGraphic::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
  data_ = std::move(data);
  instance_.reset();
  if (!data_) return;
  instance_ = std::make_unique<SkeletonInstance>(data_);
  ApplyStart();
}

void SkeletonGraphic::ApplyStart() {
  if (!instance_) return;
  if (!skin_.empty()) instance_->SetSkin(skin_);
  if (!animation_.empty()) instance_->SetAnimation(0, animation_, loop_);
}

void SkeletonGraphic::SetDataAsset(std::string assetPath) {
  dataAsset_ = std::move(assetPath);
  // Clearing the flag makes the new path loadable. An inactive figure does not load here but from
  // Start or Update once it runs.
  loadRequested_ = false;
  if (IsActiveAndEnabled()) RequestLoad();
}

void SkeletonGraphic::RequestLoad() {
  if (loadRequested_ || dataAsset_.empty() || IsDestroyed()) return;
  // Set before the manager is looked up, so a missing manager is warned about once per path and
  // not on every frame.
  loadRequested_ = true;
  ResourceManager* resources = GetScene().GetRuntime().Find<ResourceManager>();
  if (!resources) {
    Log::Warning("SkeletonGraphic '" + Owner().Path() + "': no resource manager to load " + dataAsset_);
    return;
  }
  std::weak_ptr<int> alive = alive_;
  std::string wanted = dataAsset_;
  LoadAssetCallbacks callbacks;
  callbacks.Success = [this, alive, wanted](const std::string& name, std::shared_ptr<const Asset> asset, double,
                                             const std::any&) {
    // The token must be tested first, because dataAsset_ is read through `this`. If "a" is
    // requested and "b" is set before it arrives, the result for "a" stops here.
    if (alive.expired() || wanted != dataAsset_) return;
    auto data = asset ? SkeletonData::Parse(asset->Bytes(), nullptr, name) : nullptr;
    // Parse has logged why; the figure stays empty and the rest is drawn.
    if (data) SetSkeletonData(std::move(data));
  };
  callbacks.Failure = [alive, wanted](const std::string& name, LoadResourceStatus status, const std::string& error,
                                      const std::any&) {
    if (alive.expired()) return;
    Log::Warning("Skeleton data " + name + " not loaded (" + LoadResourceStatusName(status) + "): " + error);
  };
  resources->LoadAsset(dataAsset_, 0, std::move(callbacks));
}

void SkeletonGraphic::Start() { RequestLoad(); }

void SkeletonGraphic::Update() {
  if (!loadRequested_) RequestLoad();
  if (!instance_) return;
  double dt = GetScene().GetRuntime().clock().DeltaTime() * timeScale_;
  // A zero or negative time scale holds the pose and never plays backwards. Infinity would pass
  // the first test, hence the second.
  if (dt > 0 && std::isfinite(dt)) instance_->Update(dt);
}

void SkeletonGraphic::PopulateMesh(UIMesh& mesh) const { mesh.Clear(); }

void SkeletonGraphic::FillDrawItem(UIDrawItem& item) const {
  item.kind = UIDrawKind::Parts;
  item.parts.clear();
  if (!instance_) return;
  Color32 c = GetColor().ToColor32();
  for (const SlotPicture& pic : instance_->Pictures()) {
    UIDrawPart part;
    part.sprite = pic.attachment->path;
    // The order must match pic.corners: corner 0 takes (0,0), corner 2 takes (1,1), and the two
    // triangles below share the diagonal between them.
    const Vec2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int i = 0; i < 4; ++i) {
      part.mesh.AddVertex({pic.corners[i].x * scale_, pic.corners[i].y * scale_}, c, uvs[i]);
    }
    part.mesh.AddTriangle(0, 1, 2);
    part.mesh.AddTriangle(2, 3, 0);
    item.parts.push_back(std::move(part));
  }
}

void SkeletonGraphic::ReadSettings(const json::Json& settings) {
  SettingsReader r(settings, *this, TypeName());
  ReadGraphicSettings(r);
  std::string asset = dataAsset_;
  r.String("skeletonData", asset);
  r.String("skin", skin_);
  r.String("animation", animation_);
  r.Bool("loop", loop_);
  r.Float("timeScale", timeScale_);
  r.Float("scale", scale_);
  // Comes after the skin and animation names, which ApplyStart uses when the data arrives. A
  // figure already running keeps its skin and animation until SetSkeletonData is called again.
  if (asset != dataAsset_) SetDataAsset(asset);
}

void SkeletonGraphic::WriteSettings(json::Json& settings) const {
  WriteGraphicSettings(settings);
  settings["skeletonData"] = dataAsset_;
  settings["skin"] = skin_;
  settings["animation"] = animation_;
  settings["loop"] = loop_;
  settings["timeScale"] = FloatToJson(timeScale_);
  settings["scale"] = FloatToJson(scale_);
}

}  // namespace sl
