/*
 * Drives the runtime one step per drawn frame, or many steps for a single drawing. Windowed, input
 * is pumped before the step so that step sees it, and the scene is drawn after it. A quit raised
 * inside a step still gets its frame drawn and counted.
 */
#include "platform/render/FrameLoop.h"

#include <SDL.h>

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/render/InputSink.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"

namespace sl::render {

long long FrameLoop::RunWindowed(Runtime& runtime, const Scene& scene, Renderer& renderer, InputSink& input,
                                 const WindowLoopOptions& options) {
  const double frameSeconds = options.targetFps > 0 ? 1.0 / options.targetFps : 0.0;
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  long long frames = 0;
  while (!runtime.QuitRequested()) {
    if (options.stopRequested && options.stopRequested()) break;
    Uint64 start = SDL_GetPerformanceCounter();
    if (!renderer.PumpInput(input)) break;
    runtime.Step();
    renderer.RenderFrame(scene);
    ++frames;
    if (options.maxFrames > 0 && frames >= options.maxFrames) break;
    // Present waits for the display when vsync works; otherwise sleep off
    // the rest of the frame so the game does not spin a core.
    double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) / freq;
    // SDL_Delay takes whole milliseconds, so a remainder under one is not slept. At 60 fps with 5
    // ms spent, 11.67 ms remain and the delay is 11.
    if (frameSeconds > spent + 0.001) SDL_Delay(static_cast<Uint32>((frameSeconds - spent) * 1000.0));
  }
  return frames;
}

bool FrameLoop::RunHeadless(Runtime& runtime, const Scene& scene, Renderer& renderer, int frames,
                            const std::string& screenshotPath) {
  // A negative count runs no steps; the scene is still drawn once.
  for (int i = 0; i < std::max(0, frames); ++i) runtime.Step();
  renderer.RenderFrame(scene);
  if (screenshotPath.empty()) return true;
  return renderer.SaveScreenshot(screenshotPath);
}

}  // namespace sl::render
