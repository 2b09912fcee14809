#include "scene/ResLayoutProxy.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "scene/ChildPath.h"

namespace {
// Far beyond any real layout; stops a marker pair with a tiny offset from counting forever.
constexpr int kMaxCells = 4096;

// How many of first, first + step, first + 2 step, ... do not pass `last` (step > 0).
int CountSteps(float first, float last, float step) {
    if (!(step > 0.0f)) return first <= last ? 1 : 0;
    int n = 0;
    for (float v = first; v <= last && n < kMaxCells; v += step) ++n;
    return n;
}
}  // namespace

ResLayoutProxy::ResLayoutProxy(eng::GameObject* itemGO, const eng::Vector3& offset)
    : ItemGO(itemGO), productOffset(offset) {
    eng::Transform* tr = itemGO ? itemGO->transform() : nullptr;
    startPoint = FindChildLogged(tr, "start", "ResLayoutProxy");
    endPoint = FindChildLogged(tr, "end", "ResLayoutProxy");
    CountProductPosCount();
}

void ResLayoutProxy::CountProductPosCount() {
    const eng::Vector3 start = startPoint ? startPoint->localPosition() : eng::Vector3(0.0f);
    const eng::Vector3 end = endPoint ? endPoint->localPosition() : eng::Vector3(0.0f);
    colCount = CountSteps(start.x, end.x, productOffset.x);
    // Rows run towards -z: count start.z, start.z - offset.z, ... while >= end.z.
    rowCount = CountSteps(-start.z, -end.z, productOffset.z);
    layerCount = rowCount * colCount;
}

eng::Vector3 ResLayoutProxy::GetPos(int count) const {
    const eng::Vector3 start = startPoint ? startPoint->localPosition() : eng::Vector3(0.0f);
    if (count <= 0 || layerCount <= 0) return start;
    const int layer = count / layerCount;
    const int a = count % layerCount;
    const int row = a / colCount;
    const int col = a % colCount;
    return start + eng::Vector3(productOffset.x * static_cast<float>(col),
                                productOffset.y * static_cast<float>(layer),
                                -productOffset.z * static_cast<float>(row));
}
