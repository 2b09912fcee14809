#include "model/GuideMgr.h"

#include "framework/LocalSave.h"
#include "framework/Send.h"

void GuideMgr::Init() {
    m_guideID = LocalSave::GetInt(GUIDE_ID, 0);
    InitMsg();
}

void GuideMgr::InitMsg() {
    Send::RegisterMsg(SendType::GoldChange, BroadcastCallBack(this, &GuideMgr::GoldChange));
}

void GuideMgr::ClearMsg() {
    Send::UnregisterMsg(SendType::GoldChange, BroadcastCallBack(this, &GuideMgr::GoldChange));
}

// The step check belongs to the tutorial work; until the hints exist there is nothing to
// place or hide.
void GuideMgr::GoldChange(std::span<const eng::Value> /*args*/) {}
