/*
 * Exercises the save facade against a key-value store: typed getters and setters, booleans kept as
 * integers, enumeration values used as keys, and lists kept as JSON text. Most tests bind a fresh
 * in-memory store and look into it directly to see what was really written. Two tests manage the
 * binding themselves, one with a store opened on a file and one with nothing bound. The binding is
 * global, so a bound store has to be unbound before it is destroyed.
 */
#include "framework/LocalSave.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/store/KeyValueStore.h"
#include "framework/LocalSaveList.h"
#include "tests/engine/store/StoreTestUtil.h"

// Enumerations used as keys, each with its name function beside it.
enum class TaskType { Login = 0, WatchAd = 1, Unnamed = 9 };
// Sits in the namespace of its enumeration so that an unqualified call from a template finds it by
// argument-dependent lookup. Unnamed gets an empty name on purpose, which drives the fallback to
// the number.
std::string_view EnumName(TaskType t) {
    switch (t) {
        case TaskType::Login:
            return "Login";
        case TaskType::WatchAd:
            return "WatchAd";
        default:
            return {};
    }
}

namespace feature {
enum Grade { Bronze, Silver };
// Covers the other shape of name function: a plain enumeration in a namespace, with a C string as
// the result.
const char* EnumName(Grade g) {
    return g == Bronze ? "Bronze" : "Silver";
}
}  // namespace feature

namespace {

// Every test works on its own in-memory store bound to LocalSave.
class LocalSaveTest : public ::testing::Test {
protected:
    void SetUp() override { LocalSave::Bind(&store); }
    // Unbinds while the store member still exists; otherwise the global binding would point at a
    // destroyed object until the next Bind.
    void TearDown() override { LocalSave::Bind(nullptr); }
    eng::KeyValueStore store;
};

TEST_F(LocalSaveTest, GettersGiveTheDefaultForAbsentKeys) {
    EXPECT_EQ(LocalSave::GetInt("none"), 0);
    EXPECT_EQ(LocalSave::GetInt("none", 5), 5);
    EXPECT_EQ(LocalSave::GetFloat("none"), 0.0f);
    EXPECT_EQ(LocalSave::GetFloat("none", 1.5f), 1.5f);
    EXPECT_EQ(LocalSave::GetString("none"), "");
    EXPECT_EQ(LocalSave::GetString("none", "en"), "en");
    EXPECT_FALSE(LocalSave::GetBool("none"));
    EXPECT_TRUE(LocalSave::GetBool("none", true));
    EXPECT_FALSE(LocalSave::HasKey("none"));
}

// Reading a key as another kind converts nothing. The text "100" read as an integer gives the
// caller's -1 and not 100, although HasKey still reports the key.
TEST_F(LocalSaveTest, KindsStayDistinct) {
    LocalSave::SetString("Coin", "100");
    LocalSave::SetFloat("speed", 2.0f);
    LocalSave::SetInt("GUIDE_ID", 3);
    EXPECT_EQ(LocalSave::GetInt("Coin", -1), -1);
    EXPECT_EQ(LocalSave::GetFloat("Coin", -1.0f), -1.0f);
    EXPECT_EQ(LocalSave::GetInt("speed", -1), -1);
    EXPECT_EQ(LocalSave::GetString("speed", "d"), "d");
    EXPECT_EQ(LocalSave::GetFloat("GUIDE_ID", -1.0f), -1.0f);
    EXPECT_EQ(LocalSave::GetString("GUIDE_ID", "d"), "d");
    EXPECT_TRUE(LocalSave::HasKey("Coin"));
    EXPECT_TRUE(LocalSave::HasKey("speed"));
    EXPECT_TRUE(LocalSave::HasKey("GUIDE_ID"));
}

TEST_F(LocalSaveTest, SettersWriteThroughToTheBoundStore) {
    LocalSave::SetInt("100_3_LV", 12);
    LocalSave::SetFloat("vol", 0.75f);
    LocalSave::SetString("OfflineDate", "1766400000");
    EXPECT_EQ(store.GetInt("100_3_LV"), 12);
    EXPECT_EQ(store.GetFloat("vol"), 0.75f);
    EXPECT_EQ(store.GetString("OfflineDate"), "1766400000");
}

struct BoolCase {
    const char* label;
    int stored;  // what the key holds as an integer
    bool expected;
};

// Each value is read with both defaults, because the default must not leak in once an integer is
// stored: 2 and -1 are false even when the default is true.
TEST_F(LocalSaveTest, GetBoolIsTrueExactlyWhenTheIntegerIsOne) {
    const BoolCase cases[] = {
        {"one", 1, true}, {"zero", 0, false}, {"two", 2, false}, {"minusOne", -1, false}};
    for (const BoolCase& c : cases) {
        LocalSave::SetInt(c.label, c.stored);
        EXPECT_EQ(LocalSave::GetBool(c.label), c.expected) << c.label;
        EXPECT_EQ(LocalSave::GetBool(c.label, true), c.expected) << c.label;
    }
}

TEST_F(LocalSaveTest, SetBoolStoresOneAndZeroAsIntegers) {
    LocalSave::SetBool("WORLD_UNLOCK_101", true);
    LocalSave::SetBool("OpenMusic", false);
    // Starts as a kind other than the expected one, so the check below passes only if GetKind
    // really filled it in.
    eng::StoreKind kind = eng::StoreKind::Text;
    ASSERT_TRUE(store.GetKind("WORLD_UNLOCK_101", kind));
    EXPECT_EQ(kind, eng::StoreKind::Int);
    EXPECT_EQ(store.GetInt("WORLD_UNLOCK_101", -1), 1);
    EXPECT_EQ(store.GetInt("OpenMusic", -1), 0);
    EXPECT_TRUE(LocalSave::GetBool("WORLD_UNLOCK_101"));
    EXPECT_FALSE(LocalSave::GetBool("OpenMusic", true));
}

TEST_F(LocalSaveTest, GetBoolOfAKeyOfAnotherKindGivesTheDefault) {
    // The text "1" is not the integer 1, so the key counts as unreadable for a boolean and each
    // call returns its own default.
    LocalSave::SetString("flag", "1");
    EXPECT_FALSE(LocalSave::GetBool("flag"));
    EXPECT_TRUE(LocalSave::GetBool("flag", true));
}

TEST_F(LocalSaveTest, EnumerationKeysStandForTheValuesName) {
    LocalSave::SetInt(TaskType::WatchAd, 4);
    EXPECT_EQ(store.GetInt("WatchAd"), 4);
    EXPECT_EQ(LocalSave::GetInt(TaskType::WatchAd), 4);
    EXPECT_EQ(LocalSave::GetInt(TaskType::Login, 7), 7);
    LocalSave::SetInt(feature::Silver, 2);
    EXPECT_EQ(store.GetInt("Silver"), 2);
    EXPECT_EQ(LocalSave::GetInt(feature::Silver), 2);
    // Two keys and not three: reading Login with a default of 7 did not create it.
    EXPECT_EQ(store.Count(), 2u);
}

TEST_F(LocalSaveTest, EnumerationValueWithoutANameUsesItsNumberAndWarns) {
    eng::LogCapture cap;
    LocalSave::SetInt(TaskType::Unnamed, 1);
    // The empty name would make a useless key, so the value's number 9 is used as text.
    EXPECT_EQ(store.GetInt("9"), 1);
    EXPECT_EQ(cap.Count(eng::LogLevel::Warning, "has no name"), 1);
}

TEST_F(LocalSaveTest, DeleteAllRemovesEveryKey) {
    LocalSave::SetInt("a", 1);
    LocalSave::SetString("b", "x");
    LocalSave::DeleteAll();
    EXPECT_FALSE(LocalSave::HasKey("a"));
    EXPECT_FALSE(LocalSave::HasKey("b"));
    EXPECT_EQ(store.Count(), 0u);
}

TEST(LocalSave, SaveAllMakesEveryWriteDurable) {
    storetest::TempDir dir;
    const std::string path = dir.File("save.db");
    eng::KeyValueStore store;
    ASSERT_TRUE(store.Open(path));
    LocalSave::Bind(&store);
    LocalSave::SetString("Coin", "2500");
    LocalSave::SetBool("WORLD_UNLOCK_101", true);
    // Nothing reaches the file before SaveAll, which shows that the entries found below were put
    // there by that call.
    EXPECT_FALSE(storetest::OnDisk(path, "Coin").has_value());
    LocalSave::SaveAll();
    LocalSave::Bind(nullptr);
    // An entry on disk is the kind's number, a colon and the value: text is under 2 and integers
    // under 0, so the boolean true appears as "0:1".
    EXPECT_EQ(storetest::OnDisk(path, "Coin"), "2:2500");
    EXPECT_EQ(storetest::OnDisk(path, "WORLD_UNLOCK_101"), "0:1");
}

TEST(LocalSave, UnboundWorksOnAnInternalMemoryStore) {
    LocalSave::Bind(nullptr);
    // The internal store keeps its content between binds, so it is emptied at the start and again
    // at the end to keep tests independent.
    LocalSave::DeleteAll();
    LocalSave::SetInt("early", 3);
    EXPECT_EQ(LocalSave::GetInt("early"), 3);
    LocalSave::SaveAll();
    EXPECT_FALSE(LocalSave::Store().IsPersistent());

    eng::KeyValueStore bound;
    LocalSave::Bind(&bound);
    // Binding switches stores without copying anything. "early" stays behind in the internal store
    // and is visible again after unbinding.
    EXPECT_FALSE(LocalSave::HasKey("early"));
    LocalSave::Bind(nullptr);
    EXPECT_EQ(LocalSave::GetInt("early"), 3);
    LocalSave::DeleteAll();
}

// ---- lists --------------------------------------------------------------------------------

struct Reward {
    int id = 0;
    std::string name;
    // Lets the round-trip test compare whole vectors of rewards.
    bool operator==(const Reward&) const = default;
};
// The JSON library finds this function and from_json by argument-dependent lookup, which is what
// lets a Reward be a list element.
void to_json(nlohmann::json& j, const Reward& r) {
    j = {{"id", r.id}, {"name", r.name}};
}
void from_json(const nlohmann::json& j, Reward& r) {
    // at() throws when the member is missing and get_to() when its type does not fit, so a damaged
    // element cannot pass as a default Reward.
    j.at("id").get_to(r.id);
    j.at("name").get_to(r.name);
}

TEST_F(LocalSaveTest, SetListStoresTheTargetObjectAsText) {
    LocalSave::SetList<int>("ids", {3, 1, 2});
    EXPECT_EQ(store.GetString("ids"), R"({"target":[3,1,2]})");
    LocalSave::SetList<std::string>("names", {"a\"b", "\xE6\x88\x91"});
    EXPECT_EQ(store.GetString("names"), "{\"target\":[\"a\\\"b\",\"\xE6\x88\x91\"]}");
    LocalSave::SetList<int>("none", {});
    EXPECT_EQ(store.GetString("none"), R"({"target":[]})");
}

TEST_F(LocalSaveTest, ListsRoundTrip) {
    const std::vector<int> ints{5, -2, 2147483647};
    // The comparison below is exact, so the text form must carry enough digits to give back the
    // same float, even for 1e-30.
    const std::vector<float> floats{0.1f, -3.5f, 1e-30f};
    const std::vector<std::string> texts{"", "tab\there", "\xE4\xBD\xA0\xE5\xA5\xBD"};
    const std::vector<Reward> rewards{{1, "coin"}, {2, "boost"}};
    LocalSave::SetList("ints", ints);
    LocalSave::SetList("floats", floats);
    LocalSave::SetList("texts", texts);
    LocalSave::SetList("rewards", rewards);
    EXPECT_EQ(LocalSave::GetList<int>("ints"), ints);
    EXPECT_EQ(LocalSave::GetList<float>("floats"), floats);
    EXPECT_EQ(LocalSave::GetList<std::string>("texts"), texts);
    EXPECT_EQ(LocalSave::GetList<Reward>("rewards"), rewards);
}

// An absent key, an empty text and a value of another kind all mean "no list" and stay silent,
// unlike text that is present but cannot be parsed.
TEST_F(LocalSaveTest, AbsentOrEmptyListKeyGivesAnEmptyList) {
    eng::LogCapture cap;
    EXPECT_TRUE(LocalSave::GetList<int>("absent").empty());
    LocalSave::SetString("empty", "");
    EXPECT_TRUE(LocalSave::GetList<int>("empty").empty());
    LocalSave::SetInt("intKind", 5);
    EXPECT_TRUE(LocalSave::GetList<int>("intKind").empty());
    EXPECT_EQ(cap.ErrorCount(), 0);
}

struct BadListCase {
    const char* label;
    const char* text;
};

TEST_F(LocalSaveTest, UnreadableListTextIsLoggedAndGivesAnEmptyList) {
    // One bad element or trailing characters spoil the whole list: [1,"two",3] gives nothing, not
    // the two good numbers.
    const BadListCase cases[] = {
        {"notJson", "{target:[1,2"},
        {"array", "[1,2,3]"},
        {"number", "42"},
        {"wrongElementType", R"({"target":[1,"two",3]})"},
        {"targetNotAList", R"({"target":7})"},
        {"trailingGarbage", R"({"target":[1]} x)"},
    };
    for (const BadListCase& c : cases) {
        // A new capture for each case keeps the counts below per case. The last check also wants
        // the key in the message, so that a log line tells which entry is damaged.
        eng::LogCapture cap;
        LocalSave::SetString(c.label, c.text);
        EXPECT_TRUE(LocalSave::GetList<int>(c.label).empty()) << c.label;
        EXPECT_EQ(cap.Count(eng::LogLevel::Error, "is not a valid list"), 1) << c.label;
        EXPECT_EQ(cap.Count(c.label), 1) << c.label;
    }
}

TEST_F(LocalSaveTest, ListWithoutItsTargetMemberReadsEmpty) {
    eng::LogCapture cap;
    // A well-formed object without the member is treated as an empty list and not as damage, so no
    // error is logged.
    LocalSave::SetString("k", R"({"other":[1]})");
    EXPECT_TRUE(LocalSave::GetList<int>("k").empty());
    EXPECT_EQ(cap.ErrorCount(), 0);
}

TEST_F(LocalSaveTest, InvalidUtf8InAListIsReplacedNotLost) {
    // The literal is split after \xFF because a hex escape swallows every hex digit that follows,
    // and the b of "byte" is one.
    LocalSave::SetList<std::string>("k", {"ok",
                                          "bad\xFF"
                                          "byte"});
    std::vector<std::string> back = LocalSave::GetList<std::string>("k");
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0], "ok");
    // The single bad byte turns into the three UTF-8 bytes of U+FFFD, the replacement character;
    // the text around it is kept.
    EXPECT_EQ(back[1],
              "bad\xEF\xBF\xBD"
              "byte");
}

}  // namespace
