#pragma once
// Small helpers the friend, visit, feed-hub and label forms share: finding
// children by name, texts, clickability, sprites loaded by atlas name, toasts,
// and how another player's text is made safe to show.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "game/ui/FormKit.h"

namespace sl {
class GameObject;
class Image;
class Text;
}  // namespace sl

namespace game {

class PlayerProfile;

namespace social {

// The longest name or label of another player that is shown, in characters.
constexpr size_t kForeignTextCap = 16;

// Another player's text as it may be shown: valid UTF-8, at most `cap`
// characters (an ellipsis marks a cut), every rich-text tag escaped.
std::string ForeignText(std::string_view text, size_t cap = kForeignTextCap);
// Name (1012) of another player's record, made safe.
std::string ForeignName(const PlayerProfile& p);

sl::GameObject* Child(sl::GameObject& root, std::string_view pathOrName);
sl::Text* TextAt(sl::GameObject& root, std::string_view pathOrName);
void SetText(sl::Text* text, std::string value);
void SetText(sl::GameObject& root, std::string_view pathOrName, std::string value);
std::string GetText(sl::GameObject& root, std::string_view pathOrName);
using formkit::Clickable;
using formkit::SetActive;
using formkit::SetClickable;
using formkit::Toast;
// Binds a click, removing the old entries first.
void Bind(sl::GameObject* go, std::function<void()> onClick);

// Loads the UI-atlas sprite `atlasName` onto `image` with `priority`; a failed
// load logs `failLog` (the asset name when empty) at error level, or at
// warning level when `warn` is set. Nothing happens once `alive` expired.
void LoadAtlasSprite(sl::Image* image, const std::string& atlasName, int priority, std::weak_ptr<void> alive,
                     const std::string& failLog = {}, bool warn = false, std::function<void()> onLoaded = {});

}  // namespace social
}  // namespace game
