#pragma once
// One place at the counter where a customer stands and waits; taken when a customer is spawned
// for it and freed when that customer's order is complete.
#include "engine/core/Math.h"

class CustomerPoint {
public:
    explicit CustomerPoint(const eng::Vector3& worldPos) : worldPos(worldPos) {}

    void Use() { inUse = true; }
    void Reset() { inUse = false; }

    eng::Vector3 worldPos;
    bool inUse = false;
};
