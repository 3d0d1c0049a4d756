#pragma once
// The six upgrade items of the main screen and what belongs to each: the
// level attribute, the name shown, the member name used in sprite paths and
// the task kind its upgrade advances.
#include <array>
#include <optional>

#include "game/data/IdType.h"
#include "game/tasks/TaskProfile.h"

namespace game {

enum class UpClothesType : int {
  hair = 0,
  clothes = 1,
  earrings = 2,
  necklace = 3,
  scene = 4,
  lighting = 5,
};

struct UpClothesItem {
  UpClothesType type;
  IdType levelId;          // HairLevel .. LightingLevel
  const char* name;        // shown on the cell
  const char* memberName;  // "hair" .. "lighting"
  GameTaskType task;       // HairLv .. LightingLv
};

inline constexpr int kUpClothesCount = 6;

inline const std::array<UpClothesItem, kUpClothesCount>& UpClothesItems() {
  static const std::array<UpClothesItem, kUpClothesCount> items = {{
      {UpClothesType::hair, IdType::HairLevel, "发型", "hair", GameTaskType::HairLv},
      {UpClothesType::clothes, IdType::ClothesLevel, "衣服", "clothes", GameTaskType::ClothesLv},
      {UpClothesType::earrings, IdType::EarringsLevel, "耳饰", "earrings", GameTaskType::EarringsLv},
      {UpClothesType::necklace, IdType::NecklaceLevel, "颈饰", "necklace", GameTaskType::NecklaceLv},
      {UpClothesType::scene, IdType::SceneLevel, "场景", "scene", GameTaskType::SceneLv},
      {UpClothesType::lighting, IdType::LightingLevel, "光效", "lighting", GameTaskType::LightingLv},
  }};
  return items;
}

// The item of a type; hair for a value outside the enumeration.
inline const UpClothesItem& UpClothesInfo(UpClothesType type) {
  const int i = static_cast<int>(type);
  return UpClothesItems()[(i >= 0 && i < kUpClothesCount) ? i : 0];
}

// The item whose level attribute is `levelId`, or nothing.
inline std::optional<UpClothesType> UpClothesOfLevel(IdType levelId) {
  for (const auto& item : UpClothesItems())
    if (item.levelId == levelId) return item.type;
  return std::nullopt;
}

}  // namespace game
