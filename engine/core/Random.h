#pragma once
// Seeded, deterministic pseudo-random numbers (xorshift128). The same seed always gives the
// same sequence on every platform. The app seeds Shared() from --seed.
#include <cstdint>

namespace eng {

class Random {
public:
    explicit Random(uint32_t seed = 1) { InitState(seed); }

    void InitState(uint32_t seed);
    // Integer in [min, max); min when max <= min.
    int Range(int min, int maxExclusive);
    // Float in [min, max] (both ends reachable); works with min > max too.
    float Range(float min, float max);
    // Float in [0, 1], both ends inclusive.
    float Value();
    uint32_t NextUInt();

    // The engine-wide generator the game uses.
    static Random& Shared();

private:
    uint32_t x_ = 0, y_ = 0, z_ = 0, w_ = 0;
};

}  // namespace eng
