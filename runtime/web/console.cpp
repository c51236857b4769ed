#include "runtime/console.hpp"

#include "platform/web_page/page.hpp"

namespace rt {

std::string ReadLine() {
  web_page::WaitForEnter();
  return {};
}

}  // namespace rt
