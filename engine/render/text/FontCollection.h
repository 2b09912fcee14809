#pragma once
// The fonts text is set in: one slot per script family and weight (Noto Sans for Latin, Cyrillic
// and Vietnamese; Noto Sans Thai; Noto Sans CJK in its Japanese, Korean, simplified and
// traditional Chinese forms), the primary slot of each language and the fallback order in which
// slots are asked for a glyph the primary one lacks. Faces load on first use; a missing file is
// logged once and its slot is skipped, so text falls back to the other faces.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/render/text/FontFace.h"
#include "engine/ui/TextMetrics.h"

namespace eng {

enum class FontSlot : uint8_t {
    Latin,
    LatinBold,
    Thai,
    ThaiBold,
    Japanese,
    JapaneseBold,
    Korean,
    KoreanBold,
    SimplifiedChinese,
    SimplifiedChineseBold,
    TraditionalChinese,
    TraditionalChineseBold,
    Count,
};
constexpr size_t kFontSlotCount = size_t(FontSlot::Count);
const char* FontSlotName(FontSlot slot);

// Where each slot's face comes from: a font file and, for collections, the family to pick.
struct FontSource {
    std::string path;
    std::string family;  // empty: the file's first face
};
struct FontConfig {
    std::array<FontSource, kFontSlotCount> sources;
    // The Noto fonts of Debian's fonts-noto-core and fonts-noto-cjk packages.
    static FontConfig SystemDefault();
};

class FontCollection {
public:
    explicit FontCollection(FontConfig config = FontConfig::SystemDefault());
    ~FontCollection();
    FontCollection(const FontCollection&) = delete;
    FontCollection& operator=(const FontCollection&) = delete;

    // The slot's face, loaded on first use; null when it cannot be loaded (logged once).
    FontFace* Face(FontSlot slot);
    // Slots to ask for a glyph, in order: the language's primary slot first, bold slots before
    // their regular ones when `bold`. Unloadable slots are still listed; Face() skips them.
    std::span<const FontSlot> Chain(TextLanguage language, bool bold) const;
    // The first slot of the chain whose face loads, or Count when no face loads at all.
    FontSlot Primary(TextLanguage language, bool bold);
    // The first loadable slot of the chain that has `codePoint`; Count when none has it.
    FontSlot SlotFor(char32_t codePoint, TextLanguage language, bool bold);

private:
    FontConfig config_;
    FT_LibraryRec_* library_ = nullptr;
    std::array<std::unique_ptr<FontFace>, kFontSlotCount> faces_;
    std::array<bool, kFontSlotCount> tried_{};
    // chains_[language * 2 + bold]
    std::array<std::vector<FontSlot>, size_t(TextLanguage::Count) * 2> chains_;
};

}  // namespace eng
