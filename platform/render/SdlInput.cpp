/*
 * Converts between window and logical screen coordinates and turns SDL events into sink calls.
 * Translate maps mouse positions through the caller's ViewportMapping, so that must match the
 * window's current size. It keeps no state between events.
 */
#include "platform/render/SdlInput.h"

#include <SDL.h>

namespace sl::render {

Vec2 ViewportMapping::WindowToScreen(float wx, float wy) const {
  // A rectangle without width or height scales by 1 instead of dividing by zero.
  float sx = width > 0 ? static_cast<float>(screenWidth) / width : 1.0f;
  float sy = height > 0 ? static_cast<float>(screenHeight) / height : 1.0f;
  // Window pixel (wx, wy) covers [wx, wx + 1): its centre is the point meant.
  float x = (wx + 0.5f - this->x) * sx;
  // With the 720x1280 screen shown as 360x640 at x = 320, y = 0, window pixel (320, 0) gives x =
  // 0.5 * 2 = 1 and yDown = 1, so the point is (1, 1279).
  float yDown = (wy + 0.5f - this->y) * sy;
  return {x, static_cast<float>(screenHeight) - yDown};
}

Vec2 ViewportMapping::ScreenToWindow(Vec2 screen) const {
  float kx = screenWidth > 0 ? width / static_cast<float>(screenWidth) : 1.0f;
  float ky = screenHeight > 0 ? height / static_cast<float>(screenHeight) : 1.0f;
  float yDown = static_cast<float>(screenHeight) - screen.y;
  // Undoes WindowToScreen, half pixel included: in that same window (1, 1279) goes back to (320,
  // 0).
  return {x + screen.x * kx - 0.5f, y + yDown * ky - 0.5f};
}

bool SdlInput::Translate(const SDL_Event& event, const ViewportMapping& mapping, InputSink& sink) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Other buttons are swallowed: true means the event was input, not that the sink heard of
      // it.
      if (event.button.button != SDL_BUTTON_LEFT) return true;
      Vec2 p = mapping.WindowToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        sink.PointerDown(p, 0);
      } else {
        sink.PointerUp(p, 0);
      }
      return true;
    }
    case SDL_MOUSEMOTION: {
      Vec2 p = mapping.WindowToScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
      sink.PointerMove(p, 0, (event.motion.state & SDL_BUTTON_LMASK) != 0);
      return true;
    }
    case SDL_KEYDOWN: {
      switch (event.key.keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
          // Back and Enter act once per press, while the other editing keys also follow the
          // keyboard's repeat.
          if (!event.key.repeat) sink.BackKey();
          break;
        case SDLK_BACKSPACE: sink.Edit(EditKey::Backspace); break;
        case SDLK_DELETE: sink.Edit(EditKey::Delete); break;
        case SDLK_LEFT: sink.Edit(EditKey::Left); break;
        case SDLK_RIGHT: sink.Edit(EditKey::Right); break;
        case SDLK_HOME: sink.Edit(EditKey::Home); break;
        case SDLK_END: sink.Edit(EditKey::End); break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
          if (!event.key.repeat) sink.Edit(EditKey::Enter);
          break;
        default: break;
      }
      return true;
    }
    case SDL_KEYUP:
      return true;
    case SDL_TEXTINPUT:
      sink.TextInput(event.text.text);
      return true;
    case SDL_QUIT:
      sink.QuitRequested();
      return true;
    default:
      return false;
  }
}

}  // namespace sl::render
