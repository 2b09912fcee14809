/*
 * Follows an SVG file on its way to straight-alpha RGBA pixels: picture size, colours, failures,
 * and the pixel steps around them. PremultipliedToStraight and BleedColourIntoTransparent are
 * driven with tiny hand-made buffers, so their arithmetic can be checked exactly, while Rasterise
 * runs on the fixture files. Rasterise answers through its return value, the image it fills and
 * the log, and the failure test checks all three.
 */
#include "tools/atlas/pack/SvgRasteriser.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "engine/log/Log.h"

namespace {

const std::string kData = GG_TEST_DATA_DIR;

// The channels are int rather than uint8_t, so they compare and print as numbers, not characters.
struct Rgba {
    int r, g, b, a;
};

Rgba PixelAt(const atlas::RgbaImage& img, int x, int y) {
    const uint8_t* p = img.At(x, y);
    return {p[0], p[1], p[2], p[3]};
}

TEST(SvgRasteriser, PremultipliedCairoPixelsBecomeStraightRgba) {
    struct Case {
        uint32_t argb;  // cairo word: alpha in the top byte, colour premultiplied
        Rgba want;
    } cases[] = {
        {0xFFFF0000u, {255, 0, 0, 255}},  // opaque red
        {0xFF123456u, {0x12, 0x34, 0x56, 255}},
        {0x80800000u, {255, 0, 0, 128}},    // half-transparent full red
        {0x40002040u, {0, 128, 255, 64}},   // 0x20 * 255 / 0x40 = 127.5 -> 128
        {0x00000000u, {0, 0, 0, 0}},        // fully transparent
        {0x01010101u, {255, 255, 255, 1}},  // faintest white
    };
    for (const Case& c : cases) {
        uint8_t src[4];
        // On a little-endian machine 0xFF123456 lies in memory as 56 34 12 FF, so the conversion
        // has to read whole words and not assume a byte order.
        std::memcpy(src, &c.argb, 4);  // native byte order, as cairo stores it
        atlas::RgbaImage out;
        // Straight colour is the premultiplied one * 255 / alpha. For 0x80800000 that is 128 * 255
        // / 128 = 255, so half-transparent red gets its full red back.
        atlas::SvgRasteriser::PremultipliedToStraight(src, 1, 1, 4, out);
        const Rgba got = PixelAt(out, 0, 0);
        EXPECT_EQ(got.r, c.want.r) << std::hex << c.argb;
        EXPECT_EQ(got.g, c.want.g) << std::hex << c.argb;
        EXPECT_EQ(got.b, c.want.b) << std::hex << c.argb;
        EXPECT_EQ(got.a, c.want.a) << std::hex << c.argb;
    }
}

TEST(SvgRasteriser, StrideLongerThanTheRowIsHonoured) {
    // Two rows of one pixel each, rows 8 bytes apart; the bytes in between are junk.
    uint32_t words[4] = {0xFF00FF00u, 0xDEADBEEFu, 0xFF0000FFu, 0xDEADBEEFu};
    atlas::RgbaImage out;
    // A stride of 8 puts the second row at words[2], the blue pixel. Stepping by the row's own 4
    // bytes would land on the junk in words[1].
    atlas::SvgRasteriser::PremultipliedToStraight(reinterpret_cast<const uint8_t*>(words), 1, 2, 8,
                                                  out);
    EXPECT_EQ(PixelAt(out, 0, 0).g, 255);
    EXPECT_EQ(PixelAt(out, 0, 1).b, 255);
    EXPECT_EQ(PixelAt(out, 0, 1).g, 0);
}

TEST(SvgRasteriser, SvgSizeTimesScaleGivesThePictureSize) {
    struct Case {
        const char* file;
        float scale;
        int w, h;
    } cases[] = {
        {"good/red_square.svg", 1.0f, 24, 16},
        {"good/red_square.svg", 2.0f, 48, 32},
        {"good/red_square.svg", 0.5f, 12, 8},
        {"good/panel.svg", 1.0f, 32, 40},  // viewBox only
    };
    for (const Case& c : cases) {
        atlas::RgbaImage img;
        ASSERT_TRUE(atlas::SvgRasteriser::Rasterise(kData + "/" + c.file, c.scale, 4096, img))
            << c.file;
        EXPECT_EQ(img.width, c.w) << c.file << " x" << c.scale;
        EXPECT_EQ(img.height, c.h) << c.file << " x" << c.scale;
    }
}

TEST(SvgRasteriser, ColoursComeOutAsAuthored) {
    atlas::RgbaImage red, blue;
    ASSERT_TRUE(atlas::SvgRasteriser::Rasterise(kData + "/good/red_square.svg", 1.0f, 4096, red));
    for (int y = 0; y < red.height; ++y)
        for (int x = 0; x < red.width; ++x) {
            const Rgba p = PixelAt(red, x, y);
            // Every pixel is checked, so a blended or transparent edge would fail as well.
            ASSERT_TRUE(p.r == 255 && p.g == 0 && p.b == 0 && p.a == 255) << x << "," << y;
        }
    ASSERT_TRUE(atlas::SvgRasteriser::Rasterise(kData + "/good/half_blue.svg", 1.0f, 4096, blue));
    const Rgba p = PixelAt(blue, 10, 10);
    EXPECT_EQ(p.r, 0);
    EXPECT_EQ(p.g, 0);
    EXPECT_EQ(p.b, 255);  // straight alpha keeps the full colour
    EXPECT_NEAR(p.a, 128, 1);
}

TEST(SvgRasteriser, BrokenOrUnsizedOrOversizedSvgIsLoggedAndGivesNothing) {
    struct Case {
        std::string file;
        int maxSide;
    } cases[] = {
        {"broken/not_xml.svg", 4096},
        {"broken/no_size.svg", 4096},
        {"broken/missing_file.svg", 4096},
        {"good/red_square.svg", 20},  // 24 px wide
    };
    for (const Case& c : cases) {
        eng::LogCapture log;
        atlas::RgbaImage img;
        // Starts with a size and pixels so that the checks below prove a failure clears the image,
        // not merely that it was never filled.
        img.Resize(3, 3);
        EXPECT_FALSE(atlas::SvgRasteriser::Rasterise(kData + "/" + c.file, 1.0f, c.maxSide, img))
            << c.file;
        EXPECT_EQ(img.width, 0);
        EXPECT_TRUE(img.pixels.empty());
        // Exactly one error has to name the file, so the one who reads the log can tell which SVG
        // to mend.
        EXPECT_EQ(log.Count(eng::LogLevel::Error, c.file), 1) << c.file;
    }
}

TEST(SvgRasteriser, TransparentPixelsTakeTheirNeighboursColourButStayTransparent) {
    // 5 x 1: one opaque green pixel at the left, then transparent black.
    atlas::RgbaImage img;
    img.Resize(5, 1);
    uint8_t* g = img.At(0, 0);
    g[1] = 200;
    g[3] = 255;
    // Each pass carries colour one pixel further: the first fills x = 1, the second x = 2. A pass
    // that reused what it had just written would run on to x = 3, which the check for 0 there
    // would catch.
    atlas::SvgRasteriser::BleedColourIntoTransparent(img, 2);
    EXPECT_EQ(PixelAt(img, 1, 0).g, 200);
    EXPECT_EQ(PixelAt(img, 2, 0).g, 200);
    EXPECT_EQ(PixelAt(img, 3, 0).g, 0);  // beyond two passes
    // Alpha has to stay 0, or the bleed would become a visible fringe.
    for (int x = 1; x < 5; ++x) EXPECT_EQ(PixelAt(img, x, 0).a, 0) << x;
    EXPECT_EQ(PixelAt(img, 0, 0).a, 255);
}

}  // namespace
