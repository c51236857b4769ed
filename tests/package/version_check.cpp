// The version a program sees: the macros of the installed headers, usable in #if and in
// constant expressions, and the version of the library it runs with. Prints both.
#include <cstdio>

#include "graph/graph.hpp"

#define AT GRAVITY_VERSION_AT_LEAST
#define MAJOR GRAVITY_VERSION_MAJOR
#define MINOR GRAVITY_VERSION_MINOR
#define PATCH GRAVITY_VERSION_PATCH

#if !AT(0, 1, 0)
#error "the headers are older than the first release"
#endif

static_assert(AT(0, 0, 0));
static_assert(AT(MAJOR, MINOR, PATCH));
static_assert(AT(MAJOR, MINOR, PATCH - 1));
static_assert(AT(MAJOR, MINOR - 1, PATCH + 99));
static_assert(AT(MAJOR - 1, MINOR + 99, PATCH + 99));
static_assert(!AT(MAJOR, MINOR, PATCH + 1));
static_assert(!AT(MAJOR, MINOR + 1, 0));
static_assert(!AT(MAJOR + 1, 0, 0));

int main() {
  const rt::Version linked = rt::LinkedVersion();
  std::printf("headers %s, library %d.%d.%d\n", GRAVITY_VERSION_STRING, linked.major,
              linked.minor, linked.patch);
}
