#pragma once
// The world camera's control. A scene singleton driven every frame by the start-up behaviour
// (after the boosts' check, before the world view); it moves the camera rig's root, never the
// camera itself, and keeps the root inside the world's pan limits in x and z. One finger (or
// the left mouse button) drags the floor along from where the drag began; two fingers pinch
// the field of view in 2-degree steps between 18 and 40; the mouse wheel zooms by the same
// steps; SetTarget glides the root to a station. A drag that starts on the interface never
// pans, and the wheel does nothing over the interface. Input is dead during a glide, while a
// tip window blocks the camera, and while no world has bound its rig (then every frame does
// nothing). A drag held through a dead spell pans again from where the root is when input
// comes back, so the view never jumps.
//
// The interface tells the camera two things, installed when it starts:
//   SetInputBlocker(query)  asked every frame: true while a tip window is open (the window
//                           manager's open tip list is not empty). Unset: never blocked.
//   SetDragHint(callback)   called on every frame of a drag longer than one world unit (the
//                           main screen dismisses its drag hint). Unset: nothing is called.
// Both must stay callable for as long as they are installed (bind them to objects that live
// for the whole run, or install an empty delegate to remove them).
#include "engine/core/Delegate.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "framework/SingletonMonoBehavior.h"

namespace eng {
class Camera;
class Transform;
}  // namespace eng

class CameraViewMgr : public SingletonMonoBehavior<CameraViewMgr> {
    ENG_OBJECT(CameraViewMgr, SingletonMonoBehavior<CameraViewMgr>)
public:
    static constexpr float CAMERA_FIELDOFVIEW_SPEED = 2.0f;  // degrees per zoom step
    static constexpr float CAMERA_CHANGE_TIME = 0.25f;       // seconds per zoom tween
    static constexpr float kGlideTime = 0.5f;                // seconds of a SetTarget glide
    // A drag longer than this (world units) dismisses the main screen's drag hint.
    static constexpr float kDragHintDistance = 1.0f;

    // Once, from the start-up sequence, before the world view is built; changes nothing.
    void Init();
    void InitMsg();
    void ClearMsg();
    void Clear();

    // Binds a world's rig: root (its local position reset to 0), camera (field of view 33),
    // pan limits `min`/`max` (local positions beside the root; only x and z are used) and
    // speed = (max.x - min.x) / screen width in pixels. A running glide or zoom of the previous
    // rig is stopped and a drag in progress starts afresh. A null root unbinds the control.
    void SetCamera(eng::Transform* root, eng::Camera* camera, const eng::Vector3& min,
                   const eng::Vector3& max);
    // Every frame: the drag pan from where the drag began (root = lastPos - delta, clamped),
    // then the pinch zoom, then the wheel zoom.
    void OnUpdate();
    // The camera's forward direction, or (0, 0, 1) without a camera. What faces the viewer
    // (income texts, bars, bubbles, panels) turns this way.
    eng::Vector3 GetCameraForward() const;
    // Glides the root to the world point `pos`, clamped to the limits in x and z, in 0.5 s;
    // input is ignored until it ends. A newer glide replaces a running one. No root: nothing.
    void SetTarget(const eng::Vector3& pos);
    // One zoom step: `add` widens (+2 degrees), else narrows (-2), clamped to 18..40, tweened
    // over 0.25 s from the current field of view. No camera: nothing.
    void ChangeOrthSize(bool add = true);
    // The pinch: a zoom step per frame while two touches move or rest; the baseline renews
    // whenever a touch begins, ends or is cancelled.
    void ScaleViewMobile();
    // The mouse wheel: negative widens, positive narrows, 0 nothing (always 0 on a phone).
    void ScaleViewPC();

    // Installed by the interface (see the class comment).
    void SetInputBlocker(const eng::Delegate<bool()>& isBlocked) { inputBlocker_ = isBlocked; }
    void SetDragHint(const eng::Delegate<void()>& checkDrag) { dragHint_ = checkDrag; }
    // Whether a tip window blocks the camera now.
    bool IsInputBlocked() const;
    // Whether a glide is running (input is ignored meanwhile).
    bool IsGliding() const { return tweenerMove.IsActive(); }

    // The world camera's mapping of a world point to screen pixels (origin lower-left), for
    // taps aimed at scene objects. False without a camera or when the point is behind it.
    bool WorldToScreen(const eng::Vector3& world, eng::Vector2& screen) const;

    eng::Ref<eng::Transform> cameraRoot;
    eng::Ref<eng::Camera> m_camera;
    eng::Vector3 min{0.0f};
    eng::Vector3 max{0.0f};
    eng::Vector3 lastPos{0.0f};
    eng::Vector2 firstInput{0.0f};
    float speed = 0;
    float CAMERA_DEFAULT_FIELDOFVIEW = 33;
    float CAMERA_MAX_FIELDOFVIEW = 40;
    float CAMERA_MIN_FIELDOFVIEW = 18;
    eng::Touch lastTouch1{};
    eng::Touch lastTouch2{};
    eng::Tween tweenerMove;

private:
    // What the camera makes of the primary pointer's current press.
    enum class Press : uint8_t {
        None,      // no press
        OnUi,      // began over the interface: never pans
        Baseline,  // pans once the drag's start point and root position are taken
        Panning,   // pans from firstInput / lastPos
    };

    bool InputLive() const;
    void TrackPress();
    void Pan();
    // The glide's completion: input comes back.
    void OnGlideDone();

    eng::Delegate<bool()> inputBlocker_;
    eng::Delegate<void()> dragHint_;
    eng::Tween tweenerZoom_;
    Press press_ = Press::None;
    bool pinchBaseline_ = false;  // lastTouch1/2 belong to the pinch in progress
};
