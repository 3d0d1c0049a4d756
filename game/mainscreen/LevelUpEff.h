#pragma once
// The popularity level-up effect on the main scene ("LevelUpEff" root): two
// badge materials, the level being left and the level reached. Each
// material's main texture is the badge's sprite path; an image named by the
// settings "curlvImage" / "nextlvImage" (paths from this object) shows it.
#include <string>

#include "platform/scene/Component.h"

namespace game {

// The least of a material this stage needs: its main texture.
struct EffectMaterial {
  std::string mainTexture;  // "_MainTex": an asset path, empty for none
};

class LevelUpEff : public sl::Cloneable<LevelUpEff, sl::Component> {
 public:
  static constexpr int kAssetPriority = 100;

  LevelUpEff() = default;
  LevelUpEff(const LevelUpEff& other) = default;

  // Whether the badge changes on reaching popularity level `uplevel`; when
  // it does, the two badge pictures start loading (they arrive later).
  bool ShowLevelUp(int uplevel);

  const EffectMaterial& CurlvMaterial() const { return curlvMaterial; }
  const EffectMaterial& NextlvMaterial() const { return nextlvMaterial; }

  void ReadSettings(const sl::json::Json& settings) override;
  void WriteSettings(sl::json::Json& settings) const override;

 private:
  void LoadInto(const std::string& resourcesName, bool next);
  EffectMaterial curlvMaterial;
  EffectMaterial nextlvMaterial;
  std::string curlvImage_ = "CurLv";
  std::string nextlvImage_ = "NextLv";
};

}  // namespace game
