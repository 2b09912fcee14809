#include "engine/render/SceneDrawSource.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace eng {

void SceneDrawSource::RegisterComponents() {
    ComponentRegistry::Register<MeshRenderer>();
}

void SceneDrawSource::Submit(Renderer& renderer, const Viewport& viewport) {
    Scene* scene = scene_ ? scene_ : Scene::Instance();
    if (!scene) return;
    // The main camera, else the enabled camera of lowest depth.
    const Camera* camera = Camera::main();
    if (!camera && !Camera::allCameras().empty()) camera = Camera::allCameras().front();
    if (!camera) return;

    CameraView view;
    (void)viewport;  // the camera's aspect follows Screen, which the platform keeps in step
    view.view = camera->worldToCameraMatrix();
    view.projection = camera->projectionMatrix();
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
