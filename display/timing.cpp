#include "display/timing.hpp"

#include <cfenv>
#include <cmath>

#include "platform/win32/win32.hpp"
#include "runtime/checks.hpp"

namespace display {

double GetTimer() {
  std::int64_t frequency = 0, count = 0;
  win32::QueryPerformanceFrequency(&frequency);
  win32::QueryPerformanceCounter(&count);
  const long double seconds =
      static_cast<long double>(count) / static_cast<long double>(frequency) - _TBEGIN;
  return static_cast<double>(seconds);
}

void FreshFPS() {
  while (_MSCNTI >= _MSCNTMAX) _MSCNTI -= _MSCNTMAX;
  _MSCNT[_MSCNTI] = GetTimer();
  while (_MSCNT[_MSCNTJ] <= _MSCNT[_MSCNTI] - 1) {
    _MSCNTJ = rt::Add<u32>(_MSCNTJ, 1);
    while (_MSCNTJ >= _MSCNTMAX) _MSCNTJ -= _MSCNTMAX;
  }
}

void AddFPS() {
  _MSCNTI = rt::Add<u32>(_MSCNTI, 1);
  FreshFPS();
}

u32 GetFPSL() {
  if (_MSCNTI >= _MSCNTJ) return _MSCNTI - _MSCNTJ;
  return rt::Sub<u32>(rt::Add<u32>(_MSCNTI, _MSCNTMAX), _MSCNTJ);
}

double GetFPSR() {
  FreshFPS();
  if (_MSCNT[_MSCNTI] > _MSCNT[_MSCNTJ]) {
    const long double span =
        static_cast<long double>(_MSCNT[_MSCNTI]) - static_cast<long double>(_MSCNT[_MSCNTJ]);
    return static_cast<double>(static_cast<long double>(GetFPSL()) / span);
  }
  return 0;
}

u32 GetFPS() { return rt::RoundTo<u32>(GetFPSR()); }

s32 Max(s32 X, s32 Y) { return X > Y ? X : Y; }

double Max(double X, double Y) {
  // An ordered comparison: a NaN is an invalid operation, error 207, as the signalling
  // comparison the platform makes here would raise. Checked explicitly, so it holds where
  // floating-point exceptions never trap (WebAssembly, ARM64) as well.
  if (std::isnan(X) || std::isnan(Y)) [[unlikely]]
    rt::RunError(rt::RaisedFpError(rt::kInvalidOperation));
  return X > Y ? X : Y;
}

}  // namespace display
