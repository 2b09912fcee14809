#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

// Marks a box of its object as an obstacle for NavMesh::BuildFromScene: agents walk around
// it, keeping their radius from it. `center` and `size` are in the object's local space and
// turn and scale with the object. Stations, counters and walls carry one. Obstacles are baked
// into the mesh: moving one changes nothing until the mesh is built again.
class NavMeshObstacle : public Component {
    ENG_OBJECT(NavMeshObstacle, Component)
public:
    Vector3 center{0.0f};
    Vector3 size{1.0f};

    static void Reflect(TypeBuilder<NavMeshObstacle>& t) {
        t.Field("center", &NavMeshObstacle::center).Field("size", &NavMeshObstacle::size);
    }
};

}  // namespace eng
