#include "engine/platform/WindowOptions.h"

#include <charconv>

namespace eng {

std::optional<WindowSize> ParseWindowSize(std::string_view text) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos || x == 0 || x + 1 >= text.size()) return std::nullopt;
    auto parse = [](std::string_view s, int& out) {
        const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
        return r.ec == std::errc() && r.ptr == s.data() + s.size() && out >= 64 && out <= 16384;
    };
    WindowSize size;
    if (!parse(text.substr(0, x), size.width) || !parse(text.substr(x + 1), size.height))
        return std::nullopt;
    return size;
}

}  // namespace eng
