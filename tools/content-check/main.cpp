// gg-content-check [FOLDER]: checks the game's tables in FOLDER (default: the content root's
// refdata folder) and prints one line per row a designer most likely got wrong, as
// "product.txt:5: ProductTime: <reason>", then a closing count. Exits 0 when nothing was
// found, 1 when something was, 2 when the folder does not exist.
#include <filesystem>
#include <iostream>
#include <string>

#include "tools/content-check/ContentCheck.h"

int main(int argc, char** argv) {
    std::filesystem::path folder = std::filesystem::path(GG_CONTENT_DIR) / "refdata";
    if (argc > 2 || (argc == 2 && std::string(argv[1]).rfind("-", 0) == 0)) {
        std::cerr << "usage: gg-content-check [FOLDER]\n"
                     "  checks FOLDER/<table>.txt for shop, language, units, world, upgrade "
                     "and product\n";
        return 2;
    }
    if (argc == 2) folder = argv[1];
    if (!std::filesystem::is_directory(folder)) {
        std::cerr << "gg-content-check: no folder " << folder.string() << "\n";
        return 2;
    }
    const auto findings = contentcheck::CheckFolder(folder);
    for (const auto& f : findings) std::cout << f.Text() << "\n";
    std::cout << "gg-content-check: " << folder.string() << ": " << findings.size()
              << (findings.size() == 1 ? " finding" : " findings") << "\n";
    return findings.empty() ? 0 : 1;
}
