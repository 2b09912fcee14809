#pragma once
// A packed atlas page and the index of the sprites on it, as written by the atlas tool:
// <base>.png (RGBA) and <base>.json. Loading decodes the PNG into memory and needs no GPU; the
// renderer uploads Pixels() once per load (Revision() tells it when the page changed).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/sprite/Sprite.h"

namespace eng {

class SpriteAtlas {
public:
    SpriteAtlas() = default;
    SpriteAtlas(const SpriteAtlas&) = delete;
    SpriteAtlas& operator=(const SpriteAtlas&) = delete;
    SpriteAtlas(SpriteAtlas&&) = default;
    SpriteAtlas& operator=(SpriteAtlas&&) = default;

    // Loads `basePath` + ".png" and `basePath` + ".json" (the caller resolves the path, e.g.
    // under the content root). On a missing or unreadable file, a malformed index or an image
    // that does not decode, logs one line and leaves the atlas empty, returning false. Single
    // bad sprite entries (rectangle off the page, bad border, duplicate name) are logged and
    // skipped; the rest of the atlas loads. Previous contents are dropped either way.
    bool Load(const std::string& basePath);

    // The same from bytes already in memory; `label` names the atlas in log lines.
    bool LoadFromMemory(std::string_view label, std::string_view indexJson, const uint8_t* png,
                        size_t pngSize);

    void Clear();

    // The sprite called `name`, or null. Does not allocate.
    const Sprite* Find(std::string_view name) const;

    bool Empty() const { return sprites_.empty(); }
    const std::vector<Sprite>& sprites() const { return sprites_; }
    const std::string& Name() const { return name_; }

    // Page size in pixels and its RGBA8 pixels (straight alpha, rows top to bottom,
    // Width() * Height() * 4 bytes). Empty when nothing is loaded.
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }

    // Grows by one on every load or clear; a renderer keeps the revision it uploaded.
    uint32_t revision() const { return revision_; }

    // Frees the page's pixels once they are on the GPU (they are the largest part of the
    // atlas). Sprites, page size and revision stay; a renderer that needs the pixels again
    // (a lost GL context) must load the atlas again.
    void ReleasePixels();

private:
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const noexcept;
    };

    std::string name_;
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
    std::vector<Sprite> sprites_;
    std::unordered_map<std::string, size_t, NameHash, std::equal_to<>> byName_;
    uint32_t revision_ = 0;
};

}  // namespace eng
