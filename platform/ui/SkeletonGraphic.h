#pragma once
// A skeleton figure on a game object: holds one SkeletonInstance, steps its
// animation every frame and gives the renderer one textured quad per shown
// attachment, back to front in slot order. It is drawn in the canvas it sits
// under, like any other graphic, centred on its object's pivot; `scale` is
// screen pixels per skeleton unit.
//
// The data comes from SetSkeletonData, or from the "skeletonData" asset path
// loaded through the resource manager (completing at a later step, as every
// load does); until then, and when the file is refused, nothing is drawn.
// Without a renderer the figure keeps all its state, and tests read it from
// Instance().
//
// Settings: "skeletonData" (asset path), "skin", "animation", "loop",
// "timeScale", "scale", "color", "raycastTarget" (off by default).
#include <memory>
#include <string>

#include "platform/skeleton/SkeletonData.h"
#include "platform/skeleton/SkeletonInstance.h"
#include "platform/ui/Graphic.h"

namespace sl {

class SkeletonGraphic : public Cloneable<SkeletonGraphic, Graphic> {
 public:
  SkeletonGraphic();
  SkeletonGraphic(const SkeletonGraphic& other);

  // Replaces the figure (a fresh instance with the starting skin and
  // animation); null clears it.
  void SetSkeletonData(std::shared_ptr<const SkeletonData> data);
  const std::string& DataAsset() const { return dataAsset_; }
  // Loads the data from an asset path at a later step.
  void SetDataAsset(std::string assetPath);
  bool HasFigure() const { return instance_ != nullptr; }
  // Null until the data is there.
  SkeletonInstance* Instance() { return instance_.get(); }
  const SkeletonInstance* Instance() const { return instance_.get(); }

  float Scale() const { return scale_; }
  void SetScale(float scale) { scale_ = scale; }
  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float k) { timeScale_ = k; }
  const std::string& StartingSkin() const { return skin_; }
  const std::string& StartingAnimation() const { return animation_; }

  void PopulateMesh(UIMesh& mesh) const override;
  void FillDrawItem(UIDrawItem& item) const override;

  std::string TypeName() const override;
  void ReadSettings(const json::Json& settings) override;
  void WriteSettings(json::Json& settings) const override;

 protected:
  void Start() override;
  void Update() override;

 private:
  void RequestLoad();
  void ApplyStart();

  std::shared_ptr<const SkeletonData> data_;
  std::unique_ptr<SkeletonInstance> instance_;
  std::string dataAsset_;
  std::string skin_;
  std::string animation_;
  bool loop_ = true;
  float timeScale_ = 1.0f;
  float scale_ = 1.0f;
  bool loadRequested_ = false;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace sl
