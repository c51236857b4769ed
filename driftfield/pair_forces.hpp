// Pass 1 of a step: every pair of particles more than MINR apart pull each other's velocity
// by R x G / D / D, R the separation and D the distance; positions stay untouched.
//
// ApplyPairForcesPlain is the pair loop as written, one pair after another in row order.
// The kernels (pair_kernels.hpp) give the very same bits faster. Particle k receives its
// terms in ascending order of its partner m (first the pairs where k comes second, then those
// where it comes first), and negating a rounded product or quotient is exact, so each
// particle's sum can be formed on its own; the kernels compute every pair once in square
// tiles of SIMD lanes and add the terms to both particles of the pair in that same order, on
// one thread or split between two.
#pragma once

#include "driftfield/field.hpp"
#include "driftfield/pair_kernels.hpp"

namespace driftfield {

void ApplyPairForcesPlain(Grid& field);

// Pass 1 with one kernel form on 1 or 2 threads, as a callable for GoNext.
//
// On two threads the next pass can start early: Anticipate(field), called once the field
// holds the next step's starting state, hands the second thread its share of the next pass
// while the calling thread goes on (GoNext draws meanwhile). The next call finds that work
// under way if the field is still, bit for bit, what was anticipated and the form is the
// same; otherwise the anticipated pass is run out and thrown away, and the call starts
// afresh. Either way the velocities are those of the pass on the field as it is.
class KernelPassOne {
 public:
  // The plain twin runs on one thread whatever `threads` says, and so does every form where
  // no helper can start (kHelperCanStart).
  KernelPassOne(const simd::KernelForm<PairKernel>& form, int threads);

  void operator()(Grid& field) const;
  void Anticipate(const Grid& field) const;

 private:
  const simd::KernelForm<PairKernel>* form_;
  int threads_;
};

// How the program runs pass 1, planned on the field of the first call: the form (see
// simd::Chosen), then one thread or, where they measure faster, two.
struct PassOnePlan {
  simd::Choice<PairKernel> choice;
  int threads = 1;
  simd::Timings thread_timings;  // one thread, two threads; none when not timed
};
const PassOnePlan& PlanPassOne(const Grid& field);

// Pass 1 as the program runs it: as planned at its first call, the thread count looked at
// again as the run goes (every thread count gives the same bits, so only the speed changes).
struct ProgramPassState {
  int threads = 0;   // what the next pass runs on; 0 before the first pass
  int rounds = 0;    // review rounds so far
  int switches = 0;  // changes of the thread count they made
};
class ProgramPassOne {
 public:
  void operator()(Grid& field) const;
  void Anticipate(const Grid& field) const;
  static ProgramPassState State();
};

}  // namespace driftfield
