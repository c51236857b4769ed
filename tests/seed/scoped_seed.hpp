// Sets (or, given null, removes) GRAVITY_SEED in this process for a scope, for the code and
// the child processes that read it; the old value comes back afterwards.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

#include "program_support/random/seed.hpp"

class ScopedSeed {
 public:
  explicit ScopedSeed(const char* value) {
    if (const char* old = std::getenv(rnd::kSeedVariable)) old_ = old;
    Set(value);
  }
  ~ScopedSeed() { Set(old_ ? old_->c_str() : nullptr); }
  ScopedSeed(const ScopedSeed&) = delete;
  ScopedSeed& operator=(const ScopedSeed&) = delete;

 private:
  static void Set(const char* value) {
    if (value == nullptr) {
      unsetenv(rnd::kSeedVariable);
    } else {
      setenv(rnd::kSeedVariable, value, 1);
    }
  }
  std::optional<std::string> old_;
};
