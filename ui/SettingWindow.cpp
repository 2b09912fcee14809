#include "ui/SettingWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/Util.h"
#include "refdata/LanguageMgr.h"

void SettingWindow::InitCtrl() {
    btnClose = Util::GetChildControl<eng::Button>(transform(), "Root/bg/btnClose");
    eng::Transform* list = transform()->Find("Root/bg/langList");
    eng::Transform* cell = list ? list->Find("cell") : nullptr;
    eng::Scene* scene = gameObject()->scene();
    if (!cell || !scene) {
        eng::Log::Errorf("SettingWindow: the template has no Root/bg/langList/cell");
        return;
    }
    cell->gameObject()->SetActive(false);
    const auto& languages = LanguageMgr::Instance().languageDic;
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
            rt->SetAnchoredPosition({(col - (kColumns - 1) * 0.5f) * (kCellWidth + kCellGap),
                                     ((rows - 1) * 0.5f - row) * (kCellHeight + kCellGap)});
        }
        auto choice = std::make_unique<Choice>();
        choice->window = this;
        choice->code = languages[i].first;
        choice->button = go->GetComponent<eng::Button>();
        choice->image = go->GetComponent<eng::Image>();
        choice->label = Util::GetChildControl<eng::Text>(go->transform(), "Text");
        // The language's own name: the same in every language.
        if (choice->label) choice->label->SetText(languages[i].second);
        if (choice->button) choice->button->onClick.Add(choice.get(), &Choice::OnClick);
        choices_.push_back(std::move(choice));
    }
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
    if (languages.CurLang() != code) languages.SwitchLanguage(code);
    RefreshChoice();
}

void SettingWindow::RefreshChoice() {
    const int current = LanguageMgr::Instance().CurLang();
    for (const auto& c : choices_)
        Util::SetSprite(c->image, c->code == current ? "button_buy" : "pill_cream", "UI");
}
