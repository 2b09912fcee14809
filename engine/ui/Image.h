#pragma once
// A sprite (or a flat colour without one) drawn over the object's rectangle.
//   Simple   the sprite stretched over the rectangle (fitted inside it, about the pivot, with
//            preserveAspect);
//   Sliced   nine-slice: the sprite's border keeps its size (scaled down together when the
//            rectangle is smaller than both borders), the edges and centre stretch; a sprite
//            without a border draws as Simple;
//   Filled   only fillAmount (0..1) of the sprite: Horizontal from the left (origin 0) or right
//            (1), Vertical from the bottom (0) or top (1), Radial360 sweeping around the centre
//            from the bottom (origin 0), right (1), top (2) or left (3), clockwise or not.
// In templates the mode is "imageType" ("type" names the component there).
// The sprite is given directly or named "Atlas/UI/coin" (UiSprites); a name that does not
// resolve draws as flat colour and is logged once per name.
#include <string>
#include <string_view>

#include "engine/render/RenderTypes.h"
#include "engine/ui/Graphic.h"

namespace eng {

class SpriteAtlas;
struct Sprite;

enum class ImageType : uint8_t { Simple, Sliced, Filled };
enum class FillMethod : uint8_t { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
    ENG_OBJECT(Image, Graphic)
public:
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool fillCenter = true;  // sliced: draw the middle part
    bool preserveAspect = false;

    static void Reflect(TypeBuilder<Image>& t);

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float v);  // clamped to [0, 1]; NaN gives 0

    // The sprite now (re-resolved when its atlas was reloaded), or null.
    const Sprite* sprite();
    const SpriteAtlas* atlas();
    void SetSprite(const SpriteAtlas* atlas, const Sprite* sprite);
    // By path; false (sprite cleared, logged) when it does not resolve. "" clears.
    bool SetSprite(std::string_view path);
    const std::string& spritePath() const { return spritePath_; }

    // Sizes the rectangle to the sprite's native size (reference pixels).
    void SetNativeSize();

    float preferredWidth() override;
    float preferredHeight() override;
    void PopulateQuads(UiQuadWriter& writer) override;

private:
    void Resolve();
    void AddSimple(UiQuadWriter& w, const Rect& r, TextureHandle tex);
    void AddSliced(UiQuadWriter& w, const Rect& r, TextureHandle tex);
    void AddFilled(UiQuadWriter& w, const Rect& r, TextureHandle tex);
    void AddRadial(UiQuadWriter& w, const Rect& r, TextureHandle tex);

    float fillAmount_ = 1.0f;
    std::string spritePath_;  // the name as written in templates ("sprite")
    std::string spriteName_;  // name inside the atlas, for re-resolving after a reload
    const SpriteAtlas* atlas_ = nullptr;
    const Sprite* sprite_ = nullptr;
    uint32_t revision_ = 0;
    bool resolved_ = false;  // spritePath_ has been looked up
    bool direct_ = false;    // given as atlas + sprite, not by path
};

}  // namespace eng
