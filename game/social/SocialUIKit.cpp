/*
 * Finds objects in a form's tree and changes their texts, clicks and sprites. The lookups give
 * null for a missing object and the text and click helpers accept that null, so a layout that
 * lacks one element loses only that element. Sprites arrive later, through callbacks tied to a
 * lifetime token of the caller.
 */
#include "game/social/SocialUIKit.h"

#include <any>

#include "game/data/IdType.h"
#include "game/data/PlayerProfile.h"
#include "game/shell/AssetUtility.h"
#include "game/shell/MainGame.h"
#include "game/ui/UIExtension.h"
#include "platform/core/Log.h"
#include "platform/core/Utf8.h"
#include "platform/framework/ResourceManager.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/WeakRef.h"
#include "platform/text/RichText.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game::social {

std::string ForeignText(std::string_view text, size_t cap) {
  // The order matters: the UTF-8 is repaired first so that counting and cutting work on whole
  // characters, and escaping comes last so that the cut cannot split an escape.
  std::string clean = sl::utf8::Sanitize(text);
  // Line breaks and tabs of a stored name would break the row's layout.
  for (char& c : clean) {
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  }
  // With a cap of 16, a name of 20 characters keeps its first 16 and gains the ellipsis; one of
  // exactly 16 stays whole.
  if (sl::utf8::CodePointCount(clean) > cap) clean = sl::utf8::TakeFirst(clean, cap) + "…";
  return sl::text::EscapeRichText(clean);
}

std::string ForeignName(const PlayerProfile& p) { return ForeignText(p.GetStringValue(IdType::Name)); }

sl::GameObject* Child(sl::GameObject& root, std::string_view pathOrName) {
  // The direct lookup goes first; the recursive search by name is the fallback for nested objects.
  if (sl::GameObject* go = root.Find(std::string(pathOrName))) return go;
  return root.FindChildRecursive(std::string(pathOrName));
}

sl::Text* TextAt(sl::GameObject& root, std::string_view pathOrName) {
  sl::GameObject* go = Child(root, pathOrName);
  return go ? go->GetComponent<sl::Text>() : nullptr;
}

void SetText(sl::Text* text, std::string value) {
  if (text) text->SetText(std::move(value));
}

void SetText(sl::GameObject& root, std::string_view pathOrName, std::string value) {
  SetText(TextAt(root, pathOrName), std::move(value));
}

std::string GetText(sl::GameObject& root, std::string_view pathOrName) {
  sl::Text* t = TextAt(root, pathOrName);
  // A missing object and an empty text look the same to the caller.
  return t ? t->GetText() : std::string();
}

void Bind(sl::GameObject* go, std::function<void()> onClick) {
  if (go) UIExtension::SetClick(*go, std::move(onClick));
}

void LoadAtlasSprite(sl::Image* image, const std::string& atlasName, int priority, std::weak_ptr<void> alive,
                     const std::string& failLog, bool warn, std::function<void()> onLoaded) {
  auto* resources = MainGame::Resource();
  const std::string asset = AssetUtility::GetUIAtlasSpriteAsset(atlasName);
  // This early exit logs an error whatever `warn` says, and onLoaded does not run.
  if (!resources || !image) {
    sl::Log::Error(failLog.empty() ? asset : failLog);
    return;
  }
  // The image may be destroyed before the load ends, so the callback holds a weak reference, not
  // the pointer.
  sl::WeakRef<sl::Image> target(image);
  resources->LoadAsset(
      asset, priority,
      {[target, alive, onLoaded](const std::string& name, std::shared_ptr<const sl::Asset>, double, const std::any&) {
         // A default-made weak_ptr counts as expired too, so the caller must keep a live token for
         // the sprite to be set.
         if (alive.expired()) return;
         if (sl::Image* img = target.Get()) img->SetSprite(name);
         if (onLoaded) onLoaded();
       },
       [failLog, warn](const std::string& name, sl::LoadResourceStatus, const std::string&, const std::any&) {
         const std::string line = failLog.empty() ? name : failLog;
         if (warn) {
           sl::Log::Warning(line);
         } else {
           sl::Log::Error(line);
         }
       }},
      {}, alive);
}

}  // namespace game::social
