// peer_sfml: swarmfall's frame on SFML's graphics module, a yardstick for swarmfall's own
// drawing. It runs swarmfall's simulation (seeded from GRAVITY_SEED, the same sub-steps) in
// a 640 x 640 sf::RenderWindow with vsync off and no frame limit; every frame it clears,
// draws one sf::CircleShape moved to each body, draws the frame-rate sf::Text (DejaVu Sans)
// at the top left and displays. After N frames (argument or GRAVITY_PEER_FRAMES) it prints
// its frame rate; Escape or closing the window ends it sooner.
#include <SFML/Graphics.hpp>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "peer_frames.hpp"

namespace {

class SfmlScreen : public peers::ScreenBase {
 public:
  SfmlScreen()
      : window_(sf::VideoMode(swarmfall::SZ, swarmfall::SZ), "peer_sfml",
                sf::Style::Titlebar | sf::Style::Close) {
    window_.setVerticalSyncEnabled(false);
    window_.setFramerateLimit(0);
    if (!font_.loadFromFile(PEER_FONT_FILE)) {
      std::fprintf(stderr, "peer_sfml: cannot load %s\n", PEER_FONT_FILE);
      std::exit(1);
    }
    text_.setFont(font_);
    text_.setCharacterSize(kFontSize);
  }

  sf::RenderWindow& Window() { return window_; }

  void Clear() { window_.clear(sf::Color::Black); }

  // The shape keeps its geometry between calls: only a new radius rebuilds it. The pixel
  // (x, y) is the disc's centre, so the shape sits half a pixel on.
  void Circle(int x, int y, int r, std::uint32_t colour) {
    if (static_cast<float>(r) != disc_.getRadius()) {
      disc_.setRadius(static_cast<float>(r));
      disc_.setOrigin(static_cast<float>(r), static_cast<float>(r));
    }
    disc_.setFillColor(Colour(colour));
    disc_.setPosition(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
    window_.draw(disc_);
  }

  void DrawTextXY(std::string_view text, int x, int y, std::uint32_t colour) {
    if (text != shown_text_) {
      shown_text_ = text;
      text_.setString(shown_text_);
    }
    text_.setFillColor(Colour(colour));
    text_.setPosition(static_cast<float>(x), static_cast<float>(y));
    window_.draw(text_);
  }

  void FreshWin() {
    window_.display();
    Presented();
  }

 private:
  static constexpr unsigned kFontSize = 14;  // pixels per em: a line about 16 pixels high

  static sf::Color Colour(std::uint32_t colour) {  // 0x00BBGGRR
    return sf::Color(static_cast<sf::Uint8>(colour & 0xFF), static_cast<sf::Uint8>((colour >> 8) & 0xFF),
                     static_cast<sf::Uint8>((colour >> 16) & 0xFF));
  }

  sf::RenderWindow window_;
  sf::CircleShape disc_;
  sf::Font font_;
  sf::Text text_;
  std::string shown_text_;
};

}  // namespace

int main(int argc, char** argv) {
  const std::uint64_t frames = peers::FramesToRun(argc, argv);
  swarmfall::InitPl();
  SfmlScreen screen;
  sf::RenderWindow& window = screen.Window();
  // Drains the queue; false once the window is closed or Escape pressed.
  auto pump_events = [&window] {
    sf::Event event;
    while (window.pollEvent(event)) {
      if (event.type == sf::Event::Closed) return false;
      if (event.type == sf::Event::KeyPressed && event.key.code == sf::Keyboard::Escape) return false;
    }
    return true;
  };
  peers::RunFrames("peer_sfml", screen, frames, pump_events);
  return 0;
}
