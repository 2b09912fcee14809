// gg-window-shots OUT_DIR [--size WxH] [--window NAME] [--lang TAG]: draws every window of the
// game in every language of the language table and in the long pseudo-language "en-XA"
// offscreen, writes OUT_DIR/<window>_<language>.png, and lists every label that does not
// fit its box or shows a character no font has. Exit status 0 when nothing was found, 1 with
// findings, 2 for a bad command line, 3 when no window or GL context can be had.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/log/Log.h"
#include "tools/window-shots/WindowShots.h"

namespace {

int Usage() {
    std::fputs(
        "usage: gg-window-shots OUT_DIR [--size WxH] [--window NAME] [--lang TAG]\n"
        "  draws every window in every language into OUT_DIR/<window>_<language>.png\n",
        stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    shots::WindowShots::Options options;
    std::string onlyWindow, onlyLanguage;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--size" && hasValue) {
            if (std::sscanf(argv[++i], "%dx%d", &options.width, &options.height) != 2 ||
                options.width < 64 || options.height < 64 || options.width > 8192 ||
                options.height > 8192)
                return Usage();
        } else if (a == "--window" && hasValue) {
            onlyWindow = argv[++i];
        } else if (a == "--lang" && hasValue) {
            onlyLanguage = argv[++i];
        } else if (!a.empty() && a[0] != '-' && options.outDir.empty()) {
            options.outDir = argv[i];
        } else {
            return Usage();
        }
    }
    if (options.outDir.empty()) return Usage();
    std::error_code ec;
    std::filesystem::create_directories(options.outDir, ec);
    if (!std::filesystem::is_directory(options.outDir)) {
        std::fprintf(stderr, "gg-window-shots: cannot make the folder %s\n",
                     options.outDir.c_str());
        return 2;
    }

    shots::WindowShots shots(options);
    if (!shots.Boot()) {
        std::fprintf(stderr, "gg-window-shots: %s\n", shots.error().c_str());
        return 3;
    }
    int pictures = 0, labels = 0, found = 0;
    for (const shots::ShotLanguage& lang : shots.Languages()) {
        if (!onlyLanguage.empty() && lang.tag != onlyLanguage) continue;
        for (const std::string& window : shots::WindowShots::WindowNames()) {
            if (!onlyWindow.empty() && window != onlyWindow) continue;
            int n = 0;
            for (const shots::TextFinding& f : shots.Take(window, lang, &n)) {
                std::printf("%s_%s: %s \"%s\": %s\n", f.window.c_str(), f.language.c_str(),
                            f.path.c_str(), f.text.c_str(), f.problem.c_str());
                ++found;
            }
            labels += n;
            ++pictures;
        }
    }
    std::printf("%d pictures in %s, %d labels checked, %d findings\n", pictures,
                options.outDir.c_str(), labels, found);
    return found == 0 ? 0 : 1;
}
