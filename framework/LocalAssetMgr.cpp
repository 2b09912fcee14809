/*
 * Builds a content path from a prefix and a name, asks the engine's resource loader for it and,
 * except in LoadAtlas, logs a failure. Templates and table text pass straight through, while
 * atlases and clips are owned here and handed out as plain pointers that last at most until
 * ClearCache. The text, template and clip loaders share the path_ buffer, so two threads must not
 * load at once.
 */
#include "framework/LocalAssetMgr.h"

#include "engine/log/Log.h"
#include "engine/res/Resources.h"
#include "engine/ui/UiSprites.h"

std::optional<std::string> LocalAssetMgr::LoadRefDataText(std::string_view name) {
    path_.assign("refdata/");
    path_.append(name);
    std::optional<std::string> text = eng::Resources::LoadText(path_, ".txt");
    if (!text) eng::Log::Errorf("Failed Load_RefData from {}", path_);
    return text;
}

eng::GameObject* LocalAssetMgr::LoadTemplateLogged(std::string_view prefix, std::string_view name,
                                                   const char* errorText) {
    path_.assign(prefix);
    path_.append(name);
    eng::GameObject* tpl = eng::Resources::LoadTemplate(path_);
    // The path follows errorText directly, so each caller's text ends with a space.
    if (!tpl) eng::Log::Errorf("{}{}", errorText, path_);
    return tpl;
}

eng::GameObject* LocalAssetMgr::Load_UI(std::string_view name) {
    return LoadTemplateLogged("ui/Win_", name, "Failed UIPrb_Local from ");
}

eng::GameObject* LocalAssetMgr::Load_Prefab(std::string_view name) {
    return LoadTemplateLogged("Prefab/", name, "Failed Load_UIPrefab from ");
}

eng::GameObject* LocalAssetMgr::Load_UIPrefab(std::string_view name) {
    return LoadTemplateLogged("ui/Prefab/", name, "Failed Load_UIPrefab from ");
}

const eng::SpriteAtlas* LocalAssetMgr::LoadAtlas(std::string_view pack) {
    auto it = atlases_.find(pack);
    if (it != atlases_.end()) return it->second.get();
    std::string base = "Atlas/";
    base.append(pack);
    std::unique_ptr<eng::SpriteAtlas> atlas;
    // The index decides: an atlas is its .json next to its .png.
    if (std::optional<std::string> index = eng::Resources::Resolve(base, ".json")) {
        std::string file = *index;
        // Drops the five characters of ".json", so a path ending in "Atlas/UI.json" then ends in
        // "Atlas/UI".
        file.resize(file.size() - 5);  // the atlas loader takes the path without extension
        atlas = std::make_unique<eng::SpriteAtlas>();
        if (!atlas->Load(file)) atlas.reset();
    }
    const eng::SpriteAtlas* result = atlas.get();
    // Images and effects of templates name their sprites "Atlas/<pack>/<sprite>".
    if (result) eng::UiSprites::Register(pack, result);
    // Moving the unique_ptr leaves the atlas at the same address, so the registered pointer and
    // result stay valid. A null is stored too, and lasts until ClearCache.
    atlases_.emplace(std::string(pack), std::move(atlas));
    return result;
}

const eng::Sprite* LocalAssetMgr::Load_UISprite(std::string_view pack, std::string_view name) {
    const eng::SpriteAtlas* atlas = LoadAtlas(pack);
    const eng::Sprite* sprite = atlas ? atlas->Find(name) : nullptr;
    // Logs on every failed request, even when the missing atlas was already cached as null.
    if (!sprite) eng::Log::Errorf("Load_UISprite: sprite = Atlas/{}/{}, failed!", pack, name);
    return sprite;
}

const eng::AudioClip* LocalAssetMgr::Load_Music(std::string_view name) {
    path_.assign("Sound/");
    path_.append(name);
    auto it = clips_.find(std::string_view(path_));
    if (it != clips_.end()) return it->second.get();
    std::optional<std::string> file = eng::Resources::Resolve(path_, ".ogg");
    // The .wav file is tried only when no .ogg exists, so the .ogg wins when both do.
    if (!file) file = eng::Resources::Resolve(path_, ".wav");
    if (!file) {
        // Not cached: a clip added to the content later is found by the next request.
        eng::Log::Errorf("Failed Load_Music from {}", path_);
        return nullptr;
    }
    auto clip = std::make_unique<eng::AudioClip>(eng::AudioClip{path_, *file});
    const eng::AudioClip* result = clip.get();
    // The key has no extension, so the lookup above finds the clip whichever format it came from.
    clips_.emplace(path_, std::move(clip));
    return result;
}

void LocalAssetMgr::ClearCache() {
    // Images look atlases up by name: none may still find one that is about to be freed.
    for (const auto& [name, atlas] : atlases_) {
        if (atlas) eng::UiSprites::Unregister(atlas.get());
    }
    // Atlas and clip pointers handed out earlier dangle from here on, so callers must load again.
    atlases_.clear();
    clips_.clear();
}
