/*
 * Gives reward types and states their text names as views of string literals, which stay valid for
 * the whole run. ADRewardInfo builds its save key from the type's name, so a changed spelling
 * would no longer find saved boosts.
 */
#include "model/ADRewardType.h"

std::string_view EnumName(ADRewardType type) {
    switch (type) {
        case ADRewardType::FreeCoin:
            return "FreeCoin";
        case ADRewardType::IncomeBoost:
            return "IncomeBoost";
        case ADRewardType::SpeedBoost:
            return "SpeedBoost";
        case ADRewardType::Offline:
            return "Offline";
    }
    return {};
}

std::string_view EnumName(ADRewardState state) {
    switch (state) {
        case ADRewardState::Ready:
            return "Ready";
        case ADRewardState::InUse:
            return "InUse";
        case ADRewardState::CoolDown:
            return "CoolDown";
    }
    return {};
}
