#pragma once
// A grid of places laid out between the layout object's children "start" and "end" (local
// positions): a row fills along +x from start to end, the next row lies one row depth towards
// -z, and a full grid repeats one layer height higher. Used for the workers' places. A layout
// whose markers give no column or no row has no defined places; GetPos then returns the start
// marker's position for every index (and a missing marker counts as the origin), never a
// division by zero.
#include "engine/core/Math.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

class ResLayoutProxy {
public:
    // Finds "start" and "end" under `itemGO` (a missing one is logged), takes `offset` as the
    // cell size (x: column width, y: layer height, z: row depth) and counts the places.
    ResLayoutProxy(eng::GameObject* itemGO, const eng::Vector3& offset = {0.45f, 0.75f, 0.45f});

    // colCount: how many x = start.x, start.x + offset.x, ... are <= end.x; rowCount: how many
    // z = start.z, start.z - offset.z, ... are >= end.z; layerCount = rowCount x colCount.
    void CountProductPosCount();
    // Position of place `count` in the layout object's own frame (where its markers sit):
    // start for count <= 0, else start + (offset.x x col, offset.y x layer, -offset.z x row)
    // with layer = count / layerCount, a = count mod layerCount, row = a / colCount,
    // col = a mod colCount.
    eng::Vector3 GetPos(int count) const;

    eng::GameObject* ItemGO = nullptr;
    eng::Transform* startPoint = nullptr;
    eng::Transform* endPoint = nullptr;
    int rowCount = 0;
    int colCount = 0;
    int layerCount = 0;
    eng::Vector3 productOffset{0.45f, 0.75f, 0.45f};
};
