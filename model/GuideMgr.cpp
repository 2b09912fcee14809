#include "model/GuideMgr.h"

#include "engine/log/Log.h"
#include "framework/LocalSave.h"
#include "framework/Send.h"
#include "scene/WorldViewMgr.h"
#include "ui/MainWindow.h"
#include "ui/WindowMgr.h"

void GuideMgr::Init() {
    m_guideID = LocalSave::GetInt(GUIDE_ID, 0);
    // Steps are only ever saved from 0 up. Below 0 no action would ever be the current
    // step's, and the tutorial would hold back boosts and offline income for good.
    if (m_guideID < 0) {
        eng::Log::Errorf("GuideMgr: saved {} {} is negative; the tutorial starts at its first step",
                         GUIDE_ID, m_guideID);
        m_guideID = 0;
    }
    InitMsg();
}

void GuideMgr::InitMsg() {
    Send::RegisterMsg(SendType::GoldChange, BroadcastCallBack::From<&GuideMgr::GoldChange>(this));
}

void GuideMgr::ClearMsg() {
    Send::UnregisterMsg(SendType::GoldChange, BroadcastCallBack::From<&GuideMgr::GoldChange>(this));
}

void GuideMgr::SetGuideID(int value) {
    m_guideID = value;
    LocalSave::SetInt(GUIDE_ID, m_guideID);
}

void GuideMgr::GoldChange(std::span<const eng::Value> /*args*/) {
    if (m_guideID <= 3) CheckGuide();
}

void GuideMgr::StartBattle() {
    if (m_guideID <= 3) CheckGuide();
}

void GuideMgr::NextGuide(GuideType type) {
    if (static_cast<int>(type) != m_guideID) return;
    SetGuideID(static_cast<int>(type) + 1);
    Send::SendMsg(SendType::GuideChange);
    CheckGuide();
}

void GuideMgr::CheckGuide() {
    switch (m_guideID) {
        case 0:
        case 2:
            // The model never creates a view: before the world view exists (start-up, model
            // tests) there is no tip to place.
            if (WorldViewMgr::HasInstance()) WorldViewMgr::Instance()->CheckGuide();
            break;
        case 1:
            // Nor a window: a main screen not made yet places its finger when it opens.
            if (WindowMgr::Instance().HasEntry(MainWindow::StaticType().name())) {
                if (MainWindow* main = MainWindow::Instance()) main->CheckGuide();
            }
            break;
        default:
            break;
    }
}
