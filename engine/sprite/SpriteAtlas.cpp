/*
 * Turns a JSON index and a PNG into an RGBA page in memory, a vector of checked sprites and a map
 * from name to position in that vector. Load reads both files and hands their bytes to
 * LoadFromMemory, which empties the atlas, checks the index, decodes the image and then takes the
 * entries one by one. A bad index or image ends the load, while a bad entry costs at most that
 * entry. Each load passes through Clear once, so the revision moves whether or not the load
 * succeeds.
 */
#include "engine/sprite/SpriteAtlas.h"

#include <fstream>
#include <iterator>

#include <stb_image.h>
#include <nlohmann/json.hpp>

#include "engine/log/Log.h"

namespace eng {
namespace {

// An empty file reads as success with an empty string; LoadFromMemory then rejects it as invalid
// JSON or an empty image.
bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Reads an integer field; a missing or non-integer field gives false.
bool IntField(const nlohmann::json& j, const char* key, int& out) {
    // 3.0 counts as a non-integer here. `out` keeps its value when the field is refused.
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return false;
    out = it->get<int>();
    return true;
}

}  // namespace

// Equal text hashes alike as string or view, so Find can look up a view among string keys.
size_t SpriteAtlas::NameHash::operator()(std::string_view s) const noexcept {
    return std::hash<std::string_view>{}(s);
}

void SpriteAtlas::Clear() {
    name_.clear();
    width_ = height_ = 0;
    pixels_.clear();
    sprites_.clear();
    byName_.clear();
    ++revision_;
}

bool SpriteAtlas::Load(const std::string& basePath) {
    std::string json, png;
    if (!ReadFile(basePath + ".json", json)) {
        Clear();
        Log::Errorf("SpriteAtlas: cannot read index {}.json", basePath);
        return false;
    }
    if (!ReadFile(basePath + ".png", png)) {
        Clear();
        Log::Errorf("SpriteAtlas: cannot read image {}.png", basePath);
        return false;
    }
    return LoadFromMemory(basePath, json, reinterpret_cast<const uint8_t*>(png.data()), png.size());
}

bool SpriteAtlas::LoadFromMemory(std::string_view label, std::string_view indexJson,
                                 const uint8_t* png, size_t pngSize) {
    Clear();
    // With exceptions off, a syntax error comes back as a discarded value, which the next check
    // catches.
    nlohmann::json index = nlohmann::json::parse(indexJson, nullptr, /*allow_exceptions=*/false);
    if (index.is_discarded() || !index.is_object()) {
        Log::Errorf("SpriteAtlas: index of {} is not valid JSON", label);
        return false;
    }
    auto spritesIt = index.find("sprites");
    if (spritesIt == index.end() || !spritesIt->is_array()) {
        Log::Errorf("SpriteAtlas: index of {} has no sprite list", label);
        return false;
    }

    int w = 0, h = 0, channels = 0;
    // The decoder takes its length as an int, hence the upper bound.
    if (png == nullptr || pngSize == 0 || pngSize > static_cast<size_t>(INT32_MAX)) {
        Log::Errorf("SpriteAtlas: image of {} is empty", label);
        return false;
    }
    // The final 4 asks for RGBA output whatever channels the file has.
    uint8_t* decoded = stbi_load_from_memory(png, static_cast<int>(pngSize), &w, &h, &channels, 4);
    if (decoded == nullptr) {
        Log::Errorf("SpriteAtlas: image of {} does not decode ({})", label, stbi_failure_reason());
        return false;
    }
    // The cast makes the whole product size_t: a 2048x1024 page needs 8,388,608 bytes.
    pixels_.assign(decoded, decoded + static_cast<size_t>(w) * h * 4);
    stbi_image_free(decoded);
    width_ = w;
    height_ = h;

    int indexW = 0, indexH = 0;
    // The decoded size wins; the index's own size serves for this warning alone.
    if (IntField(index, "width", indexW) && IntField(index, "height", indexH) &&
        (indexW != w || indexH != h)) {
        Log::Warningf("SpriteAtlas: {} index says {}x{} but the image is {}x{}", label, indexW,
                      indexH, w, h);
    }
    float scale = 1.0f;
    // A missing, non-numeric or non-positive scale leaves 1. With scale 2, a sprite 200 pixels
    // wide defaults to a native width of 100 and 200 pixels per unit.
    if (auto it = index.find("scale"); it != index.end() && it->is_number() && it->get<float>() > 0)
        scale = it->get<float>();

    sprites_.reserve(spritesIt->size());
    for (const nlohmann::json& e : *spritesIt) {
        // The presence test must come first, because operator[] on a const object may not be used
        // with a missing key.
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string() ||
            e["name"].get_ref<const std::string&>().empty()) {
            Log::Warningf("SpriteAtlas: {} has a sprite entry without a name, skipped", label);
            continue;
        }
        Sprite s;
        s.name = e["name"].get<std::string>();
        SpriteRect& r = s.rect;
        // Subtracting from the page size avoids overflow with a huge x: on a 256-pixel page, a
        // width of 64 allows x up to 192.
        if (!IntField(e, "x", r.x) || !IntField(e, "y", r.y) || !IntField(e, "w", r.width) ||
            !IntField(e, "h", r.height) || r.x < 0 || r.y < 0 || r.width <= 0 || r.height <= 0 ||
            r.x > w - r.width || r.y > h - r.height) {
            Log::Warningf(
                "SpriteAtlas: sprite {} of {} has no valid rectangle inside the {}x{} "
                "page, skipped",
                s.name, label, w, h);
            continue;
        }
        if (auto b = e.find("border"); b != e.end()) {
            bool ok = b->is_array() && b->size() == 4;
            // `ok` guards the indexing: the loop is not entered unless the value is an array of
            // four.
            for (size_t i = 0; ok && i < 4; ++i) ok = (*b)[i].is_number_integer() && (*b)[i] >= 0;
            if (ok)
                s.border = {(*b)[0].get<int>(), (*b)[1].get<int>(), (*b)[2].get<int>(),
                            (*b)[3].get<int>()};
            if (!ok || s.border.left + s.border.right > r.width ||
                s.border.bottom + s.border.top > r.height) {
                Log::Warningf("SpriteAtlas: sprite {} of {} has a bad border, drawn unsliced",
                              s.name, label);
                s.border = {};
            }
        }
        s.pixelsPerUnit = 100.0f * scale;
        // An explicit ppu is taken as it stands, without the scale.
        if (auto p = e.find("ppu"); p != e.end()) {
            if (p->is_number() && p->get<float>() > 0)
                s.pixelsPerUnit = p->get<float>();
            else
                Log::Warningf("SpriteAtlas: sprite {} of {} has a bad ppu", s.name, label);
        }
        s.nativeSize = {r.width / scale, r.height / scale};
        if (auto n = e.find("size"); n != e.end()) {
            if (n->is_array() && n->size() == 2 && (*n)[0].is_number() && (*n)[1].is_number() &&
                (*n)[0].get<float>() > 0 && (*n)[1].get<float>() > 0)
                s.nativeSize = {(*n)[0].get<float>(), (*n)[1].get<float>()};
            else
                Log::Warningf("SpriteAtlas: sprite {} of {} has a bad size", s.name, label);
        }
        // Edges lie on pixel boundaries, with no inset: x 64 and width 32 on a 256-pixel page give
        // u0 0.25 and u1 0.375.
        s.uv = {static_cast<float>(r.x) / w, static_cast<float>(r.y) / h,
                static_cast<float>(r.x + r.width) / w, static_cast<float>(r.y + r.height) / h};
        // Tested after the rectangle, so a rejected entry does not block a later good one of the
        // same name.
        if (byName_.find(s.name) != byName_.end()) {
            Log::Warningf("SpriteAtlas: {} lists sprite {} twice, the first one is kept", label,
                          s.name);
            continue;
        }
        // Stores a position, which survives growth of the vector; the size before push_back is the
        // new sprite's index.
        byName_.emplace(s.name, sprites_.size());
        sprites_.push_back(std::move(s));
    }
    name_ = std::string(label);
    if (sprites_.empty()) {
        Log::Warningf("SpriteAtlas: {} holds no usable sprite", label);
    }
    return true;
}

void SpriteAtlas::ReleasePixels() {
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<uint8_t>().swap(pixels_);
}

const Sprite* SpriteAtlas::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : &sprites_[it->second];
}

}  // namespace eng
