/*
 * Holds the three bodies' shared state and steps it. Init must come first: masses and positions
 * default to zero, and coincident bodies divide 0 by 0.
 */
#include "tribody/simulation.hpp"

#include <cmath>

#include "tribody/run_kernels.hpp"

namespace tribody {

rt::CheckedArray<Point, 1, N> P;

void Init() {
  // Momenta cancel, 10 - 4 - 6 in x and -24 + 24 in y, so the centre of mass stays put but for
  // rounding.
  P[1] = {.M = 1, .S = {500, 40}, .V = {10, 0}, .A = {}};
  P[2] = {.M = 4, .S = {600, 400}, .V = {-1, -6}, .A = {}};
  P[3] = {.M = 6, .S = {400, 400}, .V = {-1, 4}, .A = {}};
}

static void ComputeAccelerationsPlain() {
  for (int J = 1; J <= N; ++J) {
    P[J].A = {0, 0};
    for (int K = 1; K <= N; ++K) {
      if (K == J) continue;
      Vector E{P[K].S.X - P[J].S.X, P[K].S.Y - P[J].S.Y};
      const double S = std::sqrt(E.X * E.X + E.Y * E.Y);
      E.X = E.X / S;
      E.Y = E.Y / S;
      // At the start body 3 pulls body 2 by 6 x 5000 x -1 / 200 / 200 = -0.75; regrouping the
      // divisions could change the bits.
      E.X = P[K].M * C * E.X / S / S;
      E.Y = P[K].M * C * E.Y / S / S;
      P[J].A.X = E.X + P[J].A.X;
      P[J].A.Y = E.Y + P[J].A.Y;
    }
  }
}

void Advance() { Run(1, nullptr); }

void AdvancePlain() {
  ComputeAccelerationsPlain();
  for (int J = 1; J <= N; ++J) {
    P[J].V.X = P[J].A.X * STP + P[J].V.X;
    P[J].V.Y = P[J].A.Y * STP + P[J].V.Y;
  }
  for (int J = 1; J <= N; ++J) {
    P[J].S.X = P[J].V.X * STP + P[J].S.X;
    P[J].S.Y = P[J].V.Y * STP + P[J].S.Y;
  }
}

Vector CentreOfMass() {
  Vector E{0, 0};
  double S = 0;
  for (int J = 1; J <= N; ++J) {
    E.X = P[J].S.X * P[J].M + E.X;
    E.Y = P[J].S.Y * P[J].M + E.Y;
    S = S + P[J].M;
  }
  return {E.X / S, E.Y / S};
}

}  // namespace tribody
