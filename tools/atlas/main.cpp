// gg-atlas: packs a folder of SVGs into one sprite atlas page and its JSON index.
//   gg-atlas --in content/art/ui --out content/Atlas --name UI
// Exits with 0 when the atlas was written (even if some SVGs were skipped), 1 otherwise.
#include <CLI/CLI.hpp>

#include "engine/log/Log.h"
#include "tools/atlas/pack/AtlasBuilder.h"

int main(int argc, char** argv) {
    CLI::App app{"Packs SVG sprites into an atlas page (PNG) and index (JSON)"};
    atlas::AtlasOptions options;
    app.add_option("--in", options.inputDir, "folder of *.svg files (and optional atlas.json)")
        ->required();
    app.add_option("--out", options.outputDir, "folder for <name>.png and <name>.json")->required();
    app.add_option("--name", options.name, "atlas name (file names of the output)");
    app.add_option("--scale", options.scale, "page pixels per SVG pixel");
    app.add_option("--padding", options.padding, "extruded pixels around each sprite");
    app.add_option("--max-size", options.maxPageSize, "largest page side (power of two)");
    CLI11_PARSE(app, argc, argv);

    const atlas::AtlasReport report = atlas::AtlasBuilder::Build(options);
    if (report.skipped > 0)
        eng::Log::Warningf("gg-atlas: {} SVG(s) skipped, see the lines above", report.skipped);
    return report.written ? 0 : 1;
}
