/*
 * Builds resource paths by putting a short name into a fixed template for each kind of asset. The
 * functions keep no state and touch no file, so a wrong name shows only when the path is loaded.
 * Only the dictionary path depends on the running game, through the current language.
 */
#include "game/shell/AssetUtility.h"

#include "game/shell/MainGame.h"
#include "platform/core/Format.h"
#include "platform/framework/Localization.h"

namespace game {

namespace {
// Chooses between the binary form and the given text extension; the templates supply the dot, so
// none belongs here.
const char* Ext(bool fromBytes, const char* text) { return fromBytes ? "bytes" : text; }
}  // namespace

std::string AssetUtility::GetConfigAsset(std::string_view assetName, bool fromBytes) {
  // For example, "Main" gives "Assets/GameResources/Configs/Main.txt", or "Main.bytes" in the same
  // folder when fromBytes is true.
  return sl::Format("Assets/GameResources/Configs/{0}.{1}", {assetName, Ext(fromBytes, "txt")});
}

std::string AssetUtility::GetDataTableAsset(std::string_view assetName, bool fromBytes) {
  return sl::Format("Assets/GameResources/DataTables/{0}.{1}", {assetName, Ext(fromBytes, "txt")});
}

std::string AssetUtility::GetDictionaryAsset(std::string_view assetName, bool fromBytes) {
  sl::Language language = sl::Language::ChineseSimplified;
  // The language is asked for on every call, so paths built after a language change point to the
  // new folder.
  if (auto* loc = MainGame::Localization()) language = loc->GetLanguage();
  return GetDictionaryAsset(language, assetName, fromBytes);
}

std::string AssetUtility::GetDictionaryAsset(sl::Language language, std::string_view assetName, bool fromBytes) {
  // The folder is whatever LanguageName returns, so the content folders must carry exactly those
  // names.
  return sl::Format("Assets/GameResources/Localization/{0}/Dictionaries/{1}.{2}",
                    {sl::LanguageName(language), assetName, Ext(fromBytes, "xml")});
}

std::string AssetUtility::GetFontAsset(std::string_view assetName) {
  // The extension is in capitals, which matters on a case-sensitive file system.
  return sl::Format("Assets/GameResources/Fonts/{0}.OTF", {assetName});
}

std::string AssetUtility::GetTMPAsset(std::string_view assetName) {
  return sl::Format("Assets/GameResources/Fonts/{0}.asset", {assetName});
}

std::string AssetUtility::GetSceneAsset(std::string_view assetName) {
  // With the two-part extension, "Main" becomes "Main.scene.json".
  return sl::Format("Assets/GameResources/Scenes/{0}.{1}", {assetName, kSceneExtension});
}

std::string AssetUtility::GetMusicAsset(std::string_view assetName) {
  return sl::Format("Assets/GameResources/Music/{0}.mp3", {assetName});
}

std::string AssetUtility::GetSoundAsset(std::string_view assetName) {
  return sl::Format("Assets/GameResources/Sounds/{0}.mp3", {assetName});
}

std::string AssetUtility::GetEntityAsset(std::string_view assetName) {
  return sl::Format("Assets/GameResources/Entities/{0}.{1}", {assetName, kObjectTemplateExtension});
}

std::string AssetUtility::GetUIFormAsset(std::string_view assetName) {
  return sl::Format("Assets/GameResources/UI/UIPanel/{0}.{1}", {assetName, kObjectTemplateExtension});
}

std::string AssetUtility::GetUISoundAsset(std::string_view assetName) {
  // Interface sounds are .wav files in a folder of their own, unlike the .mp3 files of
  // GetSoundAsset.
  return sl::Format("Assets/GameResources/UI/UISounds/{0}.wav", {assetName});
}

std::string AssetUtility::GetScrollCellAsset(std::string_view assetName) {
  return sl::Format("Assets/GameResources/UI/UICell/{0}.{1}", {assetName, kObjectTemplateExtension});
}

std::string AssetUtility::GetSpriteAsset(std::string_view assetName) {
  return sl::Format("Assets/GameResources/Textures/{0}.png", {assetName});
}

std::string AssetUtility::GetMaterialAsset(std::string_view assetName) {
  return sl::Format("Assets/GameResources/Materials/{0}.mat", {assetName});
}

std::string AssetUtility::GetEffectAsset(std::string_view assetName) {
  return sl::Format("Assets/GameResources/Effects/Fx/{0}.{1}", {assetName, kObjectTemplateExtension});
}

std::string AssetUtility::GetNPCDrawImageSpriteAsset(std::string_view assetName) {
  return sl::Format("Assets/GameResources/Textures/NpcDrawImage/{0}.png", {assetName});
}

std::string AssetUtility::GetSpriteAsset(std::string_view assetName, std::string_view assetPath) {
  // The placeholders are in reverse order, path before name, with no separator added: "sword" with
  // "Icons/" gives "Textures/Icons/sword.png", but with "Icons" it gives
  // "Textures/Iconssword.png".
  return sl::Format("Assets/GameResources/Textures/{1}{0}.png", {assetName, assetPath});
}

std::string AssetUtility::GetUIAtlasSpriteAsset(std::string_view assetName) {
  return sl::Format("Assets/GameResources/UIAtlas/{0}.png", {assetName});
}

}  // namespace game
