// A kernel's forms, one per instruction set, and the choice among them.
//
// Each kernel lists its forms widest first in a constexpr table of KernelForm, the x86 forms
// and then the WebAssembly one. Supported() keeps the ones this CPU runs and this build has
// (the WebAssembly form's function exists only in the browser build: declared with
// SIMD_WEB_FORM, it is weak and null elsewhere). Every build has one form that always runs (SSE2 on x86-64, SIMD128 in
// WebAssembly), so the list is never empty; a kernel takes Supported().front() once as its
// fast path, and tests and benchmarks walk the whole list to compare every form with the
// plain twin.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <tuple>
#include <type_traits>

#include "platform/simd/cpu.hpp"

// Declares a kernel's WebAssembly form: defined in the browser build, weak and null elsewhere.
#ifdef __wasm__
#define SIMD_WEB_FORM
#else
#define SIMD_WEB_FORM [[gnu::weak]]
#endif

namespace simd {

template <typename Function>
struct KernelForm {
  const char* name;
  int lanes;  // elements per register
  InstructionSet needs;
  Function* function;
};

template <typename Function, std::size_t N>
class SupportedForms {
 public:
  explicit SupportedForms(const std::array<KernelForm<Function>, N>& widest_first) {
    for (const auto& form : widest_first)
      if (form.function != nullptr && CpuRuns(form.needs)) forms_[count_++] = form;
  }
  std::span<const KernelForm<Function>> List() const { return {forms_.data(), count_}; }

 private:
  std::array<KernelForm<Function>, N> forms_{};
  std::size_t count_ = 0;
};

// The forms of `table` this CPU runs, widest first, worked out on the first call only.
template <const auto& table>
auto Supported() {
  using Form = typename std::remove_cvref_t<decltype(table)>::value_type;
  using Function = std::remove_pointer_t<decltype(Form::function)>;
  static_assert(std::tuple_size_v<std::remove_cvref_t<decltype(table)>> > 0);
  static_assert(table.back().needs == InstructionSet::kSimd128, "the WebAssembly form comes last");
  static const SupportedForms<Function, std::tuple_size_v<std::remove_cvref_t<decltype(table)>>>
      forms(table);
  return forms.List();
}

// The widest form this CPU runs, chosen on the first call only.
template <const auto& table>
auto Widest() {
  static const auto chosen = Supported<table>().front().function;
  return chosen;
}

}  // namespace simd
