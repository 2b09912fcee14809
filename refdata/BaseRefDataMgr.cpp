#include "refdata/BaseRefDataMgr.h"

#include "engine/res/Resources.h"

std::optional<std::string> LoadRefDataText(std::string_view name) {
    std::string path = "refdata/";
    path += name;
    std::optional<std::string> text = eng::Resources::LoadText(path);
    if (!text) eng::Log::Errorf("Failed Load_RefData from {}", path);
    return text;
}
