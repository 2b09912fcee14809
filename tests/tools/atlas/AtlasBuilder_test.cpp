/*
 * Runs the atlas builder on folders of SVG fixtures and reads the result back through the engine's
 * own SpriteAtlas, so what is written is checked by what loads it. Each build writes into a folder
 * that FreshDir has just emptied, with Options supplying the paths and the output name. A
 * LogCapture is opened before the build, so expected complaints can be counted beside the figures
 * in the returned AtlasReport. The last test gives Compose a hand-made packing and needs no files.
 */
#include "tools/atlas/pack/AtlasBuilder.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/sprite/SpriteAtlas.h"

namespace {

namespace fs = std::filesystem;

// The tests write nothing of their own in here; the one that needs another mix of files copies
// them into a FreshDir.
const fs::path kData = GG_TEST_DATA_DIR;

// Emptying the folder first keeps files of an earlier run from satisfying a Load or an exists
// check. A folder that is not there yet is no error for remove_all, while a real failure throws
// and fails the test. Use a different name in each test, or tests running in parallel would delete
// each other's output.
fs::path FreshDir(const std::string& name) {
    const fs::path dir = fs::path(GG_BINARY_DIR) / "atlas_builder_test" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// A file that cannot be opened gives an empty string, so two missing files would compare equal;
// the byte comparison therefore asserts first that the PNG is not empty.
std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Fields not set here keep their AtlasOptions defaults; tests change padding or scale on the
// result. The name is repeated in the paths the tests load and look for, so both must change
// together.
atlas::AtlasOptions Options(const fs::path& in, const fs::path& out) {
    atlas::AtlasOptions o;
    o.inputDir = in.string();
    o.outputDir = out.string();
    o.name = "Fixture";
    return o;
}

TEST(AtlasBuilder, WritesAnIndexTheEngineLoadsWithBordersAndAliases) {
    const fs::path out = FreshDir("good");
    eng::LogCapture log;
    const atlas::AtlasReport report = atlas::AtlasBuilder::Build(Options(kData / "good", out));
    ASSERT_TRUE(report.written);
    EXPECT_EQ(report.sprites, 3);
    EXPECT_EQ(report.aliases, 1);  // "red"; "nobody" names no sprite, "panel" clashes
    EXPECT_EQ(report.skipped, 0);
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "alias nobody"), 1);
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "alias panel"), 1);
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "border of red_square"), 1);
    EXPECT_EQ(log.Count(eng::LogLevel::Warning, "ghost"), 1);

    eng::SpriteAtlas sprites;
    ASSERT_TRUE(sprites.Load((out / "Fixture").string()));
    // The three sprites plus the alias "red", which is an entry of its own with its target's
    // rectangle.
    EXPECT_EQ(sprites.sprites().size(), 4u);
    EXPECT_EQ(sprites.width(), report.pageWidth);
    EXPECT_EQ(sprites.height(), report.pageHeight);

    const eng::Sprite* red = sprites.Find("red_square");
    const eng::Sprite* blue = sprites.Find("half_blue");
    const eng::Sprite* panel = sprites.Find("panel");
    const eng::Sprite* alias = sprites.Find("red");
    ASSERT_TRUE(red && blue && panel && alias);
    EXPECT_EQ(red->rect.width, 24);
    EXPECT_EQ(red->rect.height, 16);
    EXPECT_EQ(panel->rect.width, 32);
    EXPECT_EQ(panel->rect.height, 40);
    EXPECT_EQ(panel->border, (eng::SpriteBorder{8, 10, 8, 6}));
    EXPECT_FALSE(red->IsSliced());  // its border did not fit and was dropped
    EXPECT_EQ(alias->rect, red->rect);
    EXPECT_EQ(red->nativeSize, eng::Vector2(24, 16));

    // The pixels under each rectangle are the sprite's own.
    const std::vector<uint8_t>& px = sprites.pixels();
    // Pixels are four bytes each in rows without gaps, so (x, y) starts at (y * width + x) * 4.
    // The cast makes the product size_t before it can overflow an int.
    auto at = [&](int x, int y) {
        return px.data() + (static_cast<size_t>(y) * sprites.width() + x) * 4;
    };
    for (int y = red->rect.y; y < red->rect.y + red->rect.height; ++y)
        for (int x = red->rect.x; x < red->rect.x + red->rect.width; ++x)
            ASSERT_TRUE(at(x, y)[0] == 255 && at(x, y)[1] == 0 && at(x, y)[3] == 255)
                << x << "," << y;
    const uint8_t* b = at(blue->rect.x + 10, blue->rect.y + 10);
    EXPECT_EQ(b[2], 255);
    // Half of 255 is 127.5, so the exact value depends on rounding; one step either way is
    // accepted.
    EXPECT_NEAR(b[3], 128, 1);
}

TEST(AtlasBuilder, PaddingAroundEverySpriteRepeatsItsEdgePixels) {
    const fs::path out = FreshDir("padding");
    atlas::AtlasOptions o = Options(kData / "good", out);
    o.padding = 3;
    eng::LogCapture log;
    ASSERT_TRUE(atlas::AtlasBuilder::Build(o).written);
    eng::SpriteAtlas sprites;
    ASSERT_TRUE(sprites.Load((out / "Fixture").string()));
    const int w = sprites.width();
    const std::vector<uint8_t>& px = sprites.pixels();
    auto alpha = [&](int x, int y) { return px[(static_cast<size_t>(y) * w + x) * 4 + 3]; };
    auto red = [&](int x, int y) { return px[(static_cast<size_t>(y) * w + x) * 4 + 0]; };
    for (const eng::Sprite& s : sprites.sprites()) {
        if (s.name != "red_square") continue;
        const eng::SpriteRect r = s.rect;
        // The loop below reads up to 3 px left of and above the rectangle; a smaller x or y would
        // take those reads off the page.
        ASSERT_GE(r.x, 3);
        ASSERT_GE(r.y, 3);
        for (int d = 1; d <= 3; ++d) {
            EXPECT_EQ(alpha(r.x - d, r.y + 5), 255) << "left " << d;
            EXPECT_EQ(red(r.x - d, r.y + 5), 255) << "left " << d;
            // r.x + r.width - 1 is the sprite's last own column, so d = 1 is the first padding
            // column to its right. The bottom check counts rows the same way.
            EXPECT_EQ(alpha(r.x + r.width - 1 + d, r.y + 5), 255) << "right " << d;
            EXPECT_EQ(alpha(r.x + 5, r.y - d), 255) << "top " << d;
            EXPECT_EQ(alpha(r.x + 5, r.y + r.height - 1 + d), 255) << "bottom " << d;
            EXPECT_EQ(alpha(r.x - d, r.y - d), 255) << "corner " << d;
        }
    }
    // No sprite's rectangle reaches into another sprite's padded cell.
    const auto& all = sprites.sprites();
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = 0; j < all.size(); ++j) {
            if (i == j || all[i].rect == all[j].rect)
                continue;  // an alias shares its target's cell
            const eng::SpriteRect a = all[i].rect, b = all[j].rect;
            // Each rectangle is widened by the padding of 3, so two sprites need 6 px between them
            // on at least one axis. With a.x = 3 and a width of 24, a's cell ends at 30, and a
            // neighbour to the right must have its rectangle start at 33 or later.
            const bool apart = a.x + a.width + 3 <= b.x - 3 || b.x + b.width + 3 <= a.x - 3 ||
                               a.y + a.height + 3 <= b.y - 3 || b.y + b.height + 3 <= a.y - 3;
            EXPECT_TRUE(apart) << all[i].name << " / " << all[j].name;
        }
}

TEST(AtlasBuilder, SameInputGivesTheSameBytes) {
    const fs::path a = FreshDir("same_a"), b = FreshDir("same_b");
    eng::LogCapture log;
    ASSERT_TRUE(atlas::AtlasBuilder::Build(Options(kData / "good", a)).written);
    ASSERT_TRUE(atlas::AtlasBuilder::Build(Options(kData / "good", b)).written);
    const std::string pngA = ReadBytes(a / "Fixture.png"), pngB = ReadBytes(b / "Fixture.png");
    ASSERT_FALSE(pngA.empty());
    EXPECT_TRUE(pngA == pngB);
    EXPECT_EQ(ReadBytes(a / "Fixture.json"), ReadBytes(b / "Fixture.json"));
    // The finished PNG must not have a temporary file left beside it.
    EXPECT_FALSE(fs::exists(a / "Fixture.png.tmp"));
}

TEST(AtlasBuilder, BrokenSvgIsLoggedAndSkippedWhileTheOthersAreWritten) {
    const fs::path in = FreshDir("mixed_in"), out = FreshDir("mixed_out");
    for (const char* f : {"red_square.svg", "half_blue.svg"})
        fs::copy_file(kData / "good" / f, in / f);
    fs::copy_file(kData / "broken" / "not_xml.svg", in / "not_xml.svg");
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before the build reads the folder.
    std::ofstream(in / "notes.txt") << "not an svg, not looked at";
    eng::LogCapture log;
    const atlas::AtlasReport report = atlas::AtlasBuilder::Build(Options(in, out));
    EXPECT_TRUE(report.written);
    EXPECT_EQ(report.sprites, 2);
    // Only the broken SVG counts as skipped; notes.txt is passed over without being counted.
    EXPECT_EQ(report.skipped, 1);
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "not_xml.svg"), 1);
    eng::SpriteAtlas sprites;
    ASSERT_TRUE(sprites.Load((out / "Fixture").string()));
    EXPECT_EQ(sprites.Find("not_xml"), nullptr);
    EXPECT_EQ(sprites.Find("notes"), nullptr);
    EXPECT_NE(sprites.Find("half_blue"), nullptr);
}

TEST(AtlasBuilder, NothingUsableWritesNothing) {
    struct Case {
        fs::path in;
        float scale;
    } cases[] = {
        {kData / "broken", 1.0f},
        {kData / "no_such_folder", 1.0f},
        {kData / "good", 0.0f},
        {kData / "good", -1.0f},
    };
    for (const Case& c : cases) {
        // Emptied again for every case, so a file written by one case cannot be blamed on the
        // next.
        const fs::path out = FreshDir("nothing");
        atlas::AtlasOptions o = Options(c.in, out);
        o.scale = c.scale;
        eng::LogCapture log;
        const atlas::AtlasReport report = atlas::AtlasBuilder::Build(o);
        EXPECT_FALSE(report.written) << c.in << " x" << c.scale;
        EXPECT_FALSE(fs::exists(out / "Fixture.png")) << c.in;
        EXPECT_FALSE(fs::exists(out / "Fixture.json")) << c.in;
        // At least one rather than exactly one, as a folder with several broken files may log an
        // error for each.
        EXPECT_GE(log.ErrorCount(), 1) << c.in;
    }
}

TEST(AtlasBuilder, ScaleMultipliesPixelsAndBordersButNotTheNativeSize) {
    const fs::path out = FreshDir("scaled");
    atlas::AtlasOptions o = Options(kData / "good", out);
    o.scale = 2.0f;
    eng::LogCapture log;
    ASSERT_TRUE(atlas::AtlasBuilder::Build(o).written);
    eng::SpriteAtlas sprites;
    ASSERT_TRUE(sprites.Load((out / "Fixture").string()));
    const eng::Sprite* panel = sprites.Find("panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->rect.width, 64);
    EXPECT_EQ(panel->rect.height, 80);
    // Twice the {8, 10, 8, 6} that the same panel has at scale 1.
    EXPECT_EQ(panel->border, (eng::SpriteBorder{16, 20, 16, 12}));
    EXPECT_EQ(panel->nativeSize, eng::Vector2(32, 40));
    // 64 px at 200 px per unit is 0.32 units wide. Pixel density grows with the scale, so the
    // sprite is sharper but not larger.
    EXPECT_FLOAT_EQ(panel->pixelsPerUnit, 200.0f);
}

TEST(AtlasBuilder, ComposeIgnoresUnpackedImages) {
    atlas::RgbaImage a, b;
    a.Resize(2, 2);
    b.Resize(2, 2);
    for (auto& v : b.pixels) v = 255;
    atlas::PackResult pack;
    pack.pageWidth = pack.pageHeight = 8;
    // Placements belong to images by index: a is packed at (1, 1), b is not packed. Only b has
    // non-zero pixels, so if its flag were ignored, 255s would show up around (4, 4).
    pack.placements = {{1, 1, true}, {4, 4, false}};
    const atlas::RgbaImage page = atlas::AtlasBuilder::Compose({a, b}, pack, 1);
    for (uint8_t v : page.pixels) ASSERT_EQ(v, 0);
}

}  // namespace
