/*
 * Builds one button per language by cloning a template cell, then keeps the marking in step with
 * the language manager. Each clone gets a Choice that remembers its language code and passes a tap
 * on to the window. The window switches language if needed and repaints all choices; opening the
 * window repaints them too.
 */
#include "ui/SettingWindow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "framework/Util.h"
#include "refdata/LanguageMgr.h"

namespace {
const eng::Color kText = eng::Color(0x2E / 255.0f, 0x2A / 255.0f, 0x3A / 255.0f, 1);
const eng::Color kChosenText = eng::Color(1, 1, 1, 1);
}  // namespace

void SettingWindow::InitCtrl() {
    btnClose = Util::GetChildControl<eng::Button>(transform(), "Root/bg/btnClose");
    eng::Transform* list = transform()->Find("Root/bg/langList");
    eng::Transform* cell = list ? list->Find("cell") : nullptr;
    eng::Scene* scene = gameObject()->scene();
    if (!cell || !scene) {
        eng::Log::Errorf("SettingWindow: the template has no Root/bg/langList/cell");
        // Leaves the choice list empty, so later refreshes simply have nothing to paint.
        return;
    }
    // The template stays hidden and serves only as the source for the clones, which are activated
    // one by one below.
    cell->gameObject()->SetActive(false);
    const auto& languages = LanguageMgr::Instance().languageDic;
    // Rounds up so that a partly filled last row counts: 7 languages in 3 columns give (7 + 2) / 3
    // = 3 rows.
    const int rows = (static_cast<int>(languages.size()) + kColumns - 1) / kColumns;
    for (size_t i = 0; i < languages.size(); ++i) {
        eng::GameObject* go = scene->Instantiate(cell->gameObject(), list);
        if (!go) continue;
        go->SetName(languages[i].second);
        go->SetActive(true);
        // A grid of kColumns, centred on the list.
        const int col = static_cast<int>(i) % kColumns;
        const int row = static_cast<int>(i) / kColumns;
        if (auto* rt = go->transform()->As<eng::RectTransform>()) {
            // Offsets are measured from the grid's middle. With a column pitch of 262 + 14 = 276,
            // the three columns sit at -276, 0 and 276; with three rows and a pitch of 106, the
            // rows sit at 106, 0 and -106.
            rt->SetAnchoredPosition({(col - (kColumns - 1) * 0.5f) * (kCellWidth + kCellGap),
                                     ((rows - 1) * 0.5f - row) * (kCellHeight + kCellGap)});
        }
        // Allocated separately because the click listener keeps its address, which must not move
        // when the vector grows.
        auto choice = std::make_unique<Choice>();
        choice->window = this;
        choice->code = languages[i].first;
        choice->button = go->GetComponent<eng::Button>();
        choice->image = go->GetComponent<eng::Image>();
        choice->label = Util::GetChildControl<eng::Text>(go->transform(), "Text");
        // The language's own name: the same in every language.
        if (choice->label) {
            choice->label->SetText(languages[i].second);
            FitWidth(choice->label);
        }
        if (choice->button) choice->button->onClick.Add(choice.get(), &Choice::OnClick);
        choices_.push_back(std::move(choice));
    }
}

void SettingWindow::FitWidth(eng::Text* label) {
    auto* rt = label->transform()->As<eng::RectTransform>();
    if (!rt) return;
    const float room = rt->sizeDelta().x;
    const float wide = label->preferredWidth();
    if (!(wide > room) || label->fontSize <= kMinFontSize) return;
    // Scales the font by the ratio of room to text width, rounded down: size 40 with 200 of room
    // and a width of 250 becomes 32. A result under kMinFontSize is raised to that size.
    label->fontSize = std::max(kMinFontSize, std::floor(label->fontSize * room / wide));
    // The size was written straight into the field, so the UI system is told of the change here.
    eng::UiSystem::MarkChanged(label);
}

void SettingWindow::InitMsg() {
    if (btnClose) btnClose->onClick.Add(this, &SettingWindow::OnCloseClick);
}

void SettingWindow::ClearMsg() {
    if (btnClose) btnClose->onClick.Remove(this, &SettingWindow::OnCloseClick);
}

void SettingWindow::Choice::OnClick() {
    if (window) window->Choose(code);
}

void SettingWindow::Choose(int code) {
    if (!hasOpen) return;
    LanguageMgr& languages = LanguageMgr::Instance();
    // Tapping the current language skips the switch but still repaints the marks.
    if (languages.CurLang() != code) languages.SwitchLanguage(code);
    RefreshChoice();
}

void SettingWindow::RefreshChoice() {
    const int current = LanguageMgr::Instance().CurLang();
    for (const auto& c : choices_) {
        const bool chosen = c->code == current;
        Util::SetSprite(c->image, chosen ? "button_buy" : "pill_cream", "UI");
        if (c->label) c->label->SetColor(chosen ? kChosenText : kText);
    }
}
