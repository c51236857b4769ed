/*
 * Waits on std::cin for the line; the two announcements do nothing here.
 */
#include "runtime/console.hpp"

#include <iostream>

namespace rt {

std::string ReadLine() {
  std::string line;
  std::getline(std::cin, line);
  return line;
}

void AnnounceState(const char* /*state*/) {}

void AnnounceProgress(std::int32_t /*done*/, std::int32_t /*total*/) {}

}  // namespace rt
