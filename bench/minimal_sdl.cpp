// The yardstick of the window's cost: the least SDL program that shows the game's frame. It
// opens a window as the game does (540 × 960 unless told, shrunk to the display, resizable,
// high-DPI aware), makes a renderer as the game does (accelerated where there is one, else
// SDL's software renderer on the window's framebuffer), and every frame at the given rate
// clears, draws one picture stretched over the window with smooth scaling and presents it,
// sleeping out the rest of the frame. bench/idle_cost.sh runs it beside the game.
//
//   lumora_bench_minimal_sdl PICTURE.png SECONDS [FPS] [WIDTHxHEIGHT]

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s PICTURE.png SECONDS [FPS] [WIDTHxHEIGHT]\n", argv[0]);
    return 2;
  }
  const char* picture = argv[1];
  const double seconds = std::atof(argv[2]);
  const int fps = argc > 3 ? std::max(1, std::atoi(argv[3])) : 30;
  int width = 540, height = 960;
  if (argc > 4 && std::sscanf(argv[4], "%dx%d", &width, &height) != 2) {
    std::fprintf(stderr, "bad size %s\n", argv[4]);
    return 2;
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    double scale = std::min({1.0, static_cast<double>(usable.w) / width, static_cast<double>(usable.h) / height});
    width = static_cast<int>(width * scale);
    height = static_cast<int>(height * scale);
  }
  SDL_Window* window = SDL_CreateWindow("minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
  if (!window) {
    std::fprintf(stderr, "SDL window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (!renderer) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer) {
    std::fprintf(stderr, "SDL renderer: %s\n", SDL_GetError());
    return 1;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  std::printf("renderer %s\n", info.name);
  SDL_Texture* texture = IMG_LoadTexture(renderer, picture);
  if (!texture) {
    std::fprintf(stderr, "%s: %s\n", picture, IMG_GetError());
    return 1;
  }
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);

  const Uint64 frequency = SDL_GetPerformanceFrequency();
  const Uint64 start = SDL_GetPerformanceCounter();
  const Uint64 frame = frequency / static_cast<Uint64>(fps);
  Uint64 next = start;
  bool quit = false;
  while (!quit && static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(frequency) < seconds) {
    SDL_Event event;
    while (SDL_PollEvent(&event))
      if (event.type == SDL_QUIT) quit = true;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    next += frame;
    Uint64 now = SDL_GetPerformanceCounter();
    if (next > now) SDL_Delay(static_cast<Uint32>((next - now) * 1000 / frequency));
    else next = now;
  }
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
