/*
 * Checks the wrappers that carry lists and maps through JSON. A list is written as one "target"
 * member; a map is split into parallel "keys" and "values" lists just before writing and rebuilt
 * from them after reading. The tests cover round trips, lists of unequal length, repeated keys and
 * failed reads.
 */
#include "framework/Serialization.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/log/Log.h"

namespace {

using Map = std::unordered_map<std::string, int>;

TEST(Serialization, ListWrapperHoldsItsListAsTarget) {
    Serialization<int> w({4, 5});
    EXPECT_EQ(w.ToList(), (std::vector<int>{4, 5}));
    EXPECT_EQ(ToJson(w), R"({"target":[4,5]})");
    Serialization<int> back;
    ASSERT_TRUE(FromJson(R"({"target":[7]})", back));
    EXPECT_EQ(back.ToList(), (std::vector<int>{7}));
}

TEST(Serialization, MapWrapperWritesKeysAndValuesAsMatchingLists) {
    Serialization<std::string, int> w(Map{{"a", 1}, {"b", 2}, {"c", 3}});
    // ToJson fills w.keys and w.values from the map, so it has to run before they are checked.
    std::string text = ToJson(w);
    ASSERT_EQ(w.keys.size(), 3u);
    ASSERT_EQ(w.values.size(), 3u);
    // An unordered map has no fixed order, so the pairs are compared index by index and not
    // against a fixed text.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(w.target.at(w.keys[i]), w.values[i]);

    nlohmann::json j = nlohmann::json::parse(text);
    EXPECT_EQ(j.size(), 2u);  // the map itself is not written
    EXPECT_EQ(j.at("keys").size(), 3u);
    EXPECT_EQ(j.at("values").size(), 3u);

    Serialization<std::string, int> back;
    ASSERT_TRUE(FromJson(text, back));
    EXPECT_EQ(back.ToDictionary(), (Map{{"a", 1}, {"b", 2}, {"c", 3}}));
}

TEST(Serialization, OnBeforeSerializeReplacesStaleLists) {
    Serialization<std::string, int> w(Map{{"x", 9}});
    // Leftover lists, even of different lengths, must be replaced and not appended to.
    w.keys = {"old1", "old2"};
    w.values = {1, 2, 3};
    w.OnBeforeSerialize();
    EXPECT_EQ(w.keys, (std::vector<std::string>{"x"}));
    EXPECT_EQ(w.values, (std::vector<int>{9}));
}

struct PairCase {
    const char* label;
    const char* json;
    Map expected;
};

// With three keys and two values only min(3, 2) = 2 pairs are made and "c" is dropped. A missing
// list counts as length 0.
TEST(Serialization, MapIsRebuiltFromTheShorterListsLength) {
    const PairCase cases[] = {
        {"moreKeys", R"({"keys":["a","b","c"],"values":[1,2]})", {{"a", 1}, {"b", 2}}},
        {"moreValues", R"({"keys":["a"],"values":[1,2,3]})", {{"a", 1}}},
        {"noValues", R"({"keys":["a","b"]})", {}},
        {"empty", R"({})", {}},
    };
    for (const PairCase& c : cases) {
        Serialization<std::string, int> w;
        ASSERT_TRUE(FromJson(c.json, w)) << c.label;
        EXPECT_EQ(w.ToDictionary(), c.expected) << c.label;
    }
}

TEST(Serialization, RepeatedKeyKeepsItsFirstPairAndWarns) {
    eng::LogCapture cap;
    Serialization<std::string, int> w;
    ASSERT_TRUE(FromJson(R"({"keys":["a","b","a"],"values":[1,2,3]})", w));
    // "a" keeps 1 from its first pair; the later 3 is dropped.
    EXPECT_EQ(w.ToDictionary(), (Map{{"a", 1}, {"b", 2}}));
    EXPECT_EQ(cap.Count(eng::LogLevel::Warning, "repeated keys"), 1);
}

TEST(Serialization, FailedReadLeavesTheWrapperEmptyWithAReason) {
    Serialization<std::string, int> w(Map{{"kept?", 1}});
    std::string error;
    EXPECT_FALSE(FromJson(R"({"keys":["a"],"values":["not a number"]})", w, &error));
    // The earlier content does not survive a failed read, so callers get an empty wrapper and
    // never a half-filled or stale one.
    EXPECT_TRUE(w.ToDictionary().empty());
    EXPECT_FALSE(error.empty());

    Serialization<int> list({1, 2});
    error.clear();
    // Empty text is not valid JSON, so it is a failure here and not an empty list.
    EXPECT_FALSE(FromJson("", list, &error));
    EXPECT_TRUE(list.ToList().empty());
    EXPECT_FALSE(error.empty());
}

}  // namespace
