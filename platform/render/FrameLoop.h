#pragma once
// The two ways the game runs on top of a renderer.
//
//   RunWindowed   the desktop loop: input, one Runtime step, draw, show; at
//                 the display's rate when vsync works, else paced to the
//                 target rate. Ends when the window closes or the runtime is
//                 asked to quit.
//   RunHeadless   steps the runtime N frames with nothing on screen, then
//                 draws the scene once (the frame after those N) into the
//                 renderer and, when given a path, writes it as PNG.
#include <functional>
#include <string>

namespace sl {
class Runtime;
class Scene;
}  // namespace sl

namespace sl::render {

class InputSink;
class Renderer;

struct WindowLoopOptions {
  double targetFps = 60.0;
  // Stop after this many frames (0: run until closed), for scripted runs.
  long long maxFrames = 0;
  // Asked before every frame; true ends the loop as closing the window does
  // (the executable's stop signals, which SDL leaves to their handler).
  std::function<bool()> stopRequested;
};

class FrameLoop {
 public:
  // Returns the number of frames run.
  static long long RunWindowed(Runtime& runtime, const Scene& scene, Renderer& renderer, InputSink& input,
                               const WindowLoopOptions& options = {});
  // False when the screenshot could not be written.
  static bool RunHeadless(Runtime& runtime, const Scene& scene, Renderer& renderer, int frames,
                          const std::string& screenshotPath = {});
};

}  // namespace sl::render
