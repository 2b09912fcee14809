/*
 * Opens a font file and turns glyph ids into coverage bitmaps. Load reads the file into a HarfBuzz
 * blob, settles which face to use and opens that same index in FreeType and HarfBuzz, so an id
 * from shaping names the same glyph in Rasterize. FreeType reads the blob's memory in place, so
 * the blob must outlive the FreeType face. Rasterize alters the state of that face, so calls on
 * one object must not overlap.
 */
#include "engine/render/text/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ot.h>
#include <hb.h>

#include "engine/log/Log.h"

namespace eng {

std::unique_ptr<FontFace> FontFace::Load(FT_LibraryRec_* library, const std::string& path,
                                         const std::string& family) {
    if (!library) return nullptr;
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(path.c_str());
    if (!blob) {
        Log::Errorf("Text: font file '{}' cannot be read", path);
        return nullptr;
    }
    unsigned length = 0;
    const char* data = hb_blob_get_data(blob, &length);
    const unsigned count = hb_face_count(blob);
    if (count == 0 || !data) {
        Log::Errorf("Text: '{}' is not a font file", path);
        hb_blob_destroy(blob);
        return nullptr;
    }

    int index = 0;
    if (!family.empty()) {
        bool found = false;
        // Each face is opened just to read its family name; one that FreeType cannot open is
        // passed over, and the first match wins.
        for (unsigned i = 0; i < count && !found; ++i) {
            FT_Face probe = nullptr;
            if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(data), FT_Long(length),
                                   FT_Long(i), &probe) != 0)
                continue;
            if (probe->family_name && family == probe->family_name) {
                index = int(i);
                found = true;
            }
            FT_Done_Face(probe);
        }
        if (!found)
            Log::Warningf("Text: no face of family '{}' in '{}'; using its first face", family,
                          path);
    }

    FT_Face ftFace = nullptr;
    if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(data), FT_Long(length),
                           FT_Long(index), &ftFace) != 0) {
        Log::Errorf("Text: FreeType cannot open face {} of '{}'", index, path);
        hb_blob_destroy(blob);
        return nullptr;
    }

    std::unique_ptr<FontFace> face(new FontFace());
    face->blob_ = blob;
    face->ftFace_ = ftFace;
    face->index_ = index;
    face->family_ = ftFace->family_name ? ftFace->family_name : "";
    // The font holds its own reference to this HarfBuzz face, so the local one can be dropped
    // straight after.
    hb_face_t* hbFace = hb_face_create(blob, unsigned(index));
    face->font_ = hb_font_create(hbFace);
    hb_face_destroy(hbFace);
    // A face without an em size, such as a bitmap-only one, gets 1000, which keeps the divisions
    // by em valid.
    face->unitsPerEm_ = ftFace->units_per_EM > 0 ? ftFace->units_per_EM : 1000;
    // Shape in design units; callers scale by size / unitsPerEm, so one shaping font serves
    // every size.
    hb_font_set_scale(face->font_, face->unitsPerEm_, face->unitsPerEm_);
    const float em = float(face->unitsPerEm_);
    // The height is the distance between baselines: with 1000 units per em, ascender 1050 and
    // height 1350 give ascent 1.05 and descent 0.3. Otherwise the defaults stay.
    if (ftFace->ascender > 0 && ftFace->height > 0) {
        face->ascent_ = float(ftFace->ascender) / em;
        face->descent_ = float(ftFace->height - ftFace->ascender) / em;
    }
    return face;
}

FontFace::~FontFace() {
    if (font_) hb_font_destroy(font_);
    // Closed before the blob is released, since it still points into the blob's memory.
    if (ftFace_) FT_Done_Face(ftFace_);
    if (blob_) hb_blob_destroy(blob_);
}

bool FontFace::HasGlyph(char32_t codePoint) const {
    hb_codepoint_t glyph = 0;
    // Glyph 0 is the missing-glyph box, so a character mapped to it counts as absent.
    return hb_font_get_nominal_glyph(font_, codePoint, &glyph) && glyph != 0;
}

bool FontFace::Rasterize(uint32_t glyphId, int pixelSize, GlyphBitmap& out) {
    out.width = out.height = out.left = out.top = 0;
    out.pixels.clear();
    // The size is remembered only once FreeType has accepted it, so a refused size is tried again
    // on the next call.
    if (pixelSize != currentPixelSize_) {
        if (FT_Set_Pixel_Sizes(ftFace_, 0, FT_UInt(pixelSize)) != 0) return false;
        currentPixelSize_ = pixelSize;
    }
    // Light hinting snaps only vertically, so advances stay those of the unhinted outlines that
    // HarfBuzz positioned.
    if (FT_Load_Glyph(ftFace_, glyphId, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) != 0) return false;
    FT_GlyphSlot slot = ftFace_->glyph;
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
    const FT_Bitmap& bm = slot->bitmap;
    // Other pixel modes do not hold one coverage byte per pixel. The output sizes are still zero
    // at this point.
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY) return false;
    out.width = int(bm.width);
    out.height = int(bm.rows);
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    out.pixels.resize(size_t(out.width) * size_t(out.height));
    for (int y = 0; y < out.height; ++y) {
        // Rows lie pitch bytes apart, which can exceed the width, so they are packed one by one:
        // width 5 with pitch 8 keeps 5 bytes per row.
        const unsigned char* row = bm.buffer + ptrdiff_t(y) * bm.pitch;
        std::copy(row, row + out.width, out.pixels.data() + size_t(y) * size_t(out.width));
    }
    return true;
}

}  // namespace eng
