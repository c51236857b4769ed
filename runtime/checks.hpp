/// @file
/// @brief Checked integer arithmetic, the run-time checks every layer uses.
///
///   Narrow<To>(v)       conversion to another integer type; out of range: error 201
///   Add/Sub/Mul(a, b)   integer arithmetic; overflow: error 215
///   RoundTo<To>(x)      a double rounded to nearest, halves to even, then range-checked
///                       against To (error 201); TryRoundTo reports instead, RoundClamped
///                       clamps to a range first. A NaN or an infinity has no integer to
///                       round to: converting one is an invalid operation (error 207), as
///                       the FPU's conversion raises it, checked explicitly so that it holds
///                       where no floating-point exception traps (WebAssembly, ARM64); where
///                       the flags exist, a raised one names the error that made it
///                       (fp_traps.hpp)
///   CheckIndex(i,lo,hi) i within lo..hi, else error 201; returns i - lo
#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

#include "runtime/errors.hpp"
#include "runtime/export.hpp"
#include "runtime/fault.hpp"
#include "runtime/fp_traps.hpp"

namespace rt {
/// @addtogroup runtime
/// @{

/// value as To; out of To's range: run-time error 201.
template <std::integral To, std::integral From>
constexpr To Narrow(From value) {
  if (!std::in_range<To>(value)) [[unlikely]]
    RunError(kRangeCheck);
  return static_cast<To>(value);
}

/// a + b; an overflow: run-time error 215.
template <std::integral T>
constexpr T Add(T a, T b) {
  T result;
  if (__builtin_add_overflow(a, b, &result)) [[unlikely]]
    RunError(kIntegerOverflow);
  return result;
}

/// a - b; an overflow: run-time error 215.
template <std::integral T>
constexpr T Sub(T a, T b) {
  T result;
  if (__builtin_sub_overflow(a, b, &result)) [[unlikely]]
    RunError(kIntegerOverflow);
  return result;
}

/// a * b; an overflow: run-time error 215.
template <std::integral T>
constexpr T Mul(T a, T b) {
  T result;
  if (__builtin_mul_overflow(a, b, &result)) [[unlikely]]
    RunError(kIntegerOverflow);
  return result;
}

/// @cond
// The rounding below relies on IEEE arithmetic as written. Code built with fast-math may
// fold (x + 2^52) - 2^52 into x and drop NaN tests, so there the two exact steps are calls
// into the runtime library, which is always built without it: a program built with -Ofast
// rounds exactly as one built with the library's own flags.
#if defined(__FAST_MATH__) || defined(__ASSOCIATIVE_MATH__) || \
    (defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__)
#define RT_EXACT_STEPS_OUT_OF_LINE 1
#else
#define RT_EXACT_STEPS_OUT_OF_LINE 0
#endif

// Out-of-line forms of RoundHalfEven and WithinRange (rounding.cpp).
GRAVITY_RUNTIME_API double RoundHalfEvenOutOfLine(double x);
GRAVITY_RUNTIME_API bool WithinRangeOutOfLine(double x, double lo, double hi);
/// @endcond

/// Round to nearest, ties to even, as the FPU does in its default mode. Adding and
/// subtracting 2^52 pushes the fraction bits out and back; below 2^52 every double step is
/// at most 1/2, above it every double is an integer already. Exact, no libm call.
constexpr double RoundHalfEven(double x) {
#if RT_EXACT_STEPS_OUT_OF_LINE
  if (!std::is_constant_evaluated()) return RoundHalfEvenOutOfLine(x);
#endif
  constexpr double kTwo52 = 4503599627370496.0;
  if (!(x > -kTwo52 && x < kTwo52)) return x;  // huge, infinite or NaN: unchanged
  return x >= 0 ? (x + kTwo52) - kTwo52 : (x - kTwo52) + kTwo52;
}

/// lo <= x <= hi; false for NaN.
constexpr bool WithinRange(double x, double lo, double hi) {
#if RT_EXACT_STEPS_OUT_OF_LINE
  if (!std::is_constant_evaluated()) return WithinRangeOutOfLine(x, lo, hi);
#endif
  return x >= lo && x <= hi;
}

/// Like RoundTo, but reports instead of failing: false when the rounded value does not fit
/// To (or is NaN), and `out` is left alone.
template <std::integral To>
bool TryRoundTo(double x, To& out) {
  static_assert(sizeof(To) <= 4, "range test is exact for types of up to 32 bits");
  const double r = RoundHalfEven(x);
  if (!WithinRange(r, static_cast<double>(std::numeric_limits<To>::min()),
                   static_cast<double>(std::numeric_limits<To>::max())))
    return false;
  out = static_cast<To>(r);
  return true;
}

/// Whether x is a number, not a NaN or an infinity.
constexpr bool IsFinite(double x) {
  return WithinRange(x, -std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
}

/// The rounded value as To; error 201 when it is outside To's range, 207 when x is a NaN or
/// an infinity.
template <std::integral To>
To RoundTo(double x) {
  To out{};
  if (!TryRoundTo(x, out)) [[unlikely]]
    RunError(IsFinite(x) ? kRangeCheck : RaisedFpError(kInvalidOperation));
  return out;
}

/// The rounded value held within lo..hi while still a double, so that a point however far
/// away lands on the nearest edge. A NaN or an infinity is still error 207.
template <std::integral To>
To RoundClamped(double x, double lo, double hi) {
  double r = RoundHalfEven(x);
  if (r < lo || r > hi) [[unlikely]] {
    if (!IsFinite(r)) RunError(RaisedFpError(kInvalidOperation));
    r = r < lo ? lo : hi;
  }
  return RoundTo<To>(r);
}

/// i - lo when i is within lo..hi; otherwise run-time error 201.
constexpr std::ptrdiff_t CheckIndex(std::ptrdiff_t i, std::ptrdiff_t lo, std::ptrdiff_t hi) {
  if (i < lo || i > hi) [[unlikely]]
    RunError(kRangeCheck);
  return i - lo;
}

/// @}
}  // namespace rt
