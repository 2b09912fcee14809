#pragma once
// A half-line in world units: origin and unit direction. Cameras make them from screen
// points; colliders intersect them.
#include "engine/core/Math.h"

namespace eng {

struct Ray {
    Vector3 origin{0.0f};
    Vector3 direction{0.0f, 0.0f, 1.0f};  // unit length
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace eng
