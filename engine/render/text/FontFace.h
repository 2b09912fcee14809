#pragma once
// One loaded font face: the file mapped once and shared by HarfBuzz (shaping, coverage) and
// FreeType (rasterising). A face inside a collection file (.ttc) is picked by its family name,
// so the code never depends on the order of faces in the file.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct hb_blob_t;
struct hb_font_t;
struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace eng {

// A rasterised glyph: 8-bit coverage, rows top to bottom. `left` and `top` place the bitmap's
// upper-left corner relative to the pen position on the baseline (pixels, top upwards).
struct GlyphBitmap {
    int width = 0, height = 0;
    int left = 0, top = 0;
    std::vector<uint8_t> pixels;  // width * height
};

class FontFace {
public:
    // Loads `path`; inside a collection the face whose family name is `family` (empty: the first
    // face). Returns null and logs an error when the file is missing or not a font; logs a
    // warning and takes the first face when no face has that family.
    static std::unique_ptr<FontFace> Load(FT_LibraryRec_* library, const std::string& path,
                                          const std::string& family);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    bool HasGlyph(char32_t codePoint) const;
    // Font design units per em; shaping results are in these units.
    int UnitsPerEm() const { return unitsPerEm_; }
    // Natural line metrics in em: ascent above the baseline, descent below it (positive) with the
    // line gap included, so a line is ascent + descent em high.
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }
    hb_font_t* shapingFont() const { return font_; }
    const std::string& familyName() const { return family_; }
    int faceIndex() const { return index_; }

    // Renders glyph `glyphId` at `pixelSize` pixels per em into `out` (anti-aliased coverage).
    // False when FreeType cannot load or render it (out is then empty).
    bool Rasterize(uint32_t glyphId, int pixelSize, GlyphBitmap& out);

private:
    FontFace() = default;

    hb_blob_t* blob_ = nullptr;
    hb_font_t* font_ = nullptr;
    FT_FaceRec_* ftFace_ = nullptr;
    int unitsPerEm_ = 1000;
    int index_ = 0;
    int currentPixelSize_ = 0;
    float ascent_ = 0.8f, descent_ = 0.2f;
    std::string family_;
};

}  // namespace eng
