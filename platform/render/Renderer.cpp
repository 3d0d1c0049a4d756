/*
 * Owns the SDL window or memory surface and turns draw lists into frames on it. A factory builds
 * the object in steps and hands it out only once the caches and the painter exist. A frame then
 * goes from RenderFrame or Draw into the spare one of two list slots, and Present compares it with
 * the shown slot, paints what differs and swaps the two. That comparison holds only while the kept
 * pixels match the shown list, so code that draws over the frame must repaint it or clear
 * frameKept_. PumpInput runs between frames and feeds SDL events to the sink.
 */
#include "platform/render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/render/GlyphCache.h"
#include "platform/render/PngCodec.h"
#include "platform/render/SceneDrawer.h"
#include "platform/render/SdlLibrary.h"
#include "platform/render/SpriteCache.h"
#include "platform/scene/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UIDrawList.h"
#include "platform/scene/Screen.h"

namespace sl::render {
namespace {

// The largest size of the logical screen's shape that fits in `availW` x
// `availH`, never larger than the logical size itself.
void FitWindow(int logicalW, int logicalH, int availW, int availH, int& outW, int& outH) {
  // The 1.0 keeps the window from growing past the logical size. For a 720x1280 screen in
  // 1824x972, k is min(1, 2.53, 0.759), which gives 546x972.
  double k = std::min({1.0, static_cast<double>(availW) / logicalW, static_cast<double>(availH) / logicalH});
  outW = std::max(1, static_cast<int>(std::floor(logicalW * k)));
  outH = std::max(1, static_cast<int>(std::floor(logicalH * k)));
}

// The renderer whose lambda is installed as the camera hook, or null. The destructor compares
// against it, so that destroying an older renderer leaves a newer one's hook in place.
Renderer*& CameraHookOwner() {
  static Renderer* owner = nullptr;
  return owner;
}

}  // namespace

Renderer::Renderer(const RendererOptions& options) : options_(options) {
  // At least 1 each way, because the fitting and mapping code divides by these sizes.
  options_.width = std::max(1, options_.width);
  options_.height = std::max(1, options_.height);
  // For telling a drawing fault from a fault of painting in parts.
  if (const char* whole = std::getenv("SL_RENDER_WHOLE"); whole && *whole && std::strcmp(whole, "0") != 0) {
    // Anything but an unset, empty or exactly "0" variable forces whole painting, whatever the
    // caller's options say.
    options_.paintChangesOnly = false;
  }
}

// Also runs when a factory gives up half way, so each SDL handle may still be null here.
Renderer::~Renderer() {
  if (CameraHookOwner() == this) {
    Camera::SetRenderHook({});
    CameraHookOwner() = nullptr;
  }
  // Users go before what they use: the painter was built on the two caches, and the caches on the
  // SDL renderer, which in turn draws on the surface or window. The lease on the SDL library is
  // let go last, after the final SDL call.
  drawer_.reset();
  painter_.reset();
  glyphs_.reset();
  sprites_.reset();
  if (target_) SDL_DestroyTexture(target_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  if (window_) SDL_DestroyWindow(window_);
  lease_.reset();
}

// Each early return destroys the half-built renderer, which releases whatever was made up to then.
std::unique_ptr<Renderer> Renderer::CreateOffscreen(const RendererOptions& options) {
  std::unique_ptr<Renderer> r(new Renderer(options));
  std::string why;
  // The event queue is kept so that off-screen runs take input the same way
  // (tests push SDL events; PumpInput reads them).
  r->lease_ = std::make_unique<SdlLibraryLease>(SdlLibrary::Events | SdlLibrary::Fonts | SdlLibrary::Images, &why);
  if (!r->lease_->Held()) {
    Log::Error("off-screen renderer: " + why);
    return nullptr;
  }
  r->surface_ = SDL_CreateRGBSurfaceWithFormat(0, r->options_.width, r->options_.height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!r->surface_) {
    Log::Error(std::string("off-screen renderer: surface: ") + SDL_GetError());
    return nullptr;
  }
  // The software renderer draws straight into surface_, so target_ stays null here and the `if
  // (target_)` tests elsewhere leave the surface as the place drawn to.
  r->renderer_ = SDL_CreateSoftwareRenderer(r->surface_);
  if (!r->renderer_) {
    Log::Error(std::string("off-screen renderer: ") + SDL_GetError());
    return nullptr;
  }
  if (!r->InitCaches()) return nullptr;
  r->BeginFrame();  // a capture before the first frame shows the clear colour
  return r;
}

std::unique_ptr<Renderer> Renderer::CreateWindowed(const RendererOptions& options) {
  std::unique_ptr<Renderer> r(new Renderer(options));
  std::string why;
  r->lease_ = std::make_unique<SdlLibraryLease>(SdlLibrary::Video | SdlLibrary::Fonts | SdlLibrary::Images, &why);
  if (!r->lease_->Held()) {
    Log::Error("window: " + why);
    return nullptr;
  }
  int w = r->options_.windowWidth, h = r->options_.windowHeight;
  // Both sizes must be given; if either is missing, both are worked out from the desktop.
  if (w <= 0 || h <= 0) {
    SDL_Rect usable{0, 0, r->options_.width, r->options_.height};
    // A failed query falls back to the logical size as the usable area, still reduced by the
    // margin below.
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, r->options_.width, r->options_.height};
    // A margin for the window's frame and the desktop's panels.
    FitWindow(r->options_.width, r->options_.height, usable.w * 95 / 100, usable.h * 90 / 100, w, h);
  }
  // SDL reads this hint when a texture is created, so it has to be set before the frame texture is
  // made for that to be scaled smoothly.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  r->window_ = SDL_CreateWindow(r->options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!r->window_) {
    Log::Error(std::string("window: ") + SDL_GetError());
    return nullptr;
  }
  Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
  if (r->options_.vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
  r->renderer_ = SDL_CreateRenderer(r->window_, -1, flags);
  if (!r->renderer_) {
    Log::Info(std::string("window: no accelerated renderer (") + SDL_GetError() + "), drawing in software");
    // The fallback still asks for render targets, since the frame is drawn into a texture before
    // it reaches the window.
    r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  }
  if (!r->renderer_) {
    Log::Error(std::string("window: renderer: ") + SDL_GetError());
    return nullptr;
  }
  r->target_ = SDL_CreateTexture(r->renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, r->options_.width,
                                 r->options_.height);
  if (!r->target_) {
    Log::Error(std::string("window: frame texture: ") + SDL_GetError());
    return nullptr;
  }
  // The frame replaces the window's pixels when copied; with blending, a clear colour that is not
  // opaque would let the black behind it through.
  SDL_SetTextureBlendMode(r->target_, SDL_BLENDMODE_NONE);
  if (!r->InitCaches()) return nullptr;
  SDL_StartTextInput();
  // The window shows the clear colour at once instead of undefined pixels until the first frame.
  r->BeginFrame();
  r->ShowOnWindow();
  Log::Info("window " + std::to_string(w) + "x" + std::to_string(h) + " showing a " +
            std::to_string(r->options_.width) + "x" + std::to_string(r->options_.height) + " screen (" +
            r->BackendName() + ")");
  return r;
}

std::unique_ptr<Renderer> Renderer::CreateWindowedOrOffscreen(const RendererOptions& options) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  // A named SDL video driver is reason enough to try a window, even where no display is found. A
  // failed try falls through to the off-screen renderer.
  if (SdlLibrary::HasDisplay() || (driver && *driver)) {
    if (auto r = CreateWindowed(options)) return r;
    Log::Warning("no window could be opened; drawing off-screen");
  } else {
    Log::Info("no display; drawing off-screen");
  }
  return CreateOffscreen(options);
}

// Needs renderer_, and surface_ when off-screen, to be set already. The painter takes references
// to both caches, so they are made first.
bool Renderer::InitCaches() {
  sprites_ = std::make_unique<SpriteCache>(renderer_, options_.contentRoot, options_.pictureScale);
  std::vector<std::string> fonts = options_.fontFiles;
  if (fonts.empty()) fonts = GlyphCache::DefaultFontFiles(options_.contentRoot);
  glyphs_ = std::make_unique<GlyphCache>(renderer_, fonts);
  painter_ = std::make_unique<DrawListPainter>(renderer_, *sprites_, *glyphs_, options_.width, options_.height,
                                               surface_);
  drawer_ = std::make_unique<SceneDrawer>();
  // The last renderer made draws the cameras (one renderer runs at a time).
  Camera::SetRenderHook([this](Camera& camera, RenderTexture& texture) { RenderCamera(camera, texture); });
  // The hook captures `this`, so ownership is noted for the destructor to remove the hook before
  // the pointer dangles.
  CameraHookOwner() = this;
  return true;
}

std::string Renderer::BackendName() const {
  SDL_RendererInfo info;
  if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0) return "none";
  return info.name ? info.name : "unknown";
}

void Renderer::ApplyToScreen(Screen& screen) const {
  screen.SetSize(options_.width, options_.height);
  screen.ResetSafeArea();
}

const PaintStats& Renderer::LastStats() const { return painter_->LastStats(); }

// Selects the frame texture again, because ShowOnWindow leaves the window itself as the target,
// and drops any clip left from earlier painting.
void Renderer::BeginFrame() {
  if (target_) SDL_SetRenderTarget(renderer_, target_);
  SDL_RenderSetClipRect(renderer_, nullptr);
  const text::Color& c = options_.clearColor;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderClear(renderer_);
}

void Renderer::EndFrame() {
  ++frames_;
  if (window_) {
    ShowOnWindow();
  } else {
    // SDL may hold draw calls back in a batch; flushing puts them into the surface.
    SDL_RenderFlush(renderer_);
  }
}

void Renderer::ShowOnWindow() {
  if (!window_) return;
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  // The whole window is cleared, not just the bars, since the back buffer's content is undefined
  // after a present.
  SDL_RenderClear(renderer_);
  int outW = 0, outH = 0;
  // Output pixels, not window units: on a high-density display the two differ. Mapping uses window
  // units instead, because mouse events come in those.
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  if (outW > 0 && outH > 0) {
    // Scaled to fit either way: the window may be smaller or larger.
    double k = std::min(static_cast<double>(outW) / options_.width, static_cast<double>(outH) / options_.height);
    int w = std::max(1, static_cast<int>(std::floor(options_.width * k)));
    int h = std::max(1, static_cast<int>(std::floor(options_.height * k)));
    // Centred, with the spare space split into two bars. A 720x1280 frame on a 1000x1280 output
    // has k = 1 and starts at x = (1000 - 720) / 2 = 140.
    SDL_Rect dst{(outW - w) / 2, (outH - h) / 2, w, h};
    SDL_RenderCopy(renderer_, target_, nullptr, &dst);
  }
  SDL_RenderPresent(renderer_);
}

void Renderer::Draw(const DrawList& list) {
  // The slot not on show, 0 or 1. The shown list must stay untouched until Present has compared
  // the new one with it.
  const int slot = shown_ ^ 1;
  lists_[slot] = list;
  Present(slot);
}

// Shared end of Draw and RenderFrame. Painting is whole unless the previous pixels are still good
// and Damage clears `whole`; only then are the changed rectangles painted alone.
void Renderer::Present(int slot) {
  const DrawList& list = lists_[slot];
  painter_->Prepare();
  std::vector<CommandExtent> extents;
  if (options_.paintChangesOnly) extents = painter_->Measure(list);
  bool whole = true;
  std::vector<PixelRect> rects;
  // Without a kept frame the old list says nothing about the pixels in the target, so there is
  // nothing to compare with and `whole` stays true.
  if (frameKept_ && options_.paintChangesOnly) {
    rects = painter_->Damage(lists_[shown_], shownExtents_, list, extents, whole);
  }
  if (whole) {
    BeginFrame();
    painter_->PaintPrepared(list);
    paintedShare_ = 1.0;
  } else {
    if (target_) SDL_SetRenderTarget(renderer_, target_);
    painter_->PaintWithin(list, extents, rects, options_.clearColor);
    long long area = 0;
    // One 360x640 rectangle on a 720x1280 screen is 230400 of 921600 pixels, a share of 0.25.
    for (const PixelRect& r : rects) area += static_cast<long long>(r.x1 - r.x0) * (r.y1 - r.y0);
    paintedShare_ = static_cast<double>(area) / (static_cast<double>(options_.width) * options_.height);
  }
  // Swapped only after painting, because Damage needed the old list and its extents. The extents
  // are kept with the list they were measured from.
  shown_ = slot;
  shownExtents_ = std::move(extents);
  frameKept_ = true;
  EndFrame();
  if (!captureRequests_.empty()) {
    PixelBuffer frame = CaptureFrame();
    // Taken out before the calls, so a callback that asks for another capture adds to a fresh list
    // and is answered by a later frame. If reading the pixels failed, the callbacks get an empty
    // buffer.
    auto requests = std::move(captureRequests_);
    captureRequests_.clear();
    for (auto& fn : requests) Runtime::Guard("screen capture callback", [&] { fn(frame); });
  }
}

void Renderer::RequestCapture(std::function<void(const PixelBuffer&)> onCaptured) {
  // Empty functions are dropped here, so Present can call each stored one without a test.
  if (onCaptured) captureRequests_.push_back(std::move(onCaptured));
}

void Renderer::RenderFrame(const Scene& scene) {
  const Screen& screen = scene.GetScreen();
  if (!warnedScreenSize_ && (screen.Width() != options_.width || screen.Height() != options_.height)) {
    // Layouts are placed on the scene's screen; drawn on another size they
    // would be cut off or leave a band.
    warnedScreenSize_ = true;
    Log::Warning("the scene's screen is " + std::to_string(screen.Width()) + "x" + std::to_string(screen.Height()) +
                 " but the renderer draws " + std::to_string(options_.width) + "x" +
                 std::to_string(options_.height) + " (call ApplyToScreen)");
  }
  const int slot = shown_ ^ 1;
  lists_[slot].Clear();
  drawer_->Build(scene, lists_[slot]);
  Present(slot);
}

void Renderer::RenderCamera(Camera& camera, RenderTexture& texture) {
  if (texture.Width() <= 0 || texture.Height() <= 0) return;
  // The product is taken in 64 bits so that large sizes cannot overflow int before the comparison.
  // The limit itself, 16777216 pixels, is still allowed.
  if (static_cast<long long>(texture.Width()) * texture.Height() > 4096LL * 4096LL) {
    Log::Warning("render texture " + std::to_string(texture.Width()) + "x" + std::to_string(texture.Height()) +
                 " is too large; nothing rendered");
    return;
  }
  // A camera without a parent has no subtree to filter by, so each item then counts as seen.
  const GameObject* world = camera.Owner().Parent();
  DrawList list;
  std::optional<Rect> clip;
  bool open = false;
  for (UIDrawItem& item : UIDrawList::Build(camera.GetScene())) {
    bool under = !world;
    // Climbs from the item's object to the root; the parent object itself counts as under it.
    for (const GameObject* o = item.object; o && !under; o = o->Parent()) under = o == world;
    if (!under) continue;
    // Clips are tracked over the kept items only, so a skipped item neither opens nor closes one.
    if (item.clip != clip || item.clip.has_value() != open) {
      if (open) list.PopClip();
      open = item.clip.has_value();
      if (open) list.PushClip(*item.clip);
      clip = item.clip;
    }
    SceneDrawer::Append(item, list);
  }
  if (open) list.PopClip();

  // Drawn on the frame's target, read back, and the frame put back as it was.
  if (target_) SDL_SetRenderTarget(renderer_, target_);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  // Cleared to transparent, not to the clear colour, so places no widget covers keep alpha 0 in
  // the texture.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderClear(renderer_);
  painter_->Paint(list);
  SDL_RenderFlush(renderer_);
  PixelBuffer frame = CaptureFrame();
  BeginFrame();
  // The shown list is painted whole again, so frameKept_ stays true and the next Present can still
  // compare against it. This comes before the test for a failed capture, which would otherwise
  // leave the camera's picture in the frame.
  painter_->Paint(lists_[shown_]);
  SDL_RenderFlush(renderer_);
  if (frame.Empty()) return;

  Rect view = camera.ViewRect(texture.Width(), texture.Height());
  const int tw = texture.Width(), th = texture.Height();
  // Zero-filled, so texture pixels whose sample falls outside the frame stay transparent.
  std::vector<uint8_t> out(static_cast<size_t>(tw) * th * 4, 0);
  for (int ty = 0; ty < th; ++ty) {
    // Row 0 is the top of the view, while screen y grows upwards. Each texture pixel takes the one
    // frame pixel under its centre: with a view from 0 to 1280 and 640 rows, row 0 samples y =
    // 1280 - 0.5 * 2 = 1279.
    float sy = view.YMax() - (static_cast<float>(ty) + 0.5f) * view.height / static_cast<float>(th);
    int y = static_cast<int>(std::floor(sy));
    for (int tx = 0; tx < tw; ++tx) {
      float sx = view.x + (static_cast<float>(tx) + 0.5f) * view.width / static_cast<float>(tw);
      // Floor rather than a plain cast, so that -0.5 becomes -1 and is rejected below instead of
      // landing in column 0.
      int x = static_cast<int>(std::floor(sx));
      if (x < 0 || y < 0 || x >= frame.width || y >= frame.height) continue;
      text::Color c = frame.AtScreen(x, y);
      uint8_t* p = &out[(static_cast<size_t>(ty) * tw + tx) * 4];
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
      p[3] = c.a;
    }
  }
  texture.SetPixels(std::move(out));
}

PixelBuffer Renderer::CaptureFrame() {
  PixelBuffer out(options_.width, options_.height);
  // In a window the last present left the back buffer as the target; reading that would give the
  // scaled picture with its bars.
  if (target_) SDL_SetRenderTarget(renderer_, target_);
  // RGBA32 means the bytes r, g, b, a in memory order on any machine, with rows packed at four
  // bytes a pixel.
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), options_.width * 4) != 0) {
    Log::Error(std::string("screen capture failed: ") + SDL_GetError());
    return {};
  }
  return out;
}

bool Renderer::SaveScreenshot(const std::string& path) {
  PixelBuffer frame = CaptureFrame();
  if (frame.Empty()) return false;
  if (!SavePng(frame, path)) return false;
  Log::Info("Screenshot saved: " + path);
  return true;
}

ViewportMapping Renderer::Mapping() const {
  ViewportMapping m;
  m.screenWidth = options_.width;
  m.screenHeight = options_.height;
  if (!window_) {
    m.width = static_cast<float>(options_.width);
    m.height = static_cast<float>(options_.height);
    return m;
  }
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  // A window without area keeps the default 1x1 rectangle, so later mapping does not divide by
  // zero.
  if (ww <= 0 || wh <= 0) return m;
  // Same fit as ShowOnWindow but in window units and unrounded. A 1000x640 window gives k = 0.5,
  // so the 720x1280 screen shows as 360x640 at x = 320, y = 0.
  double k = std::min(static_cast<double>(ww) / options_.width, static_cast<double>(wh) / options_.height);
  m.width = static_cast<float>(options_.width * k);
  m.height = static_cast<float>(options_.height * k);
  m.x = (static_cast<float>(ww) - m.width) * 0.5f;
  m.y = (static_cast<float>(wh) - m.height) * 0.5f;
  return m;
}

bool Renderer::PumpInput(InputSink& sink) {
  SDL_Event event;
  ViewportMapping mapping = Mapping();
  while (SDL_PollEvent(&event)) {
    // Noted before Translate, which consumes the event and only tells the sink.
    if (event.type == SDL_QUIT) quit_ = true;
    if (SdlInput::Translate(event, mapping, sink)) continue;
    if (event.type == SDL_WINDOWEVENT) {
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        quit_ = true;
        sink.QuitRequested();
      }
      // Later events in the same queue may follow a resize, so the mapping is refreshed before
      // they are translated.
      mapping = Mapping();
    } else if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET) {
      // The frame texture lost its pixels; the next frame draws it anew.
      Log::Warning("render targets were reset");
      frameKept_ = false;
    }
  }
  // quit_ is not reset, so once closing was asked for, later calls return false too.
  return !quit_;
}

}  // namespace sl::render
