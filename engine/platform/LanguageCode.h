#pragma once
#include <string>
#include <string_view>

namespace eng {

// Maps a system locale (ISO 639 language, optional ISO 3166 country or ISO 15924 script, any
// case, "-" or "_" separated, e.g. "zh_TW", "pt-BR", "zh-Hant-HK") to the platform language
// code the game uses: the bare language ("en", "de", "ja", "ko", "th", "ru", "vi", "id", ...)
// except Chinese, which becomes "zh-Hans" or "zh-Hant" (traditional for the Hant script and
// for Taiwan, Hong Kong and Macau). Indonesian's old code "in" becomes "id". Empty or
// malformed input gives "en".
std::string LanguageCodeFromLocale(std::string_view language, std::string_view country = {});

}  // namespace eng
