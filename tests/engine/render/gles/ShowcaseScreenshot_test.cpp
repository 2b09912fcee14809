// Structural checks of the showcase's screenshots (written by `gg-showcase <scene>
// --screenshot` in the showcase.* ctest fixtures, see showcase.cmake): not blank, and the
// expected colours where each screen's layout puts them. Never pixel-exact. Outside those
// fixtures (GG_SHOWCASE_DIR unset) the checks skip.
#include <stb/stb_image.h>

#include <cstdlib>
#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace {

struct Image {
    int w = 0, h = 0;
    unsigned char* px = nullptr;
    ~Image() { stbi_image_free(px); }
    // Image coordinates as fractions of the size, y down from the top.
    const unsigned char* At(float fx, float fy) const {
        const int x = std::min(w - 1, std::max(0, int(fx * w)));
        const int y = std::min(h - 1, std::max(0, int(fy * h)));
        return px + (static_cast<size_t>(y) * w + x) * 4;
    }
    // Fraction of pixels in the region whose colour passes `test`.
    double Share(float x0, float y0, float x1, float y1,
                 const std::function<bool(int, int, int)>& test) const {
        int n = 0, hit = 0;
        for (int y = int(y0 * h); y < int(y1 * h); ++y)
            for (int x = int(x0 * w); x < int(x1 * w); ++x) {
                const unsigned char* p = px + (static_cast<size_t>(y) * w + x) * 4;
                ++n;
                hit += test(p[0], p[1], p[2]);
            }
        return n ? double(hit) / n : 0.0;
    }
};

bool Load(const char* scene, Image& img) {
    const char* dir = std::getenv("GG_SHOWCASE_DIR");
    if (!dir) return false;
    const std::string path = std::string(dir) + "/showcase_" + scene + ".png";
    int n = 0;
    img.px = stbi_load(path.c_str(), &img.w, &img.h, &n, 4);
    EXPECT_NE(img.px, nullptr) << "no screenshot at " << path;
    return img.px != nullptr;
}

bool Near(int r, int g, int b, unsigned rgb, int tol) {
    return std::abs(r - int(rgb >> 16)) <= tol && std::abs(g - int((rgb >> 8) & 0xFF)) <= tol &&
           std::abs(b - int(rgb & 0xFF)) <= tol;
}

#define LOAD_OR_SKIP(scene, img)                                                         \
    Image img;                                                                           \
    if (!std::getenv("GG_SHOWCASE_DIR")) GTEST_SKIP() << "runs in the showcase fixture"; \
    ASSERT_TRUE(Load(scene, img));

TEST(ShowcaseScreenshot, MeshesShowThePrimitivesOnTheFloorUnderTheNightSky) {
    LOAD_OR_SKIP("meshes", img);
    ASSERT_EQ(img.w, 540);
    ASSERT_EQ(img.h, 960);
    // Sky in the top corners.
    EXPECT_TRUE(Near(img.At(0.02f, 0.02f)[0], img.At(0.02f, 0.02f)[1], img.At(0.02f, 0.02f)[2],
                     0x1E2235, 4));
    // The floor's blue-grey tiles fill much of the middle band.
    const double floor = img.Share(0.1f, 0.3f, 0.9f, 0.75f, [](int r, int g, int b) {
        return b > r + 10 && b > g + 8 && r > 40 && r < 140;
    });
    EXPECT_GT(floor, 0.3);
    // Palette colours where the layout puts them: the green cone on the left, the orange
    // ember cylinder on the right, the gold sphere in the middle.
    auto green = [](int r, int g, int b) { return g > 120 && g > r + 30 && g > b + 40; };
    auto orange = [](int r, int g, int b) { return r > 180 && g > 60 && g < 150 && b < 80; };
    auto gold = [](int r, int g, int b) { return r > 180 && g > 150 && b < 90; };
    EXPECT_GT(img.Share(0.0f, 0.3f, 0.4f, 0.7f, green), 0.01);
    EXPECT_LT(img.Share(0.6f, 0.3f, 1.0f, 0.48f, green), 0.002);  // above the panel
    EXPECT_GT(img.Share(0.6f, 0.25f, 1.0f, 0.5f, orange), 0.01);
    EXPECT_GT(img.Share(0.35f, 0.35f, 0.65f, 0.6f, gold), 0.02);
}

TEST(ShowcaseScreenshot, UiShowsCoinBarPanelsAndButtonsInTheirPlaces) {
    LOAD_OR_SKIP("ui", img);
    // Gold coin at the top-left, the cream panel in the upper middle, green buy buttons in
    // the panel's lower half, the blue bottom bar across the bottom.
    auto gold = [](int r, int g, int b) { return r > 200 && g > 150 && b < 100; };
    auto cream = [](int r, int g, int b) { return r > 235 && g > 225 && b > 200; };
    auto buy = [](int r, int g, int b) { return g > 150 && g > r + 40 && g > b + 30; };
    auto blue = [](int r, int, int b) { return b > 180 && b > r + 60; };
    EXPECT_GT(img.Share(0.0f, 0.0f, 0.15f, 0.07f, gold), 0.15);
    EXPECT_GT(img.Share(0.1f, 0.2f, 0.75f, 0.5f, cream), 0.3);
    EXPECT_GT(img.Share(0.05f, 0.42f, 0.4f, 0.5f, buy), 0.3);
    EXPECT_GT(img.Share(0.0f, 0.92f, 1.0f, 0.98f, blue), 0.3);
    EXPECT_LT(img.Share(0.0f, 0.0f, 0.15f, 0.07f, blue), 0.02);
}

TEST(ShowcaseScreenshot, TextHasInkOnEveryLanguagesRow) {
    LOAD_OR_SKIP("text", img);
    auto ink = [](int r, int g, int b) { return r > 200 && g > 190 && b > 170; };
    for (int row = 0; row < 15; ++row) {
        const float top = row / 15.0f, bottom = (row + 1) / 15.0f;
        const double share = img.Share(0.02f, top + (bottom - top) * 0.35f, 0.9f, bottom, ink);
        EXPECT_GT(share, 0.02) << "row " << row << " has no text";
        EXPECT_LT(share, 0.5) << "row " << row << " is a solid block, not text";
    }
}

}  // namespace
