// Every planned kernel side by side: each form this CPU runs, the plain twin, and the form
// the planner chose, run in turns on the same work (the program's own, plotting where the
// program plots), so that a drift in the host's speed falls on all alike. Where the program
// reviews its choice as it runs (tribody's steps, driftfield's thread count, the swarm's
// pulls, orrery's sub-steps) the choice is the one in use after the program's first few thousand turns.
// Counters: each one's median in microseconds, the chosen form's median over the fastest
// one's, and the planning time. The label names the choice. Run under an X server (make
// bench).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "bench/support/graph_window.hpp"
#include "driftfield/pair_forces.hpp"
#include "driftfield/step.hpp"
#include "graph/graph.hpp"
#include "orrery/simulation.hpp"
#include "orrery/sub_step_kernels.hpp"
#include "platform/win32/gdi/key_copy.hpp"
#include "swarmfall/pulls.hpp"
#include "swarmfall/simulation.hpp"
#include "tribody/run_kernels.hpp"
#include "tribody/simulation.hpp"

namespace {

// Turns of a reviewed kernel the program runs before its choice is read (a few of its
// review rounds).
constexpr int kProgramTurns = 3000;

// One turn of work. Where the work changes its state, `run` first puts the start back, inside the
// timed span, so that copy costs every contender alike. `name` is both the counter's prefix and
// the key matched against the chosen name, so it must be unique within a benchmark.
struct Contender {
  std::string name;
  std::function<void()> run;
};

// The closures keep `run_with` by reference, so the caller's callable must outlive the returned
// vector; the function pointers are copied.
template <typename Function>
std::vector<Contender> EveryForm(std::span<const simd::KernelForm<Function>> forms,
                                 Function* plain, auto&& run_with) {
  std::vector<Contender> all;
  for (const auto& form : forms)
    all.push_back({form.name, [&run_with, f = form.function] { run_with(f); }});
  all.push_back({"plain", [&run_with, plain] { run_with(plain); }});
  return all;
}

// Sorts its own copy. `v` must not be empty; an even count gives the upper of the two middle
// values: of 40 samples, v[20], the 21st smallest.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// `chosen` names the contender the program runs.
void SideBySide(benchmark::State& state, const std::vector<Contender>& contenders,
                const std::string& chosen, const simd::Timings& planning) {
  std::vector<std::vector<double>> seconds(contenders.size());
  std::size_t turn = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < contenders.size(); ++i) {
      // The starting place moves on by one each round: four contenders run 0 1 2 3, then 1 2 3 0,
      // then 2 3 0 1. None keeps the first place, and each still gets one sample a round.
      const std::size_t k = (i + turn) % contenders.size();
      const auto start = std::chrono::steady_clock::now();
      contenders[k].run();
      seconds[k].push_back(
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    ++turn;
  }
  // 1e30 seconds lies above any real median, so the first one replaces it. If `chosen` matches no
  // name, the ratio reads 0; with a match it is at least 1, since the minimum also covers the
  // chosen form.
  double fastest = 1e30, chosen_median = 0;
  for (std::size_t k = 0; k < contenders.size(); ++k) {
    const double median = Median(seconds[k]);
    state.counters[contenders[k].name + "_us"] = median * 1e6;
    fastest = std::min(fastest, median);
    if (contenders[k].name == chosen) chosen_median = median;
  }
  state.counters["chosen/fastest"] = chosen_median / fastest;
  state.counters["plan_ms"] = planning.spent * 1e3;
  state.counters["plan_rounds"] = planning.rounds;
  state.SetLabel("chosen: " + chosen);
}

void BM_TribodyPlottedSteps(benchmark::State& state) {
  if (!bench::GraphWindowOpen(graph::kDetect, 0))
    return state.SkipWithError("no graphics window (run under an X server)");
  tribody::Init();
  const auto start = tribody::P;
  const auto& choice = tribody::RunChoice(graph::PutPixel);
  tribody::Run(kProgramTurns * tribody::kRunTurnSteps, graph::PutPixel);  // planned, reviewed
  auto run_with = [&](tribody::RunKernel* run) {
    tribody::P = start;
    run(20'000, graph::PutPixel);
  };
  SideBySide(state, EveryForm(tribody::SupportedRunForms(), tribody::RunPlain, run_with),
             tribody::RunFormInUse(graph::PutPixel).name, choice.timings);
  state.counters["at_start_is_chosen"] = choice.form == &tribody::RunFormInUse(graph::PutPixel);
}
BENCHMARK(BM_TribodyPlottedSteps)->Iterations(40)->Unit(benchmark::kMillisecond);

driftfield::Grid SeededField() {
  rnd::Generator random(1234);
  driftfield::Grid field;
  driftfield::InitPoint(field, random);
  return field;
}

void BM_DriftfieldPassOne(benchmark::State& state) {
  const driftfield::Grid start = SeededField();
  const auto& plan = driftfield::PlanPassOne(start);
  static driftfield::Grid field;
  std::vector<Contender> contenders;
  for (const auto& form : driftfield::SupportedPairForms())
    contenders.push_back({std::string(form.name) + " 1", [&] {
                            field = start;
                            driftfield::KernelPassOne(form, 1)(field);
                          }});
  contenders.push_back({"plain", [&] {
                          field = start;
                          driftfield::ApplyPairForcesPlain(field);
                        }});
  const std::string chosen = std::string(plan.choice.form->name) + " 1";
  SideBySide(state, contenders, chosen, plan.choice.timings);
  state.SetLabel("chosen: " + std::string(plan.choice.form->name) + ", " +
                 std::to_string(plan.threads) + " thread(s) at start");
}
BENCHMARK(BM_DriftfieldPassOne)->Iterations(100)->Unit(benchmark::kMillisecond);

// The thread count the program runs after its first steps (planned at start, then reviewed
// step by step), against each count forced, all timed on whole steps with the next pass
// anticipated as the program runs them.
void BM_DriftfieldPassOneThreads(benchmark::State& state) {
  constexpr int kStepsPerRun = 10;
  const driftfield::Grid start = SeededField();
  auto no_pixels = [](std::int16_t, std::int16_t, std::uint16_t) {};
  static driftfield::Grid field;
  field = start;
  for (int step = 0; step < kProgramTurns; ++step) driftfield::GoNext(field, no_pixels);
  const auto program = driftfield::ProgramPassOne::State();
  const auto& plan = driftfield::PlanPassOne(start);
  std::vector<Contender> contenders;
  for (int threads : {1, 2})
    contenders.push_back({std::to_string(threads) + " thread(s)", [&, threads] {
                            field = start;
                            const driftfield::KernelPassOne pass(*plan.choice.form, threads);
                            for (int step = 0; step < kStepsPerRun; ++step)
                              driftfield::GoNext(field, no_pixels, pass);
                          }});
  SideBySide(state, contenders, std::to_string(program.threads) + " thread(s)",
             plan.thread_timings);
  state.counters["at_start"] = plan.threads;
  state.counters["review_rounds"] = program.rounds;
  state.counters["review_switches"] = program.switches;
}
BENCHMARK(BM_DriftfieldPassOneThreads)->Iterations(100)->Unit(benchmark::kMillisecond);

void BM_SwarmPulls(benchmark::State& state) {
  swarmfall::InitPl(1);
  const auto start = swarmfall::PL;
  for (int i = 0; i < kProgramTurns; ++i) swarmfall::SubStep();  // planned, then reviewed
  const auto& choice = swarmfall::PullChoice({});  // planned already: the columns go unused
  auto run_with = [&](swarmfall::PullKernel* kernel) {
    swarmfall::PL = start;
    swarmfall::SubStepWith(kernel);
  };
  SideBySide(state, EveryForm(swarmfall::SupportedPullForms(), swarmfall::SumPullsPlain, run_with),
             swarmfall::PullFormInUse().name, choice.timings);
  state.counters["at_start_is_chosen"] = choice.form == &swarmfall::PullFormInUse();
}
BENCHMARK(BM_SwarmPulls)->Iterations(100)->Unit(benchmark::kMillisecond);

void BM_KeyCopyFrame(benchmark::State& state) {
  constexpr int kSide = 640;
  constexpr std::uint32_t kKey = 0x000100;
  std::vector<std::uint32_t> source(kSide * kSide);
  // Key pixels interrupt runs of 7 white and 14 black: 0 is key, 1 to 6 white, 7 to 20 black
  // except for key at 10 and 20, then white again from 21.
  for (int i = 0; i < kSide * kSide; ++i)
    source[static_cast<std::size_t>(i)] = i % 10 == 0 ? kKey : (i / 7) % 3 == 0 ? 0xFFFFFF : 0;
  std::vector<std::uint32_t> destination(source.size(), 0x123456);
  // The choice is given one row of 640 pixels; a turn below copies all 640 rows.
  const auto& choice = win32::KeyCopyChoice(source.data(), destination.data(), kSide, kKey);
  auto run_with = [&](win32::KeyCopyRow* copy) {
    for (int y = 0; y < kSide; ++y)
      copy(source.data() + y * kSide, destination.data() + y * kSide, kSide, kKey);
  };
  SideBySide(state, EveryForm(win32::SupportedKeyCopyForms(), win32::KeyCopyRowPlain, run_with),
             choice.form->name, choice.timings);
}
BENCHMARK(BM_KeyCopyFrame)->Iterations(200)->Unit(benchmark::kMillisecond);

void BM_OrreryFrame(benchmark::State& state) {
  orrery::OBJA = {};
  orrery::SetBodies();
  const auto start = orrery::OBJA;
  const auto& choice = orrery::SubStepChoice();
  for (int i = 0; i < kProgramTurns; ++i) orrery::SubSteps(static_cast<std::int32_t>(orrery::STEP));
  orrery::OBJA = start;
  auto run_with = [&](orrery::SubStepKernel* sub_steps) {
    orrery::OBJA = start;
    sub_steps(static_cast<std::int32_t>(orrery::STEP));
  };
  SideBySide(state, EveryForm(orrery::SupportedSubStepForms(), orrery::SubStepsPlain, run_with),
             orrery::SubStepFormInUse().name, choice.timings);
  state.counters["at_start_is_chosen"] = choice.form == &orrery::SubStepFormInUse();
}
BENCHMARK(BM_OrreryFrame)->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace
