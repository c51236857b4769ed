/*
 * Passes console calls on to the web page; ReadLine waits there for Enter and returns no text.
 */
#include "runtime/console.hpp"

#include "platform/web_page/page.hpp"

namespace rt {

std::string ReadLine() {
  web_page::WaitForEnter();
  return {};
}

void AnnounceState(const char* state) { web_page::SetState(state); }

void AnnounceProgress(std::int32_t done, std::int32_t total) { web_page::Progress(done, total); }

}  // namespace rt
