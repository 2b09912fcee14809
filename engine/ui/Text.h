#pragma once
// A text label: a UTF-8 string set inside the object's rectangle with a font size (canvas
// units), colour, alignment, wrapping and rich text (<size=N>, <color=#RRGGBB>). Layout comes
// from a TextLayoutEngine: the process-wide default (the renderer installs the real font
// engine; until then a FixedAdvanceTextEngine stand-in) unless the label is given its own.
// The layout is redone only when the text, style, box or engine changes, into buffers the
// label keeps, so an unchanged label costs a few comparisons per frame.
#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextMetrics.h"

namespace eng {

class Text : public Graphic {
    ENG_OBJECT(Text, Graphic)
public:
    float fontSize = 32.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    bool richText = true;
    bool bold = false;
    float lineSpacing = 1.0f;

    static void Reflect(TypeBuilder<Text>& t);

    const std::string& text() const { return text_; }
    void SetText(std::string_view s);

    // The engine every label uses unless given its own; null restores the stand-in. The
    // engine must outlive the labels' use of it.
    static void SetDefaultEngine(TextLayoutEngine* engine);
    static TextLayoutEngine& DefaultEngine();
    // The language new layouts use (picks fonts and line breaking).
    static void SetLanguage(TextLanguage language);
    static TextLanguage language();

    void SetEngine(TextLayoutEngine* engine);

    // The layout for the current rectangle (updated if stale).
    const TextLayout& layout();
    float preferredWidth() override;
    float preferredHeight() override;
    void PopulateQuads(UiQuadWriter& writer) override;

private:
    void Update();

    std::string text_;
    TextLayoutEngine* engine_ = nullptr;
    TextLayout layout_;
    // What layout_ was made from.
    std::string laidText_;
    TextStyle laidStyle_;
    float laidWidth_ = -1, laidHeight_ = -1, laidScale_ = -1;
    uint32_t laidGeneration_ = 0;
    const TextLayoutEngine* laidEngine_ = nullptr;
};

}  // namespace eng
