// A kernel's forms, one per instruction set, its plain twin, and the choice among them.
//
// Each kernel lists its forms widest first in a constexpr table of KernelForm, the x86 forms,
// then the WebAssembly one, then the ARM64 one (NEON), then its plain twin
// (InstructionSet::kPlain). A form's function exists only in the builds for its target:
// declared with SIMD_X86_FORM, SIMD_WEB_FORM or SIMD_NEON_FORM, it is weak and null
// elsewhere (the browser build compiles the x86 forms' files too, as WebAssembly). Supported() keeps the lane forms this CPU runs and this build has, for
// tests and benchmarks to compare every one with the plain twin. Chosen() is what the kernel
// runs: on its first call the candidates (those forms within GRAVITY_SIMD, and the plain
// twin) are timed on the program's own work by `trial` (planner.hpp), and the widest stays
// unless another is faster by more than 3%; under a forced GRAVITY_SIMD the widest allowed is
// taken untimed. All forms give the same bits, so the choice changes only the speed.
// ReviewedForm goes on from that choice as the program runs, changing it when another form
// proves faster (planner.hpp's Review).
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <span>
#include <tuple>
#include <type_traits>

#include "platform/simd/cpu.hpp"
#include "platform/simd/planner.hpp"
#include "platform/simd/settings.hpp"

// Declares a kernel's form of one target: defined in that target's build, weak and null
// elsewhere.
#ifdef __wasm__
#define SIMD_WEB_FORM
#else
#define SIMD_WEB_FORM [[gnu::weak]]
#endif
#if defined(__x86_64__) || defined(__wasm__)
#define SIMD_X86_FORM
#else
#define SIMD_X86_FORM [[gnu::weak]]
#endif
#ifdef __aarch64__
#define SIMD_NEON_FORM
#else
#define SIMD_NEON_FORM [[gnu::weak]]
#endif

namespace simd {

template <typename Function>
struct KernelForm {
  const char* name;
  int lanes;  // elements per register
  InstructionSet needs;
  Function* function;
};

template <typename Function>
struct Choice {
  const KernelForm<Function>* form = nullptr;
  Timings timings;  // none (no rounds) when nothing was timed
};

// The forms of a table this build has and this CPU runs that `keep` keeps, in table order.
template <typename Function, std::size_t N>
class FormList {
 public:
  template <typename Keep>
  FormList(const std::array<KernelForm<Function>, N>& table, Keep keep) {
    for (const auto& form : table)
      if (form.function != nullptr && CpuRuns(form.needs) && keep(form)) forms_[count_++] = form;
  }
  std::span<const KernelForm<Function>> List() const { return {forms_.data(), count_}; }

 private:
  std::array<KernelForm<Function>, N> forms_{};
  std::size_t count_ = 0;
};

template <const auto& table>
using TableOf = std::remove_cvref_t<decltype(table)>;
template <const auto& table>
using FunctionOf = std::remove_pointer_t<decltype(TableOf<table>::value_type::function)>;
template <const auto& table>
using FormListOf = FormList<FunctionOf<table>, std::tuple_size_v<TableOf<table>>>;

template <const auto& table>
constexpr bool WellFormed() {
  static_assert(std::tuple_size_v<TableOf<table>> <= kMaxCandidates);
  static_assert(table.back().needs == InstructionSet::kPlain, "the plain twin comes last");
  return true;
}

// The lane forms of `table` this build has and this CPU runs, widest first (the plain twin
// left out).
template <const auto& table>
auto Supported() {
  static_assert(WellFormed<table>());
  static const FormListOf<table> forms(
      table, [](const auto& form) { return form.needs != InstructionSet::kPlain; });
  return forms.List();
}

// What the planner may choose from: the forms this CPU runs within GRAVITY_SIMD, widest
// first, then the plain twin.
template <const auto& table>
auto Candidates() {
  static_assert(WellFormed<table>());
  static const FormListOf<table> forms(table, [](const auto& form) {
    const auto widest = ForcedSet();
    return !widest || Within(form.needs, *widest);
  });
  return forms.List();
}

// Runs one form once on a slice of the program's work (a copy of its state).
template <typename Function>
using Trial = void (*)(const KernelForm<Function>& form, void* context);

template <typename Function>
Choice<Function> Choose(std::span<const KernelForm<Function>> candidates, Trial<Function> trial,
                        void* context, std::chrono::nanoseconds budget) {
  if (candidates.size() == 1 || ForcedSet()) return {.form = &candidates.front(), .timings = {}};
  auto run = [&](std::size_t k) { trial(candidates[k], context); };
  const Timings timings = TimeInTurns(candidates.size(), run, budget);
  return {.form = &candidates[Pick(timings, 0)], .timings = timings};
}

// The form the kernel runs, planned on the first call only (with that call's trial).
template <const auto& table>
const Choice<FunctionOf<table>>& Chosen(Trial<FunctionOf<table>> trial, void* context,
                                        std::chrono::nanoseconds budget = kPlanBudget) {
  static const Choice<FunctionOf<table>> choice =
      Choose(Candidates<table>(), trial, context, budget);
  return choice;
}

// A kernel's form as the program runs it: planned at the first turn (Chosen, in a shorter
// budget), then looked at
// again turn by turn (Review), a turn being one call of the program's (a frame's or a
// sub-step's work). Under a forced GRAVITY_SIMD, or with one candidate, the planned form runs
// throughout.
template <const auto& table>
class ReviewedForm {
 public:
  using Form = KernelForm<FunctionOf<table>>;

  // The kernel's review, planned on the first call (with that call's trial).
  static ReviewedForm& Get(Trial<FunctionOf<table>> trial, void* context) {
    static ReviewedForm reviewed(trial, context);
    return reviewed;
  }

  // Runs `run(form)` with the form this turn takes.
  template <typename Run>
  void Turn(Run&& run) {
    TakeTurn(review_, [&](std::size_t k) { run(candidates_[k]); });
  }
  const Form& Current() const { return candidates_[review_.Chosen()]; }
  const Review& State() const { return review_; }

 private:
  ReviewedForm(Trial<FunctionOf<table>> trial, void* context)
      : candidates_(Candidates<table>()),
        review_(ForcedSet() ? 1 : candidates_.size(),
                static_cast<std::size_t>(
                    Chosen<table>(trial, context, kReviewedPlanBudget).form - candidates_.data())) {}

  std::span<const Form> candidates_;
  Review review_;
};

}  // namespace simd
