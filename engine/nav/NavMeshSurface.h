#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

// Marks a box of its object as walkable floor for NavMesh::BuildFromScene: the upward faces
// of the box (`center` and `size` in the object's local space, turned and scaled with the
// object) become floor. A world template puts one on its ground (and on raised walkable
// parts); objects that are inactive when the mesh is built do not count.
class NavMeshSurface : public Component {
    ENG_OBJECT(NavMeshSurface, Component)
public:
    Vector3 center{0.0f};
    Vector3 size{1.0f, 0.0f, 1.0f};  // a flat plane by default

    static void Reflect(TypeBuilder<NavMeshSurface>& t) {
        t.Field("center", &NavMeshSurface::center).Field("size", &NavMeshSurface::size);
    }
};

}  // namespace eng
