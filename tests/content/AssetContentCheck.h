#pragma once
// The content check of pictures and sounds: every picture and sound that a
// table, a layout, a skeleton file or a rich-text sprite tag names is a file
// under the content root (a picture named ".png" may be shipped as ".svg", a
// sound named ".mp3" as ".ogg"), and none leaves the root.
#include <string>

#include "tests/content/ContentTables.h"

namespace content {

Problems CheckPicturesAndSounds(const std::string& root);

}  // namespace content
