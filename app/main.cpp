// The game executable. For now it runs the platform runtime headless and says
// how far the game is built.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

int main(int argc, char** argv) {
  int frames = 60;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) frames = std::atoi(argv[++i]);
  }
  sl::RuntimeOptions options;
  options.fixedDelta = 1.0 / 60.0;
  sl::Runtime runtime(options);
  runtime.StepFrames(frames);
  std::printf("stagelight: ran %d frames headless; the game itself is not built yet\n", frames);
  return 0;
}
