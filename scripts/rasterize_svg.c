/* Draws SVG pictures into PNG files of the same size with SDL2_image, for
 * the art script (scripts/make_performer_art.py):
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
    if (IMG_SavePNG(s, argv[i + 1]) != 0) {
      fprintf(stderr, "%s: %s\n", argv[i + 1], IMG_GetError());
      failed = 1;
    }
    SDL_FreeSurface(s);
  }
  IMG_Quit();
  SDL_Quit();
  return failed;
}
