#pragma once
// The settings window, opened from the main screen's gear: the language choice, one button
// per language the game has texts for, each showing the language's own name; the current one
// is marked. Choosing goes through the language manager's switch, so every open text follows
// at once. The game plays no sound, so there is no sound toggle. The window changes nothing
// else.
#include <memory>
#include <vector>

#include "ui/BaseWindowWrapper.h"

namespace eng {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace eng

class SettingWindow : public BaseWindowWrapper<SettingWindow> {
    ENG_OBJECT(SettingWindow, BaseWindowWrapper<SettingWindow>)
public:
    static constexpr int kColumns = 3;
    static constexpr float kCellWidth = 262;
    static constexpr float kCellHeight = 92;
    static constexpr float kCellGap = 14;
    // Names wider than their button are drawn this much smaller, down to kMinFontSize.
    static constexpr float kMinFontSize = 22;

    void InitCtrl() override;
    void OnPreOpen() override { RefreshChoice(); }
    void InitMsg() override;
    void ClearMsg() override;

    // One language button.
    struct Choice {
        SettingWindow* window = nullptr;
        int code = 0;
        eng::Button* button = nullptr;
        eng::Image* image = nullptr;
        eng::Text* label = nullptr;
        void OnClick();
    };
    const std::vector<std::unique_ptr<Choice>>& choices() const { return choices_; }
    eng::Button* btnClose = nullptr;

    // Marks the button of the current language.
    void RefreshChoice();
    void Choose(int code);

private:
    void OnCloseClick() { CloseWindow(); }
    // Shrinks the label's font until its text fits its rectangle.
    static void FitWidth(eng::Text* label);

    std::vector<std::unique_ptr<Choice>> choices_;
};
