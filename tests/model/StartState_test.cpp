// Starting the game in a given state: the --start text and what applying it leaves in the
// models and the save.
#include "framework/StartState.h"

#include <gtest/gtest.h>

#include "EconomyFixture.h"

namespace econ {
namespace {

struct ParseCase {
    const char* text;
    bool ok;
    const char* error;  // start of the message when refused
};

TEST(StartStateParse, AcceptsEachKeyAndRefusesBadValuesWithTheKeyNamed) {
    // An empty entry between two commas is skipped rather than refused, and guide takes either a
    // step number or the word done.
    const ParseCase cases[] = {
        {"", true, ""},
        {"world=102,levels=max,upgrades=all,coins=1e12,guide=done", true, ""},
        {"levels=7,,upgrades=2", true, ""},
        {"guide=0", true, ""},
        {"world=abc", false, "world: expected a world id"},
        {"world=-1", false, "world: expected a world id"},
        {"levels=x", false, "levels: expected a whole number or max, got 'x'"},
        {"upgrades=max", false, "upgrades: expected a whole number or all"},
        {"coins=nan", false, "coins: expected a number 0 or more"},
        {"coins=-5", false, "coins: expected a number 0 or more"},
        {"guide=9", false, "guide: expected done or a step 0 to 4"},
        {"speed=2", false, "unknown key 'speed'"},
        {"world", false, "'world' is not key=value"},
    };
    for (const ParseCase& c : cases) {
        StartState s;
        std::string error;
        EXPECT_EQ(StartState::Parse(c.text, s, error), c.ok) << c.text;
        // Searching with position 0 can match only at the start, so the result is 0 exactly when
        // the message begins with the expected text.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " -> " << error;
        EXPECT_EQ(StartState::IsValid(c.text), c.ok) << c.text;
    }
    StartState s;
    std::string error;
    ASSERT_TRUE(StartState::Parse("levels=max,upgrades=3,coins=2.5", s, error));
    // The word max is held as -1. Keys that were not given stay without a value, which keeps "not
    // asked for" apart from a real setting such as guide=0.
    EXPECT_EQ(s.levels, -1);
    EXPECT_EQ(s.upgrades, 3);
    EXPECT_EQ(s.coins, 2.5);
    EXPECT_FALSE(s.world.has_value());
    EXPECT_FALSE(s.guide.has_value());
}

using StartStates = EconomyFixture;

TEST_F(StartStates, RenovatesBuysOutAndFinishesTheTutorialThenASecondRunReadsItBack) {
    Boot();
    StartState s;
    std::string error;
    ASSERT_TRUE(
        StartState::Parse("world=101,levels=max,upgrades=all,coins=5,guide=done", s, error));
    s.Apply();
    EXPECT_EQ(WorldMgr::Instance().CurWorldID(), 101);
    EXPECT_TRUE(WorldMgr::Instance().GetWorldInfo(101)->IsUnlock());
    EXPECT_EQ(Line(101, 1).Lv(), 25);  // the fixture world's last level step
    for (const auto& u : UpgradeMgr::Instance().GetGroup(101)->infoList) EXPECT_TRUE(u->IsMax());
    // WorldInfo::Unlock leaves 6 coins behind, so a balance of 5 means that the requested amount
    // has the last word over that reset.
    EXPECT_EQ(coins().Coin(), 5);
    EXPECT_EQ(GuideMgr::Instance().GuideID(), GuideMgr::kFinished);

    // The restart makes the models read the save again, so the checks below fail if Apply changed
    // a value in memory without saving it.
    Restart();
    EXPECT_EQ(WorldMgr::Instance().CurWorldID(), 101);
    EXPECT_EQ(Line(101, 1).Lv(), 25);
    EXPECT_EQ(coins().Coin(), 5);
    EXPECT_EQ(GuideMgr::Instance().GuideID(), GuideMgr::kFinished);
}

TEST_F(StartStates, LevelsAndUpgradeCountsApplyToTheCurrentWorldOnly) {
    Boot();
    const double before = coins().Coin();
    StartState s;
    std::string error;
    // The level goes to both lines of the current world, though they are still locked, while
    // upgrades=1 buys the first row and stops before the second.
    ASSERT_TRUE(StartState::Parse("levels=12,upgrades=1", s, error));
    s.Apply();
    EXPECT_EQ(Line(100, 1).Lv(), 12);
    EXPECT_EQ(Line(100, 2).Lv(), 12);
    EXPECT_EQ(Line(101, 1).Lv(), 0);
    EXPECT_TRUE(Upgrade(100, 1).IsMax());
    EXPECT_FALSE(Upgrade(100, 2).IsMax());
    EXPECT_EQ(coins().Coin(), before);  // bought free of charge
}

TEST_F(StartStates, AnUnknownWorldIsLoggedAndTheGameStaysWhereItIs) {
    Boot();
    eng::LogCapture capture;
    StartState s;
    std::string error;
    // Parse looks at the form of the text, so 999 passes as a world id. Whether such a world
    // exists is found out in Apply, which warns and leaves the current world in place.
    ASSERT_TRUE(StartState::Parse("world=999", s, error));
    s.Apply();
    EXPECT_EQ(WorldMgr::Instance().CurWorldID(), 100);
    EXPECT_EQ(capture.Count(eng::LogLevel::Warning, "there is no world 999"), 1);
}

}  // namespace
}  // namespace econ
