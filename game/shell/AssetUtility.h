#pragma once
// The asset paths of the game, every one under "Assets/GameResources/". Each
// operation fills one template with a short asset name from code or from a
// table cell; the name goes in as it is and may hold sub-folders. Nothing is
// checked here: the resource layer resolves a path only inside the content
// root and answers a path that would leave it (or that names no file) with a
// load failure.
//
// Object templates (forms, list cells, entities, effects) are ".json"
// layouts; scenes are ".scene.json".
#include <string>
#include <string_view>

#include "platform/framework/Localization.h"

namespace game {

class AssetUtility {
 public:
  static constexpr const char* kObjectTemplateExtension = "json";
  static constexpr const char* kSceneExtension = "scene.json";

  static std::string GetConfigAsset(std::string_view assetName, bool fromBytes);
  static std::string GetDataTableAsset(std::string_view assetName, bool fromBytes);
  // In the folder of the current interface language (MainGame::Localization;
  // Simplified Chinese when there is none).
  static std::string GetDictionaryAsset(std::string_view assetName, bool fromBytes);
  static std::string GetDictionaryAsset(sl::Language language, std::string_view assetName, bool fromBytes);
  static std::string GetFontAsset(std::string_view assetName);
  static std::string GetTMPAsset(std::string_view assetName);
  static std::string GetSceneAsset(std::string_view assetName);
  static std::string GetMusicAsset(std::string_view assetName);
  static std::string GetSoundAsset(std::string_view assetName);
  static std::string GetEntityAsset(std::string_view assetName);
  static std::string GetUIFormAsset(std::string_view assetName);
  static std::string GetUISoundAsset(std::string_view assetName);
  static std::string GetScrollCellAsset(std::string_view assetName);
  static std::string GetSpriteAsset(std::string_view assetName);
  static std::string GetMaterialAsset(std::string_view assetName);
  static std::string GetEffectAsset(std::string_view assetName);
  static std::string GetNPCDrawImageSpriteAsset(std::string_view assetName);
  // `assetPath` is written straight before the name (it ends with "/" when it
  // names a folder).
  static std::string GetSpriteAsset(std::string_view assetName, std::string_view assetPath);
  static std::string GetUIAtlasSpriteAsset(std::string_view assetName);
};

}  // namespace game
