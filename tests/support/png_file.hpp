// Writes an Image as a PNG file (for screenshots and for looking at a failed test).
#pragma once

#include <string>

#include "tests/support/x_screen.hpp"

namespace testing_support {

bool WritePng(const std::string& path, const Image& image);

}  // namespace testing_support
