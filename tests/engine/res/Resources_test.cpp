/*
 * Checks how content paths become files, and how JSON templates become object hierarchies. A
 * template is built once into a separate store, cached there, and cloned from it into a game
 * scene. The Station component carries one field for each kind of value the loader must fill, and
 * its OnLoaded hook records when references were ready. Most tests share a fixture that points the
 * content root at the test data and empties the cache afterwards, so no template carries over. Log
 * captures check that faults are reported exactly as often as expected.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/res/Resources.h"
#include "engine/res/TemplateLoader.h"
#include "engine/routine/RoutineHost.h"

namespace {

namespace fs = std::filesystem;
using eng::GameObject;
using eng::Resources;
using eng::Transform;

// The values leave a gap at 2, which lets a test load a number that has no name.
enum class Mode { Simple = 0, Sliced = 1, Filled = 3 };
constexpr eng::EnumEntry kModeNames[] = {{"Simple", 0}, {"Sliced", 1}, {"Filled", 3}};

class Agent : public eng::Behaviour {
    ENG_OBJECT(Agent, eng::Behaviour)
};

// A component with scalars, vectors, colours, enums, lists and references, so that one template
// can exercise every binding. The initial values matter too: a field that fails to load is
// expected to keep them.
class Station : public eng::Behaviour {
    ENG_OBJECT(Station, eng::Behaviour)
public:
    float speed = 0;
    int level = 0;
    int64_t big = 0;
    double ratio = 0;
    std::string label;
    bool open = false;
    eng::Vector3 offset{0, 0, 0};
    eng::Vector2 size{0, 0};
    eng::Quaternion turn{1, 0, 0, 0};
    eng::Color tint, glow, shade;
    Mode mode = Mode::Simple;
    Mode fallbackMode = Mode::Simple;
    std::vector<int> counts;
    std::vector<std::string> names;
    std::vector<Mode> modes;
    Transform* point = nullptr;
    Agent* worker = nullptr;
    GameObject* self = nullptr;
    std::vector<Transform*> points;
    std::vector<eng::Ref<Agent>> agents;
    int loaded = 0;
    bool pointSetWhenLoaded = false;

    // The strings are the field names a template uses. Enum fields also take the name table, for
    // single values and lists alike. The two members that record loading are left out, so a
    // template cannot set them.
    static void Reflect(eng::TypeBuilder<Station>& t) {
        t.Field("speed", &Station::speed)
            .Field("level", &Station::level)
            .Field("big", &Station::big)
            .Field("ratio", &Station::ratio)
            .Field("label", &Station::label)
            .Field("open", &Station::open)
            .Field("offset", &Station::offset)
            .Field("size", &Station::size)
            .Field("turn", &Station::turn)
            .Field("tint", &Station::tint)
            .Field("glow", &Station::glow)
            .Field("shade", &Station::shade)
            .Field("mode", &Station::mode, kModeNames)
            .Field("fallbackMode", &Station::fallbackMode, kModeNames)
            .Field("counts", &Station::counts)
            .Field("names", &Station::names)
            .Field("modes", &Station::modes, kModeNames)
            .Field("point", &Station::point)
            .Field("worker", &Station::worker)
            .Field("self", &Station::self)
            .Field("points", &Station::points)
            .Field("agents", &Station::agents);
    }
    // Counting the calls shows that the hook runs once, and looking at point here shows whether
    // references were already resolved at that moment.
    void OnLoaded() override {
        ++loaded;
        pointSetWhenLoaded = point != nullptr;
    }
};

class ResourcesTest : public testing::Test {
protected:
    // This runs before each test, so registering the same types again has to be harmless. The root
    // is set again as well, because the symlink test moves it to a temporary folder.
    void SetUp() override {
        eng::ComponentRegistry::Register<Station>();
        eng::ComponentRegistry::Register<Agent>();
        Resources::SetContentRoot(GG_TEST_DATA_DIR "/content");
    }
    // Without this, a later test could get a template cached by an earlier one, and the check for
    // an empty store after failed loads would depend on test order.
    void TearDown() override { Resources::ClearTemplateCache(); }
};

TEST_F(ResourcesTest, PathWithoutExtensionMapsToTheFileUnderTheRoot) {
    auto text = Resources::LoadText("refdata/world");
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, "id\tname\n100\tGraveyard\n");  // the byte order mark is dropped
    auto file = Resources::Resolve("Prefab/World/World_100", ".json");
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(fs::path(*file),
              fs::canonical(GG_TEST_DATA_DIR "/content/Prefab/World/World_100.json"));
    auto bytes = Resources::LoadBytes("refdata/world", ".txt");
    ASSERT_TRUE(bytes.has_value());
    // The file has 25 bytes and the text 22: LoadBytes keeps the three bytes of the UTF-8 byte
    // order mark that LoadText drops.
    EXPECT_EQ(bytes->size(), 3 + text->size());
}

TEST_F(ResourcesTest, MissingFileGivesNoneWithoutALog) {
    eng::LogCapture log;
    EXPECT_FALSE(Resources::LoadText("refdata/nope").has_value());
    EXPECT_FALSE(Resources::LoadText("refdata").has_value());  // a folder is not a file
    EXPECT_EQ(Resources::LoadTemplate("Prefab/Nope"), nullptr);
    EXPECT_TRUE(log.records().empty());
}

TEST_F(ResourcesTest, PathsLeavingTheRootAreRefusedAndLogged) {
    eng::LogCapture log;
    // Covers climbing at the start and in the middle of a path, absolute paths, backslashes and a
    // drive letter. Each entry goes through both LoadText and Resolve, so eight entries must give
    // 16 refusals in the log.
    const char* cases[] = {
        "../../etc/passwd",
        "../outside/secret",
        "refdata/../../outside/secret",
        "/etc/passwd",
        "..",
        "refdata\\..\\..\\outside\\secret",
        "C:/Windows/win",
        "",
    };
    for (const char* p : cases) {
        EXPECT_FALSE(Resources::LoadText(p).has_value()) << p;
        EXPECT_FALSE(Resources::Resolve(p, ".txt", false).has_value()) << p;
    }
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "refused"), 2 * static_cast<int>(std::size(cases)));
    // The explicit length of 18 keeps what follows the NUL: 13 characters, the NUL, then four
    // more. Built from the literal alone, the string would end at "refdata/world", which is a file
    // that loads. It comes after the log count, so it does not change it.
    std::string withNul("refdata/world\0../x", 18);
    EXPECT_FALSE(Resources::LoadText(withNul).has_value());
}

TEST_F(ResourcesTest, SymlinkPointingOutOfTheRootIsRefused) {
    // The process id keeps parallel runs apart, and removing the folder first clears what an
    // aborted run with the same id left behind.
    const fs::path tmp = fs::temp_directory_path() / ("gg_res_" + std::to_string(::getpid()));
    fs::remove_all(tmp);
    fs::create_directories(tmp / "root" / "refdata");
    fs::create_directories(tmp / "elsewhere");
    std::ofstream(tmp / "elsewhere" / "secret.txt") << "secret";
    std::ofstream(tmp / "root" / "refdata" / "inside.txt") << "inside";
    // Three links are tried: a folder link leading out, a file link leading out, and a file link
    // that stays inside. The first two paths look harmless as text, so only resolving the links
    // can tell them from the third.
    fs::create_directory_symlink(tmp / "elsewhere", tmp / "root" / "escape");
    fs::create_symlink(tmp / "elsewhere" / "secret.txt", tmp / "root" / "refdata" / "link.txt");
    fs::create_symlink(tmp / "root" / "refdata" / "inside.txt",
                       tmp / "root" / "refdata" / "ok.txt");
    Resources::SetContentRoot((tmp / "root").string());
    eng::LogCapture log;
    EXPECT_FALSE(Resources::LoadText("escape/secret").has_value());
    EXPECT_FALSE(Resources::LoadText("refdata/link").has_value());
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "outside the content root"), 2);
    EXPECT_EQ(Resources::LoadText("refdata/ok").value_or(""), "inside");  // links within are fine
    fs::remove_all(tmp);
}

TEST_F(ResourcesTest, TemplateBuildsTheHierarchyWithEveryFieldKind) {
    eng::LogCapture log;
    GameObject* t = Resources::LoadTemplate("Prefab/World/World_100");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(log.records().size(), 0u) << log.records()[0].text;
    EXPECT_EQ(t->name(), "World_100");
    // The template lives in the store's own scene, not in a game scene.
    EXPECT_EQ(t->scene(), &Resources::TemplateStore());
    EXPECT_EQ(t->layer(), 3);
    EXPECT_EQ(t->transform()->localPosition(), eng::Vector3(1, 2, 3));
    // Angles are compared with a tolerance because they are converted from a quaternion, which
    // rounds.
    EXPECT_NEAR(t->transform()->localEulerAngles().y, 90, 1e-3);
    EXPECT_EQ(t->transform()->localScale(), eng::Vector3(2, 2, 2));
    Transform* table2 = t->transform()->Find("Tables/Table_2");
    ASSERT_NE(table2, nullptr);
    EXPECT_FALSE(table2->gameObject()->activeSelf());
    auto* s = t->GetComponent<Station>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->speed, 1.5f);
    EXPECT_EQ(s->level, 4);
    // This is above 2147483647, the largest 32-bit value, so it would come out wrong if the loader
    // went through int.
    EXPECT_EQ(s->big, 12345678901);
    EXPECT_EQ(s->ratio, 0.25);
    EXPECT_EQ(s->label, "grill");
    EXPECT_TRUE(s->open);
    EXPECT_EQ(s->offset, eng::Vector3(0.5f, 0, -1));
    EXPECT_EQ(s->size, eng::Vector2(2, 3));
    EXPECT_NEAR(Transform::EulerFromQuaternion(s->turn).y, 180, 1e-3);
    EXPECT_EQ(s->tint, eng::Color::FromRgb(0x7FB069));
    EXPECT_EQ(s->glow, eng::Color(1, 0, 0, 128 / 255.0f));
    EXPECT_EQ(s->shade, eng::Color(0.5f, 0.25f, 1, 1));
    EXPECT_EQ(s->mode, Mode::Sliced);
    // The number 2 has no entry in kModeNames, yet it is kept as it is and not refused.
    EXPECT_EQ(s->fallbackMode, static_cast<Mode>(2));
    EXPECT_EQ(s->counts, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(s->names, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(s->modes, (std::vector<Mode>{Mode::Simple, Mode::Filled}));
    Transform* table1 = t->transform()->Find("Tables/Table_1");
    EXPECT_EQ(s->point, table1);
    GameObject* waiter = t->transform()->Find("waiter")->gameObject();
    EXPECT_EQ(s->worker, waiter->GetComponent<Agent>());
    EXPECT_EQ(s->self, t);
    EXPECT_THAT(s->points, testing::ElementsAre(table1, table2));
    ASSERT_EQ(s->agents.size(), 2u);
    EXPECT_EQ(s->agents[0].Get(), waiter->GetComponent<Agent>());
    // An empty reference keeps its place in the list, so the size stays 2 and later positions
    // would not shift.
    EXPECT_EQ(s->agents[1].Get(), nullptr);
    EXPECT_EQ(s->loaded, 1);
    EXPECT_TRUE(s->pointSetWhenLoaded);  // OnLoaded runs after references are resolved
    auto* host = t->GetComponent<eng::RoutineHost>();
    ASSERT_NE(host, nullptr);
    // The component is present but switched off, so the enabled state comes from the template too.
    EXPECT_FALSE(host->enabled());
}

TEST_F(ResourcesTest, TemplatesAreCachedAndClonedIntoTheGameScene) {
    GameObject* a = Resources::LoadTemplate("Prefab/World/World_100");
    // The same pointer shows that the second load came from the cache and built nothing.
    EXPECT_EQ(Resources::LoadTemplate("Prefab/World/World_100"), a);
    eng::Scene scene;
    GameObject* copy = Resources::InstantiateTemplate("Prefab/World/World_100", scene);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "World_100(Clone)");
    auto* s = copy->GetComponent<Station>();
    // References inside the template must point into the copy after cloning. If they still led to
    // the template's own Table_1, this comparison would fail.
    EXPECT_EQ(s->point, copy->transform()->Find("Tables/Table_1"));
    EXPECT_EQ(s->agents[0].Get(),
              copy->transform()->Find("waiter")->gameObject()->GetComponent<Agent>());
    EXPECT_EQ(s->label, "grill");
    EXPECT_EQ(s->tint, eng::Color::FromRgb(0x7FB069));
    // The two children are Tables and waiter. The count shows that cloning neither moved them out
    // of the template nor added to it.
    EXPECT_EQ(a->transform()->childCount(), 2);
    // The pointer a is not used after this; the next load has to build the template anew.
    Resources::ClearTemplateCache();
    EXPECT_NE(Resources::LoadTemplate("Prefab/World/World_100"), nullptr);
}

TEST_F(ResourcesTest, UnparsableTemplateIsLoggedNotCachedAndGivesNull) {
    eng::LogCapture log;
    EXPECT_EQ(Resources::LoadTemplate("Prefab/Broken"), nullptr);
    EXPECT_EQ(Resources::LoadTemplate("Prefab/Broken"), nullptr);
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "not valid JSON"), 2);  // tried again, not cached
    EXPECT_EQ(Resources::LoadTemplate("Prefab/Array"), nullptr);
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "top level is not an object"), 1);
    // A failed load must leave no partly built objects behind in the store.
    EXPECT_EQ(Resources::TemplateStore().objectCount(), 0);
}

TEST_F(ResourcesTest, BadPartsOfATemplateAreLoggedAndSkipped) {
    eng::LogCapture log;
    GameObject* t = Resources::LoadTemplate("Prefab/Faulty");
    ASSERT_NE(t, nullptr);
    auto* s = t->GetComponent<Station>();
    ASSERT_NE(s, nullptr);
    // One good field among the bad ones proves that loading goes on after a fault. The checks that
    // follow expect the initial values wherever the input was refused.
    EXPECT_EQ(s->label, "kept");
    EXPECT_EQ(s->speed, 0);
    EXPECT_EQ(s->level, 0);
    EXPECT_EQ(s->mode, Mode::Simple);
    EXPECT_EQ(s->point, nullptr);
    EXPECT_EQ(s->worker, nullptr);
    EXPECT_EQ(t->layer(), 0);
    EXPECT_EQ(t->transform()->localPosition(), eng::Vector3(0, 0, 0));
    // Of the listed children only the valid one was built; the entry that is not an object is
    // dropped.
    EXPECT_EQ(t->transform()->childCount(), 1);
    EXPECT_EQ(t->componentCount(), 2);  // transform and Station
    struct Expect {
        eng::LogLevel level;
        const char* fragment;
    } expected[] = {
        {eng::LogLevel::Warning, "unknown key 'flavour' on 'Faulty'"},
        {eng::LogLevel::Error, "\"position\" is not [x, y, z]"},
        {eng::LogLevel::Error, "\"layer\" is not an integer"},
        {eng::LogLevel::Error, "unknown component type 'NoSuchComponent' on 'Faulty'"},
        {eng::LogLevel::Error, "field 'speed' of 'Station' on 'Faulty'"},
        {eng::LogLevel::Error, "field 'level'"},
        {eng::LogLevel::Warning, "has no field 'nonsense'"},
        {eng::LogLevel::Error, "field 'tint'"},
        {eng::LogLevel::Error, "field 'mode'"},
        {eng::LogLevel::Error, "no object at path 'Nowhere'"},
        {eng::LogLevel::Error, "no Agent at path 'Tables'"},
        {eng::LogLevel::Error, "field 'counts' of 'Station' on 'Faulty': expected a list"},
        {eng::LogLevel::Error, "has no \"type\" name"},
        {eng::LogLevel::Error, "a transform cannot be added"},
        {eng::LogLevel::Error, "a child is not an object"},
    };
    for (const Expect& e : expected) EXPECT_EQ(log.Count(e.level, e.fragment), 1) << e.fragment;
    // Each of the 15 fragments must match exactly one record, and the total must also be 15, so an
    // extra or repeated message fails the test. A new fault in the template file needs a new entry
    // in the table.
    EXPECT_EQ(log.records().size(), std::size(expected));
}

// Stands in for the interface's transform so that rects can be tested here. It is registered under
// the name RectTransform, not its own.
class TestRect : public Transform {
    ENG_OBJECT(TestRect, Transform)
public:
    eng::Vector2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f}, sizeDelta{0, 0};
    static void Reflect(eng::TypeBuilder<TestRect>& t) {
        t.Field("anchorMin", &TestRect::anchorMin)
            .Field("anchorMax", &TestRect::anchorMax)
            .Field("pivot", &TestRect::pivot)
            .Field("sizeDelta", &TestRect::sizeDelta);
    }
};

TEST_F(ResourcesTest, ObjectsWithRectGetTheRegisteredRectTransform) {
    {
        eng::LogCapture log;
        eng::Scene store(false);
        // The fallback can only be seen while no such type is registered: the object then gets a
        // plain Transform and one error is logged. The store is created with false because Build
        // refuses a live scene.
        if (!eng::ComponentRegistry::Find("RectTransform")) {
            GameObject* plain = eng::TemplateLoader::Build(R"({"rect": {}})", "t", store);
            EXPECT_EQ(plain->transform()->GetType().name(), std::string("Transform"));
            EXPECT_EQ(log.Count(eng::LogLevel::Error, "no RectTransform type"), 1);
        }
    }
    const eng::TypeInfo* registered = eng::ComponentRegistry::Find("RectTransform");
    // TestRect itself is accepted because the registration below is not undone, so repeating the
    // test in one process finds it again. A different type under that name would make the casts to
    // TestRect meaningless.
    if (registered && registered != &TestRect::StaticType())
        GTEST_SKIP() << "another RectTransform is registered in this binary";
    eng::ComponentRegistry::Register<TestRect>("RectTransform");
    GameObject* w = Resources::LoadTemplate("ui/Win_Test");
    ASSERT_NE(w, nullptr);
    auto* r = w->transform()->As<TestRect>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->anchorMax, eng::Vector2(1, 1));
    EXPECT_EQ(r->sizeDelta, eng::Vector2(100, 50));
    EXPECT_EQ(r->pivot, eng::Vector2(0.5f, 0.5f));
    // The child is a TestRect as well, so the choice of transform is made for each object and not
    // just for the root.
    EXPECT_NE(w->transform()->Find("Root")->As<TestRect>(), nullptr);
    // Clones keep the rect type and values.
    eng::Scene scene;
    GameObject* c = scene.Instantiate(w);
    auto* cr = c->transform()->As<TestRect>();
    ASSERT_NE(cr, nullptr);
    EXPECT_EQ(cr->sizeDelta, eng::Vector2(100, 50));
}

TEST_F(ResourcesTest, TemplatesAreNotBuiltIntoALiveScene) {
    eng::LogCapture log;
    // A scene made with the default argument counts as live. Build returns null and logs one
    // error, even though the JSON itself is valid.
    eng::Scene live;
    EXPECT_EQ(eng::TemplateLoader::Build("{}", "x", live), nullptr);
    EXPECT_EQ(log.ErrorCount(), 1);
}

}  // namespace
