// The character and effect templates load cleanly and carry every child, component and
// reference the restaurant's code looks up by path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/core.h>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/content/characters/CharacterFixture.h"

namespace chartest {
namespace {

using eng::Animator;
using eng::GameObject;
using eng::Image;
using eng::ParticleSystem;
using eng::Text;

// Adds nothing to CharacterFixture and only gives these tests their suite name. Each test builds
// the templates it needs with the inherited Build, then walks them by slash-separated child paths
// through Child and ChildComponent. Renaming or moving a node in a template therefore breaks the
// matching path here.
class CharacterTemplates : public CharacterFixture {};

// Walked only by the loading test. The other tests spell out the path of the template they look
// into, so a new entry here gets the loading check and nothing more.
const char* const kTemplates[] = {
    "Prefab/Cashier/Cashier",   "Prefab/Customer/Customer", "Prefab/Particle/FxEarn",
    "Prefab/Particle/FxFly",    "Prefab/Particle/FX_gold",  "Prefab/Particle/RoundSmoke",
    "Prefab/Particle/fx_dirty", "Prefab/Particle/fx_Soul",
};
const char* const kControllers[] = {"anim/Cashier", "anim/Customer", "anim/Eyes", "anim/FxEarn",
                                    "anim/FxFly"};
// The game takes its customers from this one template only; it carries every look.
const char* const kCustomers[] = {"Prefab/Customer/Customer"};

TEST_F(CharacterTemplates, EveryTemplateAndControllerLoadsWithoutAComplaint) {
    // Declared before the first Build, so that the lines logged while the templates load are
    // captured too.
    eng::LogCapture capture;
    for (const char* path : kTemplates) {
        GameObject* go = Build(path);
        // Fatal, because the next step calls into the object. The path in the message tells which
        // template of the list failed.
        ASSERT_NE(go, nullptr) << path;
        // Controllers load on first use: ask every animator of the template for its own.
        std::vector<Animator*> animators;
        go->GetComponentsInChildren(animators, true);
        // A template without animators passes this loop untouched. The check does not stop the
        // test, so each animator lacking a controller is reported.
        for (Animator* a : animators) EXPECT_NE(a->controller(), nullptr) << path;
    }
    // Loading by path as well checks a controller even when no animator in the templates above
    // refers to it.
    for (const char* path : kControllers) EXPECT_NE(eng::AnimatorController::Load(path), nullptr);
    // Comparing with an empty list, rather than testing a count, makes a failure print the
    // complaints themselves.
    EXPECT_EQ(Complaints(capture), std::vector<std::string>{});
}

TEST_F(CharacterTemplates, CookCarriesEveryChildTheWorkerLooksUp) {
    GameObject* cook = Build("Prefab/Cashier/Cashier");
    ASSERT_NE(cook, nullptr);
    EXPECT_NE(cook->GetComponent<eng::NavMeshAgent>(), nullptr);
    EXPECT_FALSE(cook->GetComponent<eng::NavMeshAgent>()->updateRotation);
    Animator* body = ChildComponent<Animator>(cook, "waiter/player");
    ASSERT_NE(body, nullptr);
    // The name is the bare "Cashier", while the same controller is loaded by the path
    // "anim/Cashier".
    EXPECT_EQ(body->controller()->name, "Cashier");
    Image* fill = ChildComponent<Image>(cook, "waiter/Progress bar/fillbg/fill");
    ASSERT_NE(fill, nullptr);
    // An Image at the right path is not enough: the bar's fill must also be set to the Filled
    // type.
    EXPECT_EQ(fill->type, eng::ImageType::Filled);
    EXPECT_NE(ChildComponent<Text>(cook, "waiter/Progress bar/txtGain"), nullptr);
    eng::Canvas* bar = ChildComponent<eng::Canvas>(cook, "waiter/Progress bar");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->renderMode, eng::RenderMode::WorldSpace);
    EXPECT_NE(ChildComponent<ParticleSystem>(cook, "waiter/sleep"), nullptr);
    EXPECT_TRUE(ChildComponent<ParticleSystem>(cook, "waiter/sleep")->looping);

    // The item holder: the knife, the box, then one carried product per product id 1..8,
    // all hidden until the worker shows them.
    eng::Transform* items = Child(cook, "waiter/player/rig/body/items");
    ASSERT_NE(items, nullptr);
    // Ten is the knife, the box and eight products. The count is exact, so adding a carried item
    // to the template means changing this number and the product count below.
    ASSERT_EQ(items->childCount(), 10);
    EXPECT_NE(items->Find("Knife"), nullptr);
    EXPECT_NE(items->Find("SteakBox"), nullptr);
    // Serves both as the count and as the id expected next. The knife and the box do not advance
    // it, so they may stand anywhere among the children, but the products must follow each other
    // in id order.
    int products = 0;
    for (int i = 0; i < items->childCount(); ++i) {
        GameObject* child = items->GetChild(i)->gameObject();
        // activeSelf is the child's own flag, so every item has to be switched off itself; a
        // hidden parent would not do.
        EXPECT_FALSE(child->activeSelf()) << child->name();
        if (child->name() != "Knife" && child->name() != "SteakBox") {
            ++products;
            // The counter was raised just before, so the first product met must be "Product_1". If
            // Product_3 stood ahead of Product_2, the second product met would be compared with
            // "Product_2" and fail.
            EXPECT_EQ(child->name(), "Product_" + std::to_string(products));
        }
    }
    // Ten children alone do not prove eight products: a second child named "Knife" would leave
    // only seven here.
    EXPECT_EQ(products, 8);
    eng::Transform* seasoning = Child(cook, "waiter/player/rig/body/armL/seasoning");
    ASSERT_NE(seasoning, nullptr);
    EXPECT_FALSE(seasoning->gameObject()->activeSelf());

    // Eyes: the eye animator and the two eyes under it, placed symmetrically.
    eng::Transform* head = Child(cook, "waiter/player/rig/body/head");
    ASSERT_NE(head, nullptr);
    Animator* eyes = ChildComponent<Animator>(head->gameObject(), "eyes");
    ASSERT_NE(eyes, nullptr);
    EXPECT_TRUE(eyes->HasParameter("idleNum"));
    eng::Transform* l = Child(head->gameObject(), "eyes/eye/eyeL");
    eng::Transform* r = Child(head->gameObject(), "eyes/eye/eyeR");
    ASSERT_TRUE(l && r);
    // Mirrored about x = 0: a left eye at -0.1 needs the right one at 0.1. Two eyes at 0 would
    // pass this line as well, which is why the next one asks for a left eye strictly on the
    // negative side.
    EXPECT_FLOAT_EQ(l->localPosition().x, -r->localPosition().x);
    EXPECT_LT(l->localPosition().x, 0.0f);
    EXPECT_EQ(l->localScale(), eng::Vector3(1.0f));
}

TEST_F(CharacterTemplates, TheCustomerHasTheBubbleTheBodyAndEightBags) {
    for (const char* path : kCustomers) {
        SCOPED_TRACE(path);
        GameObject* c = Build(path);
        ASSERT_NE(c, nullptr);
        Animator* body = ChildComponent<Animator>(c, "customer/player");
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->controller()->name, "Customer");
        eng::Canvas* bubble = ChildComponent<eng::Canvas>(c, "customer/UI");
        ASSERT_NE(bubble, nullptr);
        EXPECT_EQ(bubble->renderMode, eng::RenderMode::WorldSpace);
        Image* tip = ChildComponent<Image>(c, "customer/UI/tip");
        Image* icon = ChildComponent<Image>(c, "customer/UI/tip/icon");
        ASSERT_TRUE(tip && icon);
        // The bubble stands above the head, over the customer's own place.
        const eng::Vector3 at = Child(c, "customer/UI")->localPosition();
        // The position is local to the "customer" node, so the height is measured from there and
        // not from the world's floor. The sideways offset must be exactly zero; the depth is left
        // free.
        EXPECT_GT(at.y, 1.4f);
        EXPECT_EQ(at.x, 0.0f);
        eng::Transform* bag = Child(c, "customer/player/rig/body/armR/bag");
        ASSERT_NE(bag, nullptr);
        EXPECT_EQ(bag->childCount(), 8);
        for (int i = 0; i < bag->childCount(); ++i)
            EXPECT_FALSE(bag->GetChild(i)->gameObject()->activeSelf());
        Animator* eyes = ChildComponent<Animator>(c, "customer/player/rig/body/head/eyes");
        ASSERT_NE(eyes, nullptr);
        EXPECT_EQ(eyes->controller()->name, "Eyes");
    }
}

// Every moving part of the body holds one group per look ("look_1" to "look_4"), only the
// first shown in the template, and the looks differ: another shirt on the body, another skin
// on the head.
TEST_F(CharacterTemplates, TheCustomerCarriesFourLooksOnEveryMovingPart) {
    GameObject* c = Build("Prefab/Customer/Customer");
    ASSERT_NE(c, nullptr);
    // Paths below the rig. The head and the arms hang under the body, while the legs are attached
    // to the rig itself.
    const char* const bones[] = {"body", "body/head", "body/armL", "body/armR", "legL", "legR"};
    for (const char* bone : bones) {
        SCOPED_TRACE(bone);
        eng::Transform* b = Child(c, std::string("customer/player/rig/") + bone);
        ASSERT_NE(b, nullptr);
        for (int n = 1; n <= 4; ++n) {
            eng::Transform* look = b->Find("look_" + std::to_string(n));
            ASSERT_NE(look, nullptr) << n;
            // Expects true for look_1 and false for look_2 to look_4, so a template saved with
            // another look switched on fails here.
            EXPECT_EQ(look->gameObject()->activeSelf(), n == 1) << n;
            EXPECT_GT(look->childCount(), 0) << n;
        }
        // Closes the range: a fifth look fails until this line and the loops that stop at 4 are
        // extended with it.
        EXPECT_EQ(b->Find("look_5"), nullptr);
    }
    std::vector<std::string> shirts, skins;
    for (int n = 1; n <= 4; ++n) {
        const std::string look = "look_" + std::to_string(n);
        auto* torso =
            ChildComponent<eng::MeshRenderer>(c, "customer/player/rig/body/" + look + "/torso");
        auto* skull = ChildComponent<eng::MeshRenderer>(
            c, "customer/player/rig/body/head/" + look + "/skull");
        ASSERT_TRUE(torso && skull) << look;
        // The colour becomes one string such as "1 0.5 0", which is easy to compare and readable
        // in a failure. Alpha is left out, so two shirts differing only in alpha count as the
        // same.
        shirts.push_back(fmt::format("{} {} {}", torso->color.r, torso->color.g, torso->color.b));
        skins.push_back(fmt::format("{} {} {}", skull->color.r, skull->color.g, skull->color.b));
    }
    for (int a = 0; a < 4; ++a) {
        // Starting at a + 1 compares each of the six pairs once and never a look with itself.
        // Indices start at 0 and looks at 1, hence the + 1 in the messages.
        for (int b = a + 1; b < 4; ++b) {
            EXPECT_NE(shirts[a], shirts[b]) << a + 1 << " and " << b + 1;
            EXPECT_NE(skins[a], skins[b]) << a + 1 << " and " << b + 1;
        }
    }
}

TEST_F(CharacterTemplates, IncomeTextAndCoinFlyerHaveTheirLabelAndIcons) {
    GameObject* earn = Build("Prefab/Particle/FxEarn");
    ASSERT_NE(earn, nullptr);
    Text* text = ChildComponent<Text>(earn, "Canvas/Root/Text");
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->richText);
    Image* coin = ChildComponent<Image>(earn, "Canvas/Root/Text/Image");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(ChildComponent<eng::Canvas>(earn, "Canvas")->renderMode, eng::RenderMode::WorldSpace);

    GameObject* fly = Build("Prefab/Particle/FxFly");
    ASSERT_NE(fly, nullptr);
    EXPECT_NE(ChildComponent<Image>(fly, "imgIcon"), nullptr);
    // The flyer lives in the interface's canvas: it is an interface object with no canvas
    // of its own.
    EXPECT_EQ(fly->GetComponent<eng::Canvas>(), nullptr);
    // transform() is held to be a RectTransform at run time; the cast gives null for a plain
    // Transform, which would fail the check.
    EXPECT_NE(dynamic_cast<eng::RectTransform*>(fly->transform()), nullptr);
}

}  // namespace
}  // namespace chartest
