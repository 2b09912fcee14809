/*
 * Checks how a sprite atlas is built from a JSON index and a PNG page, how sprites are looked up,
 * and what remains after bad input. Most tests build both parts in memory: a small generated page
 * with two marked pixels is paired with an index text and passed to LoadFromMemory, while two
 * tests go through real files. A captured log is used to tell a whole load that failed, reported
 * as an error, from a single entry or border that was dropped with a warning.
 */
#include "engine/sprite/SpriteAtlas.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include "engine/log/Log.h"
#include "tests/support/AllocationCounter.h"

namespace {

namespace fs = std::filesystem;

// Write callback for stb_image_write; context is the std::string that collects the output. It
// appends, so the PNG may arrive in several pieces.
void AppendBytes(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), size);
}

// A 64 x 32 page: transparent, except (8, 4) opaque red and (63, 31) half-transparent blue.
std::string MakePng(int w = 64, int h = 32) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4, 0);
    auto set = [&](int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
        uint8_t* p = px.data() + (static_cast<size_t>(y) * w + x) * 4;
        p[0] = r, p[1] = g, p[2] = b, p[3] = a;
    };
    set(8, 4, 255, 0, 0, 255);
    set(w - 1, h - 1, 0, 0, 255, 128);
    std::string png;
    stbi_write_png_to_func(AppendBytes, &png, w, h, 4, px.data(), w * 4);
    return png;
}

// "button" starts on the page's red pixel and sets every optional field; "icon" leaves out border,
// ppu and size to exercise the defaults.
const char* kIndex = R"({
  "image": "T.png", "width": 64, "height": 32, "scale": 1,
  "sprites": [
    {"name": "button", "x": 8, "y": 4, "w": 16, "h": 8, "border": [3, 2, 5, 1], "ppu": 100,
     "size": [16, 8]},
    {"name": "icon", "x": 32, "y": 0, "w": 32, "h": 32}
  ]
})";

// The PNG bytes die when this returns, so later checks of pixels() rely on the atlas holding its
// own decoded copy.
bool LoadIndex(eng::SpriteAtlas& atlas, const std::string& json) {
    const std::string png = MakePng();
    return atlas.LoadFromMemory("test", json, reinterpret_cast<const uint8_t*>(png.data()),
                                png.size());
}

// extra is pasted directly after the height, so it must bring its own leading comma, as in ,
// "scale": 2. Several entries must already be separated by commas.
std::string IndexWith(const std::string& entries, const std::string& extra = "") {
    return R"({"width": 64, "height": 32)" + extra + R"(, "sprites": [)" + entries + "]}";
}

TEST(SpriteAtlas, IndexGivesNamesRectsBordersAndTextureCoordinates) {
    eng::LogCapture log;
    eng::SpriteAtlas atlas;
    ASSERT_TRUE(LoadIndex(atlas, kIndex));
    EXPECT_EQ(atlas.sprites().size(), 2u);
    EXPECT_EQ(atlas.width(), 64);
    EXPECT_EQ(atlas.height(), 32);

    const eng::Sprite* b = atlas.Find("button");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->name, "button");
    EXPECT_EQ(b->rect, (eng::SpriteRect{8, 4, 16, 8}));
    EXPECT_EQ(b->border, (eng::SpriteBorder{3, 2, 5, 1}));
    EXPECT_TRUE(b->IsSliced());
    EXPECT_FLOAT_EQ(b->uv.u0, 8.0f / 64);
    EXPECT_FLOAT_EQ(b->uv.v0, 4.0f / 32);
    // The far edges are exclusive: (8 + 16) / 64 across and (4 + 8) / 32 down.
    EXPECT_FLOAT_EQ(b->uv.u1, 24.0f / 64);
    EXPECT_FLOAT_EQ(b->uv.v1, 12.0f / 32);
    EXPECT_FLOAT_EQ(b->pixelsPerUnit, 100.0f);
    EXPECT_EQ(b->nativeSize, eng::Vector2(16, 8));

    const eng::Sprite* icon = atlas.Find("icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->IsSliced());
    EXPECT_EQ(icon->uv, (eng::SpriteUv{0.5f, 0.0f, 1.0f, 1.0f}));
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST(SpriteAtlas, PixelsAreStraightRgbaWithTheFirstRowAtTheTop) {
    eng::SpriteAtlas atlas;
    ASSERT_TRUE(LoadIndex(atlas, kIndex));
    const std::vector<uint8_t>& px = atlas.pixels();
    ASSERT_EQ(px.size(), 64u * 32u * 4u);
    // Rows are stored top first with 4 bytes per pixel, so (8, 4) lies at byte (4 * 64 + 8) * 4 =
    // 1056.
    const uint8_t* red = px.data() + (4 * 64 + 8) * 4;
    EXPECT_EQ(red[0], 255);
    EXPECT_EQ(red[1], 0);
    EXPECT_EQ(red[3], 255);
    // The last pixel of the page: index 31 * 64 + 63 = 2047 of 2048.
    const uint8_t* blue = px.data() + (31 * 64 + 63) * 4;
    EXPECT_EQ(blue[2], 255);  // not premultiplied: colour stays full under half alpha
    EXPECT_EQ(blue[3], 128);
    // The red pixel is the top-left pixel of "button": its UV corner points at it.
    const eng::Sprite* b = atlas.Find("button");
    // The page sides are powers of two, so 8/64 and 4/32 are exact floats and the casts cannot
    // round down to a neighbouring pixel.
    EXPECT_EQ(static_cast<int>(b->uv.u0 * 64), 8);
    EXPECT_EQ(static_cast<int>(b->uv.v0 * 32), 4);
    // Drawn upright, the quad's upper-left corner samples that pixel: its lower-left corner
    // takes the sprite's bottom row, its upper-right corner the top row.
    EXPECT_EQ(b->UvLowerLeft(), eng::Vector2(8.0f / 64, 12.0f / 32));
    EXPECT_EQ(b->UvUpperRight(), eng::Vector2(24.0f / 64, 4.0f / 32));
}

TEST(SpriteAtlas, UnknownNameFindsNothingAndLookupAllocatesNothing) {
    eng::SpriteAtlas atlas;
    // Names longer than the small-string buffer: a lookup that built a std::string would
    // have to allocate.
    ASSERT_TRUE(LoadIndex(atlas, IndexWith(R"({"name": "upgrade_production_speed", "x": 0,
                                               "y": 0, "w": 4, "h": 4})")));
    // Lookup is case-sensitive; this differs from the stored name only in its first letter.
    EXPECT_EQ(atlas.Find("Upgrade_production_speed"), nullptr);
    EXPECT_EQ(atlas.Find(""), nullptr);
    const char buffer[] = "upgrade_production_speed_and_more";  // not NUL-terminated at 24
    gg::test::AllocationScope allocations;
    // The first 24 characters are exactly the stored name. The view over all 33 shares that prefix
    // but must miss, so the view's length has to be respected.
    const eng::Sprite* hit = atlas.Find(std::string_view(buffer, 24));
    const eng::Sprite* miss = atlas.Find(std::string_view(buffer, 33));
    // Read before the EXPECT lines so that nothing they allocate is counted.
    const long counted = allocations.count();
    EXPECT_NE(hit, nullptr);
    EXPECT_EQ(miss, nullptr);
    EXPECT_EQ(counted, 0);
}

TEST(SpriteAtlas, MissingFilesAreLoggedAndLeaveTheAtlasEmpty) {
    const fs::path dir = fs::path(GG_BINARY_DIR) / "sprite_test_missing";
    fs::create_directories(dir);
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before any load reads it.
    std::ofstream(dir / "OnlyIndex.json") << kIndex;

    struct Case {
        std::string base;
        const char* logged;
    } cases[] = {
        {(dir / "Nothing").string(), "Nothing.json"},
        {(dir / "OnlyIndex").string(), "OnlyIndex.png"},
    };
    // A missing index and a missing image each fail the whole load with one error naming the
    // absent file, even when the index itself is valid.
    for (const Case& c : cases) {
        eng::LogCapture log;
        eng::SpriteAtlas atlas;
        EXPECT_FALSE(atlas.Load(c.base)) << c.base;
        EXPECT_TRUE(atlas.Empty());
        EXPECT_TRUE(atlas.pixels().empty());
        EXPECT_EQ(atlas.Find("button"), nullptr);
        EXPECT_EQ(log.Count(eng::LogLevel::Error, c.logged), 1) << c.base;
    }
}

TEST(SpriteAtlas, LoadsFromFilesNamedAfterTheBasePath) {
    const fs::path dir = fs::path(GG_BINARY_DIR) / "sprite_test_files";
    fs::create_directories(dir);
    std::ofstream(dir / "UI.json") << kIndex;
    // Binary mode keeps platforms with newline translation from altering the PNG bytes.
    std::ofstream(dir / "UI.png", std::ios::binary) << MakePng();
    eng::SpriteAtlas atlas;
    ASSERT_TRUE(atlas.Load((dir / "UI").string()));
    EXPECT_NE(atlas.Find("icon"), nullptr);
    EXPECT_EQ(atlas.Name(), (dir / "UI").string());
}

TEST(SpriteAtlas, MalformedIndexIsLoggedAndLeavesTheAtlasEmpty) {
    // Covers text that is not JSON, a root that is not an object, "sprites" of the wrong type and
    // required fields left out.
    const char* cases[] = {"", "{", "[]", "{\"sprites\": 3}", "{\"width\": 64}", "nonsense"};
    for (const char* json : cases) {
        eng::LogCapture log;
        eng::SpriteAtlas atlas;
        EXPECT_FALSE(LoadIndex(atlas, json)) << json;
        EXPECT_TRUE(atlas.Empty()) << json;
        EXPECT_TRUE(atlas.pixels().empty()) << json;
        EXPECT_EQ(log.ErrorCount(), 1) << json;
    }
}

TEST(SpriteAtlas, ImageThatDoesNotDecodeIsLogged) {
    eng::LogCapture log;
    eng::SpriteAtlas atlas;
    // The index passed with it is valid, so the failure can only come from the image.
    const std::string notPng = "GIF89a this is not a png";
    EXPECT_FALSE(atlas.LoadFromMemory(
        "bad", kIndex, reinterpret_cast<const uint8_t*>(notPng.data()), notPng.size()));
    EXPECT_TRUE(atlas.Empty());
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "does not decode"), 1);
    EXPECT_FALSE(atlas.LoadFromMemory("null", kIndex, nullptr, 0));
}

TEST(SpriteAtlas, BadEntriesAreSkippedAndTheRestLoads) {
    const std::string good = R"({"name": "good", "x": 0, "y": 0, "w": 4, "h": 4})";
    const char* bad[] = {
        R"({"x": 0, "y": 0, "w": 4, "h": 4})",                        // no name
        R"({"name": "", "x": 0, "y": 0, "w": 4, "h": 4})",            // empty name
        R"({"name": "b", "x": 61, "y": 0, "w": 4, "h": 4})",          // off the right edge
        R"({"name": "b", "x": 0, "y": 29, "w": 4, "h": 4})",          // off the bottom edge
        R"({"name": "b", "x": -1, "y": 0, "w": 4, "h": 4})",          // negative
        R"({"name": "b", "x": 0, "y": 0, "w": 0, "h": 4})",           // empty
        R"({"name": "b", "x": "0", "y": 0, "w": 4, "h": 4})",         // not a number
        R"({"name": "b", "x": 0, "y": 0, "w": 4})",                   // missing height
        R"({"name": "b", "x": 2147483647, "y": 0, "w": 2, "h": 4})",  // would overflow x + w
        R"({"name": "good", "x": 8, "y": 8, "w": 4, "h": 4})",        // duplicate name
        R"(7)",
    };
    for (const char* entry : bad) {
        eng::LogCapture log;
        eng::SpriteAtlas atlas;
        // The good entry comes first, so in the duplicate case the first definition has to win:
        // its rect stays at (0, 0) and does not move to (8, 8).
        ASSERT_TRUE(LoadIndex(atlas, IndexWith(good + "," + entry))) << entry;
        EXPECT_EQ(atlas.sprites().size(), 1u) << entry;
        ASSERT_NE(atlas.Find("good"), nullptr) << entry;
        EXPECT_EQ(atlas.Find("good")->rect, (eng::SpriteRect{0, 0, 4, 4})) << entry;
        EXPECT_EQ(atlas.Find("b"), nullptr) << entry;
        EXPECT_EQ(log.Count(eng::LogLevel::Warning, "SpriteAtlas"), 1) << entry;
    }
}

TEST(SpriteAtlas, BorderThatDoesNotFitIsDroppedAndTheSpriteDrawsUnsliced) {
    // On the 8 x 4 sprite the first and third values share the width and the second and fourth the
    // height: 5 + 5 = 10 exceeds 8, and 3 + 2 = 5 exceeds 4. The others have too few values, a
    // negative one or the wrong type.
    const char* borders[] = {"[5, 0, 5, 0]", "[0, 3, 0, 2]", "[1, 1, 1]", "[-1, 0, 0, 0]", "\"4\""};
    for (const char* border : borders) {
        eng::LogCapture log;
        eng::SpriteAtlas atlas;
        ASSERT_TRUE(LoadIndex(
            atlas, IndexWith(std::string(R"({"name": "s", "x": 0, "y": 0, "w": 8, "h": 4, )") +
                             "\"border\": " + border + "}")));
        const eng::Sprite* s = atlas.Find("s");
        ASSERT_NE(s, nullptr) << border;
        EXPECT_FALSE(s->IsSliced()) << border;
        EXPECT_EQ(log.Count(eng::LogLevel::Warning, "bad border"), 1) << border;
    }
    // A border that fills the sprite exactly is still valid.
    eng::SpriteAtlas atlas;
    ASSERT_TRUE(LoadIndex(
        atlas,
        IndexWith(R"({"name": "s", "x": 0, "y": 0, "w": 8, "h": 4, "border": [4, 2, 4, 2]})")));
    EXPECT_EQ(atlas.Find("s")->border, (eng::SpriteBorder{4, 2, 4, 2}));
}

TEST(SpriteAtlas, ScaleOfThePageSetsDefaultPixelsPerUnitAndNativeSize) {
    eng::SpriteAtlas atlas;
    ASSERT_TRUE(LoadIndex(atlas, IndexWith(R"({"name": "a", "x": 0, "y": 0, "w": 32, "h": 16},
        {"name": "b", "x": 0, "y": 16, "w": 32, "h": 16, "ppu": 50, "size": [10, 20]})",
                                           R"(, "scale": 2)")));
    // At scale 2 the default pixels per unit doubles from 100 to 200 and the 32 x 16 rect gives a
    // native size of 16 x 8. Values given in the index, as for "b", are taken as they are and not
    // scaled.
    EXPECT_FLOAT_EQ(atlas.Find("a")->pixelsPerUnit, 200.0f);
    EXPECT_EQ(atlas.Find("a")->nativeSize, eng::Vector2(16, 8));
    EXPECT_FLOAT_EQ(atlas.Find("b")->pixelsPerUnit, 50.0f);
    EXPECT_EQ(atlas.Find("b")->nativeSize, eng::Vector2(10, 20));
}

TEST(SpriteAtlas, EveryLoadReplacesTheContentsAndAdvancesTheRevision) {
    eng::LogCapture log;
    eng::SpriteAtlas atlas;
    const uint32_t r0 = atlas.revision();
    ASSERT_TRUE(LoadIndex(atlas, kIndex));
    const uint32_t r1 = atlas.revision();
    EXPECT_NE(r1, r0);
    ASSERT_TRUE(
        LoadIndex(atlas, IndexWith(R"({"name": "other", "x": 0, "y": 0, "w": 4, "h": 4})")));
    EXPECT_NE(atlas.revision(), r1);
    EXPECT_EQ(atlas.Find("button"), nullptr);
    EXPECT_NE(atlas.Find("other"), nullptr);
    // A failed load also discards the previous contents, so sprites from the earlier index are not
    // left behind.
    EXPECT_FALSE(LoadIndex(atlas, "{"));
    EXPECT_EQ(atlas.Find("other"), nullptr);
    EXPECT_TRUE(atlas.pixels().empty());
}

TEST(SpriteAtlas, ReleasingThePixelsKeepsSpritesAndRevision) {
    eng::SpriteAtlas atlas;
    ASSERT_TRUE(LoadIndex(atlas, kIndex));
    const uint32_t revision = atlas.revision();
    atlas.ReleasePixels();
    EXPECT_TRUE(atlas.pixels().empty());
    // Capacity 0 shows that the memory was given back; clear() alone would empty the vector but
    // keep its buffer.
    EXPECT_EQ(atlas.pixels().capacity(), 0u);
    EXPECT_EQ(atlas.revision(), revision);
    EXPECT_EQ(atlas.width(), 64);
    ASSERT_NE(atlas.Find("button"), nullptr);
    EXPECT_EQ(atlas.Find("button")->rect, (eng::SpriteRect{8, 4, 16, 8}));
}

}  // namespace
