#pragma once
// The boost timers of the main screen: one row per timed boost (income, speed), cloned from
// the hidden row template "timeView" under the same parent on first need. Each row follows
// its boost through ADRewardStateChange and ticks its own time every frame.
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Value.h"
#include "model/ADRewardType.h"
#include "ui/ADRewardTimeView.h"

namespace eng {
class Transform;
}

class ADRewardTimePanel : public eng::Behaviour {
    ENG_OBJECT(ADRewardTimePanel, eng::Behaviour)
public:
    // Hides the row template and brings a row for each timed boost up to date.
    void InitCtrl();
    void OnPreOpen() {}
    void OnOpen() {}
    void InitMsg();
    void ClearMsg();
    // [0] the ADRewardType whose state changed; rows exist for the timed boosts only.
    void ADRewardStateChange(std::span<const eng::Value> objs);
    // The row of `type`, cloned from the template when it has none yet; null without a
    // template.
    ADRewardTimeView* GetView(ADRewardType type);

    eng::Transform* viewPrefab = nullptr;

protected:
    void Update() override;

private:
    struct Entry {
        ADRewardType type;
        std::unique_ptr<ADRewardTimeView> view;
    };
    std::vector<Entry> viewDic_;
};
