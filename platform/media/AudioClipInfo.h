#pragma once
// The length of an audio clip, without decoding it.
//
//   - A ".wav" clip is measured from its RIFF header: the "data" chunk's size
//     (cut to the bytes really there, for a truncated file) divided by the
//     "fmt " chunk's bytes per second; for a compressed WAV with a "fact"
//     chunk, its sample frames divided by the sample rate.
//   - An ".ogg" clip (Vorbis or Opus) is measured from its pages (OggLength).
//   - Any other clip (".mp3", ...), a WAV whose header does not read,
//     or a file that is missing: the length listed for its asset name in the
//     media manifest (see MediaManifest), else 0 with a warning.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/media/MediaManifest.h"

namespace sl {

enum class AudioLengthSource { None, WavHeader, Manifest, OggPages };

struct AudioClipInfo {
  std::string name;
  double length = 0.0;  // seconds
  AudioLengthSource source = AudioLengthSource::None;
  bool Known() const { return source != AudioLengthSource::None; }

  // The length from the bytes of a WAV file; `totalSize` is the size of the
  // whole file when `header` holds only its beginning (0: header is all).
  static std::optional<double> WavLength(std::string_view header, uint64_t totalSize = 0,
                                         std::string* error = nullptr);

  // The clip `assetName` whose bytes are `bytes` (as an asset loader read them).
  static AudioClipInfo FromBytes(std::string_view assetName, std::string_view bytes,
                                 const MediaManifest* manifest = nullptr);
  // The clip `assetName` stored at `filePath` (only the header is read).
  static AudioClipInfo FromFile(std::string_view assetName, const std::string& filePath,
                                const MediaManifest* manifest = nullptr);
};

}  // namespace sl
