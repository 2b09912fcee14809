#pragma once
// The tutorial state: the current step, one integer saved under "GUIDE_ID" (0 on a fresh
// installation, 4 or more once finished). NextGuide moves it forward by one when the model
// reports that the current step's action happened; CheckGuide asks the owner of the current
// step's hint (the world view for steps 0 and 2, the main screen for step 1) to place or hide
// it. While the tutorial runs, offline payouts, the boost button, the flying offers and
// interstitials stay off (their owners ask InGuide).
#include <span>

#include "engine/core/Value.h"
#include "framework/Singleton.h"
#include "model/GuideType.h"

class GuideMgr : public Singleton<GuideMgr> {
public:
    static constexpr const char* GUIDE_ID = "GUIDE_ID";
    // First step id that means "finished".
    static constexpr int kFinished = 4;

    // Reads the step (default 0; a negative one is logged and read as 0), then InitMsg().
    void Init();
    // Register / remove GoldChange for the message GoldChange.
    void InitMsg();
    void ClearMsg();
    void Clear() { ClearMsg(); }

    int GuideID() const { return m_guideID; }
    // Stores the step and saves it at once.
    void SetGuideID(int value);
    GuideType curGuideType() const { return static_cast<GuideType>(m_guideID); }

    // A change of the balance can make the pointed-at purchase affordable or not: while the
    // tutorial runs the hint is placed again.
    void GoldChange(std::span<const eng::Value> args);
    // The tutorial is running (step below 4).
    bool InGuide() const { return m_guideID < kFinished; }
    // The step `type` is current or behind us.
    bool PassGuide(GuideType type) const { return m_guideID >= static_cast<int>(type); }
    // The game entered its main state: the current hint is placed.
    void StartBattle();
    // Advances when `type` is the current step: saves step + 1, sends GuideChange, then
    // CheckGuide(). Any other step's action does nothing.
    void NextGuide(GuideType type);
    // Steps 0 and 2: the world view places its scene tip; step 1: the main screen its finger;
    // step 3 and finished: nothing.
    void CheckGuide();

private:
    int m_guideID = 0;
};
