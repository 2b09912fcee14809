// Labels are laid out again whenever their text changes (a coin counter: every frame). After a
// warm-up that fills the glyph cache and sizes the buffers, a layout must not touch the heap.
// Under AddressSanitizer every malloc is counted (HarfBuzz and ICU allocate with malloc, not
// new); without it, operator new is.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/render/text/FontTextEngine.h"
#include "tests/support/AllocationCounter.h"

namespace eng {
namespace {

struct Label {
    const char* text;
    TextLanguage language;
    float width;
};
const Label kLabels[] = {
    {"Upgrade all grill to level 10 first!", TextLanguage::English, 300},
    {"1.25K<size=40>x2</size> <color=#FFD447>Coins</color>", TextLanguage::English, 400},
    {"请先将所有烤架升级到10级！", TextLanguage::ChineseSimplified, 200},
    {"まずすべてのグリルをレベル10にアップグレードしよう！", TextLanguage::Japanese, 250},
    {"먼저 모든 그릴을 레벨 10으로 업그레이드하세요!", TextLanguage::Korean, 250},
    {"อัปเกรดเตาย่างทั้งหมดเป็นเลเวล 10 ก่อน!", TextLanguage::Thai, 200},
    {"Hãy nâng cấp tất cả bếp nướng lên cấp 10 trước!", TextLanguage::Vietnamese, 300},
    {"Сначала улучшите все грили до уровня 10!", TextLanguage::Russian, 300},
};

TEST(TextAllocation, LayoutAfterWarmUpAllocatesNothing) {
    FontTextEngine engine;
    TextLayout layout;
    auto layoutAll = [&] {
        for (const Label& label : kLabels) {
            TextRequest r;
            r.text = label.text;
            r.width = label.width;
            r.height = 200;
            r.style.fontSize = 36;
            r.style.language = label.language;
            engine.Layout(r, layout);
        }
    };
    layoutAll();
    layoutAll();
    gg::test::AllocationScope allocations;
    for (int i = 0; i < 20; ++i) layoutAll();
    EXPECT_EQ(allocations.count(), 0);
}

TEST(TextAllocation, CounterSeesAllocations) {
    // Proves the counter above is live, so a zero there means something.
    gg::test::AllocationScope allocations;
    auto* p = new std::vector<int>(100);
    void* raw = std::malloc(64);
    const long counted = allocations.count();
    delete p;
    std::free(raw);
    EXPECT_GE(counted, gg::test::AllocationScope::seesMalloc() ? 2 : 1);
}

}  // namespace
}  // namespace eng
