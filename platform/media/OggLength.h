#pragma once
// The length of an Ogg Vorbis or Ogg Opus clip from its pages, without
// decoding it: the last page's granule position (samples) over the sample
// rate of the stream's identification header (Opus counts at 48 kHz, less
// its pre-skip). Only the first logical stream is measured.
#include <optional>
#include <string>
#include <string_view>

namespace sl {

std::optional<double> OggLength(std::string_view bytes, std::string* error = nullptr);

}  // namespace sl
