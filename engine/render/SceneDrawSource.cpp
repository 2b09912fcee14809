#include "engine/render/SceneDrawSource.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Frustum.h"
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
    drawn_ = culled_ = 0;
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

    const Frustum frustum = Frustum::FromMatrix(view.projection * view.view);
    const int mask = camera->cullingMask;
    // The scene's registry of renderers: no scan of every object and component each frame.
    for (Component* c : scene->TrackedComponents<MeshRenderer>()) {
        auto* r = static_cast<MeshRenderer*>(c);
        if (!r->enabled) continue;
        const GameObject* go = r->gameObject();
        if (!go->activeInHierarchy() || go->isDestroying()) continue;
        const int layer = go->layer();
        if (layer >= 0 && layer < 32 && !(mask & (1 << layer))) continue;
        if (r->meshEntry_ == 0 || r->meshLibrary_ != meshes_.stamp()) {
            r->meshEntry_ = meshes_.Resolve(r->mesh_);
            r->meshLibrary_ = meshes_.stamp();
        }
        const MeshLibrary::Entry& mesh = meshes_.entry(r->meshEntry_);
        if (mesh.mesh == kNoMesh) continue;
        const Transform* t = go->transform();
        const Matrix4 world = t->localToWorldMatrix();
        const BoundingSphere bounds = mesh.bounds.Transformed(world);
        if (frustum.IntersectsSphere(bounds.center, bounds.radius)) {
            MeshDraw d;
            d.mesh = mesh.mesh;
            d.world = world;
            d.color = r->color;
            renderer.SubmitMesh(d);
            ++drawn_;
        } else {
            ++culled_;
        }
        if (r->blobShadow > 0.0f) {
            // The shadow is tested on its own: an object above the view can still have its
            // shadow on the visible floor.
            const Vector3 p = t->position();
            const Vector3 s = t->lossyScale();
            const float radius = r->blobShadow * std::max(std::abs(s.x), std::abs(s.z));
            const Vector3 center(p.x, groundHeight, p.z);
            if (frustum.IntersectsSphere(center, radius))
                renderer.SubmitBlobShadow({center, radius, r->blobOpacity});
        }
    }
}

}  // namespace eng
