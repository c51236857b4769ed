// The program's console: the one line tribody reads at its end.
//
// ReadLine() waits for a line on standard input and returns it without its newline (an
// empty string at end of input). In the browser the page is the console: the line is
// ended by Enter pressed on the page, and what was typed is not kept.
#pragma once

#include <string>

namespace rt {

std::string ReadLine();

}  // namespace rt
