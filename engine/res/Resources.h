#pragma once
// Loading of packaged content by path under the content root. Paths have no extension and
// use "/" ("refdata/world" -> <root>/refdata/world.txt, "Prefab/World/World_100" ->
// <root>/Prefab/World/World_100.json).
//
// Confinement: a path that is empty, absolute, contains "\", ":" or a NUL, has a ".."
// segment, or resolves (after following symlinks) outside the root is refused with a
// logged error and never opened. A missing file is not logged: callers log their own text.
//
// Templates are built once into a store scene that runs no callbacks and are cached by
// path; Instantiate clones of them into the game scene.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class GameObject;
class Scene;
class Transform;

class Resources {
public:
    // Default: the build's GG_CONTENT_DIR. Changing it clears the template cache.
    static void SetContentRoot(std::string_view root);
    static const std::string& contentRoot();

    // The file for `path` + `extension` inside the root, or none when refused (logged) or
    // missing (when `mustExist`).
    static std::optional<std::string> Resolve(std::string_view path, std::string_view extension,
                                              bool mustExist = true);

    // Whole text file (a leading UTF-8 byte order mark removed), or none.
    static std::optional<std::string> LoadText(std::string_view path,
                                               std::string_view extension = ".txt");
    static std::optional<std::vector<uint8_t>> LoadBytes(std::string_view path,
                                                         std::string_view extension);

    // The template at `path` (.json), built on first use; null when missing (silent),
    // refused or broken (logged). The returned object lives in TemplateStore(): clone it,
    // never change it.
    static GameObject* LoadTemplate(std::string_view path);
    // Shortcut: a clone of the template under `parent` in `scene`, or null.
    static GameObject* InstantiateTemplate(std::string_view path, Scene& scene,
                                           Transform* parent = nullptr);
    static void ClearTemplateCache();
    static Scene& TemplateStore();
};

}  // namespace eng
