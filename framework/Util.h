#pragma once
// Null-safe helpers shared by views and windows: label texts by language key or format,
// sprites by atlas and name, visibility that changes only when it differs (no repeated
// enable callbacks), adding a behaviour only when it is missing, and component lookup by
// child path. Missing objects make them do nothing, without a log (a missing sprite logs).
#include <span>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/text/FormatArg.h"

namespace eng {
class Text;
class Image;
}  // namespace eng

class Util {
public:
    // The label shows the text of the language key `str` in the current language. It does
    // not follow a later language change (use the form with arguments for that).
    static void SetText(eng::Text* text, std::string_view str);
    // Binds the label to the key `str` with the format arguments `objs` through its language
    // binding (added to the label's object when missing), so it follows language changes.
    // When no binding can be had, the label shows `str` formatted with `objs`.
    static void SetText(eng::Text* text, std::string_view str,
                        std::span<const eng::text::FormatArg> objs);
    // The label shows `str` formatted with `objs` ("{0}", "{1}", ...), no language lookup.
    // Reuses one buffer: per-frame counters allocate nothing once it has grown.
    static void SetTextFormat(eng::Text* text, std::string_view str,
                              std::span<const eng::text::FormatArg> objs);
    // The image shows the sprite `spriteName` of the atlas `atlasName`; a missing sprite logs
    // "Sprite is null <atlas>/<sprite>" and clears the image's sprite. With `setNative` the
    // image takes the sprite's native size.
    static void SetSprite(eng::Image* image, std::string_view spriteName,
                          std::string_view atlasName = "UI", bool setNative = false);

    // Shows or hides `go`; does nothing when it already is in that state or is null.
    static void SetExpandActive(eng::GameObject* go, bool isActive) {
        if (go && go->activeSelf() != isActive) go->SetActive(isActive);
    }

    // The T on `go`, added first when it has none; null when `go` is null.
    template <class T>
    static T* AddMissingComponent(eng::GameObject* go) {
        if (!go) return nullptr;
        if (T* t = go->GetComponent<T>()) return t;
        return go->AddComponent<T>();
    }
    // The same on the object of `_comp`.
    template <class T>
    static T* AddMissingComponent(eng::Component* _comp) {
        return _comp ? AddMissingComponent<T>(_comp->gameObject()) : nullptr;
    }

    // The T of the child found by the slash-separated path `_target` below `_obj`; null when
    // `_obj`, the child or the component is missing.
    template <class T>
    static T* GetChildControl(eng::Transform* _obj, std::string_view _target) {
        if (!_obj) return nullptr;
        eng::Transform* child = _obj->Find(_target);
        return child ? child->gameObject()->GetComponent<T>() : nullptr;
    }
    template <class T>
    static T* GetChildControl(eng::GameObject* _obj, std::string_view _target) {
        return _obj ? GetChildControl<T>(_obj->transform(), _target) : nullptr;
    }
};
