/*
 * ReadLine returns an empty string at end of input; state announcements are dropped.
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

}  // namespace rt
