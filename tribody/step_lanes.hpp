// One whole step with the three bodies side by side in SIMD lanes.
//
// Body J's acceleration is the sum, over the other bodies K in ascending order, of
// M(K) x C x (S(K) - S(J)) / r^3, then velocity and position follow; the three bodies'
// sums and updates are independent, so lane J can do body J's work with the very same
// operations in the very same order as AdvancePlain, hence the very same bits.
// AdvanceInLanes uses AVX where the CPU has it, SSE2 otherwise.
#pragma once

namespace tribody {

void AdvanceInLanes();

// The two forms AdvanceInLanes chooses from (AdvanceAvx only where CpuHasAvx()).
void AdvanceSse2();
void AdvanceAvx();
bool CpuHasAvx();

}  // namespace tribody
