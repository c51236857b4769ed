/*
 * The numbers are fixed when this file is compiled, not when its caller is.
 */
#include "runtime/version.hpp"

namespace rt {

Version LinkedVersion() {
  return {GRAVITY_VERSION_MAJOR, GRAVITY_VERSION_MINOR, GRAVITY_VERSION_PATCH};
}

}  // namespace rt
