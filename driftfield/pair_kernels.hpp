// The SIMD pair kernels of pass 1 (pair_tiles_body.hpp), one form per instruction set, and
// how a pass is shared between two threads.
//
// The blocks of W particles split at `split_block` into a low and a high group. A pass is
// then either the whole triangle of tiles on one thread, or two shares run at once:
//   kLow   the triangle of the low group, each row published as soon as its sums over the
//          low partners are stored (the pairs with a high particle come last in a low
//          particle's sum);
//   kHigh  (for the thread that took it with TakeHighShare) the cross tiles (low x high, row
//          by row), whose terms reach the high particles first in their sums, their row terms
//          kept in `cross`; then the triangle of the high group; and all along, each
//          published low row finished with its cross terms, in tile order.
// Every particle thus still sums its terms in ascending order of its partner: the same bits
// as one thread. Only a row's two velocity registers pass between the threads; the kept
// terms are written and read by the thread that owns the high share. Whichever thread comes
// to the high share first takes it: should the second thread not get a processor in time (a
// busy machine), the low share's thread does it after its own triangle.
#pragma once

#include <atomic>
#include <span>

#include "driftfield/field_lanes.hpp"
#include "platform/simd/kernel_table.hpp"

namespace driftfield {

struct CrossRows {
  double* terms = nullptr;  // room for CrossDoubles(W, split_block) doubles
  std::atomic<int> rows_published{0};  // low rows summed over their low partners, in order
  std::atomic<bool> high_open{false};  // the high share is there for the taking
  std::atomic<bool> high_done{false};  // the thread that took it has finished it
  bool taken_by_low = false;           // the low share's thread took it (its own note)
  bool high_first = false;  // the high share's own tiles were done before the low share's
};

enum class PairPart { kWhole, kLow, kHigh };

struct PairShare {
  PairPart part = PairPart::kWhole;
  int split_block = 0;
  CrossRows* cross = nullptr;
};

// Claims the high share of the pass for the calling thread; false if another thread has it.
bool TakeHighShare(CrossRows& cross);

using PairKernel = void(FieldLanes& lanes, const PairShare& share);

SIMD_X86_FORM PairKernel PairTilesSse2;    // 2 particles per register
SIMD_WEB_FORM PairKernel PairTilesSimd128;  // 2 particles per register, in the browser
SIMD_NEON_FORM PairKernel PairTilesNeon;  // 2 particles per register, on ARM64
SIMD_X86_FORM PairKernel PairTilesAvx2;    // 4
SIMD_X86_FORM PairKernel PairTilesAvx512;  // 8
PairKernel PairTilesPlain;   // the pair loop over the lanes, whole passes only: the plain twin

// The forms this CPU runs, widest first.
std::span<const simd::KernelForm<PairKernel>> SupportedPairForms();

constexpr int Blocks(int lanes) { return (kParticles + lanes - 1) / lanes; }

// The split to start from (the balance moves it after every pass): about the same number of
// tiles in both shares, the low triangle (a^2 / 2 tiles) against the cross and high triangle
// (a b + b^2 / 2) at a = b (1 + sqrt 2), and a little more to the low share, whose rows the
// high share still has to finish.
constexpr int SplitBlock(int lanes) { return Blocks(lanes) * 72 / 100; }

constexpr int CrossDoubles(int lanes, int split_block) {
  return split_block * (Blocks(lanes) - split_block) * 2 * lanes * lanes;
}

}  // namespace driftfield
