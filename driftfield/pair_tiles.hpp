// The tiled pair kernel, written once for any lane count with GCC vector extensions. Include
// it only from a file built for one instruction set, with a `Lanes` type of that file's own:
//
//   struct Lanes {
//     static constexpr int kWidth;           // doubles per register: 2, 4 or 8
//     using V = double vector of kWidth;
//     using M = std::int64_t vector of kWidth;   // lane masks, as compares give them
//     static V Sqrt(V);
//   };
//
// Every instantiation then belongs to that one file and its instruction set.
//
// Blocks of kWidth particles form tiles (I, J) with I <= J, taken with I ascending and J
// ascending within I. In a tile, lanes run over the particles j of block J and a loop runs
// over the particles i of block I, so each term t(i, j) = R x G / D / D with R = P_j - P_i is
// computed once. j subtracts it right away (ascending i); i adds the transposed tile
// afterwards (ascending j). Every particle thus receives its terms in ascending order of
// its partner, just as in the plain pair loop. Lanes without a force (D <= 1, the particle
// itself on the diagonal, padding) divide by 1 instead of D, so they never make 0/0, and
// contribute -0.0 to the additions, which leaves every value as it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "driftfield/field_lanes.hpp"

namespace driftfield::tiles {

template <class V, std::size_t... k>
[[gnu::always_inline]] inline V Broadcast(double x, std::index_sequence<k...>) {
  return V{(static_cast<void>(k), x)...};
}

template <class L>
[[gnu::always_inline]] inline typename L::V Broadcast(double x) {
  return Broadcast<typename L::V>(x, std::make_index_sequence<L::kWidth>{});
}

// {0, 1, ..., kWidth - 1}, as doubles: lane masks come from double compares, which every
// instruction set has (SSE2 has no 64-bit integer compare).
template <class L, std::size_t... k>
[[gnu::always_inline]] inline typename L::V LaneIndex(std::index_sequence<k...>) {
  return typename L::V{static_cast<double>(k)...};
}

template <class L>
[[gnu::always_inline]] inline typename L::V Load(const double* at) {
  typename L::V v;
  __builtin_memcpy(&v, at, sizeof v);
  return v;
}

template <class L>
[[gnu::always_inline]] inline void Store(double* at, typename L::V v) {
  __builtin_memcpy(at, &v, sizeof v);
}

// One stage of a transpose: rows r and r + B trade the elements whose column index differs
// from their row index in bit B.
template <class L, int B, std::size_t... c>
[[gnu::always_inline]] inline void Butterfly(typename L::V& low, typename L::V& high,
                                             std::index_sequence<c...>) {
  constexpr int W = L::kWidth;
  const typename L::V a = low;
  const typename L::V b = high;
  low = __builtin_shufflevector(a, b, ((c & B) != 0 ? W + c - B : c)...);
  high = __builtin_shufflevector(a, b, ((c & B) != 0 ? W + c : c + B)...);
}

template <class L, int B = 1>
[[gnu::always_inline]] inline void Transpose(typename L::V (&rows)[L::kWidth]) {
  if constexpr (B < L::kWidth) {
  #pragma GCC unroll 8
    for (int r = 0; r < L::kWidth; ++r)
      if ((r & B) == 0)
        Butterfly<L, B>(rows[r], rows[r + B], std::make_index_sequence<L::kWidth>{});
    Transpose<L, 2 * B>(rows);
  }
}

// The terms of tile (I, J): block J's velocities (jx, jy) take theirs at once; the rows of
// terms for block I are left in (tx, ty), -0.0 where there is no force. On the diagonal
// (I = J) only the pairs with j after i count.
template <class L, bool kDiagonal>
[[gnu::always_inline]] inline void Tile(const FieldLanes& f, int i0, int j0,
                                        typename L::V& jx, typename L::V& jy,
                                        typename L::V (&tx)[L::kWidth],
                                        typename L::V (&ty)[L::kWidth]) {
  using V = typename L::V;
  using M = typename L::M;
  constexpr int W = L::kWidth;
  const V one = Broadcast<L>(1.0);
  const V no_term = Broadcast<L>(-0.0);
  const V lane = LaneIndex<L>(std::make_index_sequence<W>{});
  const M j_exists = lane + j0 < kParticles;
  const V pxj = Load<L>(f.px + j0);
  const V pyj = Load<L>(f.py + j0);
  // Rows past the last particle occur only on the last diagonal tile, where no lane is both
  // after them and a particle: their masks are all false.
#pragma GCC unroll 8
  for (int r = 0; r < W; ++r) {
    const int i = i0 + r;
    const V rx = pxj - Broadcast<L>(f.px[i]);
    const V ry = pyj - Broadcast<L>(f.py[i]);
    const V d = L::Sqrt(rx * rx + ry * ry);
    M after_i = j_exists;
    if constexpr (kDiagonal) after_i = after_i & (lane > r);
    const M pulls = after_i & (d > one);
    const V divisor = pulls ? d : one;
    const V termx = rx * G / divisor / divisor;
    const V termy = ry * G / divisor / divisor;
    jx = pulls ? jx - termx : jx;
    jy = pulls ? jy - termy : jy;
    tx[r] = pulls ? termx : no_term;
    ty[r] = pulls ? termy : no_term;
  }
}

template <class L>
[[gnu::always_inline]] inline void AddColumns(typename L::V& x, typename L::V& y,
                                              typename L::V (&tx)[L::kWidth],
                                              typename L::V (&ty)[L::kWidth]) {
  Transpose<L>(tx);
  Transpose<L>(ty);
#pragma GCC unroll 8
  for (int c = 0; c < L::kWidth; ++c) {
    x = x + tx[c];
    y = y + ty[c];
  }
}

template <class L>
void PairTiles(FieldLanes& f) {
  using V = typename L::V;
  constexpr int W = L::kWidth;
  constexpr int kBlocks = (kParticles + W - 1) / W;
  V tx[W];
  V ty[W];
  for (int I = 0; I < kBlocks; ++I) {
    const int i0 = I * W;
    V ix = Load<L>(f.vx + i0);
    V iy = Load<L>(f.vy + i0);
    Tile<L, true>(f, i0, i0, ix, iy, tx, ty);
    AddColumns<L>(ix, iy, tx, ty);
    for (int J = I + 1; J < kBlocks; ++J) {
      const int j0 = J * W;
      V jx = Load<L>(f.vx + j0);
      V jy = Load<L>(f.vy + j0);
      Tile<L, false>(f, i0, j0, jx, jy, tx, ty);
      Store<L>(f.vx + j0, jx);
      Store<L>(f.vy + j0, jy);
      AddColumns<L>(ix, iy, tx, ty);
    }
    Store<L>(f.vx + i0, ix);
    Store<L>(f.vy + i0, iy);
  }
}

}  // namespace driftfield::tiles
