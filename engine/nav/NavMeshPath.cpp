/*
 * Adds up the distances between neighbouring corners; fewer than two give 0.
 */
#include "engine/nav/NavMeshPath.h"

namespace eng {

float NavMeshPath::Length() const {
    float total = 0.0f;
    for (int i = 1; i < count_; ++i) total += glm::distance(corners_[i - 1], corners_[i]);
    return total;
}

}  // namespace eng
