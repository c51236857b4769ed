#include "driftfield/pair_forces.hpp"

#include <array>
#include <cmath>

#include "driftfield/field_lanes.hpp"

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

// Scratch for the kernels: filled from the grid and read back every step, never reallocated.
FieldLanes lanes;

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

template <void (*kTiles)(FieldLanes&)>
void ApplyTiles(Grid& field) {
  CopyIn(field);
  kTiles(lanes);
  CopyVelocitiesOut(field);
}

constexpr PairKernel kAvx512{"AVX-512", 8, ApplyTiles<PairTilesAvx512>};
constexpr PairKernel kAvx2{"AVX2", 4, ApplyTiles<PairTilesAvx2>};
constexpr PairKernel kSse2{"SSE2", 2, ApplyTiles<PairTilesSse2>};

struct KernelList {
  std::array<PairKernel, 3> items{};
  std::size_t count = 0;
};

KernelList FindSupportedKernels() {
  __builtin_cpu_init();
  KernelList list;
  if (__builtin_cpu_supports("avx512f")) list.items[list.count++] = kAvx512;
  if (__builtin_cpu_supports("avx2")) list.items[list.count++] = kAvx2;
  list.items[list.count++] = kSse2;
  return list;
}

}  // namespace

std::span<const PairKernel> SupportedPairKernels() {
  static const KernelList supported = FindSupportedKernels();
  return {supported.items.data(), supported.count};
}

void ApplyPairForces(Grid& field) {
  static const auto widest = SupportedPairKernels().front().apply;
  widest(field);
}

}  // namespace driftfield
