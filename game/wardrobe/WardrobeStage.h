#pragma once
// What the wardrobe asks of the stage it dresses: the background and light
// effect of the main scene, and the start-up waiting for the performer. The
// composition root connects these to the main scene and the start-up; while
// one is unset its call is logged and skipped, so the wardrobe works alone
// in tests.
#include <functional>
#include <string>

namespace game {

struct WardrobeStage {
  // Shows a background (a Scene row's Name); the stage keeps it in SceneSkin
  // once the picture has loaded.
  std::function<void(const std::string& path)> ChangeBG;
  // Shows a light effect (a Lighting row's Name) and keeps it in
  // LightingSkin; the effect already shown is shown again, never removed.
  std::function<void(const std::string& path)> ShowLight;
  // Removes the light effect and keeps "0".
  std::function<void()> RemoveLight;
  // The performer is dressed: the start-up may open its first form.
  std::function<void()> PerformerReady;
  // The performer cannot be dressed: the asset and why.
  std::function<void(const std::string& asset, const std::string& reason)> PerformerFailed;

  static WardrobeStage& Current();
};

}  // namespace game
