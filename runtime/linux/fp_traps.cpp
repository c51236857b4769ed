/*
 * Turns floating-point errors into fault reports by one of two routes. EnableFpTraps installs the
 * SIGFPE handler and tries to unmask the traps. If that fails, it sets fp_flags_checked, and
 * ReportRaisedFpFlags reads the sticky flags instead.
 */
#include "runtime/fp_traps.hpp"

#include <csignal>
#include <cstdlib>
#include <ucontext.h>

#include "runtime/errors.hpp"
#include "runtime/fault.hpp"
#include "runtime/linux/signal_context.hpp"

namespace rt {

bool fp_flags_checked = false;

namespace {

int ErrorForSignalCode(int si_code) {
  switch (si_code) {
    case FPE_FLTDIV:
    case FPE_INTDIV:
      return kDivisionByZero;
    case FPE_FLTOVF:
      return kFloatOverflow;
    case FPE_INTOVF:
      return kIntegerOverflow;
    // FPE_FLTINV, the invalid operation, lands here with every code not listed.
    default:
      return kInvalidOperation;
  }
}

void OnFloatingPointTrap(int, siginfo_t* info, void* context) {
  const void* address = CodeAddress(*static_cast<const ucontext_t*>(context));
  ReportFaultFromSignal(ErrorForSignalCode(info->si_code), address, context);
}

}  // namespace

void EnableFpTraps() {
  PrepareFaultReports();
  struct sigaction action {};
  action.sa_sigaction = OnFloatingPointTrap;
  // SA_ONSTACK matters only on a thread that has an alternate stack; none is set here.
  action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
  sigemptyset(&action.sa_mask);
  sigaction(SIGFPE, &action, nullptr);

  // Cleared first, or the first CheckFpFlags would report a flag raised before this call.
  feclearexcept(FE_ALL_EXCEPT);
  fp_flags_checked = feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW) == -1;
}

// The address, as RunError's, is inside the call that made the check.
int RaisedFpError(int otherwise) {
  const int raised = std::fetestexcept(FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID);
  if (raised & FE_DIVBYZERO) return kDivisionByZero;
  if (raised & FE_OVERFLOW) return kFloatOverflow;
  if (raised & FE_INVALID) return kInvalidOperation;
  return otherwise;
}

__attribute__((noinline)) void ReportRaisedFpFlags() {
  // No ErrorCode is 0, so 0 can mean that no flag is raised.
  const int code = RaisedFpError(0);
  if (code != 0) ReportFault(code, static_cast<const char*>(__builtin_return_address(0)) - 1);
}

void MaskFpTrapsForThisThread() {
  fedisableexcept(FE_ALL_EXCEPT);
}

}  // namespace rt
