#include "driftfield/pair_forces.hpp"

#include <algorithm>
#include <array>
#include <cfenv>
#include <cmath>

#include "driftfield/helper_thread.hpp"

namespace driftfield {

void ApplyPairForcesPlain(Grid& field) {
  for (std::int32_t PIX1 = -MAXP; PIX1 <= MAXP; ++PIX1)
    for (std::int32_t PIY1 = -MAXP; PIY1 <= MAXP; ++PIY1)
      for (std::int32_t PIX2 = -MAXP; PIX2 <= MAXP; ++PIX2)
        for (std::int32_t PIY2 = -MAXP; PIY2 <= MAXP; ++PIY2) {
          if (!(PIX2 > PIX1 || (PIX2 == PIX1 && PIY2 > PIY1))) continue;
          PT& a = field[PIX1][PIY1];
          PT& b = field[PIX2][PIY2];
          PT R;
          R.PX = b.PX - a.PX;
          R.PY = b.PY - a.PY;
          const double D = std::sqrt(R.PX * R.PX + R.PY * R.PY);
          if (D > MINR) {
            a.VX = a.VX + R.PX * G / D / D;
            a.VY = a.VY + R.PY * G / D / D;
            b.VX = b.VX - R.PX * G / D / D;
            b.VY = b.VY - R.PY * G / D / D;
          }
        }
}

namespace {

constexpr std::array<simd::KernelForm<PairKernel>, 3> kPairForms{{
    {"AVX-512", 8, simd::InstructionSet::kAvx512, PairTilesAvx512},
    {"AVX2", 4, simd::InstructionSet::kAvx2, PairTilesAvx2},
    {"SSE2", 2, simd::InstructionSet::kSse2, PairTilesSse2},
}};

// Scratch for the kernels: filled from the grid and read back every step, never reallocated.
FieldLanes lanes;

constexpr int kCrossCapacity = std::max({CrossDoubles(8, SplitBlock(8)),
                                         CrossDoubles(4, SplitBlock(4)),
                                         CrossDoubles(2, SplitBlock(2))});
alignas(64) double cross_terms[kCrossCapacity];
CrossRows cross{.terms = cross_terms};

// Whole-grid copies between the records and the lanes, row by row (unchecked storage access).
constexpr int kRow = 2 * MAXP + 1;

void CopyIn(const Grid& field) {
  for (int row = 0; row < kRow; ++row) {
    const PT* p = field.data()[row].data();
    for (int col = 0; col < kRow; ++col) {
      const int n = row * kRow + col;
      lanes.px[n] = p[col].PX;
      lanes.py[n] = p[col].PY;
      lanes.vx[n] = p[col].VX;
      lanes.vy[n] = p[col].VY;
    }
  }
}

void CopyVelocitiesOut(Grid& field) {
  for (int row = 0; row < kRow; ++row) {
    PT* p = field.data()[row].data();
    for (int col = 0; col < kRow; ++col) {
      const int n = row * kRow + col;
      p[col].VX = lanes.vx[n];
      p[col].VY = lanes.vy[n];
    }
  }
}

// The pass whose high share the helper thread may take: set before the share is opened.
struct OpenPass {
  PairKernel* kernel = nullptr;
  PairShare high;
  std::fenv_t environment{};
};
OpenPass open_pass;

void TryTheHighShare() {
  if (!TakeHighShare(cross)) return;
  std::fesetenv(&open_pass.environment);  // the traps of the thread that opened the pass
  open_pass.kernel(lanes, open_pass.high);
}

void RunOnTwoThreads(const simd::KernelForm<PairKernel>& form) {
  static HelperThread helper(TryTheHighShare);
  const int split = SplitBlock(form.lanes);
  cross.rows_published.store(0, std::memory_order_relaxed);
  cross.high_done.store(false, std::memory_order_relaxed);
  cross.taken_by_low = false;
  open_pass.kernel = form.function;
  open_pass.high = {PairPart::kHigh, split, &cross};
  std::fegetenv(&open_pass.environment);
  cross.high_open.store(true, std::memory_order_release);
  helper.Wake();
  form.function(lanes, {PairPart::kLow, split, &cross});
}

}  // namespace

bool TakeHighShare(CrossRows& cross) {
  return cross.high_open.exchange(false, std::memory_order_acq_rel);
}

std::span<const simd::KernelForm<PairKernel>> SupportedPairForms() {
  return simd::Supported<kPairForms>();
}

int PassOneThreads() {
  static const int threads = HasTwoProcessors() ? 2 : 1;
  return threads;
}

void ApplyPairForcesWith(Grid& field, const simd::KernelForm<PairKernel>& form, int threads) {
  CopyIn(field);
  if (threads >= 2) {
    RunOnTwoThreads(form);
  } else {
    form.function(lanes, {});
  }
  CopyVelocitiesOut(field);
}

void ApplyPairForces(Grid& field) {
  ApplyPairForcesWith(field, SupportedPairForms().front(), PassOneThreads());
}

}  // namespace driftfield
