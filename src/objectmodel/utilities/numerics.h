#pragma once

#include <array>
#include <optional>
#include <vector>

namespace dravex {

// Random numbers and smoothing filters. A seed always gives the same sequence, on every machine.
class CNumerics {
 public:
  // Seeded from the host's clock.
  CNumerics();
  // The sign of the seed does not matter.
  explicit CNumerics(int seed) { SetSeed(seed); }
  void SetSeed(int seed);

  // In (0, 1): three linear congruential generators and a shuffle table, in single precision.
  double UniformRandom();
  // Normal, by the Box-Muller transform.
  double GaussianRandom(double mean, double sd);

  // The weights of the least-squares polynomial of `degree` over the offsets -left to right, in
  // that order, for the derivative of order `derivative` (0 smooths). With impossible arguments the
  // user is told and there are none.
  static std::optional<std::vector<double>> SavitzkyGolay(int left, int right, int derivative,
                                                          int degree);

 private:
  struct Generator {
    int multiplier;
    int increment;
    int modulus;
    int state = 0;

    int Advance() { return state = (multiplier * state + increment) % modulus; }
  };

  float NextTableValue();

  Generator high_{7141, 54773, 259200};
  Generator low_{8121, 28411, 134456};
  Generator shuffle_{4561, 51349, 243000};
  std::array<float, 97> table_{};
};

}  // namespace dravex
