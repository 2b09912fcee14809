#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RenderTypes.h"

namespace eng {

// Draws a lit mesh at its object's transform. Templates name the mesh ("box", "rounded_box",
// "cylinder", "cone", "sphere", "capsule", "plane" or a name registered in the MeshLibrary)
// and its colour; characters set `blobShadow` to the radius of the soft shadow under them.
//     { "type": "MeshRenderer", "mesh": "capsule", "color": "#7FB069", "blobShadow": 0.4 }
// Drawn while `enabled` and the object is active in the hierarchy.
class MeshRenderer : public Component {
    ENG_OBJECT(MeshRenderer, Component)
public:
    std::string mesh = "box";
    Color color = Color::White();
    float blobShadow = 0.0f;  // radius in world units at scale 1; 0: no shadow
    float blobOpacity = 0.35f;
    bool enabled = true;

    // Resolved by the scene walker from `mesh` (and again whenever `mesh` changes).
    MeshHandle resolved = kNoMesh;
    std::string resolvedName;

    static void Reflect(TypeBuilder<MeshRenderer>& t) {
        t.Field("mesh", &MeshRenderer::mesh)
            .Field("color", &MeshRenderer::color)
            .Field("blobShadow", &MeshRenderer::blobShadow)
            .Field("blobOpacity", &MeshRenderer::blobOpacity)
            .Field("enabled", &MeshRenderer::enabled);
    }
};

}  // namespace eng
