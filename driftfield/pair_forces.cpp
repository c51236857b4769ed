#include "driftfield/pair_forces.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <cfenv>
#include <cmath>
#include <cstring>

#include "driftfield/helper_thread.hpp"

namespace driftfield {

namespace {

// The pair (a, b) pulling each other, as the pair loop writes it: R = S(b) - S(a).
inline void PullPair(double& avx, double& avy, double& bvx, double& bvy, double rx, double ry) {
  const double D = std::sqrt(rx * rx + ry * ry);
  if (D > MINR) {
    avx = avx + rx * G / D / D;
    avy = avy + ry * G / D / D;
    bvx = bvx - rx * G / D / D;
    bvy = bvy - ry * G / D / D;
  }
}

}  // namespace

void ApplyPairForcesPlain(Grid& field) {
  for (std::int32_t PIX1 = -MAXP; PIX1 <= MAXP; ++PIX1)
    for (std::int32_t PIY1 = -MAXP; PIY1 <= MAXP; ++PIY1)
      for (std::int32_t PIX2 = -MAXP; PIX2 <= MAXP; ++PIX2)
        for (std::int32_t PIY2 = -MAXP; PIY2 <= MAXP; ++PIY2) {
          if (!(PIX2 > PIX1 || (PIX2 == PIX1 && PIY2 > PIY1))) continue;
          PT& a = field[PIX1][PIY1];
          PT& b = field[PIX2][PIY2];
          PullPair(a.VX, a.VY, b.VX, b.VY, b.PX - a.PX, b.PY - a.PY);
        }
}

void PairTilesPlain(FieldLanes& l, const PairShare& /*share*/) {
  for (int a = 0; a < kParticles; ++a)
    for (int b = a + 1; b < kParticles; ++b)
      PullPair(l.vx[a], l.vy[a], l.vx[b], l.vy[b], l.px[b] - l.px[a], l.py[b] - l.py[a]);
}

namespace {

constexpr std::array<simd::KernelForm<PairKernel>, 6> kPairForms{{
    {"AVX-512", 8, simd::InstructionSet::kAvx512, PairTilesAvx512},
    {"AVX2", 4, simd::InstructionSet::kAvx2, PairTilesAvx2},
    {"SSE2", 2, simd::InstructionSet::kSse2, PairTilesSse2},
    {"SIMD128", 2, simd::InstructionSet::kSimd128, PairTilesSimd128},
    {"NEON", 2, simd::InstructionSet::kNeon, PairTilesNeon},
    {"plain", 1, simd::InstructionSet::kPlain, PairTilesPlain},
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

KernelPassOne::KernelPassOne(const simd::KernelForm<PairKernel>& form, int threads)
    : form_(&form),
      threads_(form.needs == simd::InstructionSet::kPlain || !kHelperCanStart ? 1 : threads) {}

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

namespace {

// The planner's slices: one pass on a copy of the field as it is. The form, then the thread
// count (a first guess: the program reviews it as it runs).
Grid trial_field;
constexpr std::chrono::milliseconds kFormBudget{4};
constexpr std::chrono::milliseconds kThreadsBudget = simd::kReviewedPlanBudget / 2;

void FormTrial(const simd::KernelForm<PairKernel>& form, void* field) {
  trial_field = *static_cast<const Grid*>(field);
  KernelPassOne(form, 1)(trial_field);
}

// One thread, or two where the process may run on two processors and they measure faster
// by more than 3% (or as GRAVITY_THREADS says); one where no helper can start.
void PlanThreads(const Grid& field, PassOnePlan& plan) {
  if (!kHelperCanStart) return;
  const auto& form = *plan.choice.form;
  if (const auto forced = simd::ForcedThreads()) {
    plan.threads = *forced;
    return;
  }
  if (!HasTwoProcessors() || form.needs == simd::InstructionSet::kPlain) return;
  auto run = [&](std::size_t k) {
    trial_field = field;
    KernelPassOne(form, static_cast<int>(k) + 1)(trial_field);
  };
  plan.thread_timings = simd::TimeInTurns(2, run, kThreadsBudget);
  plan.threads = static_cast<int>(simd::Pick(plan.thread_timings, 0)) + 1;
}

}  // namespace

const PassOnePlan& PlanPassOne(const Grid& field) {
  static const PassOnePlan plan = [&] {
    PassOnePlan p;
    p.choice = simd::Chosen<kPairForms>(FormTrial, const_cast<Grid*>(&field), kFormBudget);
    PlanThreads(field, p);
    return p;
  }();
  return plan;
}

namespace {

// Pass 1 as the program runs it: the planned form, on the planned thread count at first, the
// thread count then reviewed as the run goes (simd::Review), one step a turn. A turn opens
// at the first of the step's calls (Anticipate for the next step, or the pass itself) and
// lasts until the next one opens: the whole step, since two threads gain also by starting
// the pass early. Two threads after one pay for waking the helper, which by then sleeps: each
// count is timed on its second step in a row.
class LivePass {
  static constexpr int kWarmTurns = 1;

 public:
  explicit LivePass(const Grid& field)
      : plan_(PlanPassOne(field)),
        passes_{KernelPassOne(*plan_.choice.form, 1), KernelPassOne(*plan_.choice.form, 2)},
        reviewed_(plan_.thread_timings.rounds > 0),
        review_(2, static_cast<std::size_t>(plan_.threads - 1), kWarmTurns) {}

  const KernelPassOne& OpenTurn() {
    if (turn_open_) return passes_[turn_];
    turn_open_ = true;
    if (!reviewed_) return passes_[turn_ = review_.Chosen()];
    const auto now = std::chrono::steady_clock::now();
    if (timing_) review_.Record(std::chrono::duration<double>(now - turn_start_).count());
    turn_ = review_.Next();
    timing_ = review_.Timing();
    turn_start_ = now;
    return passes_[turn_];
  }
  void CloseTurn() { turn_open_ = false; }
  int Threads() const { return static_cast<int>(review_.Chosen()) + 1; }
  const simd::Review& Review() const { return review_; }

 private:
  const PassOnePlan& plan_;
  const KernelPassOne passes_[2];  // one thread, two threads
  const bool reviewed_;  // false where the thread count is not the planner's to choose
  simd::Review review_;
  bool turn_open_ = false;
  std::size_t turn_ = 0;
  bool timing_ = false;
  std::chrono::steady_clock::time_point turn_start_;
};

LivePass* live_pass = nullptr;  // once the program's first pass is planned

LivePass& Live(const Grid& field) {
  static LivePass live(field);
  live_pass = &live;
  return live;
}

}  // namespace

void ProgramPassOne::operator()(Grid& field) const {
  LivePass& live = Live(field);
  live.OpenTurn()(field);
  live.CloseTurn();
}

void ProgramPassOne::Anticipate(const Grid& field) const { Live(field).OpenTurn().Anticipate(field); }

ProgramPassState ProgramPassOne::State() {
  if (live_pass == nullptr) return {};
  return {live_pass->Threads(), live_pass->Review().Rounds(), live_pass->Review().Switches()};
}

}  // namespace driftfield
