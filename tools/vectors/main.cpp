// gg-vectors FILE...: checks reference-case files against the real game and engine code.
// Prints every failing case and a closing "N passed, M failed, K skipped"; exits 1 when a
// case failed, 2 when a file cannot be read. Engine log lines are kept off the console
// unless --verbose is given.
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "tools/vectors/VectorChecker.h"

int main(int argc, char** argv) {
    bool verbose = false;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--verbose") {
            verbose = true;
        } else {
            files.push_back(a);
        }
    }
    if (files.empty()) {
        std::cerr << "usage: gg-vectors [--verbose] FILE...\n";
        return 2;
    }
    std::unique_ptr<eng::LogCapture> quiet;
    if (!verbose) quiet = std::make_unique<eng::LogCapture>(true);

    vectors::VectorRegistry reg;
    vectors::RegisterEvaluators(reg);
    vectors::CheckSummary total;
    for (const std::string& path : files) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            std::cerr << "gg-vectors: cannot read " << path << "\n";
            return 2;
        }
        std::stringstream buf;
        buf << in.rdbuf();
        if (files.size() > 1) std::cout << path << ":\n";
        const vectors::CheckSummary s = vectors::CheckText(buf.str(), reg, std::cout);
        total.passed += s.passed;
        total.failed += s.failed;
        total.skipped += s.skipped;
    }
    std::cout << total.passed << " passed, " << total.failed << " failed, " << total.skipped
              << " skipped\n";
    return total.failed > 0 ? 1 : 0;
}
