#include "scene/CameraViewMgr.h"

#include <algorithm>
#include <utility>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/EventSystem.h"

using eng::Input;
using eng::Vector2;
using eng::Vector3;

namespace {

// -1: the primary pointer (the mouse, or the first finger).
constexpr int kPrimaryPointer = -1;

bool IsPinchEdge(eng::TouchPhase phase) {
    return phase == eng::TouchPhase::Began || phase == eng::TouchPhase::Ended ||
           phase == eng::TouchPhase::Canceled;
}

}  // namespace

void CameraViewMgr::Init() {}
void CameraViewMgr::InitMsg() {}
void CameraViewMgr::ClearMsg() {}
void CameraViewMgr::Clear() {}

void CameraViewMgr::SetCamera(eng::Transform* root, eng::Camera* camera, const Vector3& minPos,
                              const Vector3& maxPos) {
    // The previous rig's glide and zoom must not keep moving it or keep input dead here.
    tweenerMove.Kill();
    tweenerZoom_.Kill();
    cameraRoot = root;
    m_camera = camera;
    min = minPos;
    max = maxPos;
    // Limits given the wrong way round would make the clamp meaningless and the pan run
    // backwards; take them as the rectangle they span.
    if (min.x > max.x || min.z > max.z) {
        eng::Log::Errorf("CameraViewMgr: pan limits reversed (min {},{} max {},{}), swapped", min.x,
                         min.z, max.x, max.z);
        if (min.x > max.x) std::swap(min.x, max.x);
        if (min.z > max.z) std::swap(min.z, max.z);
    }
    if (root) root->SetLocalPosition(Vector3(0.0f));
    if (camera) camera->fieldOfView = CAMERA_DEFAULT_FIELDOFVIEW;
    lastPos = Vector3(0.0f);
    speed = (max.x - min.x) / static_cast<float>(eng::Screen::width());
    if (press_ == Press::Panning) press_ = Press::Baseline;
    pinchBaseline_ = false;
}

bool CameraViewMgr::IsInputBlocked() const {
    return inputBlocker_ && inputBlocker_();
}

bool CameraViewMgr::InputLive() const {
    return cameraRoot && !tweenerMove.IsActive() && !IsInputBlocked();
}

void CameraViewMgr::OnUpdate() {
    TrackPress();
    if (!InputLive()) {
        // A drag held through the dead spell pans from where the root then is, and a pinch
        // takes a fresh baseline, so nothing jumps when input comes back.
        if (press_ == Press::Panning) press_ = Press::Baseline;
        pinchBaseline_ = false;
        return;
    }
    Pan();
    ScaleViewMobile();
    ScaleViewPC();
}

void CameraViewMgr::TrackPress() {
    // Watched even while input is dead, so a press that began on the interface (or during a
    // glide) is known for what it is when input comes back.
    if (Input::GetMouseButtonDown(0)) {
        press_ = eng::EventSystem::Instance().IsPointerOverGameObject(kPrimaryPointer)
                     ? Press::OnUi
                     : Press::Baseline;
    } else if (!Input::GetMouseButton(0)) {
        press_ = Press::None;
    }
}

void CameraViewMgr::Pan() {
    if (press_ != Press::Baseline && press_ != Press::Panning) return;
    eng::Transform* root = cameraRoot;
    const Vector2 pointer(Input::mousePosition());
    if (press_ == Press::Baseline) {
        firstInput = pointer;
        lastPos = root->localPosition();
        press_ = Press::Panning;
    }
    const Vector2 delta = (pointer - firstInput) * speed;
    root->SetLocalPosition({std::clamp(lastPos.x - delta.x, min.x, max.x), lastPos.y,
                            std::clamp(lastPos.z - delta.y, min.z, max.z)});
    if (glm::length(delta) > kDragHintDistance && dragHint_) dragHint_();
}

void CameraViewMgr::ScaleViewMobile() {
    const int count = Input::touchCount();
    if (count < 2) {
        pinchBaseline_ = false;
        return;
    }
    const eng::Touch t1 = Input::GetTouch(0);
    const eng::Touch t2 = Input::GetTouch(1);
    bool renew = !pinchBaseline_;
    for (int i = 0; i < count && !renew; ++i) renew = IsPinchEdge(Input::GetTouch(i).phase);
    if (renew) {
        lastTouch1 = t1;
        lastTouch2 = t2;
        pinchBaseline_ = true;
        return;
    }
    const float before = glm::length(lastTouch1.position - lastTouch2.position);
    const float now = glm::length(t1.position - t2.position);
    // Fingers closer than at the baseline widen the view; as far or farther narrow it.
    ChangeOrthSize(before - now > 0);
}

void CameraViewMgr::ScaleViewPC() {
    // The wheel over a window scrolls the window, not the world.
    if (eng::EventSystem::Instance().IsPointerOverGameObject(kPrimaryPointer)) return;
    const float wheel = Input::GetAxis("Mouse ScrollWheel");
    if (wheel < 0) {
        ChangeOrthSize(true);
    } else if (wheel > 0) {
        ChangeOrthSize(false);
    }
}

void CameraViewMgr::ChangeOrthSize(bool add) {
    eng::Camera* camera = m_camera;
    if (!camera) return;
    const float step = add ? CAMERA_FIELDOFVIEW_SPEED : -CAMERA_FIELDOFVIEW_SPEED;
    const float target =
        std::clamp(camera->fieldOfView + step, CAMERA_MIN_FIELDOFVIEW, CAMERA_MAX_FIELDOFVIEW);
    // The new step starts from wherever the previous one has brought the view.
    tweenerZoom_.Kill();
    tweenerZoom_ = eng::Tweens().FieldOfView(camera, target, CAMERA_CHANGE_TIME).SetLink(this);
}

void CameraViewMgr::SetTarget(const Vector3& pos) {
    eng::Transform* root = cameraRoot;
    if (!root) return;
    // The limits are local positions beside the root, so the target is taken into that space.
    eng::Transform* parent = root->parent();
    const Vector3 local = parent ? parent->InverseTransformPoint(pos) : pos;
    lastPos = {std::clamp(local.x, min.x, max.x), local.y, std::clamp(local.z, min.z, max.z)};
    tweenerMove.Kill();
    tweenerMove = eng::Tweens()
                      .LocalMove(root, lastPos, kGlideTime)
                      .SetLink(this)
                      .OnComplete({this, &CameraViewMgr::OnGlideDone});
}

void CameraViewMgr::OnGlideDone() {
    tweenerMove = {};
}

Vector3 CameraViewMgr::GetCameraForward() const {
    if (const eng::Camera* camera = m_camera) return camera->forward();
    return {0.0f, 0.0f, 1.0f};
}

bool CameraViewMgr::WorldToScreen(const Vector3& world, Vector2& screen) const {
    const eng::Camera* camera = m_camera;
    if (!camera) return false;
    const Vector3 p = camera->WorldToScreenPoint(world);
    if (p.z <= 0.0f) return false;
    screen = {p.x, p.y};
    return true;
}
