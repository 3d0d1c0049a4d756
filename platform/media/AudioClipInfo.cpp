/*
 * Finds how long an audio clip plays, from its bytes, its file or the media manifest. FromBytes
 * and FromFile choose the way by the name's ending and hand the reason to FromManifest when
 * measuring gives nothing. WavLength does the WAV part: it walks the chunks up to "data" and
 * normally divides that chunk's size by the byte rate from the earlier "fmt ". The functions share
 * no state; the source field tells callers where the length came from.
 */
#include "platform/media/AudioClipInfo.h"

#include "platform/media/OggLength.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"

namespace sl {

namespace {

// Chunks before "data" are small; a header that needs more than this is not
// one this reader trusts.
constexpr size_t kMaxHeaderBytes = 1 << 20;

// Little-endian: the bytes 44 AC 00 00 give 44100. The casts keep bytes above 0x7F from being
// sign-extended. The caller makes sure that four bytes exist from `at`.
uint32_t U32(std::string_view b, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
uint16_t U16(std::string_view b, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

bool EndsWithWav(std::string_view name) {
  if (name.size() < 4) return false;
  std::string ext(name.substr(name.size() - 4));
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".wav";
}

bool EndsWithOgg(std::string_view name) {
  if (name.size() < 4) return false;
  std::string ext(name.substr(name.size() - 4));
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".ogg";
}

// The last resort: with no manifest or no entry in it, the length stays 0 and the source None, so
// Known() is false.
AudioClipInfo FromManifest(std::string_view assetName, const MediaManifest* manifest, const std::string& why) {
  AudioClipInfo info;
  info.name = std::string(assetName);
  if (manifest) {
    if (auto length = manifest->Length(assetName)) {
      info.length = *length;
      info.source = AudioLengthSource::Manifest;
      return info;
    }
  }
  Log::Warning("Audio clip " + info.name + ": no length known (" + why + "); taken as 0 s");
  return info;
}

}  // namespace

std::optional<double> AudioClipInfo::WavLength(std::string_view b, uint64_t totalSize, std::string* error) {
  auto fail = [&](const char* message) -> std::optional<double> {
    if (error) *error = message;
    return std::nullopt;
  };
  // With totalSize 0 the given bytes count as the whole file.
  if (totalSize < b.size()) totalSize = b.size();
  if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") return fail("not a RIFF WAVE file");
  bool haveFmt = false;
  uint16_t format = 0;
  uint32_t sampleRate = 0, byteRate = 0;
  uint16_t blockAlign = 0;
  std::optional<uint32_t> factFrames;
  size_t pos = 12;
  while (pos + 8 <= b.size()) {
    std::string_view id = b.substr(pos, 4);
    uint64_t size = U32(b, pos + 4);
    uint64_t body = pos + 8;
    if (id == "fmt ") {
      if (size < 16 || body + 16 > b.size()) return fail("\"fmt \" chunk too short");
      format = U16(b, body);
      sampleRate = U32(b, body + 4);
      byteRate = U32(b, body + 8);
      blockAlign = U16(b, body + 12);
      haveFmt = true;
    } else if (id == "fact") {
      if (size >= 4 && body + 4 <= b.size()) factFrames = U32(b, body);
    } else if (id == "data") {
      if (!haveFmt) return fail("\"data\" before \"fmt \"");
      uint64_t available = totalSize > body ? totalSize - body : 0;
      // With the body at offset 44, a size of 352800 and 176400 bytes per second the length is 2
      // s; if the file is only 176444 bytes long, 176400 are available and it is 1 s.
      uint64_t dataSize = std::min(size, available);
      // 0xFFFFFFFF marks a stream whose size was never written back.
      if (size == 0xFFFFFFFFu) dataSize = available;
      // The byte rate is not used here: 88200 frames at 44100 Hz give 2 s. Formats 1 and 3 skip
      // this even with a "fact" chunk.
      if (format != 1 && format != 3 && factFrames && sampleRate > 0) {
        return static_cast<double>(*factFrames) / sampleRate;
      }
      // A missing byte rate is worked out: 44100 frames of 4 bytes give 176400.
      double rate = byteRate > 0 ? byteRate : static_cast<double>(sampleRate) * blockAlign;
      if (rate <= 0) return fail("no byte rate in \"fmt \"");
      return static_cast<double>(dataSize) / rate;
    }
    // Chunks start at even offsets: a body at 20 with size 5 is followed by a pad byte, and the
    // next chunk starts at 26.
    pos = body + size + (size & 1);
  }
  // Also reached when the part FromFile read ends before "data" begins.
  return fail("no \"data\" chunk");
}

AudioClipInfo AudioClipInfo::FromBytes(std::string_view assetName, std::string_view bytes,
                                       const MediaManifest* manifest) {
  std::string why = "not a WAV clip and not in the media manifest";
  if (EndsWithWav(assetName)) {
    std::string error;
    if (auto length = WavLength(bytes, 0, &error)) {
      AudioClipInfo info;
      info.name = std::string(assetName);
      info.length = *length;
      info.source = AudioLengthSource::WavHeader;
      return info;
    }
    why = "WAV header: " + error;
  }
  if (EndsWithOgg(assetName)) {
    std::string error;
    if (auto length = OggLength(bytes, &error)) {
      AudioClipInfo info;
      info.name = std::string(assetName);
      info.length = *length;
      info.source = AudioLengthSource::OggPages;
      return info;
    }
    why = "Ogg pages: " + error;
  }
  return FromManifest(assetName, manifest, why);
}

AudioClipInfo AudioClipInfo::FromFile(std::string_view assetName, const std::string& filePath,
                                      const MediaManifest* manifest) {
  std::error_code ec;
  auto size = std::filesystem::file_size(filePath, ec);
  if (ec) return FromManifest(assetName, manifest, "file missing: " + filePath);
  if (!EndsWithWav(assetName) && !EndsWithWav(filePath)) {
    return FromManifest(assetName, manifest, "not a WAV clip and not in the media manifest");
  }
  std::ifstream in(filePath, std::ios::binary);
  // Only the start is read, so WavLength also gets the full file size to tell how much data is
  // really there.
  std::string header(static_cast<size_t>(std::min<uintmax_t>(size, kMaxHeaderBytes)), '\0');
  in.read(header.data(), static_cast<std::streamsize>(header.size()));
  // If the file did not open this leaves an empty header, which WavLength refuses, and the
  // manifest is asked.
  header.resize(static_cast<size_t>(in.gcount()));
  std::string error;
  if (auto length = WavLength(header, size, &error)) {
    AudioClipInfo info;
    info.name = std::string(assetName);
    info.length = *length;
    info.source = AudioLengthSource::WavHeader;
    return info;
  }
  return FromManifest(assetName, manifest, "WAV header: " + error);
}

}  // namespace sl
