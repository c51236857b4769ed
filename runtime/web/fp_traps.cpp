// WebAssembly has no floating-point exception flags and no traps: there is nothing to switch
// on or off. Where the Linux build stops on a trap, the browser build checks explicitly
// (checks.hpp and the places that call it).
#include "runtime/fp_traps.hpp"

namespace rt {

bool fp_flags_checked = false;  // no flags to check either

void EnableFpTraps() {}

int RaisedFpError(int otherwise) { return otherwise; }

void ReportRaisedFpFlags() {}

void MaskFpTrapsForThisThread() {}

}  // namespace rt
