#include "engine/render/SceneDrawSource.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/camera/Camera.h"

#include <glm/gtc/matrix_transform.hpp>
#include "engine/render/MeshRenderer.h"

namespace eng {

void SceneDrawSource::RegisterComponents() {
    ComponentRegistry::Register<Camera>();
    ComponentRegistry::Register<MeshRenderer>();
}

void SceneDrawSource::Submit(Renderer& renderer, const Viewport& viewport) {
    Scene* scene = scene_ ? scene_ : Scene::Active();
    if (!scene) return;
    // FindObjectsOfType lists components on active objects only.
    scene->FindObjectsOfType(cameras_);
    const Camera* camera = nullptr;
    for (const Camera* c : cameras_)
        if (c->enabled() && (!camera || c->depth < camera->depth)) camera = c;
    if (!camera) return;

    CameraView view;
    // The renderer takes GL's eye space (looking down -z); the camera's space looks down +z.
    // Mirroring z in both matrices keeps their product, and so every pixel, the same.
    const Matrix4 flipZ = glm::scale(Matrix4(1.0f), Vector3(1.0f, 1.0f, -1.0f));
    view.view = flipZ * camera->worldToCameraMatrix();
    const float aspect =
        viewport.height > 0 ? static_cast<float>(viewport.width) / viewport.height : 1.0f;
    view.projection = camera->projectionMatrix(aspect) * flipZ;
    view.clearColor = camera->backgroundColor;
    view.lightDirection = lightDirection;
    view.lightColor = lightColor;
    view.skyAmbient = skyAmbient;
    view.groundAmbient = groundAmbient;
    renderer.SetCamera(view);

    scene->FindObjectsOfType(renderers_);
    for (MeshRenderer* r : renderers_) {
        if (!r->enabled) continue;
        if (r->resolvedName != r->mesh) {
            r->resolved = meshes_.Find(r->mesh);
            r->resolvedName = r->mesh;
        }
        if (r->resolved == kNoMesh) continue;
        const Transform* t = r->transform();
        MeshDraw d;
        d.mesh = r->resolved;
        d.world = t->localToWorldMatrix();
        d.color = r->color;
        renderer.SubmitMesh(d);
        if (r->blobShadow > 0.0f) {
            const Vector3 p = t->position();
            const Vector3 s = t->lossyScale();
            const float scale = std::max(std::abs(s.x), std::abs(s.z));
            renderer.SubmitBlobShadow(
                {{p.x, groundHeight, p.z}, r->blobShadow * scale, r->blobOpacity});
        }
    }
}

}  // namespace eng
