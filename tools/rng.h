#pragma once
// The random numbers of the card renderer and its layouts.

#include <cstdint>

namespace board {

// splitmix64: small, fast and, unlike std::rand, the same everywhere.
class Rng {
public:
  explicit Rng(std::uint64_t seed) : State(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (State += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  float Uniform() { return float(Next() >> 40) * (1.0f / 16777216.0f); }
  float Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }
  int Below(int n) { return int(Next() % std::uint64_t(n)); }

private:
  std::uint64_t State;
};

} // namespace board
