#include "engine/core/Random.h"

namespace eng {

void Random::InitState(uint32_t seed) {
    // Seed expansion with the Mersenne Twister's initialisation multiplier, so nearby seeds
    // give unrelated sequences and no seed gives the all-zero state.
    x_ = seed;
    y_ = x_ * 1812433253u + 1;
    z_ = y_ * 1812433253u + 1;
    w_ = z_ * 1812433253u + 1;
}

uint32_t Random::NextUInt() {
    const uint32_t t = x_ ^ (x_ << 11);
    x_ = y_;
    y_ = z_;
    z_ = w_;
    w_ = w_ ^ (w_ >> 19) ^ t ^ (t >> 8);
    return w_;
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    return static_cast<int>(min + static_cast<int64_t>(NextUInt() % span));
}

float Random::Value() {
    // 23 bits over [0, 2^23 - 1] / (2^23 - 1): exactly 0 and exactly 1 are reachable.
    return static_cast<float>(NextUInt() & 0x7FFFFFu) / static_cast<float>(0x7FFFFF);
}

float Random::Range(float min, float max) {
    const float t = Value();
    return min + (max - min) * t;
}

Random& Random::Shared() {
    static Random shared(1);
    return shared;
}

}  // namespace eng
