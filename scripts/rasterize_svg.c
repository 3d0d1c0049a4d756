/* Draws SVG pictures into PNG files with SDL2_image, for the art script
 * (scripts/make_performer_art.py), each cut to the box of its visible
 * pixels (2 pixels of margin); prints that box as "x y w h" per picture:
 *     rasterize_svg IN.svg OUT.png [IN.svg OUT.png ...]
 */
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <stdio.h>

int main(int argc, char** argv) {
  if (argc < 3 || argc % 2 == 0) {
    fprintf(stderr, "usage: rasterize_svg IN.svg OUT.png [...]\n");
    return 2;
  }
  SDL_Init(0);
  IMG_Init(IMG_INIT_PNG);
  int failed = 0;
  for (int i = 1; i + 1 < argc; i += 2) {
    SDL_Surface* s = IMG_Load(argv[i]);
    if (!s) {
      fprintf(stderr, "%s: %s\n", argv[i], IMG_GetError());
      failed = 1;
      continue;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    int x0 = rgba->w, y0 = rgba->h, x1 = -1, y1 = -1;
    for (int y = 0; y < rgba->h; ++y) {
      const Uint8* row = (const Uint8*)rgba->pixels + y * rgba->pitch;
      for (int x = 0; x < rgba->w; ++x) {
        if (row[x * 4 + 3] == 0) continue;
        if (x < x0) x0 = x;
        if (x > x1) x1 = x;
        if (y < y0) y0 = y;
        if (y > y1) y1 = y;
      }
    }
    if (x1 < 0) x0 = y0 = 0, x1 = y1 = 0;
    x0 = x0 > 2 ? x0 - 2 : 0;
    y0 = y0 > 2 ? y0 - 2 : 0;
    x1 = x1 + 2 < rgba->w ? x1 + 2 : rgba->w - 1;
    y1 = y1 + 2 < rgba->h ? y1 + 2 : rgba->h - 1;
    SDL_Rect box = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    SDL_Surface* cut = SDL_CreateRGBSurfaceWithFormat(0, box.w, box.h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_SetSurfaceBlendMode(rgba, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(rgba, &box, cut, NULL);
    if (IMG_SavePNG(cut, argv[i + 1]) != 0) {
      fprintf(stderr, "%s: %s\n", argv[i + 1], IMG_GetError());
      failed = 1;
    }
    printf("%d %d %d %d\n", box.x, box.y, box.w, box.h);
    SDL_FreeSurface(cut);
    SDL_FreeSurface(rgba);
  }
  IMG_Quit();
  SDL_Quit();
  return failed;
}
