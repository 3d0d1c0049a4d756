/*
 * Keeps the two shared fonts in function-local statics and builds new ones from JSON text. Parse
 * only returns a font; nothing becomes current until a setter is called.
 */
#include "game/ui/MainFonts.h"

#include "platform/json/Json.h"

namespace game {

namespace {
// Null until the setter has run, so readers must expect an empty pointer early in start-up.
std::shared_ptr<const FontAsset>& Plain() {
  static std::shared_ptr<const FontAsset> font;
  return font;
}
std::shared_ptr<const FontAsset>& Rich() {
  static std::shared_ptr<const FontAsset> font;
  return font;
}
}  // namespace

void MainFonts::SetMainFont(std::shared_ptr<const FontAsset> font) { Plain() = std::move(font); }
void MainFonts::SetMainTMPFont(std::shared_ptr<const FontAsset> font) { Rich() = std::move(font); }
std::shared_ptr<const FontAsset> MainFonts::MainFont() { return Plain(); }
std::shared_ptr<const FontAsset> MainFonts::MainTMPFont() { return Rich(); }

std::shared_ptr<const FontAsset> MainFonts::Parse(const std::string& bytes, std::string& error) {
  auto font = std::make_shared<FontAsset>();
  if (!sl::json::Read(bytes, *font, &error)) {
    // A message left by the reader is kept; this text only fills in when there is none.
    if (error.empty()) error = "not a font descriptor";
    return nullptr;
  }
  if (font->Face.empty()) {
    error = "the font descriptor names no face";
    return nullptr;
  }
  return font;
}

}  // namespace game
