// Pull-summing kernels, one per instruction set, each in a file compiled for that set only.
// The columns hold n bodies (n a multiple of 8), every array 64-byte aligned.
#pragma once

namespace swarmfall::lanes {

struct Columns {
  const double* PX;
  const double* PY;
  const double* M;
  const double* R;
  double* AX;
  double* AY;
  int n;
};

void SumPullsSse2(const Columns& c);    // 2 bodies per register
void SumPullsAvx2(const Columns& c);    // 4
void SumPullsAvx512(const Columns& c);  // 8

}  // namespace swarmfall::lanes
