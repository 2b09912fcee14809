#pragma once
// One star of a station panel's step row: shown for every level step the line has, lit for
// every step already reached. The colour is written only when it changes, so a panel that
// refreshes on every coin change does not mark its canvas for nothing.
#include "engine/core/Math.h"

namespace eng {
class GameObject;
class Image;
}  // namespace eng

class StepStarView {
public:
    static constexpr const char* kLitColor = "#D7FAFF";
    static constexpr const char* kUnlitColor = "#4D535E";

    // Keeps the star's object, its image and the image's current colour.
    explicit StepStarView(eng::GameObject* itemGO);

    // Shows the star (the line has a step for it).
    void SetData();
    // Hides the star (the line has fewer steps than the panel has stars).
    void ClearData();
    // Lit or unlit colour.
    void Show(bool show);

    eng::GameObject* ItemGO = nullptr;
    eng::Image* imgStar = nullptr;
    eng::Color curColor;
};
