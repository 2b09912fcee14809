/*
 * Keeps one process-wide list of named atlas pointers and turns sprite paths into an atlas and a
 * sprite by linear search. Registration calls edit the list, Resolve looks names up through
 * FindAtlas, and Version adds the edit count to the atlas revisions. Entries do not own their
 * atlas, and Version dereferences each one, so an atlas must be unregistered before it is
 * destroyed.
 */
#include "engine/ui/UiSprites.h"

#include <string>
#include <vector>

#include "engine/sprite/SpriteAtlas.h"

namespace eng {

namespace {
struct Entry {
    std::string name;
    const SpriteAtlas* atlas;
};
std::vector<Entry>& Atlases() {
    static std::vector<Entry> v;
    return v;
}
uint64_t g_registrations = 0;
}  // namespace

uint64_t UiSprites::Version() {
    uint64_t v = g_registrations;
    for (const Entry& e : Atlases()) v += e.atlas->revision();
    return v;
}

void UiSprites::Register(std::string_view name, const SpriteAtlas* atlas) {
    ++g_registrations;
    auto& v = Atlases();
    for (size_t i = 0; i < v.size(); ++i) {
        if (v[i].name == name) {
            if (atlas)
                v[i].atlas = atlas;
            else
                v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
    if (atlas) v.push_back({std::string(name), atlas});
}

void UiSprites::Unregister(const SpriteAtlas* atlas) {
    ++g_registrations;
    auto& v = Atlases();
    // One atlas may be listed under several names, so the scan continues after a match; the index
    // stays put then because the next entry slides into the freed slot.
    for (size_t i = 0; i < v.size();)
        if (v[i].atlas == atlas)
            v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
}

const SpriteAtlas* UiSprites::FindAtlas(std::string_view name) {
    for (const Entry& e : Atlases())
        if (e.name == name) return e.atlas;
    return nullptr;
}

bool UiSprites::Resolve(std::string_view path, const SpriteAtlas*& atlas, const Sprite*& sprite) {
    atlas = nullptr;
    sprite = nullptr;
    if (path.starts_with("Atlas/")) path.remove_prefix(6);
    // Splits at the first slash: "Atlas/UI/coin" is "UI/coin" by now and gives atlas "UI" and
    // sprite "coin"; later slashes stay in the sprite name.
    const size_t slash = path.find('/');
    if (slash == std::string_view::npos) return false;
    const SpriteAtlas* a = FindAtlas(path.substr(0, slash));
    if (!a) return false;
    const Sprite* s = a->Find(path.substr(slash + 1));
    if (!s) return false;
    atlas = a;
    sprite = s;
    return true;
}

void UiSprites::Clear() {
    ++g_registrations;
    Atlases().clear();
}

}  // namespace eng
