/*
 * Computes a clip's length in seconds from the bytes of an Ogg stream in memory. The first page
 * gives the serial number, the codec and the sample rate; a walk over the pages then finds the
 * last usable sample position.
 */
#include "platform/media/OggLength.h"

#include <cstdint>
#include <cstring>

namespace sl {

namespace {

constexpr size_t kPageHeader = 27;

// Builds the value byte by byte, low byte first, so neither alignment nor the machine's byte order
// matters. The bytes 80 BB 00 00 (hex) give 0xBB80, which is 48000.
uint32_t Le32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

uint64_t Le64(const unsigned char* p) { return static_cast<uint64_t>(Le32(p)) | static_cast<uint64_t>(Le32(p + 4)) << 32; }

std::optional<double> Fail(std::string* error, const char* why) {
  if (error) *error = why;
  return std::nullopt;
}

}  // namespace

std::optional<double> OggLength(std::string_view bytes, std::string* error) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t size = bytes.size();
  if (size < kPageHeader || std::memcmp(data, "OggS", 4) != 0) return Fail(error, "not an Ogg stream");
  const uint32_t serial = Le32(data + 14);
  // The first page holds the identification header of the stream.
  const size_t segments = data[26];
  if (kPageHeader + segments > size) return Fail(error, "the first page is cut off");
  const unsigned char* packet = data + kPageHeader + segments;
  const size_t available = size - kPageHeader - segments;
  double rate = 0;
  uint64_t preSkip = 0;
  // The size tests come first so that the reads stay inside the data: the Vorbis rate takes up
  // bytes 12 to 15 of the packet, hence at least 16.
  if (available >= 16 && packet[0] == 1 && std::memcmp(packet + 1, "vorbis", 6) == 0) {
    rate = Le32(packet + 12);
  } else if (available >= 19 && std::memcmp(packet, "OpusHead", 8) == 0) {
    rate = 48000;
    preSkip = static_cast<uint64_t>(packet[10]) | static_cast<uint64_t>(packet[11]) << 8;
  } else {
    return Fail(error, "neither Vorbis nor Opus");
  }
  if (rate <= 0) return Fail(error, "a sample rate of 0");
  // Walk the pages to the last whole one of the stream with a granule position.
  uint64_t granule = 0;
  bool found = false;
  size_t at = 0;
  while (at + kPageHeader <= size && std::memcmp(data + at, "OggS", 4) == 0) {
    const size_t count = data[at + 26];
    if (at + kPageHeader + count > size) break;
    size_t body = 0;
    // The body size is the sum of the segment table: entries 255, 255 and 10 make 520 bytes.
    for (size_t i = 0; i < count; ++i) body += data[at + kPageHeader + i];
    const size_t end = at + kPageHeader + count + body;
    if (end > size) break;
    const uint64_t g = Le64(data + at + 6);
    // Pages of other streams are passed over. A position with all bits set marks a page on which
    // no packet ends, so the earlier position stands.
    if (Le32(data + at + 14) == serial && g != ~uint64_t{0}) {
      granule = g;
      found = true;
    }
    at = end;
  }
  if (!found) return Fail(error, "no page with a granule position");
  // Keeps the unsigned subtraction from wrapping; such a clip measures 0. With a pre-skip of 312,
  // an Opus position of 96312 gives 96000 / 48000 = 2 seconds.
  if (granule < preSkip) granule = preSkip;
  return static_cast<double>(granule - preSkip) / rate;
}

}  // namespace sl
