// libFuzzer target, differential: every SIMD form of each kernel that this CPU runs, taken
// from the kernel's own list of forms, against its plain twin on the same fuzzed input; any
// bit that differs is a finding (abort). The first input byte picks the kernel:
//   key copy          a row of pixels with a key colour, rows of any length
//   swarmfall pulls   a swarm's positions, masses and radii (SubStepWith vs the reference)
//   driftfield pass 1 the field's positions and velocities (each form on one thread and two)
//   tribody run       the bodies' masses, positions and velocities, a few hundred steps
//                     with their pixels
// Values are finite and mostly near the programs' own; floating-point traps are masked, so
// an overflow or 0/0 flows on; a tribody run whose plain form raised one is left out (the
// program would have stopped there in every form).
#include <fuzzer/FuzzedDataProvider.h>

#include <cfenv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "driftfield/field.hpp"
#include "driftfield/pair_forces.hpp"
#include "platform/win32/gdi/key_copy.hpp"
#include "runtime/fp_traps.hpp"
#include "swarmfall/simulation.hpp"
#include "tribody/run_kernels.hpp"
#include "tribody/simulation.hpp"

namespace {

void Differ() { std::abort(); }

template <typename T>
bool SameBytes(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Field by field: the record has padding after its colour.
template <typename Swarm>
bool SameSwarm(const Swarm& a, const Swarm& b) {
  for (int i = 0; i < swarmfall::MAXP; ++i) {
    const swarmfall::TObj &x = a[i], &y = b[i];
    if (!SameBits(x.P.X, y.P.X) || !SameBits(x.P.Y, y.P.Y) || !SameBits(x.V.X, y.V.X) ||
        !SameBits(x.V.Y, y.V.Y) || !SameBits(x.A.X, y.A.X) || !SameBits(x.A.Y, y.A.Y) ||
        !SameBits(x.M, y.M) || !SameBits(x.R, y.R) || x.C != y.C)
      return false;
  }
  return true;
}

double Near(FuzzedDataProvider& in, double bound) {
  return in.ConsumeBool() ? in.ConsumeFloatingPointInRange(-bound, bound)
                          : in.ConsumeFloatingPointInRange(-1e12, 1e12);
}

void KeyCopy(FuzzedDataProvider& in) {
  const auto n = in.ConsumeIntegralInRange<std::int64_t>(0, 200);
  const std::uint32_t key = in.ConsumeBool() ? 0x000100u : in.ConsumeIntegral<std::uint32_t>() & 0xFFFFFFu;
  std::vector<std::uint32_t> source(static_cast<std::size_t>(n)), start(source.size());
  for (auto& p : source) p = in.ConsumeBool() ? key : in.ConsumeIntegral<std::uint32_t>();
  for (auto& p : start) p = in.ConsumeIntegral<std::uint32_t>();
  std::vector<std::uint32_t> plain = start;
  win32::KeyCopyRowPlain(source.data(), plain.data(), n, key);
  for (const auto& form : win32::SupportedKeyCopyForms()) {
    std::vector<std::uint32_t> out = start;
    form.function(source.data(), out.data(), n, key);
    if (out != plain) Differ();
  }
}

void SwarmPulls(FuzzedDataProvider& in) {
  for (int i = 0; i < swarmfall::MAXP; ++i) {
    swarmfall::TObj& b = swarmfall::PL[i];
    b.P.X = Near(in, 20);
    b.P.Y = Near(in, 20);
    b.V.X = Near(in, 1);
    b.V.Y = Near(in, 1);
    b.M = in.ConsumeFloatingPointInRange(0.0, 1e6);
    b.R = in.ConsumeFloatingPointInRange(1e-3, 100.0);
  }
  const auto start = swarmfall::PL;
  swarmfall::SubStepReference();
  const auto reference = swarmfall::PL;
  for (const auto& form : swarmfall::SupportedPullForms()) {
    swarmfall::PL = start;
    swarmfall::SubStepWith(form.function);
    if (!SameSwarm(swarmfall::PL, reference)) Differ();
  }
}

void DriftPassOne(FuzzedDataProvider& in) {
  using driftfield::MAXP;
  driftfield::Grid start{};
  for (std::int32_t x = -MAXP; x <= MAXP; ++x)
    for (std::int32_t y = -MAXP; y <= MAXP; ++y) {
      driftfield::PT& p = start[x][y];
      p.PX = Near(in, 10);
      p.PY = Near(in, 10);
      p.VX = Near(in, 0.02);
      p.VY = Near(in, 0.02);
    }
  driftfield::Grid plain = start;
  driftfield::ApplyPairForcesPlain(plain);
  for (const auto& form : driftfield::SupportedPairForms())
    for (const int threads : {1, 2}) {
      driftfield::Grid field = start;
      driftfield::KernelPassOne(form, threads)(field);
      if (!SameBytes(field, plain)) Differ();
    }
}

// What the pixels hold after a run: the lane forms leave out a call that would not change
// its pixel, so the calls themselves may differ, but never what they leave.
std::unordered_map<std::uint32_t, std::uint16_t> pixels;
void Note(std::int16_t x, std::int16_t y, std::uint16_t colour) {
  pixels[static_cast<std::uint16_t>(x) | static_cast<std::uint32_t>(static_cast<std::uint16_t>(y)) << 16] =
      colour;
}

void TribodyRun(FuzzedDataProvider& in) {
  const auto steps = in.ConsumeIntegralInRange<std::int32_t>(1, 400);
  for (int i = 1; i <= tribody::N; ++i) {
    tribody::Point& b = tribody::P[i];
    b = tribody::Point{};
    b.M = in.ConsumeFloatingPointInRange(0.0, 100.0);
    b.S = {Near(in, 300), Near(in, 300)};
    b.V = {Near(in, 100), Near(in, 100)};
  }
  const auto start = tribody::P;
  pixels.clear();
  std::feclearexcept(FE_ALL_EXCEPT);
  tribody::RunPlain(steps, Note);
  // A run the program would have ended with a run-time error (its traps are on) is no
  // contract: once a NaN or an infinity flows on, its sign and payload may differ by form.
  if (std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW) != 0) return;
  const auto plain = tribody::P;
  const auto plain_pixels = pixels;
  for (const auto& form : tribody::SupportedRunForms()) {
    tribody::P = start;
    pixels.clear();
    form.function(steps, Note);
    if (!SameBytes(tribody::P, plain) || pixels != plain_pixels) Differ();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  rt::MaskFpTrapsForThisThread();
  FuzzedDataProvider in(data, size);
  switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0: KeyCopy(in); break;
    case 1: SwarmPulls(in); break;
    case 2: DriftPassOne(in); break;
    default: TribodyRun(in); break;
  }
  return 0;
}
