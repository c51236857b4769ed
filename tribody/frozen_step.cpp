#include "tribody/frozen_step.hpp"

#include <array>

#include "runtime/console.hpp"
#include "runtime/freeze.hpp"
#include "tribody/screen.hpp"
#include "tribody/simulation.hpp"

namespace tribody {
namespace {

struct Turn {
  RunKernel* form = nullptr;
  decltype(P) start;
  std::uint64_t frames_left = 0;
  std::int32_t done = 0;
  std::int32_t length = 0;
  std::int32_t total = 0;
};

Turn noted;

// A step's four points (bodies 1..3, then the centre of mass) as pixels; one off every
// 16-bit surface is no pixel, and equals any other such.
struct Pixel {
  bool on = false;
  std::int16_t x = 0;
  std::int16_t y = 0;
  bool operator==(const Pixel&) const = default;
};
using StepPixels = std::array<Pixel, 4>;

StepPixels NextStep() {
  StepPixels pixels{};
  int k = 0;
  Step([&](double X, double Y, std::int16_t COLOR) {
    Display(X, Y, COLOR, [&](std::int16_t x, std::int16_t y, std::uint16_t) {
      pixels[k] = {.on = true, .x = x, .y = y};
    });
    ++k;
  });
  return pixels;
}

int OnSurface(const StepPixels& pixels) {
  int on = 0;
  for (const Pixel& p : pixels) on += p.on ? 1 : 0;
  return on;
}

bool Distinct(const StepPixels& pixels) {
  for (std::size_t i = 0; i < pixels.size(); ++i)
    for (std::size_t j = i + 1; j < pixels.size(); ++j)
      if (pixels[i].on && pixels[i] == pixels[j]) return false;
  return true;
}

// Which of a step's pixels a form hands on: the plain twin every one on a surface; the lane
// forms a step's all unless they are the last step's very pixels and those still hold their
// colours (no two of them on one pixel).
class HandedOn {
 public:
  explicit HandedOn(bool every_step) : every_step_(every_step) {}

  int Of(const StepPixels& pixels) {
    if (!every_step_ && hold_ && pixels == last_) return 0;
    last_ = pixels;
    hold_ = Distinct(pixels);
    return OnSurface(pixels);
  }

 private:
  bool every_step_;
  StepPixels last_{};
  bool hold_ = false;
};

void AnnounceStepsAtFreeze() {
  if (const auto steps = StepsAtFreeze()) rt::AnnounceProgress(steps->done, steps->total);
}

}  // namespace

void NoteTurn(RunKernel* form, std::int32_t done, std::int32_t length, std::int32_t total) {
  if (rt::frames_before_freeze == 0) return;
  noted = {.form = form, .start = P, .frames_left = rt::frames_before_freeze, .done = done,
           .length = length, .total = total};
  rt::before_freeze = AnnounceStepsAtFreeze;
}

// The noted turn again, with the plain steps (which every form matches bit for bit), its
// pixels counted as its form hands them on, up to the step that reaches the frames it had
// left. The bodies are put back after.
std::optional<StepsDone> StepsAtFreeze() {
  if (noted.form == nullptr) return std::nullopt;
  const auto bodies = P;
  P = noted.start;
  HandedOn handed_on(noted.form == RunPlain);
  std::optional<StepsDone> found;
  std::uint64_t pixels = 0;
  for (std::int32_t step = 1; step <= noted.length && !found; ++step) {
    pixels += static_cast<std::uint64_t>(handed_on.Of(NextStep()));
    if (pixels >= noted.frames_left) found = StepsDone{noted.done + step, noted.total};
  }
  P = bodies;
  return found;
}

}  // namespace tribody
