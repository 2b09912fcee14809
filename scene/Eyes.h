#pragma once
// Blinking eyes of a character: a behaviour that, for the character's life, waits 3 or 4 whole
// seconds, sets the eye animator's (child "eyes") int "idleNum" to a random 2..12, waits 1
// second, sets it back to 0, and repeats. The loop runs on the behaviour's own frames, so a
// hidden character pauses it. RefreshEye puts the eyes "eyes/eye/eyeL" and "eyes/eye/eyeR"
// back in symmetric places (an animation event may call it).
#include "engine/core/Behaviour.h"

namespace eng {
class Animator;
class Transform;
}  // namespace eng

class Eyes : public eng::Behaviour {
    ENG_OBJECT(Eyes, eng::Behaviour)
public:
    // The first call records eyeOffset (|local x| of eyeL) and eyeScale (its local x scale);
    // every call puts eyeL at -eyeOffset and eyeR at +eyeOffset in x (y, z kept), both at the
    // uniform scale eyeScale. Missing eyes: nothing.
    void RefreshEye();

    float eyeOffset = 0.2f;
    float eyeScale = 1;
    eng::Animator* ani = nullptr;
    eng::Transform* eyeL = nullptr;
    eng::Transform* eyeR = nullptr;

protected:
    void Start() override;
    void Update() override;

private:
    float timer_ = 0;        // seconds left in the current wait
    bool eyesShut_ = false;  // in the 1-second phase
    bool recorded_ = false;  // eyeOffset and eyeScale taken from the model
};
