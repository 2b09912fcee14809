#pragma once
// The folder layout of the game's content and its loaders: each kind of asset has a path
// prefix under the content root, and each loader logs one fixed error text and returns null
// when nothing of its kind is found there. Paths that would leave the content root are
// refused by the engine's resource loader (logged) and count as missing.
//   text table        "refdata/" + name        Load_RefData
//   window template   "ui/Win_" + name         Load_UI
//   UI part template  "ui/Prefab/" + name      Load_UIPrefab
//   scene template    "Prefab/" + name         Load_Prefab (name may start with "<folder>/")
//   sprite            "Atlas/<pack>/<name>"    Load_UISprite (sprite <name> of atlas <pack>)
//   sound clip        "Sound/" + name          Load_Music
// Templates are cached by the resource loader; atlases and clips are cached here. Returned
// templates must be cloned, never changed.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteAtlas.h"
#include "framework/Singleton.h"

class LocalAssetMgr : public Singleton<LocalAssetMgr> {
public:
    // Loads the text table "refdata/<name>" and calls `callback` with it at once, also when it
    // is missing (then with none, after the error "Failed Load_RefData from <path>").
    template <class F>
    void Load_RefData(std::string_view name, F&& callback) {
        std::optional<std::string> text = LoadRefDataText(name);
        callback(text ? &*text : static_cast<const std::string*>(nullptr));
    }
    // The table text, or none (logged).
    std::optional<std::string> LoadRefDataText(std::string_view name);

    // Window template "ui/Win_<name>"; missing: "Failed UIPrb_Local from <path>".
    eng::GameObject* Load_UI(std::string_view name);
    // Scene template "Prefab/<name>"; missing: "Failed Load_UIPrefab from <path>".
    eng::GameObject* Load_Prefab(std::string_view name);
    // UI part template "ui/Prefab/<name>"; missing: "Failed Load_UIPrefab from <path>".
    eng::GameObject* Load_UIPrefab(std::string_view name);
    // Sprite `name` of the atlas "Atlas/<pack>"; missing atlas or sprite:
    // "Load_UISprite: sprite = Atlas/<pack>/<name>, failed!".
    const eng::Sprite* Load_UISprite(std::string_view pack, std::string_view name);
    // Sound clip "Sound/<name>" (.ogg or .wav); missing: "Failed Load_Music from <path>".
    const eng::AudioClip* Load_Music(std::string_view name);

    // The atlas "Atlas/<pack>" (loaded once, then cached), or null without a log when it is
    // missing or broken; Load_UISprite logs for its callers.
    const eng::SpriteAtlas* LoadAtlas(std::string_view pack);

    // Forgets the cached atlases and clips (after the content root changed).
    void ClearCache();

private:
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    template <class V>
    using NameMap = std::unordered_map<std::string, V, NameHash, std::equal_to<>>;

    eng::GameObject* LoadTemplateLogged(std::string_view prefix, std::string_view name,
                                        const char* errorText);

    // A failed atlas is remembered as null so that a missing atlas is not re-read per sprite.
    NameMap<std::unique_ptr<eng::SpriteAtlas>> atlases_;
    NameMap<std::unique_ptr<eng::AudioClip>> clips_;
    std::string path_;  // reused path buffer
};
