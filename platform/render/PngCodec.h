#pragma once
// PNG in and out for captured frames: the share screenshot, the headless
// screenshot and tests that read a saved picture back.
#include <optional>
#include <string>
#include <string_view>

#include "platform/render/PixelBuffer.h"

namespace sl::render {

// The PNG bytes of a picture; nothing (logged) when the picture is empty or
// the encoder fails.
std::optional<std::string> EncodePng(const PixelBuffer& picture);

// Writes the picture as PNG to `path`. The file is written beside the target
// and renamed over it, so a failed save never leaves half a picture where an
// old one was. False with a logged error on failure.
bool SavePng(const PixelBuffer& picture, const std::string& path);

// Decodes a PNG (or JPEG) from bytes or from a file; nothing (logged) when it
// does not read.
std::optional<PixelBuffer> DecodeImage(std::string_view bytes);
std::optional<PixelBuffer> LoadImageFile(const std::string& path);

}  // namespace sl::render
