// The shipped restaurant templates against what the scene code looks up: every template
// builds without a log line, every world builds its navigation mesh, carries the child paths
// the areas find, one station per grill line, enough counter and worker places, and every
// place an agent walks to lies on the floor and can be reached from the entrance.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/EngineSystems.h"
#include "engine/res/Resources.h"

namespace {

using eng::GameObject;
using eng::Transform;
using eng::Vector3;

// --- the tables, read as plain tab-separated text ---------------------------------------------

using Row = std::map<std::string, std::string>;

// Returns one map per data row, keyed by column name. The first line of the file is skipped, the
// second names the columns and data starts at the third. A file that cannot be loaded, or one with
// fewer than two lines, gives an empty list and no error, so callers must check that they got
// rows.
std::vector<Row> ReadTable(const char* name) {
    std::vector<Row> rows;
    auto text = eng::Resources::LoadText(std::string("refdata/") + name);
    if (!text) return rows;
    std::vector<std::string> lines;
    size_t start = 0;
    // The <= lets the last line through even without a newline at its end. For "a\n" it yields "a"
    // and then an empty line; after that start is one past the size and the loop ends.
    while (start <= text->size()) {
        size_t end = text->find('\n', start);
        if (end == std::string::npos) end = text->size();
        std::string line = text->substr(start, end - start);
        // Files with Windows line ends would otherwise keep a '\r' in the last cell and in the
        // last column's name, and lookups by that name would miss.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    // Keeps empty cells, so that columns stay aligned: "a\t\tb" gives "a", "" and "b", and a tab
    // at the end adds one more empty cell.
    auto split = [](const std::string& s) {
        std::vector<std::string> cells;
        size_t b = 0;
        for (;;) {
            size_t e = s.find('\t', b);
            cells.push_back(s.substr(b, e == std::string::npos ? std::string::npos : e - b));
            if (e == std::string::npos) break;
            b = e + 1;
        }
        return cells;
    };
    if (lines.size() < 2) return rows;
    const auto cols = split(lines[1]);
    for (size_t i = 2; i < lines.size(); ++i) {
        // Drops blank lines, among them the one after a final newline. A table with a single
        // column would lose all its rows here, as none of them has a tab.
        if (lines[i].find('\t') == std::string::npos) continue;
        const auto cells = split(lines[i]);
        Row row;
        // Each row gets every column: a short line is filled up with empty strings and cells
        // beyond the header are ignored. Thus at() with a column of the header cannot throw,
        // though turning an empty cell into a number still does.
        for (size_t c = 0; c < cols.size(); ++c) row[cols[c]] = c < cells.size() ? cells[c] : "";
        rows.push_back(std::move(row));
    }
    return rows;
}

// What the tables say about one world, which the tests hold against its template. The two counts
// start at 1, so a world without upgrades still has one cook and one guest.
struct WorldFacts {
    int id = 0;
    std::string prefab;
    int lines = 0;
    int maxProductId = 0;
    int cooks = 1;   // 1 + the worker upgrades' profits
    int guests = 1;  // 1 + the customer upgrades' profits
};

// Joins the product and upgrade rows to each world by WorldID and keeps the order of the world
// table. A missing column or a cell that is not a number throws, which fails the test during
// SetUp.
std::vector<WorldFacts> LoadWorldFacts() {
    std::vector<WorldFacts> out;
    const auto products = ReadTable("product");
    const auto upgrades = ReadTable("upgrade");
    for (const Row& w : ReadTable("world")) {
        WorldFacts f;
        f.id = std::stoi(w.at("Index"));
        f.prefab = w.at("Prefab");
        for (const Row& p : products) {
            if (std::stoi(p.at("WorldID")) != f.id) continue;
            ++f.lines;
            // The highest id, not the number of products: ids 4, 5 and 6 give three lines and a
            // maximum of 6.
            f.maxProductId = std::max(f.maxProductId, std::stoi(p.at("ProductID")));
        }
        for (const Row& u : upgrades) {
            if (std::stoi(u.at("WorldID")) != f.id) continue;
            // Read as a decimal and cut to a whole number, so "2.0" counts as 2. The profits add
            // up: two Cashier upgrades of 1 and 2 make four cooks with the one at the start.
            const int profit = static_cast<int>(std::stod(u.at("Profit")));
            if (u.at("UpgradeType") == "Cashier") f.cooks += profit;
            if (u.at("UpgradeType") == "Customer") f.guests += profit;
        }
        out.push_back(f);
    }
    return out;
}

// --- helpers ----------------------------------------------------------------------------------

struct Built {
    eng::Scene scene{false};
    GameObject* root = nullptr;
};

// Gives null when the template cannot be loaded, without touching the scene, so callers assert on
// the result before using it.
GameObject* Instantiate(eng::Scene& scene, const std::string& path) {
    GameObject* tpl = eng::Resources::LoadTemplate(path);
    return tpl ? scene.Instantiate(tpl) : nullptr;
}

// Passes a null root on as a null result. The path starts below the root, so the root's own name
// is not part of it.
Transform* Find(GameObject* root, const std::string& path) {
    return root ? root->transform()->Find(path) : nullptr;
}

// The worker places of a "layout" object with its "start" and "end" markers, laid out the way
// the workers' grid does it (cells 1 apart along +x, rows 1 apart towards -z, no layers).
std::vector<Vector3> LayoutPlaces(Transform* layout, int count) {
    // The markers are children of the layout, so both positions are in the layout's own space.
    // Both must exist, as they are used without a check.
    const Vector3 s = layout->Find("start")->localPosition();
    const Vector3 e = layout->Find("end")->localPosition();
    int cols = 0, rows = 0;
    // Both ends count: from x = -1 to 1 there are three columns. The small tolerance keeps the
    // last cell when adding or storing floats leaves it a hair past the end marker.
    for (float x = s.x; x <= e.x + 1e-4f; x += 1.0f) ++cols;
    // Rows run towards smaller z, so the start marker must have the larger z: from 0 to -2 gives
    // three rows. An end marker on the wrong side gives none.
    for (float z = s.z; z >= e.z - 1e-4f; z -= 1.0f) ++rows;
    std::vector<Vector3> places;
    const int perLayer = cols * rows;
    // The perLayer test keeps a layout without cells from dividing by zero below; the list then
    // stays empty.
    for (int i = 0; i < count && perLayer > 0; ++i) {
        // Past the last cell the numbering starts again: with nine cells, worker 10 gets cell 1 a
        // second time. Too small a layout thus goes unnoticed here and is caught by comparing
        // LayoutCapacity with the number of cooks.
        const int a = i % perLayer;
        // Fills row by row: with three columns, cell 4 is column 1 of row 1, one step along +x and
        // one towards -z from the start marker.
        const Vector3 local =
            layout->localPosition() +
            Vector3(s.x + static_cast<float>(a % cols), s.y, s.z - static_cast<float>(a / cols));
        // The layout's local position is already added, so the point is in the space of the
        // layout's parent, and the parent turns it into a world position. The layout's own
        // rotation and scale play no part.
        places.push_back(layout->parent()->TransformPoint(local));
    }
    return places;
}

// Counts cells with the same loops and tolerance as LayoutPlaces. The two must change together, or
// the capacity no longer matches the places handed out.
int LayoutCapacity(Transform* layout) {
    const Vector3 s = layout->Find("start")->localPosition();
    const Vector3 e = layout->Find("end")->localPosition();
    int cols = 0, rows = 0;
    for (float x = s.x; x <= e.x + 1e-4f; x += 1.0f) ++cols;
    for (float z = s.z; z >= e.z - 1e-4f; z -= 1.0f) ++rows;
    return cols * rows;
}

// A world position together with a readable name, which the reachability test prints when the
// place fails.
struct Target {
    std::string what;
    Vector3 pos;
};

// Every place an agent of this world walks to, as the scene code computes it.
std::vector<Target> WalkingTargets(GameObject* world, const WorldFacts& f) {
    std::vector<Target> out;
    Transform* customers = Find(world, "CustomerArea");
    // Must stay the first entry: the reachability test takes the front of this list as the
    // entrance from which all paths start.
    out.push_back({"Spawn", customers->Find("Spawn")->position()});
    out.push_back({"End", customers->Find("End")->position()});
    Transform* points = customers->Find("points");
    for (int i = 0; i < f.guests; ++i) {
        // Centres the row on the points node, 0.75 apart. Three guests stand at -0.75, 0 and 0.75,
        // two at -0.375 and 0.375; dividing by 2.0f rather than 2 keeps the half step for even
        // counts.
        const float x = (static_cast<float>(i) - (f.guests - 1) / 2.0f) * 0.75f;
        const Vector3 c = points->TransformPoint({x, 0, 0});
        out.push_back({"counter point " + std::to_string(i), c});
        // The offset is added after the change to world space, so it runs along the world's -z
        // however the points node is turned.
        out.push_back({"order stand " + std::to_string(i), c + Vector3(0, 0, -1.5f)});
    }
    const auto places = LayoutPlaces(Find(world, "CashierArea/layout"), f.cooks);
    for (size_t i = 0; i < places.size(); ++i)
        out.push_back({"worker place " + std::to_string(i), places[i]});
    Transform* stations = Find(world, "ProductionArea/Productions");
    for (int s = 0; s < stations->childCount(); ++s) {
        Transform* station = stations->GetChild(s);
        const std::string name = station->gameObject()->name();
        // Three stands per station, half a unit apart and one unit in front of it along the
        // world's +z. They share one name in the messages.
        for (float dx : {-0.5f, 0.0f, 0.5f})
            out.push_back({name + " cutting stand", station->position() + Vector3(dx, 0, 1.0f)});
        // The station's own Root, whose children are the table points; the grill model has another
        // node of that name further down.
        Transform* root = station->Find("Root");
        for (int p = 0; p < root->childCount(); ++p) {
            Transform* point = root->GetChild(p);
            out.push_back({name + " table stand " + std::to_string(p),
                           point->position() + Vector3(0, 0, 0.75f)});
        }
    }
    return out;
}

class WorldTemplates : public ::testing::Test {
protected:
    // Runs before each test. A fatal failure here makes googletest skip the test body, so no test
    // runs with a wrong list of worlds.
    void SetUp() override {
        // The game registers these at start-up; templates name their components.
        eng::RegisterEngineComponentTypes();
        facts_ = LoadWorldFacts();
        // Most tests loop over the worlds and would pass without checking anything if the tables
        // came back empty. Adding a world to the table means raising this number.
        ASSERT_EQ(facts_.size(), 5u);
    }
    std::vector<WorldFacts> facts_;
};

// The restaurant templates this content ships (characters and effects are tested with
// their own templates).
std::vector<std::string> RestaurantTemplatePaths(const std::vector<WorldFacts>& facts) {
    // The fixed templates come first; worlds, tables and products are added from the tables, so
    // new rows there are covered without a change here.
    std::vector<std::string> paths = {"Prefab/box", "Prefab/SteakBox", "Prefab/Production_lock",
                                      "Prefab/Box_Cashier", "Prefab/GuideTip"};
    int maxProduct = 0;
    for (const auto& f : facts) {
        paths.push_back("Prefab/World/" + f.prefab);
        paths.push_back("Prefab/Table/Table_" + std::to_string(f.id));
        maxProduct = std::max(maxProduct, f.maxProductId);
    }
    // Expects a template for every id from 1 to the highest one used in any world: maxima of 3 and
    // 5 ask for Product_1 to Product_5. A gap in the numbering makes the loading test fail.
    for (int p = 1; p <= maxProduct; ++p)
        paths.push_back("Prefab/Product/Product_" + std::to_string(p));
    return paths;
}

bool SpriteExists(const std::string& path) {
    // "Atlas/UI/<name>": a source picture of the atlas, or one of its aliases.
    const std::string prefix = "Atlas/UI/";
    // rfind with position 0 can only match at the very start, so this is a test for the prefix.
    if (path.rfind(prefix, 0) != 0) return false;
    const std::string name = path.substr(prefix.size());
    const std::string art = eng::Resources::contentRoot() + "/art/ui/";
    if (std::filesystem::exists(art + name + ".svg")) return true;
    auto index = eng::Resources::LoadText("art/ui/atlas", ".json");
    // Searches the index as plain text. The quotes and the colon make it match a whole key: "coin"
    // does not match "coin2" or a value of that name. It relies on the colon following the quote
    // without a space.
    return index && index->find("\"" + name + "\":") != std::string::npos;
}

TEST_F(WorldTemplates, EveryRestaurantTemplateLoadsAndPlaysWithoutALogLine) {
    for (const std::string& path : RestaurantTemplatePaths(facts_)) {
        SCOPED_TRACE(path);
        // A fresh capture for each template keeps its log lines apart from those of the template
        // before. It is opened ahead of the scene, so loading and building are covered.
        eng::LogCapture log;
        eng::Scene scene(false);
        GameObject* go = Instantiate(scene, path);
        ASSERT_NE(go, nullptr);
        std::vector<eng::Animator*> animators;
        go->GetComponentsInChildren(animators, true);
        for (eng::Animator* a : animators) {
            ASSERT_NE(a->controller(), nullptr) << a->gameObject()->name();
            // Plays half a second, so that lines logged only while a clip runs are counted as well
            // as those from loading.
            a->Advance(0.5f);
        }
        EXPECT_EQ(log.ErrorCount(), 0);
        EXPECT_EQ(log.Count(eng::LogLevel::Warning, ""), 0);
    }
}

// The stations' panel is the interface's part, cloned into each station's empty anchor.
TEST_F(WorldTemplates, PanelPicturesNameSpritesOfTheAtlas) {
    auto text = eng::Resources::LoadText("ui/Prefab/uiUpgradeGrave", ".json");
    ASSERT_TRUE(text);
    size_t at = 0;
    int checked = 0;
    while ((at = text->find("\"sprite\":", at)) != std::string::npos) {
        // Nine is the length of the key with its quotes and colon. The search then finds the
        // opening quote of the value, even after a space, and + 1 lands on its first character.
        // The next round goes on from there.
        at = text->find('"', at + 9) + 1;
        const std::string sprite = text->substr(at, text->find('"', at) - at);
        EXPECT_TRUE(SpriteExists(sprite)) << sprite;
        ++checked;
    }
    // Without this a changed file layout, with no key found at all, would pass.
    EXPECT_GT(checked, 0);
}

TEST_F(WorldTemplates, EveryWorldCarriesTheChildPathsTheSceneFinds) {
    const char* kPaths[] = {
        "ProductionArea/Productions", "CustomerArea/Spawn",       "CustomerArea/End",
        "CustomerArea/points",        "CashierArea/layout/start", "CashierArea/layout/end",
        "CameraView/Root/Camera",     "CameraView/min",           "CameraView/max"};
    for (const auto& f : facts_) {
        SCOPED_TRACE(f.prefab);
        eng::Scene scene(false);
        GameObject* world = Instantiate(scene, "Prefab/World/" + f.prefab);
        ASSERT_NE(world, nullptr);
        // Does not stop at the first miss, so one run lists every path the world lacks. Nodes used
        // further down are looked up again.
        for (const char* p : kPaths) EXPECT_NE(Find(world, p), nullptr) << p;
        Transform* cam = Find(world, "CameraView/Root/Camera");
        ASSERT_NE(cam, nullptr);
        auto* camera = cam->gameObject()->GetComponent<eng::Camera>();
        ASSERT_NE(camera, nullptr);
        EXPECT_TRUE(camera->isMainCamera);
        // The camera looks down onto the floor and forward along +z, so a drag moves the
        // floor with the finger.
        EXPECT_LT(camera->forward().y, -0.5f);
        // Together with the line above, this asks for a slanted view: a camera looking straight
        // down has no z part and fails.
        EXPECT_GT(camera->forward().z, 0.2f);
        EXPECT_NE(world->GetComponent<eng::BoxCollider>(), nullptr) << "taps on the ground";
        const Vector3 mn = Find(world, "CameraView/min")->localPosition();
        const Vector3 mx = Find(world, "CameraView/max")->localPosition();
        // Strictly smaller on both floor axes, so the camera's range has some extent each way.
        // Swapped markers fail too; their heights are not compared.
        EXPECT_LT(mn.x, mx.x);
        EXPECT_LT(mn.z, mx.z);
    }
}

TEST_F(WorldTemplates, EachWorldHasOneStationPerGrillLineWithItsParts) {
    for (const auto& f : facts_) {
        SCOPED_TRACE(f.prefab);
        eng::Scene scene(false);
        GameObject* world = Instantiate(scene, "Prefab/World/" + f.prefab);
        ASSERT_NE(world, nullptr);
        Transform* stations = Find(world, "ProductionArea/Productions");
        ASSERT_NE(stations, nullptr);
        // One station per row of the product table with this world's id, neither more nor fewer.
        EXPECT_EQ(stations->childCount(), f.lines);
        for (int s = 0; s < stations->childCount(); ++s) {
            Transform* st = stations->GetChild(s);
            SCOPED_TRACE(st->gameObject()->name());
            EXPECT_NE(st->gameObject()->GetComponent<eng::BoxCollider>(), nullptr);
            // The panel's anchor is empty: the interface clones its own panel part into it.
            Transform* panel = st->Find("uiUpgradeGrave");
            ASSERT_NE(panel, nullptr);
            EXPECT_EQ(panel->childCount(), 0);
            Transform* model = st->Find("Model");
            ASSERT_NE(model, nullptr);
            // Fatal, since the next line takes the first child without asking whether there is
            // one.
            ASSERT_GT(model->childCount(), 0);
            // Found by its place and not by name: the grill model must remain the first child of
            // Model, whatever else is put there.
            Transform* grillParent = model->GetChild(0);
            Transform* grill = grillParent->Find("Root/grill");
            ASSERT_NE(grill, nullptr);
            auto* anim = grill->gameObject()->GetComponent<eng::Animator>();
            ASSERT_NE(anim, nullptr);
            EXPECT_TRUE(anim->HasParameter("Cut"));
            // The clip is looked up by this exact name, space included, and must last longer than
            // zero.
            EXPECT_GT(anim->ClipLength("bovines grill"), 0.0f);
            Transform* animal = grillParent->Find("Root/grill/animal");
            ASSERT_NE(animal, nullptr);
            EXPECT_GE(animal->childCount(), 2) << "the carcass is cut piece by piece";
            EXPECT_NE(grillParent->Find("Root/fx"), nullptr);
            EXPECT_NE(grillParent->Find("Root/upgrade"), nullptr);
            Transform* points = st->Find("Root");
            ASSERT_NE(points, nullptr);
            // A table point per model step of the line: locked, then levels 10, 25, 50.
            EXPECT_EQ(points->childCount(), 4);
        }
    }
}

TEST_F(WorldTemplates, TablesAndProductsCarryWhatTheStationsUse) {
    int maxProduct = 0;
    for (const auto& f : facts_) {
        maxProduct = std::max(maxProduct, f.maxProductId);
        eng::Scene scene(false);
        GameObject* table = Instantiate(scene, "Prefab/Table/Table_" + std::to_string(f.id));
        ASSERT_NE(table, nullptr) << f.id;
        EXPECT_NE(Find(table, "ItemParent"), nullptr);
        for (const char* fx : {"fx_dirty", "fx_Soul"}) {
            Transform* t = Find(table, fx);
            ASSERT_NE(t, nullptr) << fx;
            auto* ps = t->gameObject()->GetComponent<eng::ParticleSystem>();
            ASSERT_NE(ps, nullptr) << fx;
            EXPECT_FALSE(ps->playOnAwake) << fx << " plays only when the game asks";
        }
    }
    for (int p = 1; p <= maxProduct; ++p) {
        eng::Scene scene(false);
        GameObject* product = Instantiate(scene, "Prefab/Product/Product_" + std::to_string(p));
        ASSERT_NE(product, nullptr) << p;
        ASSERT_GT(product->transform()->childCount(), 0);
        // The animator sits on the product's first child, not on its root, so wrapping the model
        // in another node breaks this lookup.
        auto* anim = product->transform()->GetChild(0)->gameObject()->GetComponent<eng::Animator>();
        ASSERT_NE(anim, nullptr) << p;
        EXPECT_TRUE(anim->HasParameter("Cooking")) << p;
    }
    for (const char* crate : {"Prefab/Production_lock", "Prefab/Box_Cashier"}) {
        eng::Scene scene(false);
        GameObject* go = Instantiate(scene, crate);
        ASSERT_NE(go, nullptr) << crate;
        EXPECT_NE(go->GetComponent<eng::BoxCollider>(), nullptr) << crate << " is tapped open";
    }
}

TEST_F(WorldTemplates, EnoughCounterAndWorkerPlacesForTheMostTheTablesAllow) {
    for (const auto& f : facts_) {
        SCOPED_TRACE(f.prefab);
        eng::Scene scene(false);
        GameObject* world = Instantiate(scene, "Prefab/World/" + f.prefab);
        ASSERT_NE(world, nullptr);
        // A layout of three by three serves up to nine cooks. With more cooks than cells
        // LayoutPlaces would give two of them the same place.
        EXPECT_GE(LayoutCapacity(Find(world, "CashierArea/layout")), f.cooks);
    }
}

TEST_F(WorldTemplates, EveryWalkingTargetIsOnTheFloorAndReachableFromTheEntrance) {
    for (const auto& f : facts_) {
        SCOPED_TRACE(f.prefab);
        eng::LogCapture log;
        eng::Scene scene(false);
        GameObject* world = Instantiate(scene, "Prefab/World/" + f.prefab);
        ASSERT_NE(world, nullptr);
        eng::NavMesh mesh;
        // Needs the world already built in the scene, as the mesh is made from its objects. The
        // log is checked right after, so errors from both steps count.
        ASSERT_TRUE(mesh.BuildFromScene(*world));
        EXPECT_EQ(log.ErrorCount(), 0);

        const auto targets = WalkingTargets(world, f);
        eng::NavMeshHit from;
        // Paths start from the sampled point on the mesh and not from the raw Spawn marker. It is
        // fatal because each path below depends on it.
        ASSERT_TRUE(mesh.Sample(targets.front().pos, 1.0f, from));
        for (const Target& t : targets) {
            eng::NavMeshHit hit;
            ASSERT_TRUE(mesh.Sample(t.pos, 1.0f, hit)) << t.what << " is off the floor";
            eng::NavMeshPath path;
            ASSERT_TRUE(mesh.CalculatePath(from.position, hit.position, path, 0.1f)) << t.what;
            // A true result from CalculatePath is not enough: a path that stops short of the
            // target has another status and fails here.
            EXPECT_EQ(path.status, eng::NavMeshPathStatus::Complete) << t.what;
        }
    }
}

TEST_F(WorldTemplates, LaterWorldsAreBiggerRestaurantsUnderTheirOwnSkies) {
    int lastStations = 0;
    std::vector<eng::Color> skies;
    for (const auto& f : facts_) {
        SCOPED_TRACE(f.prefab);
        eng::Scene scene(false);
        GameObject* world = Instantiate(scene, "Prefab/World/" + f.prefab);
        ASSERT_NE(world, nullptr);
        const int stations = Find(world, "ProductionArea/Productions")->childCount();
        // Follows the order of the world table. Equal numbers pass, so 2, 2, 3 is fine while 3, 2
        // fails.
        EXPECT_GE(stations, lastStations);
        lastStations = stations;
        const eng::Color sky = Find(world, "CameraView/Root/Camera")
                                   ->gameObject()
                                   ->GetComponent<eng::Camera>()
                                   ->backgroundColor;
        // Compared with the skies of the earlier worlds before its own is added; the other way
        // round, each sky would find itself.
        EXPECT_EQ(std::count(skies.begin(), skies.end(), sky), 0) << "each world its own sky";
        skies.push_back(sky);
    }
}

}  // namespace
