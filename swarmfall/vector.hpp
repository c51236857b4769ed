// Plane vectors and the swarm's bodies: small values passed by copy, pure operations.
// Every result component is stored as a double; division divides each component (it is
// not a multiplication by the reciprocal), so the bits are those of the formulas as written.
#pragma once

#include <cmath>
#include <cstdint>

namespace swarmfall {

struct Vector {
  double X = 0;
  double Y = 0;
};

inline Vector operator+(Vector a, Vector b) { return {a.X + b.X, a.Y + b.Y}; }
inline Vector operator-(Vector a, Vector b) { return {a.X - b.X, a.Y - b.Y}; }
inline Vector operator*(Vector a, double s) { return {a.X * s, a.Y * s}; }
inline Vector operator/(Vector a, double s) { return {a.X / s, a.Y / s}; }
inline double operator*(Vector a, Vector b) { return a.X * b.X + a.Y * b.Y; }

inline double ABS(Vector a) { return std::sqrt(a * a); }
// No test for the zero vector: callers only pass vectors of positive length.
inline Vector DIR(Vector a) { return a / ABS(a); }
inline Vector VCT(double x, double y) { return {x, y}; }

struct TObj {
  Vector P;  // position
  Vector V;  // velocity
  Vector A;  // acceleration, rebuilt every sub-step
  double M = 0;  // mass
  double R = 0;  // radius
  std::uint32_t C = 0;  // colour, 0x00BBGGRR
};

inline constexpr std::uint32_t kWhite = 0xFFFFFF;

inline TObj OBJ(Vector P, Vector V, double M, double R, std::uint32_t C) {
  return {.P = P, .V = V, .A = VCT(0, 0), .M = M, .R = R, .C = C};
}
inline TObj OBJ(Vector P, Vector V, double M, double R) { return OBJ(P, V, M, R, kWhite); }

}  // namespace swarmfall
