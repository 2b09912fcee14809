#pragma once
#include "engine/render/DrawSource.h"
#include "engine/render/MeshLibrary.h"

namespace eng {

class Camera;
class MeshRenderer;
class Scene;

// Walks the active scene once per frame and fills the world's draw lists: the main camera
// (else the enabled camera of lowest depth) becomes the world camera, every enabled
// MeshRenderer on an active object of a layer the camera sees becomes a mesh draw at its
// transform, and those with a blob shadow get one on the ground (y = groundHeight) under
// their object. Meshes whose bounding sphere lies outside the camera's view are culled, and
// so are shadows outside it. A renderer's mesh name is looked up once (again after SetMesh)
// and kept as a MeshLibrary entry on the component. Without a camera only the clear colour
// and the interface are drawn. Renderers come from the scene's registry of them
// (Scene::TrackedComponents), so the walk visits renderers only, not every object; lists are
// reused: after the first frames it allocates nothing.
class SceneDrawSource final : public DrawSource {
public:
    explicit SceneDrawSource(Renderer& renderer) : meshes_(renderer) {}

    // Registers MeshRenderer for templates (idempotent).
    static void RegisterComponents();

    void Submit(Renderer& renderer, const Viewport& viewport) override;

    MeshLibrary& meshes() { return meshes_; }
    // The scene to draw; null (default) follows Scene::Instance().
    void SetScene(Scene* scene) { scene_ = scene; }

    // Lighting of the world camera.
    Vector3 lightDirection{-0.4f, -1.0f, 0.3f};
    Color lightColor{0.85f, 0.8f, 0.72f, 1.0f};
    Color skyAmbient{0.55f, 0.58f, 0.7f, 1.0f};
    Color groundAmbient{0.3f, 0.27f, 0.3f, 1.0f};
    float groundHeight = 0.0f;

    // Mesh draws submitted and meshes culled by the last Submit that found a scene.
    int lastDrawn() const { return drawn_; }
    int lastCulled() const { return culled_; }

private:
    MeshLibrary meshes_;
    Scene* scene_ = nullptr;
    int drawn_ = 0, culled_ = 0;
};

}  // namespace eng
