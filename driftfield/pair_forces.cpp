#include "driftfield/pair_forces.hpp"

#include <algorithm>
#include <array>
#include <cfenv>
#include <cmath>
#include <cstring>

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

constexpr std::array<simd::KernelForm<PairKernel>, 4> kPairForms{{
    {"AVX-512", 8, simd::InstructionSet::kAvx512, PairTilesAvx512},
    {"AVX2", 4, simd::InstructionSet::kAvx2, PairTilesAvx2},
    {"SSE2", 2, simd::InstructionSet::kSse2, PairTilesSse2},
    {"SIMD128", 2, simd::InstructionSet::kSimd128, PairTilesSimd128},
}};

// Scratch for the kernels: filled from the grid and read back every step, never reallocated.
FieldLanes lanes;

// Room for the cross terms at any split the balance may choose (the most at half the blocks).
constexpr int kCrossCapacity = std::max({CrossDoubles(8, Blocks(8) / 2),
                                         CrossDoubles(4, Blocks(4) / 2),
                                         CrossDoubles(2, Blocks(2) / 2)});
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

// Where the blocks split, per form: after each pass one block of work moves to the share
// that finished its own tiles first, so that both finish together however fast each
// processor is (and however early the high share started).
class Balance {
 public:
  Balance() = default;
  int Split(const simd::KernelForm<PairKernel>& form) {
    if (lanes_ != form.lanes) *this = Balance(form.lanes);
    return split_;
  }
  void After(const CrossRows& done) {
    if (done.taken_by_low) return;
    split_ = done.high_first ? std::max(split_ - 1, Blocks(lanes_) / 2)
                             : std::min(split_ + 1, Blocks(lanes_) - 1);
  }

 private:
  explicit Balance(int form_lanes) : lanes_(form_lanes), split_(SplitBlock(form_lanes)) {}
  int lanes_ = 0;
  int split_ = 0;
};
Balance balance;

void RunOutAnticipated();

// The helper thread; at exit, a pass still anticipated is run out first, so that the
// helper is not left waiting for rows while it is joined.
struct TwoThreads {
  HelperThread helper{TryTheHighShare};
  ~TwoThreads() { RunOutAnticipated(); }
};

void OpenTwoThreadPass(const simd::KernelForm<PairKernel>& form) {
  static TwoThreads two_threads;
  cross.rows_published.store(0, std::memory_order_relaxed);
  cross.high_done.store(false, std::memory_order_relaxed);
  cross.taken_by_low = false;
  open_pass.kernel = form.function;
  open_pass.high = {PairPart::kHigh, balance.Split(form), &cross};
  std::fegetenv(&open_pass.environment);
  cross.high_open.store(true, std::memory_order_release);
  two_threads.helper.Wake();
}

void FinishTwoThreadPass() {
  open_pass.kernel(lanes, {PairPart::kLow, open_pass.high.split_block, &cross});
  balance.After(cross);
}

// A pass opened ahead of its call (its kernel is open_pass.kernel), and the field it was
// opened for.
struct Anticipated {
  bool open = false;
  Grid field;
};
Anticipated anticipated;

void RunOutAnticipated() {
  if (!anticipated.open) return;
  anticipated.open = false;
  FinishTwoThreadPass();
}

bool SameBits(const Grid& a, const Grid& b) { return std::memcmp(&a, &b, sizeof(Grid)) == 0; }

// Whether the anticipated pass is the one `field` needs with `kernel`; if it is not, it is
// run out (the helper may be in the middle of it), and forgotten.
bool TakeAnticipated(const Grid& field, PairKernel* kernel) {
  if (anticipated.open && open_pass.kernel == kernel && SameBits(anticipated.field, field)) {
    anticipated.open = false;
    return true;
  }
  RunOutAnticipated();
  return false;
}

}  // namespace

bool TakeHighShare(CrossRows& rows) {
  return rows.high_open.exchange(false, std::memory_order_acq_rel);
}

std::span<const simd::KernelForm<PairKernel>> SupportedPairForms() {
  return simd::Supported<kPairForms>();
}

int PassOneThreads() {
  static const int threads = HasTwoProcessors() ? 2 : 1;
  return threads;
}

void KernelPassOne::operator()(Grid& field) const {
  if (TakeAnticipated(field, form_->function)) {
    FinishTwoThreadPass();
  } else {
    CopyIn(field);
    if (threads_ >= 2) {
      OpenTwoThreadPass(*form_);
      FinishTwoThreadPass();
    } else {
      form_->function(lanes, {});
    }
  }
  CopyVelocitiesOut(field);
}

void KernelPassOne::Anticipate(const Grid& field) const {
  if (threads_ < 2) return;
  RunOutAnticipated();
  CopyIn(field);
  OpenTwoThreadPass(*form_);
  anticipated.open = true;
  anticipated.field = field;
}

const KernelPassOne& ProgramPassOne() {
  static const KernelPassOne pass(SupportedPairForms().front(), PassOneThreads());
  return pass;
}

}  // namespace driftfield
