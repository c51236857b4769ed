// Every lane form of tribody's run must leave the very same bits in P and the very same
// pixels as the plain steps, over a long run that includes the close encounter that flings
// body 1 out, and on starts where points share pixels.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/fp_traps.hpp"
#include "tribody/run_kernels.hpp"
#include "tribody/simulation.hpp"
#include "tests/support/lane_forms.hpp"

namespace {

using tribody::P;
using Bodies = rt::CheckedArray<tribody::Point, 1, tribody::N>;

// The surface: every pixel ever handed over, with its last colour.
std::unordered_map<std::uint32_t, std::uint16_t> surface;
void Put(std::int16_t x, std::int16_t y, std::uint16_t colour) {
  surface[static_cast<std::uint16_t>(x) | static_cast<std::uint32_t>(static_cast<std::uint16_t>(y)) << 16] = colour;
}

struct Form {
  std::string name;
  tribody::RunKernel* run;
};

std::vector<Form> LaneForms() {
  std::vector<Form> forms;
  for (const auto& form : tribody::SupportedRunForms()) forms.push_back({form.name, form.function});
  return forms;
}

bool SameBits(const Bodies& a, const Bodies& b) {
  return std::memcmp(a.data(), b.data(), sizeof(tribody::Point) * tribody::N) == 0;
}

TEST(TribodyRun, EveryFormMatchesThePlainStepsBitForBitWithoutPlotting) {
  constexpr std::int32_t kSteps = 10'000'000;
  tribody::Init();
  tribody::RunPlain(kSteps, nullptr);
  const Bodies plain = P;
  // By then body 1 has been flung far out of the picture.
  EXPECT_GT(std::abs(plain[1].S.X) + std::abs(plain[1].S.Y), 32768.0);
  for (const Form& form : LaneForms()) {
    tribody::Init();
    form.run(kSteps, nullptr);
    EXPECT_TRUE(SameBits(P, plain)) << form.name;
  }
}

// What a run leaves after each chunk: the surface, and the bodies' bits.
struct Seen {
  decltype(surface) pixels;
  std::vector<unsigned char> bodies;
  bool operator==(const Seen&) const = default;
};

// Runs `chunks` from `start`, recording what each chunk leaves.
std::vector<Seen> Surfaces(const Bodies& start, tribody::RunKernel* run,
                           const std::vector<std::int32_t>& chunks) {
  P = start;
  surface.clear();
  std::vector<Seen> seen;
  for (std::int32_t steps : chunks) {
    run(steps, Put);
    const auto* bytes = reinterpret_cast<const unsigned char*>(P.data());
    seen.push_back({surface, {bytes, bytes + sizeof(tribody::Point) * tribody::N}});
  }
  return seen;
}

Bodies Start(tribody::Point b1, tribody::Point b2, tribody::Point b3) {
  Bodies bodies;
  bodies[1] = b1;
  bodies[2] = b2;
  bodies[3] = b3;
  return bodies;
}

struct PlotCase {
  const char* name;
  Bodies start;
  std::vector<std::int32_t> chunks;
  bool body_1_ends_beyond_16_bits = false;
};

std::vector<PlotCase> PlotCases() {
  tribody::Init();
  return {
      {"the program's run, through the close encounter and out", P, {1, 999, 2'000'000, 5'000'000}, true},
      // Bodies 1 and 2 start a fraction of a pixel apart and swing round each other; the
      // centre of mass starts on body 3's pixel.
      {"points sharing pixels",
       Start({.M = 1, .S = {100.2, 100.2}, .V = {0, 0.5}, .A = {}},
             {.M = 1, .S = {100.45, 100.1}, .V = {0, -0.5}, .A = {}},
             {.M = 2, .S = {100.3, 100.4}, .V = {0.3, 0}, .A = {}}),
       {1, 7, 50, 123, 1000, 5000}},
      // On the y axis, at x = -0 and +0 with velocities -0: body 2's two x terms are both
      // -0, which the plain order sums to +0, and that sign reaches its first velocity.
      {"zero accelerations of either sign",
       Start({.M = 1, .S = {-0.0, 0}, .V = {-0.0, 0}, .A = {}},
             {.M = 1, .S = {0.0, 100}, .V = {-0.0, 0}, .A = {}},
             {.M = 1, .S = {-0.0, 300}, .V = {-0.0, 0}, .A = {}}),
       {1, 10}},
      {"every point off any surface",
       Start({.M = 1, .S = {-1e6, 0}, .V = {}, .A = {}}, {.M = 1, .S = {1e6, 0}, .V = {}, .A = {}},
             {.M = 1, .S = {5e4, 4e4}, .V = {}, .A = {}}),
       {1, 10}, true},
  };
}

TEST(TribodyRun, EveryFormLeavesThePlainStepsPixelsAndBitsAfterEachChunk) {
  for (const PlotCase& c : PlotCases()) {
    const auto plain = Surfaces(c.start, tribody::RunPlain, c.chunks);
    const Bodies plain_end = P;
    if (c.body_1_ends_beyond_16_bits) {
      EXPECT_GT(std::abs(P[1].S.X) + std::abs(P[1].S.Y), 32768.0);
    }
    for (const Form& form : LaneForms()) {
      SCOPED_TRACE(std::string(c.name) + ", " + form.name);
      EXPECT_EQ(Surfaces(c.start, form.run, c.chunks), plain);
      EXPECT_TRUE(SameBits(P, plain_end));
    }
  }
}

// Masses 2, -2 and 0: the centre of mass divides by zero on the first step's plot, in the
// plain steps and in every form alike (the traps are on in the test binary; where the CPU
// cannot trap, the flags are checked after the run, as the program checks them).
TEST(TribodyRun, ACentreOfMassOverNoMassIsDivisionByZeroInEveryForm) {
  const Bodies start = Start({.M = 2, .S = {100, 100}, .V = {}, .A = {}},
                             {.M = -2, .S = {300, 150}, .V = {}, .A = {}},
                             {.M = 0, .S = {200, 300}, .V = {}, .A = {}});
  std::vector<Form> forms = LaneForms();
  forms.insert(forms.begin(), {"plain", tribody::RunPlain});
  for (const Form& form : forms) {
    EXPECT_EXIT(
        {
          P = start;
          form.run(5, Put);
          rt::CheckFpFlags();
        },
        ::testing::ExitedWithCode(200), "^Runtime error 200 at")
        << form.name;
  }
}

// Widest first, down to the set every core of the architecture has.
TEST(TribodyRun, TheFormsAreThoseThisCpuRunsWidestFirst) {
  using enum simd::InstructionSet;
  const testing_support::LaneForm architecture_forms[] = {
#if defined(__x86_64__)
      {"AVX-512", 8, kAvx512}, {"AVX2-packed", 4, kAvx2}, {"AVX", 4, kAvx}, {"SSE2", 2, kSse2},
#elif defined(__aarch64__)
      {"NEON", 2, kNeon},
#endif
  };
  EXPECT_EQ(testing_support::LaneFormsOf(tribody::SupportedRunForms()),
            testing_support::ThoseThisCpuRuns(architecture_forms));
}

}  // namespace
