/*
 * Decides which font supplies a glyph. The constructor starts FreeType and builds a slot list for
 * each language and weight; Primary and SlotFor walk such a list and call Face, which opens a
 * slot's file when the walk first reaches it. One SlotFor call may therefore load several fonts
 * before it finds its code point. The faces are owned here, so a pointer from Face is valid only
 * while the collection lives.
 */
#include "engine/render/text/FontCollection.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/log/Log.h"

namespace eng {

namespace {

constexpr const char* kSlotNames[] = {
    "Latin",
    "Latin bold",
    "Thai",
    "Thai bold",
    "Japanese",
    "Japanese bold",
    "Korean",
    "Korean bold",
    "Simplified Chinese",
    "Simplified Chinese bold",
    "Traditional Chinese",
    "Traditional Chinese bold",
};
// A slot added to the enum without a name above stops the build, so FontSlotName cannot read past
// the table.
static_assert(std::size(kSlotNames) == kFontSlotCount);

// Relies on FontSlot declaring each bold slot right after its regular one: Thai is 2, so its bold
// is 3. Given a bold slot, it would return the next script's regular slot, or Count after the
// last.
FontSlot BoldOf(FontSlot regular) {
    return FontSlot(uint8_t(regular) + 1);
}

// Regular slots in the order a language asks them for glyphs.
void BaseOrder(TextLanguage language, std::vector<FontSlot>& out) {
    using L = TextLanguage;
    using S = FontSlot;
    switch (language) {
        case L::Japanese:
            out = {S::Japanese,           S::Latin, S::Thai, S::SimplifiedChinese,
                   S::TraditionalChinese, S::Korean};
            break;
        case L::Korean:
            out = {S::Korean,
                   S::Latin,
                   S::Thai,
                   S::Japanese,
                   S::SimplifiedChinese,
                   S::TraditionalChinese};
            break;
        case L::ChineseSimplified:
            out = {S::SimplifiedChinese,  S::Latin,    S::Thai,
                   S::TraditionalChinese, S::Japanese, S::Korean};
            break;
        case L::ChineseTraditional:
            out = {S::TraditionalChinese, S::Latin,    S::Thai,
                   S::SimplifiedChinese,  S::Japanese, S::Korean};
            break;
        case L::Thai:
            out = {S::Thai,     S::Latin, S::SimplifiedChinese, S::TraditionalChinese,
                   S::Japanese, S::Korean};
            break;
        // Languages with no case above start at Latin and prefer the Simplified Chinese form of a
        // Han character to the other CJK forms.
        default:
            out = {S::Latin,    S::Thai,  S::SimplifiedChinese, S::TraditionalChinese,
                   S::Japanese, S::Korean};
            break;
    }
}

}  // namespace

const char* FontSlotName(FontSlot slot) {
    const auto k = size_t(slot);
    return k < kFontSlotCount ? kSlotNames[k] : "none";
}

FontConfig FontConfig::SystemDefault() {
    const std::string core = "/usr/share/fonts/truetype/noto/";
    const std::string cjk = "/usr/share/fonts/opentype/noto/";
    FontConfig c;
    auto set = [&](FontSlot s, std::string path, std::string family) {
        c.sources[size_t(s)] = {std::move(path), std::move(family)};
    };
    set(FontSlot::Latin, core + "NotoSans-Regular.ttf", "");
    set(FontSlot::LatinBold, core + "NotoSans-Bold.ttf", "");
    set(FontSlot::Thai, core + "NotoSansThai-Regular.ttf", "");
    set(FontSlot::ThaiBold, core + "NotoSansThai-Bold.ttf", "");
    set(FontSlot::Japanese, cjk + "NotoSansCJK-Regular.ttc", "Noto Sans CJK JP");
    set(FontSlot::JapaneseBold, cjk + "NotoSansCJK-Bold.ttc", "Noto Sans CJK JP");
    set(FontSlot::Korean, cjk + "NotoSansCJK-Regular.ttc", "Noto Sans CJK KR");
    set(FontSlot::KoreanBold, cjk + "NotoSansCJK-Bold.ttc", "Noto Sans CJK KR");
    set(FontSlot::SimplifiedChinese, cjk + "NotoSansCJK-Regular.ttc", "Noto Sans CJK SC");
    set(FontSlot::SimplifiedChineseBold, cjk + "NotoSansCJK-Bold.ttc", "Noto Sans CJK SC");
    set(FontSlot::TraditionalChinese, cjk + "NotoSansCJK-Regular.ttc", "Noto Sans CJK TC");
    set(FontSlot::TraditionalChineseBold, cjk + "NotoSansCJK-Bold.ttc", "Noto Sans CJK TC");
    return c;
}

FontCollection::FontCollection(FontConfig config) : config_(std::move(config)) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        Log::Error("Text: FreeType failed to initialise; text draws as nothing");
        library = nullptr;
    }
    // May be null: FontFace::Load then returns null for every slot, so Primary and SlotFor end in
    // Count.
    library_ = library;
    std::vector<FontSlot> base;
    for (size_t lang = 0; lang < size_t(TextLanguage::Count); ++lang) {
        BaseOrder(TextLanguage(lang), base);
        // Regular chains sit at even indices, bold ones at odd. For Thai the regular chain starts
        // Thai, Latin and the bold one ThaiBold, Thai, LatinBold, Latin, so the right script in
        // regular weight wins over another script in bold.
        chains_[lang * 2] = base;
        std::vector<FontSlot>& bold = chains_[lang * 2 + 1];
        for (FontSlot s : base) {
            bold.push_back(BoldOf(s));
            bold.push_back(s);
        }
    }
}

FontCollection::~FontCollection() {
    // Members are destroyed only after this body has run, yet each face must release its FreeType
    // object while the library still exists, so the faces are dropped by hand first.
    for (auto& face : faces_) face.reset();
    if (library_) FT_Done_FreeType(library_);
}

FontFace* FontCollection::Face(FontSlot slot) {
    const auto k = size_t(slot);
    // Count ends here too, so the result of Primary can be passed in without a check.
    if (k >= kFontSlotCount) return nullptr;
    if (!tried_[k]) {
        // Set before the attempt, so a failure counts as well and the file is not opened again at
        // each glyph lookup.
        tried_[k] = true;
        const FontSource& src = config_.sources[k];
        if (!src.path.empty()) faces_[k] = FontFace::Load(library_, src.path, src.family);
        if (!faces_[k])
            Log::Warningf("Text: the {} font is unavailable; its text falls back to other fonts",
                          FontSlotName(slot));
    }
    return faces_[k].get();
}

std::span<const FontSlot> FontCollection::Chain(TextLanguage language, bool bold) const {
    size_t lang = size_t(language);
    // A value outside the enum gets the chains of the first language.
    if (lang >= size_t(TextLanguage::Count)) lang = 0;
    return chains_[lang * 2 + (bold ? 1 : 0)];
}

FontSlot FontCollection::Primary(TextLanguage language, bool bold) {
    for (FontSlot s : Chain(language, bold))
        if (Face(s)) return s;
    return FontSlot::Count;
}

FontSlot FontCollection::SlotFor(char32_t codePoint, TextLanguage language, bool bold) {
    for (FontSlot s : Chain(language, bold)) {
        FontFace* face = Face(s);
        if (face && face->HasGlyph(codePoint)) return s;
    }
    return FontSlot::Count;
}

}  // namespace eng
