/*
 * Checks that each loader turns a short name into a path under its own folder, returns the
 * resource, and logs one error with that path when nothing fits. Templates, sprites and sounds
 * come back as pointers, while table text goes to a callback. Sounds and atlases are cached in the
 * manager under test, and clearing the cache also removes atlases from the lookup by name that
 * UiSprites offers.
 */
#include "framework/LocalAssetMgr.h"

#include "engine/log/Log.h"
#include "engine/ui/UiSprites.h"
#include "tests/framework/pool/PoolFixture.h"

#include <functional>
#include <string>

namespace {

struct Assets : PoolFixture {
    LocalAssetMgr assets;
};

struct MissingCase {
    const char* label;
    // The loaders return pointers to different types, so each case reduces its result to a bool to
    // fit one table.
    std::function<bool(LocalAssetMgr&)> loadFound;  // true when something came back
    const char* error;
};

// The messages for scene templates and UI parts both say Load_UIPrefab, so only the path separates
// them: Prefab/Missing against ui/Prefab/Missing.
TEST_F(Assets, EveryLoaderLogsItsOwnTextWithThePathWhenNothingIsThere) {
    const MissingCase cases[] = {
        {"window", [](LocalAssetMgr& a) { return a.Load_UI("Missing") != nullptr; },
         "Failed UIPrb_Local from ui/Win_Missing"},
        {"scene template", [](LocalAssetMgr& a) { return a.Load_Prefab("Missing") != nullptr; },
         "Failed Load_UIPrefab from Prefab/Missing"},
        {"UI part", [](LocalAssetMgr& a) { return a.Load_UIPrefab("Missing") != nullptr; },
         "Failed Load_UIPrefab from ui/Prefab/Missing"},
        {"sprite", [](LocalAssetMgr& a) { return a.Load_UISprite("UI", "btnGo") != nullptr; },
         "Load_UISprite: sprite = Atlas/UI/btnGo, failed!"},
        {"sound", [](LocalAssetMgr& a) { return a.Load_Music("none") != nullptr; },
         "Failed Load_Music from Sound/none"},
    };
    for (const MissingCase& c : cases) {
        eng::LogCapture cap;
        EXPECT_FALSE(c.loadFound(assets)) << c.label;
        EXPECT_EQ(cap.Count(eng::LogLevel::Error, c.error), 1) << c.label;
    }
}

TEST_F(Assets, EveryLoaderFindsItsKindUnderItsFolder) {
    eng::LogCapture cap;
    EXPECT_NE(assets.Load_UI("TestWindow"), nullptr);
    EXPECT_NE(assets.Load_UIPrefab("Part"), nullptr);
    // The name may hold a subfolder, but the object is named after the last part alone.
    eng::GameObject* fx = assets.Load_Prefab("Particle/FxEarn");
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->name(), "FxEarn");
    const eng::AudioClip* clip = assets.Load_Music("click");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->path, "Sound/click");
    EXPECT_EQ(assets.Load_Music("click"), clip);  // cached
    EXPECT_EQ(cap.ErrorCount(), 0);
}

TEST_F(Assets, SpriteComesFromItsAtlasAndAMissingSpriteOrAtlasIsLogged) {
    eng::LogCapture cap;
    const eng::Sprite* dot = assets.Load_UISprite("Test", "dot");
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->name, "dot");
    EXPECT_EQ(dot->rect.width, 2);
    EXPECT_EQ(assets.Load_UISprite("Test", "dot"), dot);  // the atlas is loaded once
    EXPECT_EQ(cap.ErrorCount(), 0);
    // Here the atlas exists and only the sprite is absent. The message has the same form as for an
    // absent atlas, so the log alone doesn't say which of the two was missing.
    EXPECT_EQ(assets.Load_UISprite("Test", "square"), nullptr);
    EXPECT_EQ(cap.Count(eng::LogLevel::Error, "Load_UISprite: sprite = Atlas/Test/square, failed!"),
              1);
    EXPECT_EQ(assets.Load_UISprite("Nope", "dot"), nullptr);
    EXPECT_EQ(cap.Count(eng::LogLevel::Error, "Load_UISprite: sprite = Atlas/Nope/dot, failed!"),
              1);
}

// Templates name pictures "Atlas/<pack>/<sprite>": a loaded atlas is known by its name until
// the cache frees it, and never after.
TEST_F(Assets, ALoadedAtlasIsKnownToImagesByNameUntilTheCacheIsCleared) {
    const eng::SpriteAtlas* atlas = assets.LoadAtlas("Test");
    ASSERT_NE(atlas, nullptr);
    const eng::SpriteAtlas* found = nullptr;
    const eng::Sprite* sprite = nullptr;
    EXPECT_TRUE(eng::UiSprites::Resolve("Atlas/Test/dot", found, sprite));
    EXPECT_EQ(found, atlas);
    // This frees the atlas, so atlas, found and sprite dangle from here on and must not be
    // dereferenced.
    assets.ClearCache();
    EXPECT_EQ(eng::UiSprites::FindAtlas("Test"), nullptr);
    EXPECT_FALSE(eng::UiSprites::Resolve("Atlas/Test/dot", found, sprite));
}

// The callback runs before Load_RefData returns, which is why it can capture locals by reference
// and why the counts are checked straight after. A missing table still calls back, with null, so a
// caller waiting for an answer always gets one.
TEST_F(Assets, TableLoaderCallsBackAtOnceWithTheTextOrWithNone) {
    int calls = 0;
    std::string seen;
    assets.Load_RefData("tiny", [&](const std::string* text) {
        ++calls;
        // The text is copied inside the callback, so the test doesn't depend on how long the
        // pointer stays valid.
        if (text) seen = *text;
    });
    EXPECT_EQ(calls, 1);
    EXPECT_NE(seen.find("one"), std::string::npos);

    eng::LogCapture cap;
    bool gotNone = false;
    assets.Load_RefData("absent", [&](const std::string* text) {
        ++calls;
        gotNone = text == nullptr;
    });
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(gotNone);
    EXPECT_EQ(cap.Count(eng::LogLevel::Error, "Failed Load_RefData from refdata/absent"), 1);
}

// The file exists, but its kind doesn't match the loader, so the caller gets the same null and the
// same error as for an absent path.
TEST_F(Assets, AResourceOfAnotherKindCountsAsMissing) {
    eng::LogCapture cap;
    EXPECT_EQ(assets.Load_Prefab("Particle/TextOnly"), nullptr);  // a text file, not a template
    EXPECT_EQ(cap.Count("Failed Load_UIPrefab from Prefab/Particle/TextOnly"), 1);
}

// Names that climb above the root with ".." give null for a template and an empty optional for
// table text. At least two errors are expected for the two calls.
TEST_F(Assets, APathLeavingTheContentRootIsRefusedAndNeverOpened) {
    eng::LogCapture cap;
    EXPECT_EQ(assets.Load_Prefab("../../../../etc/passwd"), nullptr);
    EXPECT_FALSE(assets.LoadRefDataText("../../../../../etc/passwd").has_value());
    EXPECT_GE(cap.ErrorCount(), 2);
}

}  // namespace
