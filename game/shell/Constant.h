#pragma once
// The shell's named constants: load priorities of asset requests and the
// keys of the settings store.

namespace game {

struct Constant {
  struct AssetPriority {
    static constexpr int DataTableAsset = 100;
    static constexpr int FontAsset = 50;
    static constexpr int UIFormAsset = 50;
    static constexpr int SoundAsset = 30;
    static constexpr int UISoundAsset = 30;
    static constexpr int MusicAsset = 20;
    static constexpr int SceneAsset = 0;
  };

  struct Setting {
    // The interface language, by its name ("ChineseSimplified").
    static constexpr const char* Language = "Setting.Language";
    // Per sound group, the group's name in place of {0}.
    static constexpr const char* SoundGroupMuted = "Setting.{0}Muted";
    static constexpr const char* SoundGroupVolume = "Setting.{0}Volume";
  };
};

}  // namespace game
