// Space vectors and the orrery's bodies: small values passed by copy, pure operations.
// Every result component is stored as a double; division divides each component (it is
// not a multiplication by the reciprocal) and the dot product sums (x + y) + z.
#pragma once

#include <cmath>
#include <cstdint>

namespace orrery {

struct Vector {
  double X = 0;
  double Y = 0;
  double Z = 0;
};

inline Vector operator+(Vector a, Vector b) { return {a.X + b.X, a.Y + b.Y, a.Z + b.Z}; }
inline Vector operator-(Vector a, Vector b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }
inline Vector operator*(Vector a, double s) { return {a.X * s, a.Y * s, a.Z * s}; }
inline Vector operator/(Vector a, double s) { return {a.X / s, a.Y / s, a.Z / s}; }
inline double operator*(Vector a, Vector b) { return (a.X * b.X + a.Y * b.Y) + a.Z * b.Z; }

inline double ABS(Vector a) { return std::sqrt(a * a); }
// No test for the zero vector: callers only pass vectors longer than 0.00001.
inline Vector DIR(Vector a) { return a / ABS(a); }
inline Vector VCT(double x, double y, double z) { return {x, y, z}; }

struct TObj {
  Vector P;  // position
  Vector V;  // velocity
  Vector A;  // acceleration, rebuilt every sub-step
  double M = 0;  // mass
  std::uint32_t C = 0;  // colour, 0x00BBGGRR
};

inline TObj OBJ(Vector P, Vector V, double M, std::uint32_t C) {
  return {.P = P, .V = V, .A = VCT(0, 0, 0), .M = M, .C = C};
}

}  // namespace orrery
