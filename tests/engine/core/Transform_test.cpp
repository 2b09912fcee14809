/*
 * Builds small hierarchies in a fixture-owned scene and checks what Transform reports about them:
 * paths, sibling order, world and local values, parenting, and the Euler and look-direction
 * helpers. Expected vectors are worked out by hand and compared with a tolerance, while pointers,
 * indices and counts must match exactly. Tests of refused calls capture the log as well, so both
 * the unchanged state and the number of errors are pinned. The expected values rest on +z as
 * forward, +y as up and angles in degrees.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/Scene.h"
#include "engine/log/Log.h"

namespace {

using eng::Quaternion;
using eng::Transform;
using eng::Vector3;

// Compares each component with a tolerance of 1e-4, enough for float error from rotations. With
// the empty description, a failure message is built from the matcher's name and its argument.
MATCHER_P(Near3, expected, "") {
    return glm::all(glm::epsilonEqual(arg, expected, 1e-4f));
}

// GoogleTest builds a new fixture for each test, so every test starts with its own scene, and root
// indices and child order do not carry over between tests.
class TransformTest : public testing::Test {
protected:
    // A null parent makes the object a root of the scene. New children go after their existing
    // siblings, which the order tests rely on.
    Transform* Make(const char* name, Transform* parent = nullptr) {
        return scene.CreateGameObject(name, parent)->transform();
    }
    eng::Scene scene{false};
};

TEST_F(TransformTest, FindFollowsChildPaths) {
    Transform* root = Make("Root");
    Transform* bottom = Make("Bottom", root);
    Transform* btn = Make("btnBoost", bottom);
    Transform* dup = Make("Bottom", root);  // second of the same name: never found first
    Make("txt", dup);
    btn->gameObject()->SetActive(false);  // inactive children are found too
    // Paths are relative to the searched transform, so its own name must not appear in them. An
    // empty path gives the transform itself, while an empty segment (leading, doubled or trailing
    // slash) matches nothing. "Bottom/txt" is null because the search settles on the first
    // "Bottom" and does not go back to try the second.
    struct Case {
        const char* path;
        Transform* expected;
    } cases[] = {
        {"Bottom/btnBoost", btn},
        {"Bottom", bottom},
        {"", root},
        {"Bottom/txt", nullptr},
        {"Bottom//btnBoost", nullptr},
        {"/Bottom", nullptr},
        {"Bottom/", nullptr},
        {"Missing", nullptr},
        {"Root/Bottom", nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(root->Find(c.path), c.expected) << c.path;
}

TEST_F(TransformTest, ChildrenKeepSiblingOrder) {
    Transform* p = Make("p");
    Transform* a = Make("a", p);
    Transform* b = Make("b", p);
    Transform* c = Make("c", p);
    // Reads the order afresh through childCount() and GetChild() on each call, so one string shows
    // the whole order after a move.
    auto names = [&] {
        std::string s;
        for (int i = 0; i < p->childCount(); ++i) s += p->GetChild(i)->name();
        return s;
    };
    EXPECT_EQ(names(), "abc");
    c->SetAsFirstSibling();
    EXPECT_EQ(names(), "cab");
    c->SetAsLastSibling();
    EXPECT_EQ(names(), "abc");
    // The index counts places after the move: taking a out of "abc" leaves "bc", and putting it in
    // at 1 gives "bac".
    a->SetSiblingIndex(1);
    EXPECT_EQ(names(), "bac");
    // An index past the end is clamped to the last place.
    a->SetSiblingIndex(99);
    EXPECT_EQ(names(), "bca");
    EXPECT_EQ(a->GetSiblingIndex(), 2);
    EXPECT_EQ(b->GetSiblingIndex(), 0);
    // Detaching appends the object to the scene's roots, here p then b, so b is found at
    // rootCount() - 1.
    b->SetParent(nullptr);
    EXPECT_EQ(names(), "ca");
    EXPECT_EQ(scene.GetRoot(scene.rootCount() - 1), b->gameObject());
    // For a root, the sibling calls reorder the scene's own root list.
    b->SetAsFirstSibling();
    EXPECT_EQ(scene.GetRoot(0), b->gameObject());
}

TEST_F(TransformTest, GetChildOutOfRangeLogsAndGivesNull) {
    eng::LogCapture log;
    Transform* p = Make("p");
    // With no children, 0 is already out of range. Each bad index logs one error, which gives the
    // total of two.
    EXPECT_EQ(p->GetChild(0), nullptr);
    EXPECT_EQ(p->GetChild(-1), nullptr);
    EXPECT_EQ(log.ErrorCount(), 2);
}

TEST_F(TransformTest, WorldValuesComposeThroughParents) {
    Transform* p = Make("p");
    p->SetLocalPosition({10, 0, 0});
    p->SetLocalEulerAngles({0, 90, 0});
    p->SetLocalScale({2, 2, 2});
    Transform* c = Make("c", p);
    // The local offset (0, 0, 1) is doubled to (0, 0, 2), turned to (2, 0, 0), then moved by the
    // parent's 10 to (12, 0, 0).
    c->SetLocalPosition({0, 0, 1});
    // Turning 90 degrees about y takes +z to +x; the parent doubles the distance.
    EXPECT_THAT(c->position(), Near3(Vector3(12, 0, 0)));
    EXPECT_THAT(c->forward(), Near3(Vector3(1, 0, 0)));
    EXPECT_THAT(c->lossyScale(), Near3(Vector3(2, 2, 2)));
    // The inverse undoes the steps in reverse: subtract (10, 0, 0) to get (2, 0, 0), turn back to
    // (0, 0, 2), then halve.
    EXPECT_THAT(p->InverseTransformPoint(c->position()), Near3(Vector3(0, 0, 1)));
    EXPECT_THAT(p->TransformPoint({0, 0, 1}), Near3(Vector3(12, 0, 0)));
    // Moving the parent moves the cached child.
    p->SetPosition({0, 5, 0});
    EXPECT_THAT(c->position(), Near3(Vector3(2, 5, 0)));
    // Setting a world position must solve for the local one: less the parent's (0, 5, 0) it is (0,
    // 0, -4), turned back by 90 degrees (4, 0, 0), and halved (2, 0, 0).
    c->SetPosition({0, 5, -4});
    EXPECT_THAT(c->localPosition(), Near3(Vector3(2, 0, 0)));
}

TEST_F(TransformTest, SetParentKeepsWorldOrLocalValues) {
    Transform* p = Make("p");
    p->SetLocalPosition({1, 2, 3});
    p->SetLocalEulerAngles({0, 180, 0});
    p->SetLocalScale({2, 2, 2});
    Transform* a = Make("a");
    a->SetLocalPosition({1, 2, 5});
    a->SetLocalScale({4, 4, 4});
    // With true the world values stay and the local ones are recomputed: (1, 2, 5) less (1, 2, 3)
    // is (0, 0, 2), the half turn makes it (0, 0, -2), and the scale of 2 gives (0, 0, -1).
    // Likewise local scale becomes 4 / 2 = 2.
    a->SetParent(p, true);
    EXPECT_THAT(a->position(), Near3(Vector3(1, 2, 5)));
    EXPECT_THAT(a->lossyScale(), Near3(Vector3(4, 4, 4)));
    EXPECT_THAT(a->localPosition(), Near3(Vector3(0, 0, -1)));
    EXPECT_THAT(a->localScale(), Near3(Vector3(2, 2, 2)));
    EXPECT_THAT(a->forward(), Near3(Vector3(0, 0, 1)));

    Transform* b = Make("b");
    b->SetLocalPosition({0, 0, 1});
    // With false the local values stay, so the object jumps in the world: (0, 0, 1) is doubled,
    // turned to (0, 0, -2) and added to (1, 2, 3).
    b->SetParent(p, false);
    EXPECT_THAT(b->localPosition(), Near3(Vector3(0, 0, 1)));
    EXPECT_THAT(b->position(), Near3(Vector3(1, 2, 1)));
}

TEST_F(TransformTest, SetParentRefusesCycles) {
    eng::LogCapture log;
    Transform* a = Make("a");
    Transform* b = Make("b", a);
    Transform* c = Make("c", b);
    // c is a grandchild of a, so this would close a loop, as would the self-parenting below. Both
    // calls must leave the hierarchy as it was and log one error each.
    a->SetParent(c);
    a->SetParent(a);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(c->root(), a);
    EXPECT_EQ(log.ErrorCount(), 2);
}

TEST_F(TransformTest, EulerAnglesRoundTripInZxyOrder) {
    // Every pitch here lies within 90 degrees of zero (350 counts as -10). A steeper one has a
    // second set of angles for the same rotation, for instance x = 100 equals x = 80 with y and z
    // turned by 180, so it could not be expected back unchanged.
    const Vector3 cases[] = {{0, 0, 0},    {30, 0, 0},    {0, 45, 0},    {0, 0, 60},
                             {10, 20, 30}, {350, 270, 5}, {80, 100, 200}};
    for (const Vector3& e : cases) {
        const Quaternion q = Transform::QuaternionFromEuler(e);
        EXPECT_THAT(Transform::EulerFromQuaternion(q), Near3(e)) << e.x << " " << e.y << " " << e.z;
    }
    // Negative angles come back in [0, 360).
    EXPECT_THAT(Transform::EulerFromQuaternion(Transform::QuaternionFromEuler({-10, -90, 0})),
                Near3(Vector3(350, 270, 0)));
    // z is applied before y: +x rolls to +y, which the turn about y leaves alone (the other
    // order would give -z).
    EXPECT_THAT(Transform::QuaternionFromEuler({0, 90, 90}) * Vector3(1, 0, 0),
                Near3(Vector3(0, 1, 0)));
    // Positive x pitches forward downwards; positive y turns forward towards +x.
    EXPECT_THAT(Transform::QuaternionFromEuler({90, 0, 0}) * Vector3(0, 0, 1),
                Near3(Vector3(0, -1, 0)));
    EXPECT_THAT(Transform::QuaternionFromEuler({0, 90, 0}) * Vector3(0, 0, 1),
                Near3(Vector3(1, 0, 0)));
    // Looking straight down keeps the heading in y.
    EXPECT_THAT(Transform::EulerFromQuaternion(Transform::QuaternionFromEuler({90, 30, 0})),
                Near3(Vector3(90, 30, 0)));
}

// A Transform subclass that counts its parent-change notifications, used to replace a plain
// Transform.
class Rectish : public Transform {
    ENG_OBJECT(Rectish, Transform)
public:
    int parentChanges = 0;

protected:
    void OnParentChanged() override { ++parentChanges; }
};

TEST_F(TransformTest, ReplacedTransformTakesOverPlaceChildrenAndLocalValues) {
    Transform* p = Make("p");
    // Siblings on both sides put t at index 1, so a replacement that was merely appended or put
    // first would be noticed.
    Make("before", p);
    Transform* t = Make("t", p);
    Make("after", p);
    Transform* c1 = Make("c1", t);
    Transform* c2 = Make("c2", t);
    t->SetLocalPosition({1, 2, 3});
    t->SetLocalScale({2, 2, 2});
    p->SetLocalPosition({10, 0, 0});
    eng::GameObject* go = t->gameObject();
    // A Ref shows whether the old transform is gone; after the replacement the raw pointer t must
    // not be used.
    eng::Ref<Transform> old(t);
    Rectish* r = go->ReplaceTransform<Rectish>();
    ASSERT_NE(r, nullptr);
    EXPECT_FALSE(old);
    EXPECT_EQ(go->transform(), r);
    EXPECT_EQ(go->GetComponent<Rectish>(), r);
    EXPECT_EQ(r->parent(), p);
    EXPECT_EQ(r->GetSiblingIndex(), 1);
    EXPECT_EQ(p->GetChild(1), r);
    EXPECT_EQ(r->childCount(), 2);
    EXPECT_EQ(c1->parent(), r);
    EXPECT_EQ(r->Find("c2"), c2);
    EXPECT_EQ(r->localPosition(), Vector3(1, 2, 3));
    // c1 has no offset of its own, so it sits at r's world position, (10, 0, 0) + (1, 2, 3), and
    // r's scale has nothing to act on.
    EXPECT_THAT(c1->position(), Near3(Vector3(11, 2, 3)));
    // Taking over the place under p counts as exactly one parent change.
    EXPECT_EQ(r->parentChanges, 1);
    // A root keeps its place among the roots.
    Transform* root = Make("root");
    // Read before the replacement, because root is no longer valid afterwards.
    const int index = root->GetSiblingIndex();
    Rectish* rr = root->gameObject()->ReplaceTransform<Rectish>();
    EXPECT_EQ(rr->GetSiblingIndex(), index);
    EXPECT_EQ(rr->parent(), nullptr);
}

TEST_F(TransformTest, InstantiatePlacesTheCopyInWorldSpaceBeforeCallbacks) {
    eng::Scene live;
    Transform* holder = live.CreateGameObject("holder")->transform();
    holder->SetPosition({0, 10, 0});
    Transform* t = Make("t");
    t->SetLocalPosition({5, 5, 5});
    // The position is a world position even though a parent is given: under the holder at y = 10,
    // world y = 2 becomes local -8. The source's own (5, 5, 5) plays no part.
    eng::GameObject* c = live.Instantiate(t->gameObject(), Vector3(1, 2, 3),
                                          Transform::QuaternionFromEuler({0, 90, 0}), holder);
    EXPECT_THAT(c->transform()->position(), Near3(Vector3(1, 2, 3)));
    EXPECT_THAT(c->transform()->localPosition(), Near3(Vector3(1, -8, 3)));
    EXPECT_THAT(c->transform()->forward(), Near3(Vector3(1, 0, 0)));
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
    Transform* t = Make("t");
    t->SetPosition({1, 0, 1});
    // The argument is a point, not a direction: (1, 0, 5) less the position (1, 0, 1) is (0, 0,
    // 4), so forward is +z.
    t->LookAt({1, 0, 5});
    EXPECT_THAT(t->forward(), Near3(Vector3(0, 0, 1)));
    t->LookAt({5, 0, 1});
    EXPECT_THAT(t->forward(), Near3(Vector3(1, 0, 0)));
    EXPECT_THAT(t->up(), Near3(Vector3(0, 1, 0)));
}

TEST_F(TransformTest, LookRotationTurnsForwardOntoTheDirectionKeepingRightLevel) {
    // Most of these are not unit length, so LookRotation must not depend on it: (-3, 0, 4) has
    // length 5 and should give (-0.6, 0, 0.8).
    const Vector3 directions[] = {{1, 0, 0}, {0, 0, -1}, {-3, 0, 4}, {1, 1, 1}, {0.5f, -2, 0}};
    for (const Vector3& d : directions) {
        const Quaternion q = Transform::LookRotation(d);
        EXPECT_THAT(q * Vector3(0, 0, 1), Near3(glm::normalize(d)))
            << d.x << "," << d.y << "," << d.z;
        EXPECT_NEAR((q * Vector3(1, 0, 0)).y, 0.0f, 1e-5f);  // no roll
        EXPECT_GT((q * Vector3(0, 1, 0)).y, 0.0f);           // upright
    }
    // Straight up or down: forward still lands on the direction.
    EXPECT_THAT(Transform::LookRotation({0, 2, 0}) * Vector3(0, 0, 1), Near3(Vector3(0, 1, 0)));
    EXPECT_THAT(Transform::LookRotation({0, -1, 0}) * Vector3(0, 0, 1), Near3(Vector3(0, -1, 0)));
    // The same rotation as the Euler turn about y.
    EXPECT_THAT(Transform::LookRotation({1, 0, 0}) * Vector3(0, 1, 1),
                Near3(Transform::QuaternionFromEuler({0, 90, 0}) * Vector3(0, 1, 1)));
    // A zero direction has no heading, and the result is the rotation that leaves vectors
    // unchanged.
    const Quaternion none = Transform::LookRotation({0, 0, 0});
    EXPECT_THAT(none * Vector3(1, 2, 3), Near3(Vector3(1, 2, 3)));
}

TEST_F(TransformTest, SignedAngleAboutUpGivesTheEulerTurnThatFacesTheDirection) {
    const Vector3 up(0, 1, 0), fwd(0, 0, 1);
    struct Case {
        Vector3 to;
        float degrees;
    } cases[] = {
        {{0, 0, 3}, 0.0f},  {{1, 0, 0}, 90.0f},     {{-1, 0, 0}, -90.0f},
        {{1, 0, 1}, 45.0f}, {{-1, 0, -1}, -135.0f}, {{0.3f, 0, -1}, 163.3008f},
    };
    for (const Case& c : cases) {
        // The sign follows the turn about up: towards +x is positive, towards -x negative. For
        // (0.3, 0, -1) the angle is 180 less about 16.7 degrees.
        const float angle = Transform::SignedAngle(fwd, c.to, up);
        EXPECT_NEAR(angle, c.degrees, 1e-3f) << c.to.x << "," << c.to.z;
        // A worker turning to (0, angle, 0) faces the station or the customer.
        EXPECT_THAT(Transform::QuaternionFromEuler({0, angle, 0}) * fwd,
                    Near3(glm::normalize(c.to)));
    }
    // Exactly opposite vectors are half a turn apart either way, so only the size is checked.
    EXPECT_NEAR(std::abs(Transform::SignedAngle(fwd, {0, 0, -2}, up)), 180.0f, 1e-3f);
    EXPECT_EQ(Transform::SignedAngle(fwd, {0, 0, 0}, up), 0.0f);
}

TEST_F(TransformTest, SetForwardFacesTheGivenDirectionAndIgnoresAZeroOne) {
    Transform* t = Make("bubble");
    const Vector3 cameraForward = glm::normalize(Vector3(0, -0.6f, 0.8f));
    t->SetForward(cameraForward);
    EXPECT_THAT(t->forward(), Near3(cameraForward));
    EXPECT_NEAR(t->right().y, 0.0f, 1e-5f);
    const Quaternion before = t->rotation();
    // A zero direction must leave the rotation exactly as it was, hence the comparison without
    // tolerance.
    t->SetForward({0, 0, 0});
    EXPECT_EQ(t->rotation(), before);
}

}  // namespace
