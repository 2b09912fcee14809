/*
 * Helpers that keep no state of their own: countdown text, slot positions, point rotation, colour
 * parsing, random draws and clip lengths. The time and layout functions come in pairs, where the
 * returning form passes a fresh container to the one that writes into the caller's, so both give
 * the same result. Random draws take from the engine's shared generator, so their results depend
 * on what was drawn before.
 */
#include "framework/ToolMgr.h"

#include <climits>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/log/Log.h"
#include "engine/text/NumberText.h"

namespace {

// Float to int the way the countdowns need it: toward zero, saturating, NaN as 0.
int TruncateToInt(float v) {
    if (std::isnan(v)) return 0;
    // This bound is 2^31, one above INT_MAX, which a float cannot hold exactly. Casting a float
    // outside the int range is undefined, so both ends are caught before the cast.
    if (v >= 2147483648.0f) return INT_MAX;
    if (v <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(v);
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// `lower` must already be lower case, since only `a` is folded, and only for the letters A to Z.
bool EqualsNoCase(std::string_view a, std::string_view lower) {
    if (a.size() != lower.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lower[i]) return false;
    }
    return true;
}

struct NamedColor {
    std::string_view name;
    unsigned rgb;
};

constexpr NamedColor kNamedColors[] = {
    {"red", 0xFF0000},       {"cyan", 0x00FFFF},   {"blue", 0x0000FF},    {"darkblue", 0x00008B},
    {"lightblue", 0xADD8E6}, {"purple", 0x800080}, {"yellow", 0xFFFF00},  {"lime", 0x00FF00},
    {"fuchsia", 0xFF00FF},   {"white", 0xFFFFFF},  {"silver", 0xC0C0C0},  {"grey", 0x808080},
    {"gray", 0x808080},      {"black", 0x000000},  {"orange", 0xFFA500},  {"brown", 0xA52A2A},
    {"maroon", 0x800000},    {"green", 0x008000},  {"olive", 0x808000},   {"navy", 0x000080},
    {"teal", 0x008080},      {"aqua", 0x00FFFF},   {"magenta", 0xFF00FF},
};

}  // namespace

void ToolMgr::AppendTimeDesc(std::string& out, float second, bool containZero) {
    // Only an exact 0 gives the dashes: 0.4 with containZero false truncates to 0 below and is
    // written "00:00".
    if (second == 0 && !containZero) {
        out += "--:--";
        return;
    }
    // For example, 75.9 becomes 75, split into 1 and 15 and written "01:15"; 600 is the first
    // total whose minutes already have two digits.
    const int total = TruncateToInt(second);
    const int minutes = total / 60;
    const int seconds = total % 60;
    if (total <= 599) out += '0';
    eng::text::AppendInt(out, minutes);
    out += ':';
    if (seconds <= 9) out += '0';
    eng::text::AppendInt(out, seconds);
}

std::string ToolMgr::GetTimeDesc(float second, bool containZero) {
    std::string s;
    AppendTimeDesc(s, second, containZero);
    return s;
}

void ToolMgr::GetLayoutHorizontal(std::vector<float>& out, int count, float offset) {
    out.clear();
    if (count < 1 || !(offset > 0)) return;
    float start;
    // An odd count puts a slot on 0, an even one puts 0 midway between two slots: 3 slots 2 apart
    // start at -2 and give -2, 0, 2, while 4 slots 1 apart run from -1.5 to 1.5.
    if (count % 2 == 1) {
        start = static_cast<float>(-((count - 1) / 2)) * offset;
    } else {
        start = static_cast<float>(-((count - 2) / 2)) * offset - 0.5f * offset;
    }
    const float end = start + static_cast<float>(count) * offset;
    // Accumulated rounding can add a slot; a step too small to move the position at all
    // (a huge count with a tiny offset) would never reach the end, so it stops there.
    for (float x = start; x < end;) {
        out.push_back(x);
        const float next = x + offset;
        if (!(next > x)) {
            eng::Log::Errorf("GetLayoutHorizontal: offset {} too small for {} slots", offset,
                             count);
            break;
        }
        x = next;
    }
}

std::vector<float> ToolMgr::GetLayoutHorizontal(int count, float offset) {
    std::vector<float> out;
    GetLayoutHorizontal(out, count, offset);
    return out;
}

eng::Vector3 ToolMgr::GetRotPos(eng::Vector3 pos1, eng::Vector3 centerPos, float angle,
                                bool yAxis) {
    const float rad = angle * 0.017453292f;
    // Single-precision sine and cosine computed in double and narrowed.
    const float c = static_cast<float>(std::cos(static_cast<double>(rad)));
    const float s = static_cast<float>(std::sin(static_cast<double>(rad)));
    const float dx = pos1.x - centerPos.x;
    // A positive angle turns x towards z here: around the origin, (1, 0, 0) by 90 degrees comes to
    // about (0, 0, 1).
    if (yAxis) {
        const float dz = pos1.z - centerPos.z;
        return {centerPos.x + dx * c - dz * s, centerPos.y, centerPos.z + dz * c + dx * s};
    }
    const float dy = pos1.y - centerPos.y;
    return {centerPos.x + dx * c - dy * s, centerPos.y + dy * c + dx * s, centerPos.z};
}

eng::Color ToolMgr::HexToColor(std::string_view hex) {
    // A '#' text of another length goes to the name search and matches nothing there; one with a
    // bad digit skips the names. Both end at the error below.
    if (!hex.empty() && hex[0] == '#' && (hex.size() == 7 || hex.size() == 9)) {
        int bytes[4] = {0, 0, 0, 255};
        bool ok = true;
        // Each pass reads the two digits after position i, so "#FF8000" gives 255, 128 and 0, and
        // alpha stays 255.
        for (size_t i = 0; i + 1 < hex.size() && ok; i += 2) {
            const int hi = HexValue(hex[i + 1]);
            const int lo = HexValue(hex[i + 2]);
            ok = hi >= 0 && lo >= 0;
            if (ok) bytes[i / 2] = hi * 16 + lo;
        }
        if (ok) {
            return {bytes[0] / 255.0f, bytes[1] / 255.0f, bytes[2] / 255.0f, bytes[3] / 255.0f};
        }
    } else {
        for (const NamedColor& c : kNamedColors) {
            if (EqualsNoCase(hex, c.name)) return eng::Color::FromRgb(c.rgb);
        }
    }
    eng::Log::Error("Hex " + std::string(hex) + " To Color Failed!");
    return eng::Color::Clear();
}

int ToolMgr::Range(int min, int max) {
    return eng::Random::Shared().Range(min, max);
}

int ToolMgr::RangeWithMax(int min, int max) {
    if (max < min) return min;
    // max + 1 would overflow at INT_MAX; draw from [min - 1, max) and shift up by one instead.
    if (max == INT_MAX) {
        // With both ends at their limits min - 1 would overflow as well, so a raw unsigned draw is
        // converted to int instead.
        if (min == INT_MIN) return static_cast<int>(eng::Random::Shared().NextUInt());
        return eng::Random::Shared().Range(min - 1, max) + 1;
    }
    return eng::Random::Shared().Range(min, max + 1);
}

float ToolMgr::GetAnimatorClipTime(const eng::Animator* anim, std::string_view clipName) {
    return anim ? anim->ClipLength(clipName) : 0.0f;
}
