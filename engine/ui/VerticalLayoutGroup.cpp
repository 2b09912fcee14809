/*
 * Measures and places the children of a vertical stack, with one filter deciding which children
 * take part in both. Measuring recurses: a group asks each controlled child for its preferred
 * size, and a child that is itself a group asks its own children. Arranging starts from the size
 * the group's rectangle already has, so that size must be settled first. It walks the children
 * twice, once to total their heights and once to place them.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace eng {

namespace {
// Arrange decodes these values as row * 3 + column, so the numbering must stay in this order.
const EnumEntry kAnchorNames[] = {{"UpperLeft", 0},  {"UpperCenter", 1},  {"UpperRight", 2},
                                  {"MiddleLeft", 3}, {"MiddleCenter", 4}, {"MiddleRight", 5},
                                  {"LowerLeft", 6},  {"LowerCenter", 7},  {"LowerRight", 8}};

// A child the group lays out: active, with a RectTransform, not opted out.
RectTransform* LaidOut(Transform* t) {
    if (!t->gameObject()->activeSelf()) return nullptr;
    auto* rt = t->As<RectTransform>();
    if (!rt) return nullptr;
    if (auto* le = t->gameObject()->GetComponent<LayoutElement>();
        le && le->isActiveAndEnabled() && le->ignoreLayout)
        return nullptr;
    return rt;
}

// The size a child gets along `axis` when the group controls it without expanding.
float ControlledSize(const RectTransform& rt, int axis) {
    // Zero counts as a real preference; only a negative answer keeps the child's current size.
    const float p = PreferredSizeOf(rt, axis);
    return p >= 0.0f ? p : rt.size()[axis];
}
}  // namespace

void VerticalLayoutGroup::Reflect(TypeBuilder<VerticalLayoutGroup>& t) {
    t.Field("padding", &VerticalLayoutGroup::padding)
        .Field("spacing", &VerticalLayoutGroup::spacing)
        .Field("childAlignment", &VerticalLayoutGroup::childAlignment, kAnchorNames)
        .Field("controlChildWidth", &VerticalLayoutGroup::controlChildWidth)
        .Field("controlChildHeight", &VerticalLayoutGroup::controlChildHeight)
        .Field("childForceExpandWidth", &VerticalLayoutGroup::childForceExpandWidth)
        .Field("childForceExpandHeight", &VerticalLayoutGroup::childForceExpandHeight);
}

void LayoutElement::Reflect(TypeBuilder<LayoutElement>& t) {
    t.Field("preferredWidth", &LayoutElement::preferredWidth)
        .Field("preferredHeight", &LayoutElement::preferredHeight)
        .Field("ignoreLayout", &LayoutElement::ignoreLayout);
}

// Three children 30 high with spacing 5 and padding 10 above and below give 20 + 90 + 10 = 120.
float VerticalLayoutGroup::preferredHeight() const {
    const Transform* t = transform();
    float total = padding.z + padding.w;
    int n = 0;
    for (int i = 0; i < t->childCount(); ++i) {
        RectTransform* c = LaidOut(t->GetChild(i));
        if (!c) continue;
        total += controlChildHeight ? ControlledSize(*c, 1) : c->size().y;
        ++n;
    }
    if (n > 1) total += spacing * static_cast<float>(n - 1);
    return total;
}

float VerticalLayoutGroup::preferredWidth() const {
    const Transform* t = transform();
    float widest = 0.0f;
    for (int i = 0; i < t->childCount(); ++i) {
        RectTransform* c = LaidOut(t->GetChild(i));
        if (!c) continue;
        widest = std::max(widest, controlChildWidth ? ControlledSize(*c, 0) : c->size().x);
    }
    return widest + padding.x + padding.y;
}

void VerticalLayoutGroup::Arrange() {
    auto* self = transform()->As<RectTransform>();
    if (!self) return;
    const Vector2 box = self->size();
    const float innerW = std::max(0.0f, box.x - padding.x - padding.y);
    const float innerH = std::max(0.0f, box.y - padding.z - padding.w);
    const int a = static_cast<int>(childAlignment);
    // MiddleRight is 5: column 2 gives alignX 1, row 1 gives alignY 0.5.
    const float alignX = (a % 3) * 0.5f;
    const float alignY = (a / 3) * 0.5f;  // 0 upper, 0.5 middle, 1 lower

    Transform* t = transform();
    int n = 0;
    float used = 0.0f;
    for (int i = 0; i < t->childCount(); ++i) {
        RectTransform* c = LaidOut(t->GetChild(i));
        if (!c) continue;
        used += controlChildHeight ? ControlledSize(*c, 1) : c->size().y;
        ++n;
    }
    // Without this return the gap count below would be -1 and the share per child could divide by
    // zero.
    if (n == 0) return;
    used += spacing * static_cast<float>(n - 1);
    // Clamped so that children too tall for the box start at the top padding whatever the
    // alignment, and run past the bottom.
    const float spare = std::max(0.0f, innerH - used);
    const float extra =
        controlChildHeight && childForceExpandHeight ? spare / static_cast<float>(n) : 0.0f;
    // Expanding uses up the spare room, so alignment applies only without it. With innerH 200 and
    // used 120, two expanded children grow by 40 each; unexpanded and middle-aligned, the stack
    // starts 40 lower.
    float y = padding.z + (extra > 0.0f ? 0.0f : spare * alignY);

    for (int i = 0; i < t->childCount(); ++i) {
        RectTransform* c = LaidOut(t->GetChild(i));
        if (!c) continue;
        // Both anchors on one point make sizeDelta the size itself, which the comparison below
        // relies on. Setters run only on a real difference, because each one marks the canvas as
        // changed.
        if (c->anchorMin() != Vector2(0, 1) || c->anchorMax() != Vector2(0, 1))
            c->SetAnchors({0, 1}, {0, 1});
        Vector2 size = c->size();
        if (controlChildWidth)
            size.x = childForceExpandWidth ? innerW : std::min(ControlledSize(*c, 0), innerW);
        if (controlChildHeight) size.y = ControlledSize(*c, 1) + extra;
        if (size != c->sizeDelta()) c->SetSizeDelta(size);
        const Vector2 pivot = c->pivot();
        // A child wider than the padded width gives a negative offset: 140 in 100, centred, starts
        // 20 left of the padding.
        const float x = padding.x + (innerW - size.x) * alignX + pivot.x * size.x;
        // Positions grow upwards while y counts down from the top edge, hence the minus. With y
        // 10, height 40 and pivot 0.5 the result is -30.
        const Vector2 pos(x, -(y + (1.0f - pivot.y) * size.y));
        if (pos != c->anchoredPosition()) c->SetAnchoredPosition(pos);
        y += size.y + spacing;
    }
}

float PreferredSizeOf(const RectTransform& rt, int axis) {
    GameObject* go = rt.gameObject();
    if (auto* le = go->GetComponent<LayoutElement>(); le && le->isActiveAndEnabled()) {
        const float v = axis == 0 ? le->preferredWidth : le->preferredHeight;
        // Each axis falls through separately, so an element that sets only a width still gets its
        // height from the sources below.
        if (v >= 0.0f) return v;
    }
    if (auto* v = go->GetComponent<VerticalLayoutGroup>(); v && v->isActiveAndEnabled())
        return axis == 0 ? v->preferredWidth() : v->preferredHeight();
    float best = -1.0f;
    for (int i = 1; i < go->componentCount(); ++i) {
        auto* g = go->GetComponentAt(i)->As<Graphic>();
        if (!g || !g->isActiveAndEnabled()) continue;
        best = std::max(best, axis == 0 ? g->preferredWidth() : g->preferredHeight());
    }
    return best;
}

}  // namespace eng
