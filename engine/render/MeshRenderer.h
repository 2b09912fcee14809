#pragma once
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RenderTypes.h"

namespace eng {

// Draws a lit mesh at its object's transform. Templates name the mesh ("box", "rounded_box",
// "cylinder", "cone", "sphere", "capsule", "plane" or a name registered in the MeshLibrary)
// and its colour; characters set `blobShadow` to the radius of the soft shadow under them.
//     { "type": "MeshRenderer", "mesh": "capsule", "color": "#7FB069", "blobShadow": 0.4 }
// Drawn while `enabled`, the object is active in the hierarchy, its layer is in the camera's
// culling mask and its mesh's bounding sphere is in the camera's view.
class MeshRenderer : public Component {
    ENG_OBJECT(MeshRenderer, Component)
public:
    Color color = Color::White();
    float blobShadow = 0.0f;  // radius in world units at scale 1; 0: no shadow
    float blobOpacity = 0.35f;
    bool enabled = true;

    const std::string& mesh() const { return mesh_; }
    // The scene walker looks the name up once after each change, not every frame.
    void SetMesh(std::string_view name) {
        if (name == mesh_) return;
        mesh_ = name;
        meshEntry_ = 0;
    }

    void OnLoaded() override { meshEntry_ = 0; }

    static void Reflect(TypeBuilder<MeshRenderer>& t) {
        t.Field("mesh", &MeshRenderer::mesh_)
            .Field("color", &MeshRenderer::color)
            .Field("blobShadow", &MeshRenderer::blobShadow)
            .Field("blobOpacity", &MeshRenderer::blobOpacity)
            .Field("enabled", &MeshRenderer::enabled);
    }

private:
    friend class SceneDrawSource;
    std::string mesh_ = "box";
    // The walker's MeshLibrary entry for mesh_ (0: not looked up since the last change), and
    // which library it came from.
    uint32_t meshEntry_ = 0;
    uint32_t meshLibrary_ = 0;
};

}  // namespace eng
