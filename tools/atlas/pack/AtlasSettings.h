#pragma once
// The per-folder settings of an atlas, read from an optional `atlas.json` beside the SVGs:
// nine-slice borders for panels, buttons and bars, and aliases (extra names that point at
// another sprite's pixels, for names the game asks for in several places).
//   { "borders": { "panel_cream": [l, b, r, t], ... }, "aliases": { "coin_02": "coin" } }
// Borders are in SVG pixels (left, bottom, right, top) and are scaled with the sprite.
#include <array>
#include <map>
#include <string>

namespace atlas {

struct AtlasSettings {
    std::map<std::string, std::array<int, 4>> borders;
    std::map<std::string, std::string> aliases;  // alias -> sprite

    // Reads `path`. A missing file gives empty settings silently; an unreadable or malformed
    // file, or a malformed entry, is logged and skipped (valid entries are kept).
    static AtlasSettings Read(const std::string& path);
};

}  // namespace atlas
