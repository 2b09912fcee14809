#pragma once
// The tutorial: the current step, saved under "GUIDE_ID" (0 on a fresh installation; 4 or
// more means finished). Init reads the step and registers the GoldChange handler; the
// tutorial work fills in the step checks, NextGuide and the hints.
#include <span>

#include "engine/core/Value.h"
#include "framework/Singleton.h"

class GuideMgr : public Singleton<GuideMgr> {
public:
    static constexpr const char* GUIDE_ID = "GUIDE_ID";

    // The current step: the stored integer under "GUIDE_ID", default 0; then InitMsg().
    void Init();
    void InitMsg();
    void ClearMsg();
    void Clear() { ClearMsg(); }

    int GuideID() const { return m_guideID; }

    // A change of the balance can make the pointed-at purchase affordable or not.
    void GoldChange(std::span<const eng::Value> args);

private:
    int m_guideID = 0;
};
