/*
 * Turns content paths into files under one root directory, reads them whole, and builds and caches
 * object templates from JSON. LoadText and LoadBytes both open only what Resolve returns, and
 * LoadTemplate reads through LoadText before TemplateLoader builds into the store scene. The root
 * and the cache share one process-wide state without a lock, and cache keys are relative to the
 * root, so a change of root has to empty the cache.
 */
#include "engine/res/Resources.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/res/TemplateLoader.h"

#ifndef GG_CONTENT_DIR
#define GG_CONTENT_DIR "content"
#endif

namespace eng {
namespace {

namespace fs = std::filesystem;

struct ResState {
    std::string root = GG_CONTENT_DIR;
    // The transparent comparator lets a string_view be looked up without building a string. A Ref
    // is held so that a template destroyed elsewhere reads as null.
    std::map<std::string, Ref<GameObject>, std::less<>> templates;
};

ResState& State() {
    // Being local to the function, the state is constructed on first use, even if that comes from
    // another file's static initialiser.
    static ResState s;
    return s;
}

// Lexical checks first: nothing that could name a place outside the root gets near the
// file system.
bool LexicallySafe(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    for (char c : path)
        if (c == '\\' || c == ':' || c == '\0') return false;
    size_t start = 0;
    // Only whole segments are compared, so "a..b" passes and "a/../b" does not. The <= lets a
    // trailing slash yield one last empty segment, which is accepted.
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const std::string_view seg = path.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (seg == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

// True when `p` is `root` or below it, comparing whole components.
bool Within(const fs::path& p, const fs::path& root) {
    auto r = root.begin(), q = p.begin();
    for (; r != root.end(); ++r, ++q) {
        if (r->empty()) continue;  // trailing separator of the root
        // With root "/content", "/content2/x" fails here, where a plain string prefix test would
        // accept it.
        if (q == p.end() || *q != *r) return false;
    }
    return true;
}

}  // namespace

void Resources::SetContentRoot(std::string_view root) {
    State().root.assign(root.data(), root.size());
    ClearTemplateCache();
}

const std::string& Resources::contentRoot() {
    return State().root;
}

std::optional<std::string> Resources::Resolve(std::string_view path, std::string_view extension,
                                              bool mustExist) {
    if (!LexicallySafe(path)) {
        Log::Errorf("Resources: path '{}' would leave the content root; refused", path);
        return std::nullopt;
    }
    std::error_code ec;
    // The root is canonicalised as well, so that a root reached through a symlink still compares
    // equal to the start of the resolved path. The weak form also accepts parts that do not exist
    // yet, which mustExist = false relies on.
    const fs::path root = fs::weakly_canonical(fs::path(State().root), ec);
    if (ec) {
        Log::Errorf("Resources: content root '{}' is unusable ({})", State().root, ec.message());
        return std::nullopt;
    }
    std::string rel(path);
    rel.append(extension.data(), extension.size());
    const fs::path full = fs::weakly_canonical(root / fs::path(rel), ec);
    if (ec) return std::nullopt;
    // Symlinks are followed by weakly_canonical, so a link pointing out is caught here.
    if (!Within(full, root)) {
        Log::Errorf("Resources: path '{}' resolves outside the content root; refused", path);
        return std::nullopt;
    }
    // A directory counts as missing, and so does a file whose status cannot be read.
    if (mustExist && !fs::is_regular_file(full, ec)) return std::nullopt;
    return full.string();
}

std::optional<std::string> Resources::LoadText(std::string_view path, std::string_view extension) {
    auto file = Resolve(path, extension);
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    std::string text = std::move(ss).str();
    // The casts matter because plain char may be signed, and 0xEF would then never compare equal.
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
        static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF)
        text.erase(0, 3);
    return text;
}

std::optional<std::vector<uint8_t>> Resources::LoadBytes(std::string_view path,
                                                         std::string_view extension) {
    auto file = Resolve(path, extension);
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in) return std::nullopt;
    // Stream buffer iterators copy raw bytes without skipping whitespace. An empty file gives an
    // empty vector, not none.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
}

Scene& Resources::TemplateStore() {
    // Never destroyed: templates may be referenced until the process ends, and tearing a
    // scene down during static destruction would race the object handle table.
    static Scene* store = new Scene(false);
    return *store;
}

GameObject* Resources::LoadTemplate(std::string_view path) {
    ResState& s = State();
    if (auto it = s.templates.find(path); it != s.templates.end()) {
        // An entry whose object has been destroyed is dropped, and the template is built again
        // below.
        if (GameObject* go = it->second.Get()) return go;
        s.templates.erase(it);
    }
    auto text = LoadText(path, ".json");
    if (!text) return nullptr;
    const size_t slash = path.rfind('/');
    // The last path segment becomes the root's name and overrides any "name" in the file:
    // "Prefab/World/World_100" gives "World_100".
    const std::string_view stem = slash == std::string_view::npos ? path : path.substr(slash + 1);
    GameObject* go = TemplateLoader::Build(*text, path, TemplateStore(), stem);
    if (!go) return nullptr;  // broken templates are not cached: the next request tries again
    s.templates.emplace(std::string(path), go);
    return go;
}

GameObject* Resources::InstantiateTemplate(std::string_view path, Scene& scene, Transform* parent) {
    GameObject* t = LoadTemplate(path);
    return t ? scene.Instantiate(t, parent) : nullptr;
}

// Destroys the cached templates themselves, so pointers returned earlier by LoadTemplate must not
// be used afterwards.
void Resources::ClearTemplateCache() {
    ResState& s = State();
    for (auto& [path, ref] : s.templates)
        if (GameObject* go = ref.Get()) TemplateStore().DestroyImmediate(go);
    s.templates.clear();
}

}  // namespace eng
