// peer_sdl2: swarmfall's frame on SDL2's software renderer, a yardstick for swarmfall's own
// drawing. It runs swarmfall's simulation (seeded from GRAVITY_SEED, the same sub-steps) in
// a 640 x 640 window with an SDL_RENDERER_SOFTWARE renderer and no vsync, its window surface
// presented without OpenGL. Every frame it clears, fills each disc with one
// SDL_RenderFillRects call of its scanlines, copies the frame-rate text (SDL2_ttf, DejaVu
// Sans, rendered again only when it changes) to the top left and presents. After N frames
// (argument or GRAVITY_PEER_FRAMES) it prints its frame rate; Escape or closing the window
// ends it sooner.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "peer_frames.hpp"

namespace {

[[noreturn]] void Fail(const char* what, const char* error) {
  std::fprintf(stderr, "peer_sdl2: %s: %s\n", what, error);
  std::exit(1);
}

class SdlScreen : public peers::ScreenBase {
 public:
  SdlScreen() {
    // The software renderer draws into the window surface. Left to itself, SDL on X11
    // uploads that surface as an OpenGL texture, which with no GPU is Mesa's software GL;
    // shared-memory XImages are the faster path for software frames, and the one a program
    // that renders in software would take.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) Fail("SDL_Init", SDL_GetError());
    if (TTF_Init() != 0) Fail("TTF_Init", TTF_GetError());
    window_ = SDL_CreateWindow("peer_sdl2", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                               swarmfall::SZ, swarmfall::SZ, 0);
    if (window_ == nullptr) Fail("SDL_CreateWindow", SDL_GetError());
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_ == nullptr) Fail("SDL_CreateRenderer", SDL_GetError());
    font_ = TTF_OpenFont(PEER_FONT_FILE, kFontSize);
    if (font_ == nullptr) Fail(PEER_FONT_FILE, TTF_GetError());
  }
  ~SdlScreen() {
    if (text_texture_ != nullptr) SDL_DestroyTexture(text_texture_);
    TTF_CloseFont(font_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    TTF_Quit();
    SDL_Quit();
  }
  SdlScreen(const SdlScreen&) = delete;
  SdlScreen& operator=(const SdlScreen&) = delete;

  void Clear() {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, SDL_ALPHA_OPAQUE);
    SDL_RenderClear(renderer_);
  }

  // A filled disc: one rectangle per row, from the row's half-width, which depends only on
  // the radius and so is worked out once per radius.
  void Circle(int x, int y, int r, std::uint32_t colour) {
    if (r != span_radius_) MakeSpans(r);
    rows_.clear();
    for (int dy = -r; dy <= r; ++dy) {
      const int half = half_widths_[static_cast<std::size_t>(dy + r)];
      rows_.push_back({x - half, y + dy, 2 * half + 1, 1});
    }
    SetColour(colour);
    SDL_RenderFillRects(renderer_, rows_.data(), static_cast<int>(rows_.size()));
  }

  void DrawTextXY(std::string_view text, int x, int y, std::uint32_t colour) {
    if (text != shown_text_ || colour != shown_colour_) MakeText(text, colour);
    const SDL_Rect where{x, y, text_width_, text_height_};
    SDL_RenderCopy(renderer_, text_texture_, nullptr, &where);
  }

  void FreshWin() {
    SDL_RenderPresent(renderer_);
    Presented();
  }

 private:
  static constexpr int kFontSize = 14;  // points at 72 dpi: a line about 16 pixels high

  void SetColour(std::uint32_t colour) {  // 0x00BBGGRR
    SDL_SetRenderDrawColor(renderer_, colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF,
                           SDL_ALPHA_OPAQUE);
  }

  void MakeSpans(int r) {
    half_widths_.clear();
    for (int dy = -r; dy <= r; ++dy)
      half_widths_.push_back(static_cast<int>(std::sqrt(static_cast<double>(r * r - dy * dy))));
    span_radius_ = r;
  }

  void MakeText(std::string_view text, std::uint32_t colour) {
    if (text_texture_ != nullptr) SDL_DestroyTexture(text_texture_);
    shown_text_ = text;
    shown_colour_ = colour;
    const SDL_Color fg{static_cast<Uint8>(colour & 0xFF), static_cast<Uint8>((colour >> 8) & 0xFF),
                       static_cast<Uint8>((colour >> 16) & 0xFF), SDL_ALPHA_OPAQUE};
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font_, shown_text_.c_str(), fg);
    if (surface == nullptr) Fail("TTF_RenderUTF8_Blended", TTF_GetError());
    text_texture_ = SDL_CreateTextureFromSurface(renderer_, surface);
    text_width_ = surface->w;
    text_height_ = surface->h;
    SDL_FreeSurface(surface);
    if (text_texture_ == nullptr) Fail("SDL_CreateTextureFromSurface", SDL_GetError());
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  TTF_Font* font_ = nullptr;
  int span_radius_ = -1;
  std::vector<int> half_widths_;
  std::vector<SDL_Rect> rows_;
  SDL_Texture* text_texture_ = nullptr;
  std::string shown_text_;
  std::uint32_t shown_colour_ = 0;
  int text_width_ = 0;
  int text_height_ = 0;
};

// Drains the queue; false once the window is closed or Escape pressed.
bool PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT) return false;
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::uint64_t frames = peers::FramesToRun(argc, argv);
  swarmfall::InitPl();
  SdlScreen screen;
  peers::RunFrames("peer_sdl2", screen, frames, PumpEvents);
  return 0;
}
