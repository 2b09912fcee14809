#pragma once
// A box on a scene object for pointer picking: `center` and `size` in the object's local
// units (scaled, rotated and moved with its transform, so a box under a rotated object is an
// oriented box in the world). Disabled colliders and colliders on inactive objects are not
// picked. Negative sizes count as their absolute value.
#include "engine/camera/Ray.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace eng {

class BoxCollider final : public Behaviour {
    ENG_OBJECT(BoxCollider, Behaviour)
public:
    Vector3 center{0.0f};
    Vector3 size{1.0f};

    static void Reflect(TypeBuilder<BoxCollider>& t);

    // Distance along `ray` (world units) to where it enters the box, false when it misses or
    // the box lies behind the origin. A ray starting inside hits at distance 0.
    bool Raycast(const Ray& ray, float maxDistance, float& distance) const;

    // Enabled colliders on active objects, in the order they were enabled.
    static const std::vector<BoxCollider*>& all();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
