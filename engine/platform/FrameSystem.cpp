/*
 * Maps a frame phase to its enumerator's name as fixed text, so a phase can be printed without a
 * table kept elsewhere.
 */
#include "engine/platform/FrameSystem.h"

namespace eng {

// The switch has no default, so a compiler that checks enum switches can point out a phase added
// without a name. The returned literals live as long as the program, and the caller frees nothing.
const char* FramePhaseName(FramePhase phase) {
    switch (phase) {
        case FramePhase::Input:
            return "Input";
        case FramePhase::Time:
            return "Time";
        case FramePhase::Start:
            return "Start";
        case FramePhase::PointerDispatch:
            return "PointerDispatch";
        case FramePhase::Update:
            return "Update";
        case FramePhase::Routines:
            return "Routines";
        case FramePhase::Tweens:
            return "Tweens";
        case FramePhase::Navigation:
            return "Navigation";
        case FramePhase::Animation:
            return "Animation";
        case FramePhase::LateUpdate:
            return "LateUpdate";
        case FramePhase::Particles:
            return "Particles";
        case FramePhase::Render:
            return "Render";
        case FramePhase::EndOfFrameRoutines:
            return "EndOfFrameRoutines";
        case FramePhase::Destroy:
            return "Destroy";
        case FramePhase::Count:
            break;
    }
    // Count ends up here, as does a number cast to the enum from outside its range, so the result
    // is printable and not null.
    return "?";
}

}  // namespace eng
