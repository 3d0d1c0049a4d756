#pragma once
// Draws the game: into a window on a desktop, or off-screen into memory with
// the very same drawing code (a software renderer on a surface), for the
// headless screenshot, tests and machines without a display.
//
//   auto renderer = sl::render::Renderer::CreateWindowed(options);  // or CreateOffscreen
//   renderer->ApplyToScreen(screen);        // the logical screen, safe area = all of it
//   while (renderer->PumpInput(sink)) {     // SDL input -> sink (pointer, back key, text)
//     runtime.Step();
//     renderer->RenderFrame(scene);         // draw the widget tree and show it
//   }
//   renderer->SaveScreenshot("shot.png");   // the last frame drawn
//
// The frame is always drawn at the logical screen size (720 x 1280 unless
// told otherwise) into a render target; a window shows that target scaled to
// fit, letterboxed when its shape differs. Captures read the target, so a
// screenshot has the logical size whatever the window's size.
// Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/DrawListPainter.h"
#include "platform/render/PixelBuffer.h"
#include "platform/render/SdlInput.h"
#include "platform/text/Color.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace sl {
class Camera;
class RenderTexture;
class Scene;
class Screen;
}  // namespace sl

namespace sl::render {

class GlyphCache;
class SceneDrawer;
class SdlLibraryLease;
class SpriteCache;

struct RendererOptions {
  // The logical screen: layouts, pointer positions and captures use it.
  int width = 720;
  int height = 1280;
  // Pictures (sprites) are looked up under this folder by asset path.
  std::string contentRoot = "content";
  // Pixels per layout unit that SVG pictures are rasterised at (the frame is
  // drawn at the logical size, so 1 unless a caller draws larger).
  float pictureScale = 1.0f;
  // Font files tried in order; empty: a font shipped under the content root,
  // then the CJK fonts Debian installs (GlyphCache::DefaultFontFiles).
  std::vector<std::string> fontFiles;
  std::string title = "Stagelight";
  bool vsync = true;
  // The window's size; 0 fits the logical screen into the desktop's usable
  // area (never larger than the logical size).
  int windowWidth = 0;
  int windowHeight = 0;
  text::Color clearColor = text::Color::Black();
  // Each frame paints again only where it differs from the frame before
  // (the pixels come out the same); false paints every frame whole.
  bool paintChangesOnly = true;
};

class Renderer {
 public:
  // Nothing (logged) when SDL cannot make the surface or the window.
  static std::unique_ptr<Renderer> CreateOffscreen(const RendererOptions& options = {});
  static std::unique_ptr<Renderer> CreateWindowed(const RendererOptions& options = {});
  // A window when the environment names a display (or an SDL video driver)
  // and the window opens; otherwise, with a logged line, off-screen.
  static std::unique_ptr<Renderer> CreateWindowedOrOffscreen(const RendererOptions& options = {});
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  bool Windowed() const { return window_ != nullptr; }
  int Width() const { return options_.width; }
  int Height() const { return options_.height; }
  const RendererOptions& Options() const { return options_; }
  // The SDL renderer's name ("software", "opengl", ...).
  std::string BackendName() const;

  // Gives the screen the logical size, with the safe area the whole screen.
  void ApplyToScreen(Screen& screen) const;

  // Draws the scene's widget tree (every canvas, lowest sorting order first)
  // and shows the frame.
  void RenderFrame(const Scene& scene);
  // Draws a list made by hand (or by a SceneDrawer) and shows the frame.
  void Draw(const DrawList& list);
  // The list the last RenderFrame drew.
  const DrawList& LastDrawList() const { return lists_[shown_]; }
  const PaintStats& LastStats() const;
  long long FramesDrawn() const { return frames_; }
  // The next frame is painted whole (the frame's pixels were lost).
  void RepaintWhole() { frameKept_ = false; }
  // Of the last frame: the share of the screen painted again (1 when whole).
  double LastPaintedShare() const { return paintedShare_; }

  // The last frame drawn, at the logical size (the clear colour before the
  // first frame).
  PixelBuffer CaptureFrame();
  // CaptureFrame written as PNG; false (logged) on failure.
  bool SaveScreenshot(const std::string& path);
  // Captures the next frame right after it is drawn (so it holds what the
  // step before it left on screen, every open form included) and hands it to
  // `onCaptured`, guarded, before the next step. Requests made before one
  // frame are all answered by it, in the order made.
  void RequestCapture(std::function<void(const PixelBuffer&)> onCaptured);
  size_t PendingCaptures() const { return captureRequests_.size(); }

  // Delivers every pending SDL event: input to the sink, window changes
  // handled here. False once the window has been asked to close.
  bool PumpInput(InputSink& sink);
  // How window points map to the logical screen now.
  ViewportMapping Mapping() const;

  // Renders what `camera` sees (the objects under its parent, in the
  // rectangle Camera::ViewRect gives) into `texture`'s pixels. Installed as
  // the camera render hook by the renderer made last; a run without a
  // renderer keeps only the record of the request.
  void RenderCamera(Camera& camera, RenderTexture& texture);

  SDL_Window* NativeWindow() const { return window_; }
  SDL_Renderer* NativeRenderer() const { return renderer_; }
  GlyphCache& Glyphs() { return *glyphs_; }
  SpriteCache& Sprites() { return *sprites_; }

 private:
  Renderer(const RendererOptions& options);
  bool InitCaches();
  void BeginFrame();
  // Paints lists_[slot] over the frame showing lists_[shown_] and shows it.
  void Present(int slot);
  void EndFrame();
  void ShowOnWindow();

  RendererOptions options_;
  std::unique_ptr<SdlLibraryLease> lease_;
  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // off-screen: the frame itself
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* target_ = nullptr;   // windowed: the frame, shown scaled
  std::unique_ptr<SpriteCache> sprites_;
  std::unique_ptr<GlyphCache> glyphs_;
  std::unique_ptr<DrawListPainter> painter_;
  std::unique_ptr<SceneDrawer> drawer_;
  // The list the frame shows and the one being made; the first keeps its
  // extents, against which the next frame finds what changed.
  DrawList lists_[2];
  int shown_ = 0;
  std::vector<CommandExtent> shownExtents_;
  bool frameKept_ = false;  // the target holds lists_[shown_] painted whole
  double paintedShare_ = 1.0;
  std::vector<std::function<void(const PixelBuffer&)>> captureRequests_;
  long long frames_ = 0;
  bool quit_ = false;
  bool warnedScreenSize_ = false;
};

}  // namespace sl::render
