/*
 * Drives the panel of one production station, which shows either its unlock half or its upgrade
 * half. Create makes sure there is a Canvas child, and the constructor then binds the controls by
 * path. SetData prepares the panel for its station, Refresh writes the model's values into the
 * controls, and RefreshCash updates just the button overlays. Taps go the other way, straight to
 * ProductionInfo. Show opens and closes the panel, and OnUpdate has to be called regularly to run
 * the tips and keep the panel on the screen.
 */
#include "ui/ProductionUI.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/AcNumMgr.h"
#include "framework/LocalAssetMgr.h"
#include "framework/Util.h"
#include "model/ProductionInfo.h"
#include "refdata/RefProduct.h"
#include "scene/BaseAreaView.h"
#include "scene/CameraViewMgr.h"
#include "scene/ProductionAreaView.h"
#include "scene/ProductionView.h"
#include "scene/WorldView.h"

namespace {

constexpr const char* kOwner = "ProductionUI";

template <class T>
T* Control(eng::Transform* root, std::string_view path) {
    // A null root returns without a message, so a missing UnlockPanel is logged once by Child and
    // not again for each control below it.
    if (!root) return nullptr;
    eng::Transform* child = root->Find(path);
    if (!child) {
        eng::Log::Warningf("{}: no child \"{}\" under {}", kOwner, path,
                           root->gameObject()->name());
        return nullptr;
    }
    T* c = child->gameObject()->GetComponent<T>();
    if (!c) eng::Log::Warningf("{}: \"{}\" has no {}", kOwner, path, T::StaticType().name());
    return c;
}

eng::Transform* Child(eng::Transform* root, std::string_view path) {
    if (!root) return nullptr;
    eng::Transform* child = root->Find(path);
    if (!child) {
        eng::Log::Warningf("{}: no child \"{}\" under {}", kOwner, path,
                           root->gameObject()->name());
    }
    return child;
}

// How far to move a span [lo, hi] of a screen axis of length `size` so it lies inside it; a
// span longer than the screen is centred.
float FitShift(float lo, float hi, float size) {
    // Tested first, because a span this long cannot have both ends inside. With size 1000,
    // -40..300 moves by +40, 800..1050 by -50, and -100..1300 by -100 to the centred -200..1200.
    if (hi - lo >= size) return (size - (lo + hi)) * 0.5f;
    if (lo < 0) return -lo;
    if (hi > size) return size - hi;
    return 0;
}

eng::GameObject* ObjectOf(eng::Component* c) {
    return c ? c->gameObject() : nullptr;
}

// The world camera the panel is drawn by: its station's world view's, else the camera
// controller's.
eng::Camera* WorldCamera(const ProductionView& view) {
    if (view.areaView && view.areaView->worldView && view.areaView->worldView->m_camera)
        return view.areaView->worldView->m_camera;
    return CameraViewMgr::HasInstance() ? CameraViewMgr::Instance()->m_camera.Get() : nullptr;
}

}  // namespace

std::unique_ptr<ProductionPanel> ProductionUI::Create(ProductionView& view,
                                                      eng::GameObject* panelGo) {
    if (!panelGo) return nullptr;
    eng::Transform* tr = panelGo->transform();
    // A canvas already authored into the panel is kept; the shared part is instantiated only when
    // there is none.
    if (!tr->Find("Canvas")) {
        eng::GameObject* tpl = LocalAssetMgr::Instance().Load_UIPrefab(kPanelPart);
        eng::Scene* scene = eng::Scene::Instance();
        if (!tpl || !scene) return nullptr;  // the loader logged the missing part
        eng::GameObject* canvasGo = scene->Instantiate(tpl, tr);
        if (!canvasGo) return nullptr;
        // The constructor finds its controls by paths that start with "Canvas", so the new object
        // needs exactly this name.
        canvasGo->SetName("Canvas");
    }
    return std::make_unique<ProductionUI>(view, panelGo);
}

void ProductionUI::InstallFactory() {
    ProductionPanel::SetFactory(&ProductionUI::Create);
}

ProductionUI::ProductionUI(ProductionView& _view, eng::GameObject* itemGO)
    : view(&_view), ItemGO(itemGO) {
    // The object is used without a test, so it must not be null; Create checks it beforehand.
    eng::Transform* tr = itemGO->transform();
    canvas = Control<eng::Canvas>(tr, "Canvas");
    rootTr = Child(tr, "Canvas/Root");
    unlockPanel = Child(tr, "Canvas/Root/UnlockPanel");
    btnUnlock = Control<eng::Button>(unlockPanel, "bg/btnUnlock");
    imgUnlockUnactive = Control<eng::Image>(unlockPanel, "bg/btnUnlock/unable");
    txtUnlockCost = Control<eng::Text>(unlockPanel, "bg/btnUnlock/txtCoin");
    upgradePenal = Child(tr, "Canvas/Root/UpgradePanel");
    txtLv = Control<eng::Text>(upgradePenal, "bg/txtLevel");
    txtName = Control<eng::Text>(upgradePenal, "bg/txtName");
    txtGain = Control<eng::Text>(upgradePenal, "bg/txtCoin");
    txtTime = Control<eng::Text>(upgradePenal, "bg/txtTime");
    txtUpgradeCost = Control<eng::Text>(upgradePenal, "bg/btnUpgrade/txtCoin");
    txtMax = Control<eng::Text>(upgradePenal, "bg/btnUpgrade/txtMax");
    imgPercentFill = Control<eng::Image>(upgradePenal, "bg/bgFill/Fill");
    imgUpgradeUnactive = Control<eng::Image>(upgradePenal, "bg/btnUpgrade/unable");
    btnUpgrade = Control<eng::Button>(upgradePenal, "bg/btnUpgrade");

    if (canvas) {
        // Read before KeepOnScreen has moved anything: this is the rest position that each later
        // slide is measured from.
        canvasHome_ = canvas->transform()->localPosition();
        canvas->worldCamera = WorldCamera(*view);
        // Taps reach a canvas's buttons only through its hit tester; a panel authored into a
        // world template may come without one.
        Util::AddMissingComponent<eng::GraphicRaycaster>(canvas->gameObject());
    }
    // These listeners point at this object; the destructor removes them.
    if (eng::Button* b = btnUnlock.Get()) b->onClick.Add(this, &ProductionUI::OnUnlockClick);
    if (eng::Button* b = btnUpgrade.Get()) b->onClick.Add(this, &ProductionUI::OnUpgradeClick);

    if (eng::Transform* layout = Child(upgradePenal, "bg/bgFill/layout")) {
        // Only children with "star" in their name count. Their order among the children is the
        // order of the steps, since Refresh lights them by index.
        starList.reserve(layout->childCount());
        for (int i = 0; i < layout->childCount(); ++i) {
            eng::GameObject* star = layout->GetChild(i)->gameObject();
            if (star->name().find("star") != std::string::npos) starList.emplace_back(star);
        }
    }
    eng::Transform* profitTip = Child(upgradePenal, "tipStarUp_01");
    eng::Transform* graveTip = Child(upgradePenal, "tipStarUp_02");
    // The tip views are created even when their child is missing, so Refresh and OnUpdate can use
    // both pointers without a test.
    profitUpTip = std::make_unique<StepUpTipView>(profitTip ? profitTip->gameObject() : nullptr);
    graveUpTip = std::make_unique<StepUpTipView>(graveTip ? graveTip->gameObject() : nullptr);
    numberText_.reserve(32);
}

ProductionUI::~ProductionUI() {
    // The tweens and buttons can outlive this object and would call into it after its end, so both
    // tweens are killed and both listeners removed.
    tweener.Kill();
    tweenerUpgrade.Kill();
    if (eng::Button* b = btnUnlock.Get()) b->onClick.Remove(this, &ProductionUI::OnUnlockClick);
    if (eng::Button* b = btnUpgrade.Get()) b->onClick.Remove(this, &ProductionUI::OnUpgradeClick);
}

ProductionInfo* ProductionUI::Info() const {
    // Read through the view on each call and not stored, so a change of view->info takes effect at
    // once.
    return view ? view->info : nullptr;
}

void ProductionUI::SetData() {
    ProductionInfo* info = Info();
    if (!info) return;
    // Set before Refresh, which shows a tip when the step differs from curStep. Otherwise opening
    // a station already at step 3 could announce it as newly reached.
    curStep = info->GetStep(0, info->stepLvList);
    const size_t steps = info->stepLvList.size();
    // Each step needs one star: with five stars and three steps, stars 0 to 2 are set up and 3 and
    // 4 are cleared.
    for (size_t i = 0; i < starList.size(); ++i) {
        if (i < steps) {
            starList[i].SetData();
        } else {
            starList[i].ClearData();
        }
    }
    // Counts the active stars, so it has to come after the loop that sets them up or clears them.
    LayoutStars();
    Refresh();
}

void ProductionUI::LayoutStars() {
    if (starList.empty()) return;
    auto* row = starList.front().ItemGO->transform()->parent()->As<eng::RectTransform>();
    if (!row) return;
    int shown = 0;
    // Each active star adds 1. If none is active, shown stays 0, but the loop below then skips
    // every star before it reaches the division.
    for (const StepStarView& star : starList) shown += star.ItemGO->activeSelf();
    const float width = row->rect().width;
    // Counts only the shown stars, so hidden ones leave no gap. In a row 300 wide, three stars get
    // x = -100, 0 and 100, and two get -75 and 75.
    int k = 0;
    for (const StepStarView& star : starList) {
        if (!star.ItemGO->activeSelf()) continue;
        if (auto* rt = star.ItemGO->transform()->As<eng::RectTransform>()) {
            // Shown stars split the row into equal parts, one star in the middle of each.
            const float x = width * ((k + 0.5f) / shown - 0.5f);
            rt->SetAnchoredPosition({x, rt->anchoredPosition().y});
        }
        ++k;
    }
}

void ProductionUI::SetAmount(eng::Text* text, double value) {
    if (!text) return;
    // All amounts share this one buffer, so it is emptied before each number is appended.
    numberText_.clear();
    AcNumMgr::AppendACNum(numberText_, value, false, 3);
    text->SetText(numberText_);
}

void ProductionUI::Refresh() {
    ProductionInfo* info = Info();
    if (!info) return;
    const bool unlocked = info->IsUnlock();
    // Exactly one of the two halves is active, and only that half's texts are filled in below.
    Util::SetExpandActive(ObjectOf(unlockPanel), !unlocked);
    Util::SetExpandActive(ObjectOf(upgradePenal), unlocked);
    if (!unlocked) {
        SetAmount(txtUnlockCost, info->GetUnlockCost());
    } else {
        const eng::text::FormatArg lv[] = {info->Lv()};
        Util::SetText(txtLv, "Level {0}", lv);
        // Bound to the key, so the name follows a language switch while the panel is up.
        Util::SetText(txtName, info->refProduct.Name, {});
        const int step = info->GetStep(0, info->stepLvList);
        // A level gained within the same step shows no tip. Storing the new step first means the
        // next Refresh does not repeat it.
        if (step != curStep) {
            curStep = step;
            profitUpTip->Show();
            // The second tip needs the current level itself to be in the list. If a new step
            // starts at level 25, both tips show when 25 is listed and only the first when it is
            // not.
            const std::vector<int>& models = info->refProduct.modelStepList;
            if (std::find(models.begin(), models.end(), info->Lv()) != models.end())
                graveUpTip->Show();
        }
        // At step 2, stars 0 and 1 are lit and the rest are not.
        for (size_t i = 0; i < starList.size(); ++i) starList[i].Show(static_cast<int>(i) < step);
        if (imgPercentFill) imgPercentFill->SetFillAmount(info->GetStepProgress(0));
        SetAmount(txtGain, info->GetGain());
        const eng::text::FormatArg time[] = {info->GetTime()};
        Util::SetTextFormat(txtTime, "{0}s", time);
        SetAmount(txtUpgradeCost, info->GetUpgradeCost());
        const bool max = info->IsMax();
        // The cost and the maximum label take turns in the same button, so one is hidden whenever
        // the other shows.
        Util::SetExpandActive(ObjectOf(txtUpgradeCost), !max);
        Util::SetExpandActive(ObjectOf(txtMax), max);
    }
    RefreshCash();
}

// The light part of Refresh, enough when only the balance has changed: it touches just the overlay
// of the button now in use and leaves the texts alone.
void ProductionUI::RefreshCash() {
    ProductionInfo* info = Info();
    if (!info) return;
    if (info->IsUnlock()) {
        // The same rule as in OnUpgradeClick, so the overlay covers the button in the cases where
        // a tap would do nothing.
        Util::SetExpandActive(ObjectOf(imgUpgradeUnactive), !info->CanUpgrade() || info->IsMax());
    } else {
        Util::SetExpandActive(ObjectOf(imgUnlockUnactive), !info->CanUnlock());
    }
}

void ProductionUI::Show(bool show, bool anim, const Action& action) {
    // Stops a pop still running, so that two tweens never pull at the root's scale at once.
    tweener.Kill();
    // The panel is turned to the camera only here. KeepOnScreen relies on it when it converts
    // pixels into world units.
    if (CameraViewMgr::HasInstance())
        ItemGO->transform()->SetForward(CameraViewMgr::Instance()->GetCameraForward());
    // With nothing to animate the action is still called, so a caller waiting for it can go on.
    if (!rootTr) {
        RefreshCash();
        if (action) action();
        return;
    }
    if (!anim) {
        // An earlier pop may have been killed halfway, so the full scale is put back.
        rootTr->SetLocalScale(eng::Vector3(1.0f));
        Util::SetExpandActive(rootTr->gameObject(), show);
        KeepOnScreen();
        RefreshCash();
        if (action) action();
        return;
    }
    // The tween callbacks take no arguments, so the action waits here until ShowDone or HideDone
    // picks it up.
    pendingAction_ = action;
    eng::TweenManager& tweens = eng::Tweens();
    if (show) {
        rootTr->SetLocalScale(eng::Vector3(0.0f));
        // Has to come before KeepOnScreen, which returns at once for an inactive root. The root's
        // scale of 0 does not disturb the fit, because the canvas above it is what gets measured.
        Util::SetExpandActive(rootTr->gameObject(), true);
        KeepOnScreen();
        // Grows a little past full size, to 1.1, then settles back to 1.0 in a tenth of a second.
        tweener = tweens.NewSequence()
                      .Append(tweens.Scale(rootTr, 1.1f, kPopTime).SetEase(eng::Ease::Linear))
                      .Append(tweens.Scale(rootTr, 1.0f, 0.1f).SetEase(eng::Ease::Linear))
                      .OnComplete({this, &ProductionUI::ShowDone});
        RefreshCash();
    } else {
        rootTr->SetLocalScale(eng::Vector3(1.0f));
        // The root stays active while it shrinks; HideDone switches it off at the end.
        tweener = tweens.Scale(rootTr, 0.0f, kPopTime)
                      .SetEase(eng::Ease::Linear)
                      .OnComplete({this, &ProductionUI::HideDone});
    }
}

void ProductionUI::ShowDone() {
    tweener = {};
    Action action = pendingAction_;
    // Emptied before the action runs, because the action may call Show again and store a new one
    // that must not be wiped.
    pendingAction_ = {};
    if (action) action();
}

void ProductionUI::HideDone() {
    tweener = {};
    // Done before the action is called, so the action already finds the panel hidden.
    if (rootTr) Util::SetExpandActive(rootTr->gameObject(), false);
    RefreshCash();
    Action action = pendingAction_;
    pendingAction_ = {};
    if (action) action();
}

void ProductionUI::OnUpdate() {
    profitUpTip->OnUpdate();
    graveUpTip->OnUpdate();
    // Repeated here because the camera or the station may have moved since the last call.
    KeepOnScreen();
}

void ProductionUI::KeepOnScreen() {
    if (!canvas || !rootTr || !rootTr->gameObject()->activeInHierarchy()) return;
    const eng::Camera* cam = canvas->worldCamera;
    auto* rect = canvas->transform()->As<eng::RectTransform>();
    eng::Transform* parent = rect ? rect->parent() : nullptr;
    if (!cam || !parent) return;
    // Measured where the panel would be without any slide, so the slide never feeds back.
    const eng::Vector3 home = parent->TransformPoint(canvasHome_);
    // The slide still in force from earlier calls. Taking it off each corner below gives the
    // corners of the unmoved panel.
    const eng::Vector3 slid = rect->position() - home;
    eng::Vector3 corner[4];
    rect->GetWorldCorners(corner);
    eng::Vector3 screen[4];
    float left = 0, right = 0, bottom = 0, top = 0;
    for (int i = 0; i < 4; ++i) {
        corner[i] -= slid;
        screen[i] = cam->WorldToScreenPoint(corner[i]);
        if (screen[i].z <= 0) return;  // behind the camera: nothing sensible to fit
        left = i == 0 ? screen[i].x : std::min(left, screen[i].x);
        right = i == 0 ? screen[i].x : std::max(right, screen[i].x);
        bottom = i == 0 ? screen[i].y : std::min(bottom, screen[i].y);
        top = i == 0 ? screen[i].y : std::max(top, screen[i].y);
    }
    // The panel faces the camera, so its plane maps onto the screen at one scale: pixels turn
    // into world units along its own width (lower-left to lower-right) and height.
    const float pxWide = screen[3].x - screen[0].x;
    const float pxHigh = screen[1].y - screen[0].y;
    // A panel with almost no width or height on the screen would make the divisions below blow up,
    // so it stays where it is.
    if (std::abs(pxWide) < 1e-3f || std::abs(pxHigh) < 1e-3f) return;
    const float dx = FitShift(left, right, static_cast<float>(cam->pixelWidth()));
    const float dy = FitShift(bottom, top, static_cast<float>(cam->pixelHeight()));
    // Each share of pixels is applied to the panel's own edge vector. If an edge 2 units long
    // covers 200 pixels and the left side is 50 pixels off the screen, the panel moves 2 * 50 /
    // 200 = 0.5 units along it. A panel that fits gets a shift of zero and so returns to its rest
    // position.
    const eng::Vector3 shift =
        (corner[3] - corner[0]) * (dx / pxWide) + (corner[1] - corner[0]) * (dy / pxHigh);
    const eng::Vector3 change = shift - slid;
    // Compares squared lengths, so the limit is a move of 0.00001 world units.
    if (glm::dot(change, change) < 1e-10f) return;  // unchanged: the canvas is not touched
    rect->SetPosition(home + shift);
}

eng::Transform* ProductionUI::UnlockButton() const {
    eng::Button* b = btnUnlock.Get();
    return b ? b->transform() : nullptr;
}

eng::Transform* ProductionUI::UpgradeButton() const {
    eng::Button* b = btnUpgrade.Get();
    return b ? b->transform() : nullptr;
}

void ProductionUI::OnUnlockClick() {
    ProductionInfo* info = Info();
    // Asks the model again, because the overlay is only as fresh as the last RefreshCash.
    if (!info || !info->CanUnlock()) return;
    info->Upgrade(false);
}

void ProductionUI::OnUpgradeClick() {
    ProductionInfo* info = Info();
    if (!info || !info->CanUpgrade() || info->IsMax()) return;
    info->Upgrade(false);
    tweenerUpgrade.Kill();
    if (eng::Button* b = btnUpgrade.Get()) {
        eng::Transform* tr = b->transform();
        // A quick second tap kills the pulse while the button is still enlarged. Without this
        // reset the next pulse would start from that size.
        tr->SetLocalScale(eng::Vector3(1.0f));
        eng::TweenManager& tweens = eng::Tweens();
        tweenerUpgrade = tweens.NewSequence()
                             .Append(tweens.Scale(tr, 1.1f, kPopTime))
                             .Append(tweens.Scale(tr, 1.0f, kPopTime));
    }
    // Reached only by a tap that passed the tests above, after the upgrade has been requested.
    if (view) view->PlayModelScale();
}
