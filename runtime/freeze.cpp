#include "runtime/freeze.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#ifdef __EMSCRIPTEN__
#include "platform/web_page/page.hpp"
#endif

#include "runtime/console.hpp"
#include "runtime/decimal.hpp"
#include "runtime/quote.hpp"

namespace rt {
namespace {

// Keeps the full N for the message, since the countdown is down to zero when Freeze prints.
std::uint64_t setting = 0;

}  // namespace

std::uint64_t frames_before_freeze = 0;
FreezeReport before_freeze = nullptr;

void ReadFreezeSetting() {
  const char* text = std::getenv(kFreezeVariable);
  if (text == nullptr) return;
  const std::optional<std::uint64_t> frames = ParseDecimal(text);
  if (!frames || *frames == 0) {
    std::fprintf(stderr,
                 "Error: %s=%s is not a whole number of frames (1 to 18446744073709551615)\n",
                 kFreezeVariable, Quote(text).c_str());
    std::exit(2);
  }
  setting = *frames;
  frames_before_freeze = *frames;
}

void Freeze() {
  std::fprintf(stderr, "%s: frozen after %llu frames\n", kFreezeVariable,
               static_cast<unsigned long long>(setting));
  std::fflush(stderr);
  if (before_freeze != nullptr) before_freeze();
  AnnounceState("paused");
#ifdef __EMSCRIPTEN__
  // The page's sleep: on the page's own thread (without threads) it lets the page go on, and
  // it holds nothing of the run once the page has stopped it.
  for (;;) web_page::Sleep(3'600'000.0);
#else
  for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
#endif
}

}  // namespace rt
