#pragma once

namespace eng {

class GlyphAtlas;

// What the interface's draw source needs from a text engine that rasterises glyphs: the atlas
// its glyph quads point into, and the step after each drawn frame (where a full atlas is reset
// between frames). The font engine of the text library implements it, so the headless core
// draws the interface without linking any font library; headless runs pass none.
class GlyphSource {
public:
    virtual GlyphAtlas& Atlas() = 0;
    virtual void EndFrame() = 0;

protected:
    ~GlyphSource() = default;
};

}  // namespace eng
