/*
 * Routes SIGFPE into the fault report: the handler maps the signal's code to a run-time error and
 * passes on the interrupted instruction's address.
 */
#include "runtime/fp_traps.hpp"

#include <csignal>
#include <cstdlib>
#include <ucontext.h>

#include "runtime/errors.hpp"
#include "runtime/fault.hpp"

namespace rt {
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
    default:
      return kInvalidOperation;
  }
}

void OnFloatingPointTrap(int, siginfo_t* info, void* context) {
  auto* uc = static_cast<ucontext_t*>(context);
  const void* address = reinterpret_cast<const void*>(uc->uc_mcontext.gregs[REG_RIP]);
  ReportFaultFromSignal(ErrorForSignalCode(info->si_code), address, context);
}

}  // namespace

void EnableFpTraps() {
  PrepareFaultReports();
  struct sigaction action {};
  action.sa_sigaction = OnFloatingPointTrap;
  // SA_NODEFER keeps SIGFPE deliverable inside the handler, so a second one reaches the report's
  // recursion check instead of killing the process by signal.
  action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
  sigemptyset(&action.sa_mask);
  sigaction(SIGFPE, &action, nullptr);

  // Stale flags go first: an x87 exception still pending would trap once unmasked.
  feclearexcept(FE_ALL_EXCEPT);
  feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
}

void MaskFpTrapsForThisThread() {
  fedisableexcept(FE_ALL_EXCEPT);
}

}  // namespace rt
