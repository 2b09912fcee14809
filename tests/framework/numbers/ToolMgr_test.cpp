/*
 * Checks four independent helpers: time text, centred slot positions, rotation about a centre, and
 * colour parsing. They share no state, so each test calls its helper directly and compares the
 * result. LogCapture is used where bad input should also leave an error in the log.
 */
#include "framework/ToolMgr.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/log/Log.h"

namespace {

// The seconds are cut to a whole number, not rounded, so 59.99 gives "00:59". The dashes depend on
// the value before that cut: -0.5 without containZero is not zero and gives "00:00". Any part
// below 10 gets a leading "0", negatives included, so -61 splits into -1 and -1 and reads
// "0-1:0-1".
TEST(ToolMgr, GetTimeDescWritesMinutesAndSeconds) {
    struct {
        float second;
        bool containZero;
        const char* text;
    } cases[] = {
        {0, false, "--:--"},    {-0.0f, false, "--:--"}, {0, true, "00:00"},
        {605, true, "10:05"},   {69, true, "01:09"},     {70, true, "01:10"},
        {7385, true, "123:05"}, {59.99f, true, "00:59"}, {599.99f, true, "09:59"},
        {600, false, "10:00"},  {6000, true, "100:00"},  {-0.5f, false, "00:00"},
        {-1, true, "00:0-1"},   {-61, true, "0-1:0-1"},  {2.14748352E+09f, true, "35791392:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToolMgr::GetTimeDesc(c.second, c.containZero), c.text) << c.second;
    }
}

TEST(ToolMgr, GetTimeDescSaturatesOutOfRangeSeconds) {
    // 2147483647 seconds are 35791394 minutes and 7 seconds.
    EXPECT_EQ(ToolMgr::GetTimeDesc(1e10f), "35791394:07");  // INT_MAX seconds
    EXPECT_EQ(ToolMgr::GetTimeDesc(std::numeric_limits<float>::quiet_NaN()), "00:00");
}

// The first slot sits at minus half the total width between slots: four slots 0.75 apart span
// 2.25, so they start at -1.125. A count of zero, or a step that is zero, negative or NaN, gives
// no slots.
TEST(ToolMgr, GetLayoutHorizontalCentresTheSlots) {
    using V = std::vector<float>;
    EXPECT_EQ(ToolMgr::GetLayoutHorizontal(1), V{0.0f});
    EXPECT_EQ(ToolMgr::GetLayoutHorizontal(2, 0.75f), (V{-0.375f, 0.375f}));
    EXPECT_EQ(ToolMgr::GetLayoutHorizontal(3), (V{-1.0f, 0.0f, 1.0f}));
    EXPECT_EQ(ToolMgr::GetLayoutHorizontal(4, 0.75f), (V{-1.125f, -0.375f, 0.375f, 1.125f}));
    // Single-precision drift adds a slot when the last position lands just below the end.
    EXPECT_EQ(ToolMgr::GetLayoutHorizontal(3, 0.2f).size(), 4u);
    EXPECT_TRUE(ToolMgr::GetLayoutHorizontal(0).empty());
    EXPECT_TRUE(ToolMgr::GetLayoutHorizontal(3, 0).empty());
    EXPECT_TRUE(ToolMgr::GetLayoutHorizontal(3, -1).empty());
    EXPECT_TRUE(ToolMgr::GetLayoutHorizontal(3, std::numeric_limits<float>::quiet_NaN()).empty());
}

// The row would start near -10000000, where neighbouring floats are 1 apart. Adding 0.1 there
// rounds back to the same value, so the helper has to notice it and stop with one error.
TEST(ToolMgr, GetLayoutHorizontalStopsWhenTheStepCannotMove) {
    eng::LogCapture cap;
    std::vector<float> out;
    ToolMgr::GetLayoutHorizontal(out, 200000000, 0.1f);
    EXPECT_LT(out.size(), 200000000u);
    EXPECT_EQ(cap.Count(eng::LogLevel::Error, "GetLayoutHorizontal"), 1);
}

// By default the turn is in the x-z plane and y comes from the centre, so the point's 5 is dropped
// for 0. Passing false turns in the x-y plane and takes z from the centre instead, 3 rather than
// 7.
TEST(ToolMgr, GetRotPosTakesTheAxisCoordinateFromTheCentre) {
    const eng::Vector3 p = ToolMgr::GetRotPos({2, 5, 1}, {1, 0, 1}, 90);
    EXPECT_NEAR(p.x, 1, 1e-6);
    EXPECT_EQ(p.y, 0);
    EXPECT_NEAR(p.z, 2, 1e-6);
    const eng::Vector3 q = ToolMgr::GetRotPos({2, 0, 7}, {1, 0, 3}, 90, false);
    EXPECT_NEAR(q.x, 1, 1e-6);
    EXPECT_NEAR(q.y, 1, 1e-6);
    EXPECT_EQ(q.z, 3);
    const eng::Vector3 r = ToolMgr::GetRotPos({3, 0, 0}, {0, 0, 0}, 180);
    EXPECT_NEAR(r.x, -3, 1e-5);
    EXPECT_NEAR(r.z, 0, 1e-5);
}

TEST(ToolMgr, HexToColorReadsHexAndNames) {
    EXPECT_EQ(ToolMgr::HexToColor("#D7FAFF"), eng::Color(215 / 255.0f, 250 / 255.0f, 1, 1));
    EXPECT_EQ(ToolMgr::HexToColor("#4d535e"), eng::Color(77 / 255.0f, 83 / 255.0f, 94 / 255.0f, 1));
    // Eight digits carry alpha last: 80 is 128 of 255.
    EXPECT_EQ(ToolMgr::HexToColor("#007C6980"),
              eng::Color(0, 124 / 255.0f, 105 / 255.0f, 128 / 255.0f));
    EXPECT_EQ(ToolMgr::HexToColor("red"), eng::Color(1, 0, 0, 1));
    EXPECT_EQ(ToolMgr::HexToColor("Grey"), ToolMgr::HexToColor("gray"));
    EXPECT_EQ(ToolMgr::HexToColor("orange"), eng::Color(1, 165 / 255.0f, 0, 1));
    EXPECT_EQ(ToolMgr::HexToColor("magenta"), ToolMgr::HexToColor("fuchsia"));
}

TEST(ToolMgr, HexToColorNamesUseTheHtmlValues) {
    struct {
        const char* name;
        unsigned rgb;
    } cases[] = {
        {"darkblue", 0x00008B}, {"lightblue", 0xADD8E6}, {"silver", 0xC0C0C0}, {"brown", 0xA52A2A},
        {"teal", 0x008080},     {"olive", 0x808000},     {"navy", 0x000080},   {"maroon", 0x800000},
        {"purple", 0x800080},   {"green", 0x008000},     {"lime", 0x00FF00},   {"aqua", 0x00FFFF},
        {"cyan", 0x00FFFF},     {"yellow", 0xFFFF00},    {"white", 0xFFFFFF},  {"black", 0x000000},
        {"blue", 0x0000FF},     {"BLUE", 0x0000FF},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToolMgr::HexToColor(c.name), eng::Color::FromRgb(c.rgb)) << c.name;
    }
}

// The result has zero alpha, which tells it apart from "black" with its alpha of 1. Names must
// match in full and digits need the leading "#". A new capture per input keeps each count to that
// one text.
TEST(ToolMgr, BadHexLogsAndGivesTheAllZeroColour) {
    for (const char* bad :
         {"", "#", "#12345", "#1234567", "#GG0000", "D7FAFF", "redd", "#D7FAFF "}) {
        eng::LogCapture cap;
        EXPECT_EQ(ToolMgr::HexToColor(bad), eng::Color(0, 0, 0, 0)) << bad;
        EXPECT_EQ(cap.Count(eng::LogLevel::Error, std::string("Hex ") + bad + " To Color Failed!"),
                  1)
            << bad;
    }
}

}  // namespace
