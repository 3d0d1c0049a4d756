#pragma once
// The two main fonts the start-up loads: "MainFont" (plain text) and
// "MainFont_TMP" (rich text). A font asset is a small JSON descriptor: the
// face name the text layer uses and a system font file the renderer may use
// (text metrics need no font file).
#include <memory>
#include <string>

namespace game {

struct FontAsset {
  std::string Name;
  std::string Face;
  std::string FallbackFontPath;
  template <class V>
  void Fields(V& v) {
    v("Name", Name);
    v("Face", Face);
    v("FallbackFontPath", FallbackFontPath);
  }
};

class MainFonts {
 public:
  static void SetMainFont(std::shared_ptr<const FontAsset> font);
  static void SetMainTMPFont(std::shared_ptr<const FontAsset> font);
  static std::shared_ptr<const FontAsset> MainFont();
  static std::shared_ptr<const FontAsset> MainTMPFont();
  // Null with `error` set when the bytes are not a font descriptor with a face.
  static std::shared_ptr<const FontAsset> Parse(const std::string& bytes, std::string& error);
};

}  // namespace game
