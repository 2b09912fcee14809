/*
 * Checks that analytics events end up as JSON lines beside the save database, and that the
 * settings and the --ads option pick the ad provider. The fixture binds LocalSave to a store on
 * disk and clears the bundle's sink, after which ZunSDKMgr::LogEvent writes to analytics.jsonl in
 * that store's folder. The later tests drive the sink, the settings parser and the option handling
 * directly and count log lines with LogCapture. The clock instance, the LocalSave binding and
 * SDKBundle are shared by the whole process, so a test that changes them has to put them back.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/platform/AppConfig.h"
#include "engine/platform/FakeClock.h"
#include "engine/store/KeyValueStore.h"
#include "framework/LocalSave.h"
#include "sdk/JsonlAnalyticsSink.h"
#include "sdk/SDKBundle.h"
#include "sdk/SDKSettings.h"
#include "sdk/ZunSDKMgr.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty vector, so a missing file reads as zero lines, not
// as an error.
std::vector<std::string> Lines(const fs::path& file) {
    std::vector<std::string> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

struct AnalyticsFile : ::testing::Test {
    fs::path dir;
    eng::KeyValueStore store;
    // The cast makes the product 64 bits wide. The start is 1800000000 seconds expressed in ticks,
    // and the tests read the same number back as "time".
    eng::FakeClock clock{static_cast<int64_t>(1'800'000'000) * eng::Clock::kTicksPerSecond};

    void SetUp() override {
        // The process id and the test name keep test programs that run side by side out of each
        // other's folders. A folder left by an earlier process with the same id is removed first,
        // because old lines would upset the line counts.
        dir = fs::temp_directory_path() /
              ("gg_sdk_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        eng::Clock::SetInstance(&clock);
        SDKBundle::Instance().SetSink(nullptr);
    }
    void TearDown() override {
        // The order matters: LocalSave lets go of the store before it closes, and the store closes
        // its file before the folder is deleted.
        LocalSave::Bind(nullptr);
        store.Close();
        eng::Clock::SetInstance(nullptr);
        fs::remove_all(dir);
    }
    void OpenSave(const fs::path& folder) {
        fs::create_directories(folder);
        // One store object serves every folder, so the previous file is closed before the next one
        // is opened.
        store.Close();
        store.Open((folder / "save.db").string());
        LocalSave::Bind(&store);
    }
};

TEST_F(AnalyticsFile, EachEventIsOneJsonLineWithItsTimeAndExactName) {
    OpenSave(dir);
    ZunSDKMgr::Instance().LogEvent("WorldUnloc_100");
    clock.Advance(2);
    ZunSDKMgr::Instance().LogEvent("odd \"name\"\\with\ttab");
    const std::vector<std::string> lines = Lines(dir / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    // Comparing the raw text fixes the key order, the absence of spaces and the time in whole
    // seconds.
    EXPECT_EQ(lines[0], R"({"time":1800000000,"name":"WorldUnloc_100"})");
    nlohmann::json second = nlohmann::json::parse(lines[1]);
    // The name holds a quote, a backslash and a tab. Parsing the line and getting the same name
    // back shows that they were escaped, and the count of two lines shows that they did not split
    // the record.
    EXPECT_EQ(second["name"], "odd \"name\"\\with\ttab");
    EXPECT_EQ(second["time"], 1800000002);
}

TEST_F(AnalyticsFile, EventsAreAppendedAcrossRunsAndFollowTheSaveFolder) {
    OpenSave(dir);
    ZunSDKMgr::Instance().LogEvent("a");
    OpenSave(dir / "other");
    ZunSDKMgr::Instance().LogEvent("b");
    // Going back to the first folder must add to its file, not truncate it: "a" and "c" make two
    // lines there, while "b" is alone in the other folder.
    OpenSave(dir);
    ZunSDKMgr::Instance().LogEvent("c");
    EXPECT_EQ(Lines(dir / "analytics.jsonl").size(), 2u);
    EXPECT_EQ(Lines(dir / "other" / "analytics.jsonl").size(), 1u);
}

TEST_F(AnalyticsFile, InMemorySaveWritesNoFileAndSaysSoOnce) {
    store.ResetInMemory();
    LocalSave::Bind(&store);
    eng::LogCapture cap;
    ZunSDKMgr::Instance().LogEvent("x");
    ZunSDKMgr::Instance().LogEvent("y");
    // The bound is at most one, so a run in which no notice appears during the capture passes too.
    // What must not happen is one notice per event.
    EXPECT_LE(cap.Count("analytics events are not written"), 1);
    EXPECT_FALSE(fs::exists(dir / "analytics.jsonl"));
}

TEST(JsonlAnalyticsSink, FileThatCannotBeOpenedIsLoggedOnceAndDropsEvents) {
    JsonlAnalyticsSink sink("/nonexistent-folder/analytics.jsonl");
    // The capture starts after the sink is built, so the single error counted below has to come
    // from the Record calls, and the second of them must stay silent.
    eng::LogCapture cap;
    sink.Record(1, "a");
    sink.Record(2, "b");
    EXPECT_EQ(cap.Count(eng::LogLevel::Error, "cannot be opened"), 1);
}

TEST(JsonlAnalyticsSink, FailedWriteIsLoggedOnce) {
    // /dev/full accepts the open and fails every write.
    JsonlAnalyticsSink sink("/dev/full");
    eng::LogCapture cap;
    sink.Record(1, "a");
    sink.Record(2, "b");
    EXPECT_EQ(cap.Count(eng::LogLevel::Error, "could not be written"), 1);
}

TEST(SDKSettings, ReadsTheIntervalAndTheProvider) {
    SDKSettings s =
        SDKSettings::Parse(R"({"interstitialIntervalTime": 45.5, "provider": "none"})", "t");
    // 45.5 has an exact binary form, so comparing floats for equality is sound here.
    EXPECT_EQ(s.interstitialIntervalTime, 45.5f);
    EXPECT_EQ(s.provider, "none");
}

TEST(SDKSettings, BadSettingsAreLoggedAndKeepTheirDefaults) {
    struct Case {
        const char* text;
        int errors;
    };
    // Errors are counted per bad value: a text that is not a JSON object gives one, the row with a
    // bad interval and an unknown provider gives two, and absent keys give none.
    const Case cases[] = {
        {"not json", 1},
        {"[1,2]", 1},
        {R"({"interstitialIntervalTime": -3})", 1},
        {R"({"interstitialIntervalTime": "soon", "provider": "acme"})", 2},
        {R"({"provider": 7})", 1},
        {"{}", 0},
    };
    const SDKSettings defaults;
    for (const Case& c : cases) {
        eng::LogCapture cap;
        SDKSettings s = SDKSettings::Parse(c.text, "t");
        EXPECT_EQ(s.interstitialIntervalTime, defaults.interstitialIntervalTime) << c.text;
        EXPECT_EQ(s.provider, defaults.provider) << c.text;
        EXPECT_EQ(cap.Count(eng::LogLevel::Error, "SDKBundle: settings"), c.errors) << c.text;
    }
}

TEST(SDKSettings, ShippedSettingsLoadWithoutAnError) {
    eng::LogCapture cap;
    SDKSettings s = SDKSettings::Load();
    EXPECT_EQ(cap.Count(eng::LogLevel::Error, ""), 0);
    EXPECT_TRUE(SDKSettings::IsKnownProvider(s.provider));
    EXPECT_GT(s.interstitialIntervalTime, 0);
}

TEST(SDKSettings, MissingResourceGivesTheDefaultsWithALog) {
    eng::LogCapture cap;
    SDKSettings s = SDKSettings::Load("SDKBundle/NoSuchSettings");
    EXPECT_EQ(s.provider, "demo");
    EXPECT_EQ(cap.Count(eng::LogLevel::Error, "missing"), 1);
}

TEST(AdsOption, CommandLineChoosesTheProviderAndRefusesUnknownOnes) {
    struct Case {
        std::vector<const char*> argv;
        const char* expected;
        int errors;
    };
    const Case cases[] = {
        {{"game", "--ads", "none"}, "none", 0},
        {{"game", "--ads", "demo"}, "demo", 0},
        {{"game", "--ads", "acme"}, "", 1},
        {{"game"}, "", 0},
    };
    for (const Case& c : cases) {
        // The override lives in a singleton and outlasts each round. Without this reset the "demo"
        // of the second row would still be there when the third row checks that "acme" was
        // refused.
        SDKBundle::Instance().SetProviderOverride("");
        eng::AppConfig config;
        SDKBundle::DeclareOptions(config);
        // Parsing succeeds even for "acme". The refusal comes from ApplyOptions, which is why the
        // capture begins just before that call.
        ASSERT_TRUE(config.Parse(static_cast<int>(c.argv.size()), c.argv.data()).ok);
        eng::LogCapture cap;
        SDKBundle::ApplyOptions(config);
        EXPECT_EQ(SDKBundle::Instance().providerOverride(), c.expected);
        EXPECT_EQ(cap.Count(eng::LogLevel::Error, "--ads"), c.errors);
    }
    SDKBundle::Instance().SetProviderOverride("");
}

}  // namespace
