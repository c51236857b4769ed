// The tiled pair kernel, written once over W lanes; included only by pair_tiles_sse2.cpp,
// pair_tiles_avx2.cpp and pair_tiles_avx512.cpp (internal linkage: each file keeps its own
// copy built for its own instruction set).
//
// Blocks of W particles form tiles (I, J) with I <= J, taken with I ascending and J
// ascending within I. In a tile, lanes run over the particles j of block J and a loop runs
// over the particles i of block I, so each term t(i, j) = R x G / D / D with R = P_j - P_i is
// computed once. j subtracts it right away (ascending i); i adds the transposed tile
// afterwards (ascending j). Every particle thus receives its terms in ascending order of
// its partner, just as in the plain pair loop. Lanes without a force (D <= 1, the particle
// itself on the diagonal, padding) divide by 1 instead of D, so they never make 0/0, and
// contribute -0.0 to the additions, which leaves every value as it is.
#pragma once

#include <immintrin.h>

#include <cstddef>
#include <thread>
#include <utility>

#include "driftfield/pair_kernels.hpp"
#include "platform/simd/lanes.hpp"

namespace driftfield {
namespace {

template <int W>
using V = simd::Doubles<W>;

// {0, 1, ..., W - 1}, as doubles: lane masks come from double compares, which every
// instruction set has (SSE2 has no 64-bit integer compare).
template <int W, std::size_t... k>
[[gnu::always_inline]] inline V<W> LaneIndex(std::index_sequence<k...>) {
  return V<W>{static_cast<double>(k)...};
}

// One stage of a transpose: rows r and r + B trade the elements whose column index differs
// from their row index in bit B.
template <int W, int B, std::size_t... c>
[[gnu::always_inline]] inline void Butterfly(V<W>& low, V<W>& high, std::index_sequence<c...>) {
  const V<W> a = low;
  const V<W> b = high;
  low = __builtin_shufflevector(a, b, ((c & B) != 0 ? W + c - B : c)...);
  high = __builtin_shufflevector(a, b, ((c & B) != 0 ? W + c : c + B)...);
}

template <int W, int B = 1>
[[gnu::always_inline]] inline void Transpose(V<W> (&rows)[W]) {
  if constexpr (B < W) {
#pragma GCC unroll 8
    for (int r = 0; r < W; ++r)
      if ((r & B) == 0) Butterfly<W, B>(rows[r], rows[r + B], std::make_index_sequence<W>{});
    Transpose<W, 2 * B>(rows);
  }
}

// The terms of tile (I, J): block J's velocities (jx, jy) take theirs at once; the rows of
// terms for block I are left in (tx, ty), -0.0 where there is no force. On the diagonal
// (I = J) only the pairs with j after i count.
template <int W, bool kDiagonal>
[[gnu::always_inline]] inline void Tile(const FieldLanes& f, int i0, int j0, V<W>& jx,
                                        V<W>& jy, V<W> (&tx)[W], V<W> (&ty)[W]) {
  using M = simd::Mask<W>;
  const V<W> no_term = simd::Broadcast<V<W>>(-0.0);
  const V<W> one = simd::Broadcast<V<W>>(1.0);
  const V<W> lane = LaneIndex<W>(std::make_index_sequence<W>{});
  const M j_exists = lane + j0 < kParticles;
  const V<W> pxj = simd::Load<V<W>>(f.px + j0);
  const V<W> pyj = simd::Load<V<W>>(f.py + j0);
  // Rows past the last particle occur only on the last diagonal tile, where no lane is both
  // after them and a particle: their masks are all false.
#pragma GCC unroll 8
  for (int r = 0; r < W; ++r) {
    const int i = i0 + r;
    const V<W> rx = pxj - f.px[i];
    const V<W> ry = pyj - f.py[i];
    const V<W> d = simd::Sqrt<W>(rx * rx + ry * ry);
    M after_i = j_exists;
    if constexpr (kDiagonal) after_i = after_i & (lane > r);
    const M pulls = after_i & (d > one);
    const V<W> divisor = simd::DivisorOrOne<W>(pulls, d);
    const V<W> termx = rx * G / divisor / divisor;
    const V<W> termy = ry * G / divisor / divisor;
    jx = simd::Select(pulls, jx - termx, jx);
    jy = simd::Select(pulls, jy - termy, jy);
    tx[r] = simd::Select(pulls, termx, no_term);
    ty[r] = simd::Select(pulls, termy, no_term);
  }
}

template <int W>
[[gnu::always_inline]] inline void AddColumns(V<W>& x, V<W>& y, const V<W> (&tx)[W],
                                              const V<W> (&ty)[W]) {
#pragma GCC unroll 8
  for (int c = 0; c < W; ++c) {
    x = x + tx[c];
    y = y + ty[c];
  }
}

// Tile (I, J) for J > I: the column terms go to block J in memory, the row terms are left
// transposed in (tx, ty) for block I.
template <int W>
[[gnu::always_inline]] inline void OffDiagonalTile(FieldLanes& f, int i0, int j0,
                                                   V<W> (&tx)[W], V<W> (&ty)[W]) {
  V<W> jx = simd::Load<V<W>>(f.vx + j0);
  V<W> jy = simd::Load<V<W>>(f.vy + j0);
  Tile<W, false>(f, i0, j0, jx, jy, tx, ty);
  simd::Store(f.vx + j0, jx);
  simd::Store(f.vy + j0, jy);
  Transpose<W>(tx);
  Transpose<W>(ty);
}

// Spins (the other thread is due within microseconds) until `ready` holds. Should both
// threads share one processor, yielding now and then lets the other one make it.
template <typename Ready>
void SpinUntil(Ready ready) {
  for (int spins = 1; !ready(); ++spins) {
    _mm_pause();
    if (spins % 1024 == 0) std::this_thread::yield();
  }
}

template <int W>
void CrossTiles(FieldLanes& f, const PairShare& share);

// Row I of the cross tiles, added to block I's velocities in tile order once its high share
// has stored it; if the other thread has not taken that share yet, this thread does it now.
template <int W>
void AddCrossRow(FieldLanes& f, const PairShare& share, int I, V<W>& ix, V<W>& iy) {
  CrossRows& cross = *share.cross;
  if (cross.rows_ready.load(std::memory_order_acquire) <= I && TakeHighShare(cross)) {
    cross.taken_by_low = true;
    CrossTiles<W>(f, share);
  }
  SpinUntil([&] { return cross.rows_ready.load(std::memory_order_acquire) > I; });
  const int tiles = Blocks(W) - share.split_block;
  const double* terms = cross.terms + std::ptrdiff_t{I} * tiles * 2 * W * W;
  for (int t = 0; t < tiles; ++t, terms += 2 * W * W) {
#pragma GCC unroll 8
    for (int c = 0; c < W; ++c) {
      ix = ix + simd::Load<V<W>>(terms + c * W);
      iy = iy + simd::Load<V<W>>(terms + (W + c) * W);
    }
  }
}

// The triangle of tiles over blocks first..end-1; with the low share, each row ends with its
// cross row.
template <int W>
void Triangle(FieldLanes& f, int first, int end, const PairShare& share) {
  V<W> tx[W];
  V<W> ty[W];
  for (int I = first; I < end; ++I) {
    const int i0 = I * W;
    V<W> ix = simd::Load<V<W>>(f.vx + i0);
    V<W> iy = simd::Load<V<W>>(f.vy + i0);
    Tile<W, true>(f, i0, i0, ix, iy, tx, ty);
    Transpose<W>(tx);
    Transpose<W>(ty);
    AddColumns<W>(ix, iy, tx, ty);
    for (int J = I + 1; J < end; ++J) {
      OffDiagonalTile<W>(f, i0, J * W, tx, ty);
      AddColumns<W>(ix, iy, tx, ty);
    }
    if (share.part == PairPart::kLow) AddCrossRow<W>(f, share, I, ix, iy);
    simd::Store(f.vx + i0, ix);
    simd::Store(f.vy + i0, iy);
  }
}

// The cross tiles (low block I, high block J), row by row; each finished row is published.
template <int W>
void CrossTiles(FieldLanes& f, const PairShare& share) {
  V<W> tx[W];
  V<W> ty[W];
  double* terms = share.cross->terms;
  for (int I = 0; I < share.split_block; ++I) {
    for (int J = share.split_block; J < Blocks(W); ++J, terms += 2 * W * W) {
      OffDiagonalTile<W>(f, I * W, J * W, tx, ty);
#pragma GCC unroll 8
      for (int c = 0; c < W; ++c) {
        simd::Store(terms + c * W, tx[c]);
        simd::Store(terms + (W + c) * W, ty[c]);
      }
    }
    share.cross->rows_ready.store(I + 1, std::memory_order_release);
  }
}

template <int W>
void PairTiles(FieldLanes& f, const PairShare& share) {
  CrossRows* cross = share.cross;
  switch (share.part) {
    case PairPart::kWhole:
      Triangle<W>(f, 0, Blocks(W), share);
      break;
    case PairPart::kHigh:
      CrossTiles<W>(f, share);
      Triangle<W>(f, share.split_block, Blocks(W), share);
      cross->high_done.store(true, std::memory_order_release);
      break;
    case PairPart::kLow: {
      Triangle<W>(f, 0, share.split_block, share);
      if (cross->taken_by_low) {
        const PairShare high{PairPart::kHigh, share.split_block, cross};
        Triangle<W>(f, share.split_block, Blocks(W), high);
      } else {
        SpinUntil([&] { return cross->high_done.load(std::memory_order_acquire); });
      }
      break;
    }
  }
}

}  // namespace
}  // namespace driftfield
