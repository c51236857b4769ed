// libFuzzer target: what reaches the programs from outside as text and keys, each checked
// against what it must mean. The first input byte picks the part:
//   seed      ParseSeed takes exactly the decimal numbers 0..2^64-1 (its value spells the
//             text back); a setting's quote is short, printable, and unescapes to the text's
//             first bytes
//   keys      SDL scancodes and keycodes as virtual keys and key-message lParams, typed
//             UTF-8 as Windows-1252 within the room given
//   messages  posts, peeks, takes and window ends on the message queue against a plain
//             list of the same messages
#include <fuzzer/FuzzedDataProvider.h>

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <string>
#include <string_view>

#include "platform/win32/sdl/keyboard.hpp"
#include "platform/win32/user/message_queue.hpp"
#include "program_support/random/seed.hpp"
#include "runtime/quote.hpp"

namespace {

void Wrong() { std::abort(); }

void Seed(FuzzedDataProvider& in) {
  const std::string text = in.ConsumeRandomLengthString(64);
  const auto value = rnd::ParseSeed(text);
  bool digits = !text.empty();
  for (const char c : text) digits = digits && c >= '0' && c <= '9';
  std::string_view significant = text;
  while (significant.size() > 1 && significant.front() == '0') significant.remove_prefix(1);
  const bool fits = digits && (significant.size() < 20 ||
                               (significant.size() == 20 && significant <= "18446744073709551615"));
  if (value.has_value() != fits) Wrong();
  if (value && std::to_string(*value) != significant) Wrong();

  const std::string raw = in.ConsumeRemainingBytesAsString();
  const std::string quoted = rt::Quote(raw);
  if (quoted.size() > 2 + 4 * rt::kQuotedBytes + 32) Wrong();
  std::string back;
  std::size_t i = 1;
  for (; i < quoted.size() && quoted[i] != '"'; ++i) {
    const auto c = static_cast<unsigned char>(quoted[i]);
    if (c < 0x20 || c >= 0x7F) Wrong();
    if (quoted[i] != '\\') {
      back += quoted[i];
    } else if (quoted[i + 1] == 'x') {
      unsigned byte = 0;
      std::from_chars(quoted.data() + i + 2, quoted.data() + i + 4, byte, 16);
      back += static_cast<char>(byte);
      i += 3;
    } else {
      back += quoted[++i];
    }
  }
  if (back != raw.substr(0, rt::kQuotedBytes)) Wrong();
}

void Keys(FuzzedDataProvider& in) {
  const auto scancode = in.ConsumeIntegral<std::int32_t>();
  const auto keycode = in.ConsumeIntegral<std::int32_t>();
  const win32::detail::VirtualKey key = win32::detail::VirtualKeyOf(scancode, keycode);
  if (key.vk > 0xFF || (key.vk == 0 && (key.scan != 0 || key.extended))) Wrong();
  const bool down = in.ConsumeBool(), was_down = in.ConsumeBool();
  const auto lp = static_cast<std::uint32_t>(win32::detail::KeyLParam(key, down, was_down));
  if ((lp & 0xFFFFu) != 1 || ((lp >> 16) & 0xFFu) != key.scan || ((lp >> 24) & 1u) != key.extended ||
      ((lp >> 31) & 1u) != !down || ((lp >> 30) & 1u) != (was_down || !down))
    Wrong();

  char out[16];
  const std::size_t room = in.ConsumeIntegralInRange<std::size_t>(0, sizeof out - 1);
  out[room] = '\x7F';  // a guard just past the room given
  const std::string text = in.ConsumeRemainingBytesAsString();
  const std::size_t n = win32::detail::AnsiFromUtf8(text, out, room);
  if (n > room || out[room] != '\x7F') Wrong();
  bool ascii = true;
  for (const char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii && std::string_view(out, n) != std::string_view(text).substr(0, room)) Wrong();
}

void Messages(FuzzedDataProvider& in) {
  using win32::detail::MessageFilter;
  using win32::detail::QueuedMessage;
  win32::detail::MessageQueue queue;
  std::deque<win32::MSG> model;
  win32::WPARAM next = 1;
  while (in.remaining_bytes() > 0) {
    const auto hwnd = in.ConsumeIntegralInRange<win32::HWND>(0, 3);
    switch (in.ConsumeIntegralInRange(0, 2)) {
      case 0: {
        QueuedMessage q;
        q.msg = win32::MSG{hwnd == 0 ? 1 : hwnd, in.ConsumeIntegralInRange<win32::UINT>(1, 6),
                           next++, 0, 0, {0, 0}};
        queue.Push(q);
        model.push_back(q.msg);
        break;
      }
      case 1: {
        const auto low = in.ConsumeIntegralInRange<win32::UINT>(0, 6);
        const auto high = in.ConsumeIntegralInRange<win32::UINT>(0, 6);
        const MessageFilter filter{hwnd, low, high};
        const bool remove = in.ConsumeBool();
        QueuedMessage got;
        const bool found = queue.Take(filter, remove, got);
        auto match = model.begin();
        while (match != model.end() && !filter.Matches(*match)) ++match;
        if (found != (match != model.end())) Wrong();
        if (found && got.msg.wParam != match->wParam) Wrong();
        if (found && remove) model.erase(match);
        break;
      }
      default:
        queue.DropWindow(hwnd);
        std::erase_if(model, [&](const win32::MSG& m) { return m.hwnd == hwnd; });
        break;
    }
    if (queue.size() != model.size()) Wrong();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  switch (in.ConsumeIntegralInRange(0, 2)) {
    case 0: Seed(in); break;
    case 1: Keys(in); break;
    default: Messages(in); break;
  }
  return 0;
}
