#include "scene/CameraViewMgr.h"

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/Transform.h"

void CameraViewMgr::SetCamera(eng::Transform* root, eng::Camera* camera, const eng::Vector3& _min,
                              const eng::Vector3& _max) {
    tweenerMove.Kill();
    tweenerMove = {};
    tweenerZoom_.Kill();
    tweenerZoom_ = {};
    cameraRoot = root;
    m_camera = root ? camera : nullptr;
    min = _min;
    max = _max;
    if (cameraRoot) cameraRoot->SetLocalPosition(eng::Vector3(0.0f));
    if (m_camera) m_camera->fieldOfView = CAMERA_DEFAULT_FIELDOFVIEW;
    const int width = eng::Screen::width();
    speed = width > 0 ? (max.x - min.x) / static_cast<float>(width) : 0.0f;
    lastPos = eng::Vector3(0.0f);
}

void CameraViewMgr::OnUpdate() {
    // TODO(4.5 Frame update): nothing while tweenerMove runs, without cameraRoot, or while
    // IsInputBlocked(); pointer down (not over the interface, else dragOnUi_ for this drag):
    // firstInput, lastPos = root local position; held: delta = (pointer - firstInput) x speed,
    // root local = (clamp(lastPos.x - delta.x), lastPos.y, clamp(lastPos.z - delta.y)); delta
    // longer than 1: dragHint_(); then ScaleViewMobile(), then ScaleViewPC().
}

eng::Vector3 CameraViewMgr::GetCameraForward() const {
    return m_camera ? m_camera->forward() : eng::Vector3(0, 0, 1);
}

void CameraViewMgr::SetTarget(const eng::Vector3& pos) {
    // TODO(4.5 Glide): lastPos = (clamp(pos.x, min.x, max.x), pos.y, clamp(pos.z, min.z,
    // max.z)); tweenerMove = Tweens().Move(cameraRoot, lastPos, kGlideTime), OnGlideDone on
    // completion.
    (void)pos;
}

void CameraViewMgr::ChangeOrthSize(bool add) {
    // TODO(4.5 Zoom step): target = clamp(fieldOfView +/- CAMERA_FIELDOFVIEW_SPEED, 18, 40);
    // tweenerZoom_ killed and replaced by Tweens().FieldOfView(m_camera, target,
    // CAMERA_CHANGE_TIME).
    (void)add;
}

void CameraViewMgr::ScaleViewMobile() {
    // TODO(4.5 Pinch): fewer than two touches: nothing; any touch Began/Ended/Canceled: the
    // baseline lastTouch1/lastTouch2 renews; else ChangeOrthSize(before - now > 0).
}

void CameraViewMgr::ScaleViewPC() {
    // TODO(4.5 ScaleViewPC): Input::GetAxis("Mouse ScrollWheel"): < 0 ChangeOrthSize(true),
    // > 0 ChangeOrthSize(false).
}

bool CameraViewMgr::IsInputBlocked() const {
    return inputBlocker_.bound() && inputBlocker_();
}

void CameraViewMgr::OnGlideDone() {
    // TODO(4.5 Glide step 2): tweenerMove = none.
}
