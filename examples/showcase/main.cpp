// showcase: a little of everything the display library draws, live. Bars in named colours,
// a turning pie of ellipse sectors, circles, a wave of single pixels, text, a sprite drawn
// with a key colour and a panel blended over the scene; the last key pressed and the mouse
// position in the window. Escape (or closing the window) ends it.
#include <chrono>
#include <cmath>
#include <string>
#include <thread>

#include "display/display.hpp"
#include "runtime/program.hpp"

using namespace display;

namespace {

constexpr u32 kWidth = 640;
constexpr u32 kHeight = 480;
constexpr double kPi = TWO_PI / 2;

struct Swatch {
  u32 colour;
  const char* name;
};
constexpr Swatch kSwatches[] = {{RED, "RED"},   {ORANGE, "ORANGE"},     {GOLD, "GOLD"},
                                {LIME, "LIME"}, {SKYBLUE, "SKYBLUE"}, {AMETHYST, "AMETHYST"}};

// A sprite on a magenta ground: drawn with magenta as its key colour, only the face shows.
PBitmap MakeSprite() {
  PBitmap sprite = CreateBMP(48, 48, MAGENTA);
  Ellipse(sprite, 24, 24, 22, 22, 0, TWO_PI, BLACK, YELLOW);
  Bar(sprite, 15, 14, 5, 8, BLACK);
  Bar(sprite, 28, 14, 5, 8, BLACK);
  // Sectors run counterclockwise on the screen from the first angle: pi to 0 is the lower half.
  Ellipse(sprite, 24, 28, 12, 9, kPi, 0, BLACK, BLACK);
  return sprite;
}

// A plain white card with a caption, blended over the scene at about half opacity.
PBitmap MakePanel() {
  PBitmap panel = CreateBMP(200, 70, WHITESMOKE);
  Bar(panel, 0, 0, 200, 4, STEELBLUE);
  DrawTextXY(panel, "half see-through", 12, 24, NAVY);
  return panel;
}

std::string KeyText(u32 key) {
  if (key == K_UK) return "none yet";
  std::string text = I2S(key);
  if ((key >= K_A && key <= K_Z) || (key >= K_0 && key <= K_9))
    text += std::string(" (") + static_cast<char>(key) + ")";
  return text;
}

void DrawScene(double t, PBitmap sprite, PBitmap panel, u32 last_key) {
  Clear();
  for (s32 i = 0; i < 6; ++i) {
    Bar(_PMAIN, 20 + i * 100, 20, 90, 40, kSwatches[i].colour);
    DrawTextXY(kSwatches[i].name, static_cast<u32>(24 + i * 100), 64, LIGHTGREY);
  }
  const double turn = std::fmod(t, TWO_PI);
  const u32 pie[] = {TOMATO, GOLD, MEDIUMSEAGREEN, ROYALBLUE};
  for (int i = 0; i < 4; ++i)
    Ellipse(_PMAIN, 140, 200, 90, 70, turn + (i + 1) * kPi / 2, turn + i * kPi / 2, WHITE, pie[i]);
  for (int i = 0; i < 5; ++i) {
    const double a = t * 0.8 + i * TWO_PI / 5;
    Circle(static_cast<s32>(430 + 80 * std::cos(a)), static_cast<s32>(200 + 60 * std::sin(a)),
           6 + 3 * i, kSwatches[i].colour);
  }
  for (u32 x = 20; x < kWidth - 20; ++x) {
    const double y = 330 + 25 * std::sin(x / 25.0 + t * 3);
    SetPixel(x, static_cast<u32>(y), AQUAMARINE);
  }
  DrawBMP(sprite, _PMAIN, 40, 380, sprite->COLOR);
  DrawBMP(sprite, _PMAIN, static_cast<u32>(110 + 40 * std::sin(t)), 380, sprite->COLOR);
  DrawBMP(panel, _PMAIN, 400, 370, (127u << 24) | TRANSPARENT);
  DrawTextXY("last key: " + KeyText(last_key), 20, 440, WHITE);
  DrawTextXY("mouse: " + std::to_string(GetMousePosX()) + ", " + std::to_string(GetMousePosY()),
             200, 440, WHITE);
  DrawTextXY(I2S(GetFPS()) + " fps", 560, 440, GRAY);
}

const rt::HelpEntry kKeys[] = {{"Escape", "ends it (so does closing the window)"},
                               {"any key", "is shown as the last key; the mouse's place too"}};
const rt::HelpEntry kEnvironment[] = {
    {"GRAVITY_SIMD", "auto, plain or an instruction set: the widest form of the library's key-colour copy"},
    {"SDL_VIDEODRIVER", "wayland or x11: the display to use (default: Wayland when present)"}};
const rt::ProgramHelp kHelp{
    "showcase",
    "A little of everything the display library draws, live, in a 640 x 480 window: bars\n"
    "in named colours, a turning pie, circles, a wave of pixels, text, a sprite drawn with\n"
    "a key colour and a panel blended over the scene.\n",
    kKeys, kEnvironment};

}  // namespace

int main(int argc, char** argv) {
  rt::StartProgram(argc, argv, kHelp);
  CreateWin(kWidth, kHeight, MIDNIGHTBLUE);
  const PBitmap sprite = MakeSprite();
  const PBitmap panel = MakePanel();
  u32 last_key = K_UK;
  bool escape = false;
  while (_WINB && !escape) {
    while (IsNextMsg()) {
      if (IsKey()) last_key = GetKey();
      escape = escape || IsKey(K_ESC);
    }
    DrawScene(GetTimer(), sprite, panel, last_key);
    FreshWin();
    // A showcase need not run flat out: about a hundred frames a second is plenty.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ReleaseBMP(sprite);
  ReleaseBMP(panel);
}
