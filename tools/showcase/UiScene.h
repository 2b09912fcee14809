#pragma once
#include <memory>
#include <string_view>

#include "ShowcaseScene.h"
#include "engine/core/Scene.h"
#include "engine/render/UiDrawSource.h"
#include "engine/render/text/FontTextEngine.h"
#include "engine/sprite/SpriteAtlas.h"

namespace eng {
class GameObject;
class Image;
class Text;
}  // namespace eng

namespace showcase {

// An interface screen with every widget kind the game uses, built with the interface
// toolkit from the UI sprite atlas and drawn through the UiDrawSource: simple, sliced and
// filled (horizontal and radial) images, buttons in their states, labels in several colours
// and sizes, a masked scroll view laid out by a vertical layout group, toggles, stars,
// badges, a faded canvas group, the tutorial finger.
class UiScene final : public ShowcaseScene {
public:
    ~UiScene() override;
    bool Load(eng::Renderer& renderer) override;
    void Draw(eng::Renderer& renderer, const eng::Viewport& viewport, float time) override;

private:
    // Boxes are given in 540 x 960 portrait points from the lower-left corner (half the
    // 1080 x 1920 reference) and become centred rect transforms under `parent`.
    eng::GameObject* Box(std::string_view name, float x, float y, float w, float h,
                         eng::GameObject* parent = nullptr);
    eng::Image* Img(std::string_view sprite, float x, float y, float w, float h,
                    eng::GameObject* parent = nullptr, bool sliced = false);
    eng::Text* Label(std::string_view text, float x, float y, float w, float h, float size,
                     eng::Color color, bool bold = true, eng::GameObject* parent = nullptr);
    void Build();

    eng::Scene scene_;
    eng::SpriteAtlas atlas_;
    std::unique_ptr<eng::FontTextEngine> text_;
    std::unique_ptr<eng::UiDrawSource> ui_;
    eng::GameObject* canvas_ = nullptr;
    eng::Image* radial_ = nullptr;
};

}  // namespace showcase
