#pragma once
// A save folder of its own for one test: created fresh and unique under the system's
// temporary folder (mkdtemp, so parallel test processes never share one), removed with
// everything in it when the fixture goes.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace gg::test {

class TempSaveFolder {
public:
    explicit TempSaveFolder(const std::string& prefix = "gg-save") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempSaveFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempSaveFolder(const TempSaveFolder&) = delete;
    TempSaveFolder& operator=(const TempSaveFolder&) = delete;

    // Empty when the folder could not be made.
    const std::filesystem::path& Path() const { return path_; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    // The folder as one shell word, for command lines ('...').
    std::string Quoted() const { return "'" + path_.string() + "'"; }

private:
    std::filesystem::path path_;
};

}  // namespace gg::test
