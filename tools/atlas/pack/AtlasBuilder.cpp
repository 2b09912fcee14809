/*
 * Validates the options, turns each SVG of a folder into pixels, and writes one page and its
 * index. Pictures, names, sizes and placements are parallel lists joined by the same position, so
 * they must grow together and keep their order. Index entries gather in a map by name, first
 * sprites and then aliases, which copy finished entries. Nothing touches the output folder until
 * packing, indexing and PNG encoding have succeeded, so an early return leaves earlier output as
 * it was.
 */
#include "tools/atlas/pack/AtlasBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include <stb_image_write.h>
#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "tools/atlas/pack/AtlasSettings.h"
#include "tools/atlas/pack/SvgRasteriser.h"

namespace fs = std::filesystem;

namespace atlas {
namespace {

// Distance in pixels that colour spreads into transparency: a clear pixel 4 away from a visible
// one gets a colour, one 5 away stays black.
constexpr int kBleedPasses = 4;

// Callback for stb_image_write: `context` is the std::string given to the encoder. It appends, so
// the result is right however many chunks arrive.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::string*>(context);
    out->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

// Writes through a temporary file and a rename, so a reader (or a second build running at
// the same time) never sees half a file.
bool WriteFileAtomically(const fs::path& path, const std::string& bytes) {
    // The temporary file sits in the target's own folder, which keeps the rename within one file
    // system.
    fs::path tmp = path;
    tmp += ".tmp";
    {
        // The inner block destroys the stream, and so flushes and closes the file, before the
        // rename below.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            eng::Log::Errorf("gg-atlas: cannot write {}", tmp.string());
            return false;
        }
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    if (ec) {
        eng::Log::Errorf("gg-atlas: cannot move {} into place ({})", path.string(), ec.message());
        // Reuses `ec`, so the rename's message has to be logged before this call overwrites it.
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

}  // namespace

RgbaImage AtlasBuilder::Compose(const std::vector<RgbaImage>& images, const PackResult& pack,
                                int padding) {
    RgbaImage page;
    page.Resize(pack.pageWidth, pack.pageHeight);
    for (size_t i = 0; i < images.size() && i < pack.placements.size(); ++i) {
        const PackPlacement& p = pack.placements[i];
        const RgbaImage& img = images[i];
        // A skipped image leaves its area as Resize made it: zero bytes, transparent black.
        if (!p.packed || img.width <= 0 || img.height <= 0) continue;
        // Every cell pixel, padding included, takes the nearest sprite pixel: inside that is
        // the pixel itself, in the padding it is the closest edge pixel.
        for (int y = -padding; y < img.height + padding; ++y) {
            const int py = p.y + y;
            if (py < 0 || py >= page.height) continue;
            const int sy = std::clamp(y, 0, img.height - 1);
            // With padding 2, a 10 pixel wide sprite at p.x = 2 runs x from -2 to 11; sx is
            // clamped to 0..9 and page columns 0..13 are filled.
            for (int x = -padding; x < img.width + padding; ++x) {
                const int px = p.x + x;
                if (px < 0 || px >= page.width) continue;
                const int sx = std::clamp(x, 0, img.width - 1);
                std::memcpy(page.At(px, py), img.At(sx, sy), 4);
            }
        }
    }
    return page;
}

AtlasReport AtlasBuilder::Build(const AtlasOptions& options) {
    AtlasReport report;
    std::error_code ec;
    if (!fs::is_directory(options.inputDir, ec)) {
        eng::Log::Errorf("gg-atlas: input folder {} does not exist", options.inputDir);
        return report;
    }
    // Written as a negated comparison so that NaN is refused too.
    if (!(options.scale > 0.0f) || options.scale > 16.0f) {
        eng::Log::Errorf("gg-atlas: scale {} is outside (0, 16]", options.scale);
        return report;
    }

    // Sorted by name so the packing input, and with it the output bytes, never depends on the
    // order the file system lists the folder in.
    std::vector<fs::path> files;
    // With `ec` passed, a folder that cannot be opened gives an empty loop rather than an
    // exception; the build then stops at the packedCount test.
    for (const fs::directory_entry& e : fs::directory_iterator(options.inputDir, ec)) {
        if (e.is_regular_file(ec) && e.path().extension() == ".svg") files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());

    const AtlasSettings settings =
        AtlasSettings::Read((fs::path(options.inputDir) / "atlas.json").string());

    std::vector<std::string> names;
    std::vector<RgbaImage> images;
    for (const fs::path& f : files) {
        RgbaImage img;
        if (!SvgRasteriser::Rasterise(f.string(), options.scale, options.maxPageSize, img)) {
            ++report.skipped;
            continue;
        }
        // Has to run before Compose, which copies edge pixels into the padding and so carries the
        // bled colour along.
        SvgRasteriser::BleedColourIntoTransparent(img, kBleedPasses);
        // Name and image are added only after a successful rasterise, so a skipped SVG leaves no
        // gap between the two lists.
        names.push_back(f.stem().string());
        images.push_back(std::move(img));
    }

    std::vector<PackSize> sizes;
    sizes.reserve(images.size());
    for (const RgbaImage& img : images) sizes.push_back({img.width, img.height});
    const PackResult pack = RectPacker::Pack(sizes, options.padding, options.maxPageSize);
    for (size_t i = 0; i < names.size(); ++i) {
        if (!pack.placements[i].packed) {
            eng::Log::Errorf("gg-atlas: {} ({}x{}) does not fit a {} page, skipped", names[i],
                             images[i].width, images[i].height, options.maxPageSize);
            ++report.skipped;
        }
    }
    if (pack.packedCount == 0) {
        eng::Log::Errorf("gg-atlas: no sprite could be made from {}, nothing written",
                         options.inputDir);
        return report;
    }

    nlohmann::ordered_json sprites = nlohmann::ordered_json::array();
    // Serves the alias and border lookups and sorts the output: aliases end up among the sprites
    // in name order, not after them.
    std::map<std::string, nlohmann::ordered_json> byName;
    for (size_t i = 0; i < names.size(); ++i) {
        const PackPlacement& p = pack.placements[i];
        if (!p.packed) continue;
        const RgbaImage& img = images[i];
        nlohmann::ordered_json s;
        s["name"] = names[i];
        s["x"] = p.x;
        s["y"] = p.y;
        s["w"] = img.width;
        s["h"] = img.height;
        if (auto b = settings.borders.find(names[i]); b != settings.borders.end()) {
            std::array<int, 4> px{};
            // Order stays left, bottom, right, top. At scale 1.5 a border of 5 becomes 7.5 and
            // rounds to 8.
            for (int k = 0; k < 4; ++k)
                px[k] = static_cast<int>(std::lround(b->second[k] * options.scale));
            // Opposite borders may meet but not overlap: 50 + 50 passes on a sprite 100 wide, 51 +
            // 50 does not. The sprite itself is kept without a border.
            if (px[0] + px[2] > img.width || px[1] + px[3] > img.height) {
                eng::Log::Errorf(
                    "gg-atlas: border of {} is wider than the sprite ({}x{}), "
                    "ignored",
                    names[i], img.width, img.height);
            } else {
                s["border"] = px;
            }
        }
        // Grows with the scale so that w / ppu does not: 100 SVG pixels give 100 / 100 at scale 1
        // and 200 / 200 at scale 2.
        s["ppu"] = 100.0 * options.scale;
        // Derived from the rounded page pixels, so it can differ slightly from the SVG: 25 wide at
        // scale 1.5 gives 38 pixels and a size of about 25.33.
        s["size"] = {img.width / options.scale, img.height / options.scale};
        byName[names[i]] = s;
        ++report.sprites;
    }
    // Runs before aliases join the map, so a border listed under an alias name draws this warning;
    // borders belong to the sprite.
    for (const auto& [name, border] : settings.borders) {
        if (byName.find(name) == byName.end())
            eng::Log::Warningf("gg-atlas: border given for {}, which is not in the atlas", name);
    }
    for (const auto& [alias, target] : settings.aliases) {
        auto t = byName.find(target);
        if (t == byName.end()) {
            eng::Log::Errorf("gg-atlas: alias {} names {}, which is not in the atlas, ignored",
                             alias, target);
            continue;
        }
        if (byName.find(alias) != byName.end()) {
            eng::Log::Errorf("gg-atlas: alias {} clashes with a sprite of that name, ignored",
                             alias);
            continue;
        }
        // The copy shares the target's rectangle and brings its border, ppu and size along; only
        // the name changes.
        nlohmann::ordered_json s = t->second;
        s["name"] = alias;
        byName[alias] = s;
        ++report.aliases;
    }
    // Empties the entries of `byName`, so lookups have to be finished by here.
    for (auto& [name, s] : byName) sprites.push_back(std::move(s));

    nlohmann::ordered_json index;
    index["image"] = options.name + ".png";
    index["width"] = pack.pageWidth;
    index["height"] = pack.pageHeight;
    index["scale"] = options.scale;
    index["padding"] = options.padding;
    index["sprites"] = std::move(sprites);

    const RgbaImage page = Compose(images, pack, options.padding);
    std::string png;
    if (!stbi_write_png_to_func(AppendBytes, &png, page.width, page.height, 4, page.pixels.data(),
                                page.width * 4)) {
        eng::Log::Errorf("gg-atlas: cannot encode the {}x{} page", page.width, page.height);
        return report;
    }

    // The result is not checked here: if the folder is missing, opening the temporary file fails
    // and is logged there.
    fs::create_directories(options.outputDir, ec);
    const fs::path base = fs::path(options.outputDir) / options.name;
    // The endings are appended, not swapped in, so a name with a dot survives: "ui.v2" gives
    // "ui.v2.png".
    fs::path pngPath = base, jsonPath = base;
    pngPath += ".png";
    jsonPath += ".json";
    // The page goes first, and a failure there stops the index from being replaced.
    if (!WriteFileAtomically(pngPath, png) || !WriteFileAtomically(jsonPath, index.dump(1) + "\n"))
        return report;

    // Set only after both writes, so a failed build reports a 0 x 0 page even when its sprite
    // counts are filled.
    report.pageWidth = pack.pageWidth;
    report.pageHeight = pack.pageHeight;
    report.written = true;
    eng::Log::Infof("gg-atlas: {} sprites ({} aliases) on a {}x{} page -> {}", report.sprites,
                    report.aliases, pack.pageWidth, pack.pageHeight, pngPath.string());
    return report;
}

}  // namespace atlas
