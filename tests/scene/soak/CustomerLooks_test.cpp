// The one customer template carries four looks; every customer sent in shows exactly one of
// them, drawn anew each time a pooled customer comes back, so a busy counter shows all four.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "scene/CustomerAreaView.h"
#include "scene/CustomerView.h"
#include "tests/scene/frame/FullLoadGame.h"

namespace {

// The looks shown on one customer, read from its body parts' "look_<n>" groups.
std::set<int> ShownLooks(const eng::Transform* tr) {
    std::set<int> shown;
    std::vector<const eng::Transform*> todo{tr};
    while (!todo.empty()) {
        const eng::Transform* t = todo.back();
        todo.pop_back();
        for (int i = 0; i < t->childCount(); ++i) {
            const eng::Transform* c = t->GetChild(i);
            const std::string& name = c->gameObject()->name();
            if (name.rfind("look_", 0) == 0) {
                if (c->gameObject()->activeSelf()) shown.insert(std::stoi(name.substr(5)));
            } else {
                todo.push_back(c);
            }
        }
    }
    return shown;
}

TEST(CustomerLooks, EachCustomerShowsOneLookAndABusyCounterShowsAllFour) {
    eng::LogCapture quiet;
    fullload::FullLoadGame game(100, nullptr, 10);
    std::set<int> seen;
    int checked = 0;
    for (int f = 0; f < 10 * 60 * 6; ++f) {  // ten minutes of game time
        game.Frame();
        if (f % 30 != 0 || !game.world()) continue;
        for (const CustomerView* c : game.world()->CustomerAreaView->customerViews) {
            ASSERT_EQ(c->lookCount(), 4);
            const std::set<int> shown = ShownLooks(c->transform());
            ASSERT_EQ(shown, std::set<int>{c->look}) << "one look on every body part";
            seen.insert(c->look);
            ++checked;
        }
    }
    EXPECT_GT(checked, 100);
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4}));
}

}  // namespace
