// gg-prefab-view: loads one scene template by resource path ("Cashier/Cashier",
// "World/World_100", "Prefab/Particle/FxEarn"), places it in a scene with the engine's light
// and a camera, optionally sets animator parameters and triggers, advances the given game
// time and writes a screenshot (offscreen when there is no display), or shows it in a window.
//
//   gg-prefab-view Cashier/Cashier --set Walk=true --time 0.4 --screenshot walk.png
//   gg-prefab-view World/World_100 --screenshot world.png
//
// The camera is the template's own "CameraView/Root/Camera" when it has one, else a
// three-quarter view from the front that frames the template's bounds (--yaw, --pitch,
// --distance change it). Frames are fixed 1/60 s steps, so the same arguments always give
// the same picture.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/platform/App.h"
#include "engine/platform/EngineSystems.h"
#include "engine/platform/WindowOptions.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/EffectDrawSource.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneDrawSource.h"
#include "engine/render/Screenshot.h"
#include "engine/render/UiDrawSource.h"
#include "engine/render/gles/GlesRenderer.h"
#include "engine/render/text/FontTextEngine.h"
#include "engine/res/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSprites.h"
#include "framework/FrameworkComponents.h"
#include "framework/LocalAssetMgr.h"

// The scene's behaviours (workers, customers, eyes) are known to templates once the scene
// layer registers them; without it their components are skipped (logged) and only the
// looks and animations show.
#if __has_include("scene/SceneComponents.h")
#include "scene/SceneComponents.h"
#define GG_PREFAB_VIEW_SCENE_COMPONENTS 1
#endif

namespace {

using eng::Vector3;

struct Options {
    std::string path;
    std::string screenshot;
    std::string window = "720x960";
    std::vector<std::string> sets;
    std::vector<std::string> triggers;
    std::vector<std::string> shows;  // child paths shown before the first frame (held items)
    std::string play;
    float time = 0.0f;
    float yaw = 30.0f;
    float pitch = 28.0f;
    float distance = 0.0f;  // 0: framed from the bounds
    bool noGround = false;
    std::string contentRoot;  // empty: the build's content folder
};

// The template's world-space bounds: the unit primitives of its visible mesh renderers and the
// rectangles of its world canvases (an order bubble, a progress bar).
bool MeshBounds(eng::GameObject& root, Vector3& lo, Vector3& hi) {
    std::vector<eng::MeshRenderer*> renderers;
    root.GetComponentsInChildren(renderers);
    bool any = false;
    std::vector<eng::Canvas*> canvases;
    root.GetComponentsInChildren(canvases);
    for (eng::Canvas* c : canvases) {
        auto* rect = dynamic_cast<eng::RectTransform*>(c->gameObject()->transform());
        if (!rect || c->renderMode != eng::RenderMode::WorldSpace) continue;
        Vector3 corners[4];
        rect->GetWorldCorners(corners);
        for (const Vector3& p : corners) {
            lo = any ? glm::min(lo, p) : p;
            hi = any ? glm::max(hi, p) : p;
            any = true;
        }
    }
    for (eng::MeshRenderer* r : renderers) {
        if (!r->enabled) continue;
        const eng::Matrix4& m = r->gameObject()->transform()->localToWorldMatrix();
        for (int i = 0; i < 8; ++i) {
            const Vector3 corner((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f,
                                 (i & 4) ? 0.5f : -0.5f);
            const Vector3 p = Vector3(m * eng::Vector4(corner, 1.0f));
            lo = any ? glm::min(lo, p) : p;
            hi = any ? glm::max(hi, p) : p;
            any = true;
        }
    }
    return any;
}

// Every animator of the tree that knows `name` gets `value` in the parameter's own kind.
int SetParameter(const std::vector<eng::Animator*>& animators, const std::string& name,
                 const std::string& value, bool trigger) {
    int hits = 0;
    for (eng::Animator* a : animators) {
        const eng::AnimatorController* c = a->controller();
        if (!c) continue;
        const int i = c->FindParameter(name);
        if (i < 0) continue;
        ++hits;
        switch (c->parameters[i].type) {
            case eng::AnimatorParameterType::Trigger:
                a->SetTrigger(name);
                break;
            case eng::AnimatorParameterType::Bool:
                a->SetBool(name, trigger || value == "true" || value == "1");
                break;
            case eng::AnimatorParameterType::Int:
                a->SetInteger(name, std::atoi(value.c_str()));
                break;
            case eng::AnimatorParameterType::Float:
                a->SetFloat(name, static_cast<float>(std::atof(value.c_str())));
                break;
        }
    }
    if (hits == 0) eng::Log::Warningf("PrefabView: no animator has a parameter '{}'", name);
    return hits;
}

// A plain ground disc under a character or effect, so its shadow and feet read.
void AddGround(eng::Scene& scene, const Vector3& lo, const Vector3& hi) {
    eng::GameObject* ground = scene.CreateGameObject("viewer ground");
    const float size = std::max({hi.x - lo.x, hi.z - lo.z, 1.0f}) * 3.0f;
    ground->transform()->SetPosition({(lo.x + hi.x) * 0.5f, -0.001f, (lo.z + hi.z) * 0.5f});
    ground->transform()->SetLocalScale({size, 1.0f, size});
    auto* mesh = ground->AddComponent<eng::MeshRenderer>();
    mesh->SetMesh("plane");
    mesh->color = eng::Color::FromRgb(0x3B3F58);
}

// A camera looking at the bounds' centre from `yaw` degrees around the front (+z) and
// `pitch` degrees above, at `distance` (0: far enough for the bounds to fill most of the view).
void AddFramingCamera(eng::Scene& scene, const Options& o, const Vector3& lo, const Vector3& hi) {
    const Vector3 centre = (lo + hi) * 0.5f;
    const float radius = std::max(glm::length(hi - lo) * 0.5f, 0.25f);
    constexpr float kFov = 35.0f;
    const float distance =
        o.distance > 0 ? o.distance : radius / std::sin(glm::radians(kFov * 0.5f)) * 1.05f;
    const float yaw = glm::radians(o.yaw), pitch = glm::radians(o.pitch);
    const Vector3 dir(std::sin(yaw) * std::cos(pitch), std::sin(pitch),
                      std::cos(yaw) * std::cos(pitch));
    eng::GameObject* eye = scene.CreateGameObject("viewer camera");
    eye->transform()->SetPosition(centre + dir * distance);
    eye->transform()->SetForward(-dir);
    auto* camera = eye->AddComponent<eng::Camera>();
    camera->fieldOfView = kFov;
    camera->nearClipPlane = 0.05f;
    camera->isMainCamera = true;
}

std::string ResolveTemplatePath(const std::string& path) {
    if (path.rfind("Prefab/", 0) == 0) return path;
    if (eng::Resources::Resolve("Prefab/" + path, ".json")) return "Prefab/" + path;
    return path;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Gravegrill template viewer"};
    Options o;
    cli.add_option("template", o.path, "resource path, e.g. Cashier/Cashier or World/World_100")
        ->required();
    cli.add_option("--screenshot", o.screenshot,
                   "write a PNG and quit (offscreen without display)");
    cli.add_option("--set", o.sets, "animator parameter NAME=VALUE (bool, int or float)");
    cli.add_option("--trigger", o.triggers, "animator trigger to set");
    cli.add_option("--show", o.shows, "child path to show (a knife, a carried item)");
    cli.add_option("--play", o.play, "jump every animator that has this state into it");
    cli.add_option("--time", o.time, "seconds of game time to advance before the picture");
    cli.add_option("--yaw", o.yaw, "degrees around the template from its front (default 30)");
    cli.add_option("--pitch", o.pitch, "degrees above the horizon (default 28)");
    cli.add_option("--distance", o.distance, "camera distance (default: framed)");
    cli.add_flag("--no-ground", o.noGround, "no ground disc under a template without a camera");
    cli.add_option("--window", o.window, "picture size WxH (default 720x960)");
    cli.add_option("--content", o.contentRoot, "content root (default: the build's content)");
    CLI11_PARSE(cli, argc, argv);

    eng::WindowOptions wo;
    wo.title = "Gravegrill prefab view: " + o.path;
    if (const auto size = eng::ParseWindowSize(o.window)) {
        wo.width = size->width;
        wo.height = size->height;
    }
    wo.allowOffscreen = !o.screenshot.empty();
    wo.hidden = !o.screenshot.empty();
    auto window = eng::SdlWindow::Open(wo);
    if (!window) return 1;
    auto renderer = eng::GlesRenderer::Create();
    if (!renderer) return 1;
    const eng::Viewport vp = window->DrawableSize();

    // Fixed steps at the picture's size: the game time advanced is exactly --time.
    eng::AppConfig config;
    config.appName = "gg-prefab-view";
    config.headless = true;
    config.seed = 1;
    int exitCode = 0;
    {
        eng::App app(config, std::make_unique<eng::HeadlessPlatform>(eng::Vector2(
                                 static_cast<float>(vp.width), static_cast<float>(vp.height))));
        eng::InstallEngineSystems(app);
        RegisterFrameworkComponents();
#ifdef GG_PREFAB_VIEW_SCENE_COMPONENTS
        RegisterSceneComponents();
#endif
        eng::FontTextEngine text;
        eng::Text::SetDefaultEngine(&text);
        eng::SceneDrawSource scene(*renderer);
        eng::UiDrawSource ui(*renderer, &text);
        eng::EffectDrawSource effects(&ui.textures());
        ui.SetEffects(&effects);

        if (!o.contentRoot.empty()) eng::Resources::SetContentRoot(o.contentRoot);
        // Images and effects name their sprites "Atlas/UI/<name>": the atlas must be known.
        if (const eng::SpriteAtlas* atlas = LocalAssetMgr::Instance().LoadAtlas("UI"))
            eng::UiSprites::Register("UI", atlas);
        const std::string path = ResolveTemplatePath(o.path);
        eng::GameObject* root = eng::Resources::InstantiateTemplate(path, app.scene());
        if (!root) {
            eng::Log::Errorf("PrefabView: no template at '{}'", path);
            exitCode = 1;
        } else {
            Vector3 lo(-0.5f), hi(0.5f);
            MeshBounds(*root, lo, hi);
            eng::Transform* own = root->transform()->Find("CameraView/Root/Camera");
            eng::Camera* camera = own ? own->gameObject()->GetComponent<eng::Camera>() : nullptr;
            if (camera) {
                camera->isMainCamera = true;
            } else {
                if (!o.noGround) AddGround(app.scene(), lo, hi);
                AddFramingCamera(app.scene(), o, lo, hi);
            }
            for (const std::string& p : o.shows) {
                if (eng::Transform* child = root->transform()->Find(p))
                    child->gameObject()->SetActive(true);
                else
                    eng::Log::Warningf("PrefabView: no child '{}' to show", p);
            }
            app.Frame();  // Start runs; animators bind to their defaults
            std::vector<eng::Animator*> animators;
            root->GetComponentsInChildren(animators, true);
            if (!o.play.empty())
                for (eng::Animator* a : animators)
                    if (a->controller() && a->controller()->FindState(o.play) >= 0) a->Play(o.play);
            for (const std::string& s : o.sets) {
                const size_t eq = s.find('=');
                SetParameter(animators, s.substr(0, eq),
                             eq == std::string::npos ? "true" : s.substr(eq + 1), false);
            }
            for (const std::string& t : o.triggers) SetParameter(animators, t, "", true);
            const int frames = static_cast<int>(std::lround(o.time / eng::App::kHeadlessStep));
            for (int i = 0; i < frames; ++i) app.Frame();

            // World canvases (order bubbles, bars, income texts) face the camera, as the game
            // turns them.
            if (eng::Camera* eye = eng::Camera::main()) {
                std::vector<eng::Canvas*> canvases;
                root->GetComponentsInChildren(canvases, true);
                for (eng::Canvas* c : canvases)
                    if (c->renderMode == eng::RenderMode::WorldSpace)
                        c->gameObject()->transform()->SetForward(eye->forward());
            }
            bool running = true;
            eng::PlatformEventQueue events;
            while (running) {
                renderer->BeginFrame(vp);
                scene.Submit(*renderer, vp);
                effects.Submit(*renderer, vp);
                ui.Submit(*renderer, vp);
                renderer->EndFrame();
                if (!o.screenshot.empty()) {
                    if (!eng::SaveScreenshot(*renderer, o.screenshot)) exitCode = 1;
                    break;
                }
                window->Present();
                events.Clear();
                window->PollEvents(events);
                for (const eng::PlatformEvent& e : events.events())
                    if (e.type == eng::PlatformEventType::Quit ||
                        e.type == eng::PlatformEventType::Back)
                        running = false;
                window->WaitForNextFrame(false);
                app.Frame();
            }
        }
        eng::Text::SetDefaultEngine(nullptr);
        eng::UninstallEngineSystems(app);
    }
    return exitCode;
}
