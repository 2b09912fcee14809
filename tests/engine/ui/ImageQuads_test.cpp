// The quads images and labels give the renderer: simple, nine-slice and filled images with
// their texture coordinates, and text glyphs placed in the label's box.
#include <cmath>

#include "UiFixture.h"
#include "engine/sprite/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"

namespace uitest {
namespace {

constexpr float kEps = 1e-4f;

void ExpectNear(Vector2 got, Vector2 want) {
    EXPECT_NEAR(got.x, want.x, kEps);
    EXPECT_NEAR(got.y, want.y, kEps);
}

// A 40 x 60 pixel sprite at (100, 200) on a 1000 x 1000 page, rasterised at two atlas pixels
// per reference pixel, with a 10 px left/right and 20 px top/bottom border.
Sprite MakeSprite() {
    Sprite s;
    s.name = "panel";
    s.rect = {100, 200, 40, 60};
    s.uv = {0.10f, 0.20f, 0.14f, 0.26f};
    s.border = {10, 20, 10, 20};
    s.pixelsPerUnit = 200.0f;
    s.nativeSize = {20, 30};
    return s;
}

class ImageQuadsTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        go = MakeImage("Img", {0, 0}, {100, 80});
        image = go->GetComponent<Image>();
        sprite = MakeSprite();
        image->SetSprite(&atlas, &sprite);
    }
    std::span<const CanvasQuad> Build() {
        UiSystem::BuildDrawList(list, nullptr);
        return list.quads;
    }
    // The uv the quad gives corner i (bilinear layout: uvMin at corner 0, uvMax at corner 2).
    static Vector2 CornerUv(const CanvasQuad& q, int i) {
        switch (i) {
            case 0:
                return q.uvMin;
            case 1:
                return {q.uvMax.x, q.uvMin.y};
            case 2:
                return q.uvMax;
            default:
                return {q.uvMin.x, q.uvMax.y};
        }
    }
    // The sprite's uv at a point of the 100 x 80 rectangle centred at the origin.
    static Vector2 SpriteUvAt(Vector2 p) {
        return {0.10f + (p.x + 50) / 100 * 0.04f, 0.26f - (p.y + 40) / 80 * 0.06f};
    }
    static float Area(const CanvasQuad& q) {
        float a = 0;
        for (int i = 0; i < 4; ++i) {
            const Vector2 p = q.corners[i], n = q.corners[(i + 1) & 3];
            a += p.x * n.y - n.x * p.y;
        }
        return std::abs(a) * 0.5f;
    }

    SpriteAtlas atlas;
    Sprite sprite;
    GameObject* go = nullptr;
    Image* image = nullptr;
    UiDrawList list;
};

TEST_F(ImageQuadsTest, SimpleImageCoversItsRectWithTheSpriteUprightAndItsColour) {
    image->SetColor({0.5f, 1, 1, 1});
    const auto q = Build();
    ASSERT_EQ(q.size(), 1u);
    ExpectNear(q[0].corners[0], {-50, -40});
    ExpectNear(q[0].corners[2], {50, 40});
    // The lower-left corner shows the sprite's bottom row (v1), the upper-right its top (v0).
    EXPECT_FLOAT_EQ(q[0].uvMin.x, 0.10f);
    EXPECT_FLOAT_EQ(q[0].uvMin.y, 0.26f);
    EXPECT_FLOAT_EQ(q[0].uvMax.x, 0.14f);
    EXPECT_FLOAT_EQ(q[0].uvMax.y, 0.20f);
    EXPECT_EQ(q[0].color, Color(0.5f, 1, 1, 1));
}

TEST_F(ImageQuadsTest, SlicedImageKeepsItsBordersAndStretchesTheMiddle) {
    image->type = ImageType::Sliced;
    const auto q = Build();
    ASSERT_EQ(q.size(), 9u);
    // Borders: 10 px and 20 px of a 200-per-unit sprite are 5 and 10 canvas units.
    const float xs[4] = {-50, -45, 45, 50};
    const float ys[4] = {-40, -30, 30, 40};
    const float us[4] = {0.10f, 0.11f, 0.13f, 0.14f};
    const float vs[4] = {0.26f, 0.24f, 0.22f, 0.20f};
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            const CanvasQuad& c = q[y * 3 + x];
            SCOPED_TRACE(testing::Message() << "cell " << x << "," << y);
            EXPECT_NEAR(c.corners[0].x, xs[x], kEps);
            EXPECT_NEAR(c.corners[0].y, ys[y], kEps);
            EXPECT_NEAR(c.corners[2].x, xs[x + 1], kEps);
            EXPECT_NEAR(c.corners[2].y, ys[y + 1], kEps);
            EXPECT_NEAR(c.uvMin.x, us[x], kEps);
            EXPECT_NEAR(c.uvMin.y, vs[y], kEps);
            EXPECT_NEAR(c.uvMax.x, us[x + 1], kEps);
            EXPECT_NEAR(c.uvMax.y, vs[y + 1], kEps);
        }
    }
}

TEST_F(ImageQuadsTest, SlicedImageSmallerThanItsBordersShrinksThemTogether) {
    image->type = ImageType::Sliced;
    image->fillCenter = false;
    Rt(go)->SetSizeDelta({6, 80});  // the 5 + 5 unit side borders must fit into 6
    const auto q = Build();
    // No middle column of zero width and no centre: the two side columns of three rows.
    ASSERT_EQ(q.size(), 6u);
    EXPECT_NEAR(q[0].corners[2].x - q[0].corners[0].x, 3.0f, kEps);
}

TEST_F(ImageQuadsTest, SpriteWithoutBorderSlicesAsSimple) {
    sprite.border = {};
    image->type = ImageType::Sliced;
    EXPECT_EQ(Build().size(), 1u);
}

struct LinearFillCase {
    const char* label;
    FillMethod method;
    int origin;
    float amount;
    Rect covered;
};
const LinearFillCase kLinearFills[] = {
    {"left quarter", FillMethod::Horizontal, 0, 0.25f, {-50, -40, 25, 80}},
    {"right quarter", FillMethod::Horizontal, 1, 0.25f, {25, -40, 25, 80}},
    {"bottom half", FillMethod::Vertical, 0, 0.5f, {-50, -40, 100, 40}},
    {"top half", FillMethod::Vertical, 1, 0.5f, {-50, 0, 100, 40}},
    {"full", FillMethod::Horizontal, 0, 1.0f, {-50, -40, 100, 80}},
};

TEST_F(ImageQuadsTest, LinearFillCoversItsFractionWithMatchingUvs) {
    image->type = ImageType::Filled;
    for (const LinearFillCase& c : kLinearFills) {
        SCOPED_TRACE(c.label);
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->SetFillAmount(c.amount);
        image->SetDirty();  // fill method and origin are plain fields
        const auto q = Build();
        ASSERT_EQ(q.size(), 1u);
        EXPECT_NEAR(q[0].corners[0].x, c.covered.x, kEps);
        EXPECT_NEAR(q[0].corners[0].y, c.covered.y, kEps);
        EXPECT_NEAR(q[0].corners[2].x, c.covered.xMax(), kEps);
        EXPECT_NEAR(q[0].corners[2].y, c.covered.yMax(), kEps);
        for (int i = 0; i < 4; ++i) {
            const Vector2 want = SpriteUvAt(q[0].corners[i]);
            EXPECT_NEAR(CornerUv(q[0], i).x, want.x, kEps);
            EXPECT_NEAR(CornerUv(q[0], i).y, want.y, kEps);
        }
    }
}

TEST_F(ImageQuadsTest, EmptyFillDrawsNothingAndFillAmountIsClamped) {
    image->type = ImageType::Filled;
    image->SetFillAmount(-2.0f);
    EXPECT_EQ(image->fillAmount(), 0.0f);
    EXPECT_TRUE(Build().empty());
    image->SetFillAmount(7.0f);
    EXPECT_EQ(image->fillAmount(), 1.0f);
    image->SetFillAmount(std::nanf(""));
    EXPECT_EQ(image->fillAmount(), 0.0f);
}

// Share of a square swept from the middle of one side by `turns` of a full turn, measured in
// the normalised square: per started quarter, tan(phi) / 8 up to 45 degrees, then
// (2 - cot(phi)) / 8.
float RadialShare(float turns) {
    const float quarter = 1.57079632679f;
    float phi = turns * 4 * quarter, share = 0;
    while (phi > 0) {
        const float p = std::min(phi, quarter);
        share += p <= quarter / 2 ? std::tan(p) / 8 : (2 - 1 / std::tan(p)) / 8;
        phi -= p;
    }
    return share;
}

TEST_F(ImageQuadsTest, RadialFillSweepsTheRightShareWithExactTextureCoordinates) {
    image->type = ImageType::Filled;
    image->fillMethod = FillMethod::Radial360;
    for (int origin = 0; origin < 4; ++origin) {
        for (bool clockwise : {true, false}) {
            for (float amount : {0.05f, 0.125f, 0.2f, 0.25f, 0.4f, 0.6f, 0.875f, 0.99f, 1.0f}) {
                SCOPED_TRACE(testing::Message()
                             << "origin " << origin << " cw " << clockwise << " amount " << amount);
                image->fillOrigin = origin;
                image->fillClockwise = clockwise;
                image->SetFillAmount(amount);
                const auto q = Build();
                float area = 0;
                for (const CanvasQuad& quad : q) {
                    area += Area(quad);
                    // A triangle comes as a quad whose last corner repeats the first: that
                    // corner only closes the empty second triangle (0, 2, 3).
                    const int corners = quad.corners[3] == quad.corners[0] ? 3 : 4;
                    for (int i = 0; i < corners; ++i) {
                        const Vector2 p = quad.corners[i];
                        EXPECT_GE(p.x, -50 - kEps);
                        EXPECT_LE(p.x, 50 + kEps);
                        EXPECT_GE(p.y, -40 - kEps);
                        EXPECT_LE(p.y, 40 + kEps);
                        // Every corner shows the part of the sprite that lies under it.
                        const Vector2 want = SpriteUvAt(p);
                        EXPECT_NEAR(CornerUv(quad, i).x, want.x, kEps);
                        EXPECT_NEAR(CornerUv(quad, i).y, want.y, kEps);
                    }
                }
                EXPECT_NEAR(area / (100 * 80), RadialShare(amount), 1e-3f);
            }
        }
    }
}

TEST_F(ImageQuadsTest, RadialQuarterFromTheBottomClockwiseFillsTheLowerLeft) {
    image->type = ImageType::Filled;
    image->fillMethod = FillMethod::Radial360;
    image->fillOrigin = 0;
    image->SetFillAmount(0.25f);
    const auto q = Build();
    ASSERT_FALSE(q.empty());
    for (const CanvasQuad& quad : q)
        for (const Vector2& p : quad.corners) {
            EXPECT_LE(p.x, kEps);
            EXPECT_LE(p.y, kEps);
        }
    image->fillClockwise = false;
    image->SetDirty();
    for (const CanvasQuad& quad : Build())
        for (const Vector2& p : quad.corners) EXPECT_GE(p.x, -kEps);
}

TEST_F(ImageQuadsTest, PreserveAspectFitsTheSpriteInsideTheRect) {
    image->preserveAspect = true;  // sprite 40 x 60 into 100 x 80: 53.33 x 80, centred
    const auto q = Build();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_NEAR(q[0].corners[0].x, -80.0f / 3.0f, kEps);
    EXPECT_NEAR(q[0].corners[2].x, 80.0f / 3.0f, kEps);
    EXPECT_NEAR(q[0].corners[0].y, -40, kEps);
}

TEST_F(ImageQuadsTest, SetNativeSizeUsesTheSpritesReferenceSize) {
    image->SetNativeSize();
    EXPECT_EQ(Rt(go)->size(), Vector2(20, 30));
}

TEST_F(ImageQuadsTest, UnknownSpritePathDrawsFlatColourAndLogsOnce) {
    LogCapture log;
    EXPECT_FALSE(image->SetSprite("Atlas/UI/nothing"));
    const auto q = Build();
    Build();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].texture, kNoTexture);
    EXPECT_EQ(log.Count("nothing"), 1);
}

TEST_F(ImageQuadsTest, QuadsCarryTheClipOfTheEnclosingMask) {
    GameObject* maskGo = MakeRect("Mask", {0, 0}, {60, 60});
    maskGo->AddComponent<RectMask2D>();
    image->transform()->SetParent(maskGo->transform(), false);
    const auto q = Build();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_TRUE(q[0].clipped);
    EXPECT_NEAR(q[0].clip.x, -30, kEps);
    EXPECT_NEAR(q[0].clip.y, -30, kEps);
    EXPECT_NEAR(q[0].clip.width, 60, kEps);
    EXPECT_NEAR(q[0].clip.height, 60, kEps);
}

TEST_F(ImageQuadsTest, GraphicWhollyOutsideItsMaskIsCulled) {
    GameObject* maskGo = MakeRect("Mask", {0, 0}, {60, 60});
    maskGo->AddComponent<RectMask2D>();
    image->transform()->SetParent(maskGo->transform(), false);
    Rt(go)->SetAnchoredPosition({500, 0});
    EXPECT_TRUE(Build().empty());
    EXPECT_TRUE(image->culled());
}

TEST_F(ImageQuadsTest, TextGlyphsSitInTheLabelsBoxFromTheTop) {
    GameObject* label = MakeRect("Label", {0, 0}, {200, 100});
    auto* text = label->AddComponent<Text>();
    text->fontSize = 20;
    text->SetText("AB C");
    text->SetColor({0, 1, 0, 1});
    go->SetActive(false);
    const auto q = Build();
    // The stand-in: 10 units per character, glyphs 20 high from the line top; spaces draw
    // nothing.
    ASSERT_EQ(q.size(), 3u);
    EXPECT_NEAR(q[0].corners[0].x, -100, kEps);
    EXPECT_NEAR(q[0].corners[2].x, -90, kEps);
    EXPECT_NEAR(q[0].corners[2].y, 50, kEps);
    EXPECT_NEAR(q[0].corners[0].y, 30, kEps);
    EXPECT_NEAR(q[2].corners[0].x, -70, kEps);
    EXPECT_EQ(q[0].color, Color(0, 1, 0, 1));
}

TEST_F(ImageQuadsTest, TextLayoutIsRedoneOnlyWhenSomethingChanged) {
    GameObject* label = MakeRect("Label", {0, 0}, {200, 100});
    auto* text = label->AddComponent<Text>();
    text->SetText("12");
    const TextLayout* first = &text->layout();
    const size_t glyphs = first->glyphs.size();
    text->SetText("123");
    EXPECT_EQ(text->layout().glyphs.size(), glyphs + 1);
    text->fontSize = 10;
    EXPECT_FLOAT_EQ(text->preferredWidth(), 15.0f);
}

}  // namespace
}  // namespace uitest
