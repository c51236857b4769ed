// The two things a fault report needs from a signal handler's context, for each processor
// the Linux build runs on: the code address the signal struck, and a resumption of the
// thread in a function of the report's own on a stack of its own.
#pragma once

#include <cstdint>
#include <ucontext.h>

namespace rt {

inline const void* CodeAddress(const ucontext_t& context) {
#if defined(__x86_64__)
  return reinterpret_cast<const void*>(context.uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
  return reinterpret_cast<const void*>(context.uc_mcontext.pc);
#else
#error "no signal context for this processor"
#endif
}

// When the handler returns, the thread enters `function` as if called with an empty stack
// that ends below `stack_end` and a null return address (so the unwinder stops there).
inline void ResumeIn(ucontext_t& context, void (*function)(), void* stack_end) {
  auto top = reinterpret_cast<std::uintptr_t>(stack_end) & ~std::uintptr_t{15};
#if defined(__x86_64__)
  // A call leaves the stack pointer 8 below a 16-byte boundary, the return address there.
  top -= sizeof(void*);
  *reinterpret_cast<void**>(top) = nullptr;
  context.uc_mcontext.gregs[REG_RSP] = static_cast<greg_t>(top);
  context.uc_mcontext.gregs[REG_RIP] = reinterpret_cast<greg_t>(function);
#elif defined(__aarch64__)
  // The return address is in the link register (x30), the frame chain ends at x29.
  context.uc_mcontext.sp = top;
  context.uc_mcontext.regs[29] = 0;
  context.uc_mcontext.regs[30] = 0;
  context.uc_mcontext.pc = reinterpret_cast<std::uintptr_t>(function);
#endif
}

}  // namespace rt
