// The tiled pair kernel, written once over W lanes; included only by the pair_tiles_<set>.cpp
// files (internal linkage: each file keeps its own copy built for its own instruction set).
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

#include <algorithm>
#include <cstddef>
#include <thread>
#include <utility>

#include "driftfield/pair_kernels.hpp"
#include "platform/simd/lanes.hpp"
#include "platform/simd/spin_pause.hpp"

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
    simd::SpinPause();
    if (spins % 1024 == 0) std::this_thread::yield();
  }
}

// The triangle of tiles over blocks first..end-1, row by row; `row_done(I, ix, iy)` gets
// each row's velocities once all its terms in the triangle are added.
template <int W, typename RowDone>
void Triangle(FieldLanes& f, int first, int end, RowDone&& row_done) {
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
    row_done(I, ix, iy);
  }
}

template <int W>
void StoreRow(FieldLanes& f, int I, V<W> ix, V<W> iy) {
  simd::Store(f.vx + I * W, ix);
  simd::Store(f.vy + I * W, iy);
}

// The high share's bookkeeping: the low rows whose cross terms it keeps, and those it has
// finished.
struct HighShare {
  const PairShare& share;
  int rows_kept = 0;
  int rows_finished = 0;
};

// Adds the cross terms of rows I..I+R-1, kept in tile order, to their blocks' velocities,
// which the low share has left summed over every low partner. Rows side by side keep
// several chains of additions in flight.
template <int W, int R>
void FinishCrossRows(FieldLanes& f, const PairShare& share, int I) {
  const std::ptrdiff_t row_doubles = std::ptrdiff_t{Blocks(W) - share.split_block} * 2 * W * W;
  const double* terms = share.cross->terms + I * row_doubles;
  V<W> ix[R], iy[R];
#pragma GCC unroll 4
  for (int r = 0; r < R; ++r) {
    ix[r] = simd::Load<V<W>>(f.vx + (I + r) * W);
    iy[r] = simd::Load<V<W>>(f.vy + (I + r) * W);
  }
  for (std::ptrdiff_t at = 0; at < row_doubles; at += 2 * W * W) {
#pragma GCC unroll 8
    for (int c = 0; c < W; ++c) {
#pragma GCC unroll 4
      for (int r = 0; r < R; ++r) {
        ix[r] = ix[r] + simd::Load<V<W>>(terms + r * row_doubles + at + c * W);
        iy[r] = iy[r] + simd::Load<V<W>>(terms + r * row_doubles + at + (W + c) * W);
      }
    }
  }
#pragma GCC unroll 4
  for (int r = 0; r < R; ++r) StoreRow<W>(f, I + r, ix[r], iy[r]);
}

// Finishes the kept rows the low share has published; with `wait`, every kept row, waiting
// for the ones still to come.
template <int W>
void FinishPublishedRows(FieldLanes& f, HighShare& high, bool wait) {
  const CrossRows& cross = *high.share.cross;
  int& I = high.rows_finished;
  while (I < high.rows_kept) {
    int ready = std::min(high.rows_kept, cross.rows_published.load(std::memory_order_acquire));
    if (ready <= I) {
      if (!wait) return;
      SpinUntil([&] { return cross.rows_published.load(std::memory_order_acquire) > I; });
      continue;
    }
    if (ready - I >= 2) {
      FinishCrossRows<W, 2>(f, high.share, I);
      I += 2;
    } else {
      FinishCrossRows<W, 1>(f, high.share, I);
      I += 1;
    }
  }
}

// The cross tiles (low block I, high block J), row by row: the column terms go to the high
// blocks at once, the row terms are kept (on this thread) until their low row is published.
template <int W>
void CrossTiles(FieldLanes& f, HighShare& high) {
  V<W> tx[W];
  V<W> ty[W];
  double* terms = high.share.cross->terms;
  for (int I = 0; I < high.share.split_block; ++I) {
    for (int J = high.share.split_block; J < Blocks(W); ++J, terms += 2 * W * W) {
      OffDiagonalTile<W>(f, I * W, J * W, tx, ty);
#pragma GCC unroll 8
      for (int c = 0; c < W; ++c) {
        simd::Store(terms + c * W, tx[c]);
        simd::Store(terms + (W + c) * W, ty[c]);
      }
    }
    high.rows_kept = I + 1;
    FinishPublishedRows<W>(f, high, false);
  }
}

// The cross tiles, the high triangle, then every low row's cross terms.
template <int W>
void RunHighShare(FieldLanes& f, const PairShare& share) {
  HighShare high{share};
  CrossTiles<W>(f, high);
  Triangle<W>(f, share.split_block, Blocks(W), [&](int I, V<W> ix, V<W> iy) {
    StoreRow<W>(f, I, ix, iy);
    FinishPublishedRows<W>(f, high, false);
  });
  share.cross->high_first =
      share.cross->rows_published.load(std::memory_order_acquire) < share.split_block;
  FinishPublishedRows<W>(f, high, true);
}

template <int W>
void PairTiles(FieldLanes& f, const PairShare& share) {
  CrossRows* cross = share.cross;
  auto store = [&](int I, V<W> ix, V<W> iy) { StoreRow<W>(f, I, ix, iy); };
  switch (share.part) {
    case PairPart::kWhole:
      Triangle<W>(f, 0, Blocks(W), store);
      break;
    case PairPart::kHigh:
      RunHighShare<W>(f, share);
      cross->high_done.store(true, std::memory_order_release);
      break;
    case PairPart::kLow:
      Triangle<W>(f, 0, share.split_block, [&](int I, V<W> ix, V<W> iy) {
        store(I, ix, iy);
        cross->rows_published.store(I + 1, std::memory_order_release);
      });
      if (TakeHighShare(*cross)) {
        cross->taken_by_low = true;
        RunHighShare<W>(f, {PairPart::kHigh, share.split_block, cross});
      } else {
        SpinUntil([&] { return cross->high_done.load(std::memory_order_acquire); });
      }
      break;
  }
}

}  // namespace
}  // namespace driftfield
