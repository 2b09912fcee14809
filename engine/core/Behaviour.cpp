/*
 * Switches a behaviour on or off and, only on a real change, has its object's scene refresh it.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace eng {

void Behaviour::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    Transform::NoteStructureChange();
    GameObject* go = gameObject();
    if (go && go->scene()) go->scene()->RefreshBehaviour(this);
}

}  // namespace eng
