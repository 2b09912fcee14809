#pragma once
// Sprite atlases by name, for images that name their sprite as text (templates, and the
// game's "Atlas/{atlas}/{sprite}" paths). Atlases are owned elsewhere (the resource loader)
// and registered here while loaded.
#include <cstdint>
#include <string_view>

namespace eng {

class SpriteAtlas;
struct Sprite;

class UiSprites {
public:
    // Registers `atlas` under `name` ("UI"); a later registration under the same name
    // replaces it. Null unregisters.
    static void Register(std::string_view name, const SpriteAtlas* atlas);
    static void Unregister(const SpriteAtlas* atlas);
    static const SpriteAtlas* FindAtlas(std::string_view name);
    // "Atlas/UI/coin", "UI/coin": the atlas and the sprite in it. False (both null) when the
    // atlas or sprite is unknown; the caller logs.
    static bool Resolve(std::string_view path, const SpriteAtlas*& atlas, const Sprite*& sprite);
    static void Clear();
    // Changes whenever a registration changes or a registered atlas is reloaded, so cached
    // interface quads know their sprites moved.
    static uint64_t Version();
};

}  // namespace eng
