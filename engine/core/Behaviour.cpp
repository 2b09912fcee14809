#include "engine/core/Behaviour.h"

#include "engine/core/Scene.h"

namespace eng {

void Behaviour::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    GameObject* go = gameObject();
    if (go && go->scene()) go->scene()->RefreshBehaviour(this);
}

}  // namespace eng
