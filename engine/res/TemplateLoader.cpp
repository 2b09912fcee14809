/*
 * Builds a tree of game objects in a scene from a JSON description, using the component registry
 * to create components and set their fields by name. TemplateLoader::Build checks the scene and
 * the JSON, then hands over to a Builder, which creates objects depth first and fills plain fields
 * as it goes. References to other objects are put aside in refs_ and resolved once the whole tree
 * exists, and only then does OnLoaded run on the built components. A bad value, component or child
 * is logged and skipped while the rest still loads; invalid JSON, a top level that is not an
 * object or a scene that runs callbacks gives null.
 */
#include "engine/res/TemplateLoader.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/routine/RoutineHost.h"

namespace eng {
namespace {

using Json = nlohmann::json;

// Succeeds only on an array of exactly n numbers. A wrong length fails before anything is written,
// but a non-number partway leaves the earlier elements in `out`, so callers must use it only on
// success.
bool ReadFloats(const Json& v, float* out, size_t n) {
    if (!v.is_array() || v.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (!v[i].is_number()) return false;
        out[i] = v[i].get<float>();
    }
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ReadColor(const Json& v, Color& out) {
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        // The two lengths allowed are "#" plus 6 or 8 digits, so digits come in pairs and s[i + 1]
        // stays inside the string.
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
        float c[4] = {0, 0, 0, 1};
        for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
            const int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
            if (hi < 0 || lo < 0) return false;
            // For "#FF8000" the pairs are 255, 128 and 0, giving 1.0, about 0.502 and 0.0; alpha
            // keeps its preset 1.
            c[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        out = Color(c[0], c[1], c[2], c[3]);
        return true;
    }
    float c[4] = {0, 0, 0, 1};
    // A three-element array fails the first call on length alone, so c is untouched and alpha
    // stays 1 when the second call succeeds.
    if (ReadFloats(v, c, 4) || ReadFloats(v, c, 3)) {
        out = Color(c[0], c[1], c[2], c[3]);
        return true;
    }
    return false;
}

// Accepts whole numbers written as floats too: 3.0 reads as 3, while 3.5 is refused.
bool ReadInteger(const Json& v, int64_t& out) {
    if (v.is_number_integer()) {
        out = v.get<int64_t>();
        return true;
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // The bound lies just under 2^63, about 9.223e18, so the cast below cannot overflow.
        if (std::isfinite(d) && d == std::floor(d) && std::abs(d) < 9.2e18) {
            out = static_cast<int64_t>(d);
            return true;
        }
    }
    return false;
}

// Supplies the words after "expected" in ReadElement's error, so each text has to match the JSON
// form that ReadElement accepts for that kind.
const char* KindText(FieldKind k) {
    switch (k) {
        case FieldKind::Bool:
            return "a boolean";
        case FieldKind::Int:
            return "a 32-bit integer";
        case FieldKind::Int64:
            return "an integer";
        case FieldKind::Float:
        case FieldKind::Double:
            return "a number";
        case FieldKind::String:
            return "a string";
        case FieldKind::Vector2:
            return "[x, y]";
        case FieldKind::Vector3:
            return "[x, y, z]";
        case FieldKind::Vector4:
            return "[x, y, z, w]";
        case FieldKind::Quaternion:
            return "[x, y, z] Euler degrees";
        case FieldKind::Color:
            return "\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)]";
        case FieldKind::Enum:
            return "an enumeration name or number";
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
            return "a child path or null";
    }
    return "?";
}

// A reference read from JSON but not yet looked up. It stores the owner, field and index, not the
// element's address, and ResolveRefs works the address out again when it is needed. The owner and
// field are borrowed and must live until then.
struct PendingRef {
    Component* owner;
    const FieldDesc* field;
    size_t index;  // element of a list, or npos
    std::string path;
    std::string where;  // object path, for log lines
};

// Holds the state of one template build. refs_ and built_ are never cleared, so an instance serves
// a single Build call, and `source` is kept as a view that must outlive it.
class Builder {
public:
    Builder(std::string_view source, Scene& scene) : source_(source), scene_(scene) {}

    GameObject* Build(const Json& j, std::string_view rootName) {
        rect_ = ComponentRegistry::Find("RectTransform");
        // BuildObject casts what this type creates to Transform, so a type that does not derive
        // from it, or cannot be created, is treated as not registered.
        if (rect_ && (!rect_->IsA(Transform::StaticType()) || !rect_->creatable())) rect_ = nullptr;
        root_ = BuildObject(j, nullptr, "", rootName);
        // Waiting until the tree is complete lets a field name an object that appears later in the
        // JSON.
        ResolveRefs();
        // Runs last so that each component sees its fields and references filled in. The order is
        // that of creation: an object's transform, then its components, then its children.
        for (Component* c : built_) c->OnLoaded();
        return root_;
    }

private:
    // Creates one object, then its components, then its children by recursion, and returns the
    // object even when parts of it were bad.
    GameObject* BuildObject(const Json& j, Transform* parent, const std::string& parentPath,
                            std::string_view nameOverride) {
        std::string name = "GameObject";
        if (auto it = j.find("name"); it != j.end()) {
            if (it->is_string())
                name = it->get<std::string>();
            else
                Bad(parentPath, "\"name\" is not a string");
        }
        // Only the root can get an override, since the recursive call passes an empty one; an
        // empty override keeps the name from the JSON.
        if (!nameOverride.empty()) name = std::string(nameOverride);
        // Serves log lines only, for example "Root/Body/Head". Siblings of the same name share a
        // path.
        const std::string path = parentPath.empty() ? name : parentPath + "/" + name;

        // The transform has to be chosen before the object exists, because CreateGameObject takes
        // it over. It stays null when there is no usable "rect".
        std::unique_ptr<Transform> transform;
        const Json* rect = nullptr;
        if (auto it = j.find("rect"); it != j.end()) {
            if (!it->is_object()) {
                Bad(path, "\"rect\" is not an object");
            } else if (!rect_) {
                Bad(path, "\"rect\" given but no RectTransform type is registered; ignored");
            } else {
                transform.reset(static_cast<Transform*>(rect_->Create()));
                rect = &*it;
            }
        }
        GameObject* go = scene_.CreateGameObject(name, std::move(transform), parent);
        Transform* t = go->transform();
        built_.push_back(t);
        if (rect) ApplyFields(t, *rect, path, false);

        // The library keeps object keys sorted, so these run in alphabetical order ("active"
        // first, "scale" last) whatever the order in the file.
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            const Json& v = it.value();
            if (key == "name" || key == "rect" || key == "components" || key == "children")
                continue;
            float f[4];
            if (key == "position") {
                if (ReadFloats(v, f, 3))
                    t->SetLocalPosition({f[0], f[1], f[2]});
                else
                    Bad(path, "\"position\" is not [x, y, z]");
            } else if (key == "rotation") {
                if (ReadFloats(v, f, 3))
                    t->SetLocalEulerAngles({f[0], f[1], f[2]});
                else
                    Bad(path, "\"rotation\" is not [x, y, z] Euler degrees");
            } else if (key == "scale") {
                if (ReadFloats(v, f, 3))
                    t->SetLocalScale({f[0], f[1], f[2]});
                else
                    Bad(path, "\"scale\" is not [x, y, z]");
            } else if (key == "active") {
                if (v.is_boolean())
                    go->SetActive(v.get<bool>());
                else
                    Bad(path, "\"active\" is not a boolean");
            } else if (key == "layer") {
                int64_t layer;
                // ReadInteger comes first because `layer` has no value until it succeeds.
                if (ReadInteger(v, layer) && layer >= 0 && layer < 32)
                    go->SetLayer(static_cast<int>(layer));
                else
                    Bad(path, "\"layer\" is not an integer in 0..31");
            } else {
                Log::Warningf("Template '{}': unknown key '{}' on '{}'; ignored", source_, key,
                              path);
            }
        }

        if (auto it = j.find("components"); it != j.end()) {
            if (!it->is_array()) {
                Bad(path, "\"components\" is not an array");
            } else {
                // Components are added before children are built, which is what puts them ahead of
                // the children in built_.
                for (const Json& cj : *it) AddComponent(go, cj, path);
            }
        }
        if (auto it = j.find("children"); it != j.end()) {
            if (!it->is_array()) {
                Bad(path, "\"children\" is not an array");
            } else {
                for (const Json& child : *it) {
                    if (child.is_object())
                        BuildObject(child, t, path, {});
                    else
                        Bad(path, "a child is not an object");
                }
            }
        }
        return go;
    }

    void AddComponent(GameObject* go, const Json& cj, const std::string& path) {
        if (!cj.is_object()) {
            Bad(path, "a component is not an object");
            return;
        }
        auto typeIt = cj.find("type");
        if (typeIt == cj.end() || !typeIt->is_string()) {
            Bad(path, "a component has no \"type\" name");
            return;
        }
        const std::string& typeName = typeIt->get_ref<const std::string&>();
        const TypeInfo* type = ComponentRegistry::Find(typeName);
        if (!type) {
            Log::Errorf("Template '{}': unknown component type '{}' on '{}'; skipped", source_,
                        typeName, path);
            return;
        }
        // An object already has the transform it was created with, so a second one is refused
        // before AddComponent is called.
        if (type->IsA(Transform::StaticType())) {
            Bad(path, "a transform cannot be added as a component (use \"rect\")");
            return;
        }
        Component* c = go->AddComponent(*type);
        if (!c) return;  // AddComponent logged why
        built_.push_back(c);
        // The component's fields sit beside "type" in the same JSON object, so that key is skipped
        // instead of being reported as an unknown field. For "rect" nothing is skipped, as its
        // object holds fields alone.
        ApplyFields(c, cj, path, true);
    }

    void ApplyFields(Component* c, const Json& obj, const std::string& path, bool skipType) {
        // Fields are looked up on the component's runtime type.
        const TypeInfo& type = c->GetType();
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            if (skipType && it.key() == "type") continue;
            const FieldDesc* f = type.FindField(it.key());
            if (!f) {
                Log::Warningf("Template '{}': '{}' has no field '{}' (on '{}'); ignored", source_,
                              type.name(), it.key(), path);
                continue;
            }
            ApplyField(c, *f, it.value(), path);
        }
    }

    // Passes a single value straight to ReadElement, with npos as the index to mark the field
    // itself, and a list element by element.
    void ApplyField(Component* c, const FieldDesc& f, const Json& v, const std::string& path) {
        void* field = f.Address(c);
        if (!f.isList) {
            ReadElement(c, f, field, v, std::string::npos, path);
            return;
        }
        if (!v.is_array()) {
            BadField(c, f, path, "expected a list");
            return;
        }
        // The list takes the length of the array first, so an empty array empties it. Elements are
        // then read independently: in an integer list given [1, "x", 3], elements 0 and 2 are set
        // and element 1 is logged and keeps what the resize left there.
        f.listResize(field, v.size());
        for (size_t i = 0; i < v.size(); ++i) ReadElement(c, f, f.listAt(field, i), v[i], i, path);
    }

    // Writes one value to `e`, which must point to storage of the C++ type that f.kind stands for,
    // since the casts rely on it. A value of the wrong form leaves the storage alone and is logged
    // at the end.
    void ReadElement(Component* c, const FieldDesc& f, void* e, const Json& v, size_t index,
                     const std::string& path) {
        bool ok = true;
        float fl[4];
        int64_t n;
        switch (f.kind) {
            case FieldKind::Bool:
                if ((ok = v.is_boolean())) *static_cast<bool*>(e) = v.get<bool>();
                break;
            case FieldKind::Int:
                // The range is checked on the 64-bit value before narrowing, so 2147483648 is
                // refused, not wrapped.
                ok = ReadInteger(v, n) && n >= std::numeric_limits<int>::min() &&
                     n <= std::numeric_limits<int>::max();
                if (ok) *static_cast<int*>(e) = static_cast<int>(n);
                break;
            case FieldKind::Int64:
                if ((ok = ReadInteger(v, n))) *static_cast<int64_t*>(e) = n;
                break;
            case FieldKind::Float:
                if ((ok = v.is_number())) *static_cast<float*>(e) = v.get<float>();
                break;
            case FieldKind::Double:
                if ((ok = v.is_number())) *static_cast<double*>(e) = v.get<double>();
                break;
            case FieldKind::String:
                if ((ok = v.is_string())) *static_cast<std::string*>(e) = v.get<std::string>();
                break;
            case FieldKind::Vector2:
                if ((ok = ReadFloats(v, fl, 2))) *static_cast<Vector2*>(e) = {fl[0], fl[1]};
                break;
            case FieldKind::Vector3:
                if ((ok = ReadFloats(v, fl, 3))) *static_cast<Vector3*>(e) = {fl[0], fl[1], fl[2]};
                break;
            case FieldKind::Vector4:
                if ((ok = ReadFloats(v, fl, 4)))
                    *static_cast<Vector4*>(e) = {fl[0], fl[1], fl[2], fl[3]};
                break;
            case FieldKind::Quaternion:
                if ((ok = ReadFloats(v, fl, 3)))
                    *static_cast<Quaternion*>(e) =
                        Transform::QuaternionFromEuler({fl[0], fl[1], fl[2]});
                break;
            case FieldKind::Color:
                // ReadColor assigns its output only on success, so the field can be passed
                // directly.
                ok = ReadColor(v, *static_cast<Color*>(e));
                break;
            case FieldKind::Enum:
                if (v.is_string()) {
                    // Presumed wrong until a name matches; the comparison is exact, including
                    // case.
                    ok = false;
                    for (const EnumEntry& en : f.enumNames) {
                        if (v.get_ref<const std::string&>() == en.name) {
                            f.setEnum(e, en.value);
                            ok = true;
                            break;
                        }
                    }
                } else if ((ok = ReadInteger(v, n))) {
                    f.setEnum(e, n);
                }
                break;
            case FieldKind::ObjectRef:
            case FieldKind::ComponentRef:
                if (v.is_null()) {
                    f.setRef(e, nullptr);
                } else if ((ok = v.is_string())) {
                    // The target may not have been built yet, so the path is queued for
                    // ResolveRefs. Null needs no lookup and is set at once.
                    refs_.push_back({c, &f, index, v.get<std::string>(), path});
                }
                break;
        }
        if (!ok)
            BadField(c, f, path, std::string("expected ") + KindText(f.kind) + ", got " + v.dump());
    }

    // Looks up each queued path in the finished tree and stores the target. One that cannot be
    // found is logged and its field left alone, and the others still go on.
    void ResolveRefs() {
        for (const PendingRef& r : refs_) {
            const FieldDesc& f = *r.field;
            void* field = f.Address(r.owner);
            // The address is worked out now, so it is right even if the list's storage has moved
            // since the path was queued.
            void* e = r.index == std::string::npos ? field : f.listAt(field, r.index);
            // Paths start at the template's root, not at the object that holds the field:
            // "Body/Head" means the same everywhere in the file, and "." is the root itself.
            Transform* t = r.path == "." ? root_->transform() : root_->transform()->Find(r.path);
            if (!t) {
                BadField(r.owner, f, r.where, "no object at path '" + r.path + "'");
                continue;
            }
            Object* target = t->gameObject();
            // An object reference takes the game object found, while a component reference needs a
            // component of the field's declared type on it.
            if (f.kind == FieldKind::ComponentRef) {
                target = t->gameObject()->GetComponent(*f.refType);
                if (!target) {
                    BadField(r.owner, f, r.where,
                             "no " + std::string(f.refType->name()) + " at path '" + r.path + "'");
                    continue;
                }
            }
            f.setRef(e, target);
        }
    }

    void Bad(const std::string& path, const std::string& what) {
        Log::Errorf("Template '{}': {} (on '{}')", source_, what, path);
    }
    void BadField(Component* c, const FieldDesc& f, const std::string& path,
                  const std::string& what) {
        Log::Errorf("Template '{}': field '{}' of '{}' on '{}': {}; left as it was", source_,
                    f.name, c->GetType().name(), path, what);
    }

    std::string_view source_;
    Scene& scene_;
    const TypeInfo* rect_ = nullptr;
    GameObject* root_ = nullptr;
    std::vector<PendingRef> refs_;
    // Transforms and components in creation order, kept for the OnLoaded pass.
    std::vector<Component*> built_;
};

}  // namespace

// Build calls this every time, so registering a type that is already registered has to be
// harmless.
void TemplateLoader::RegisterEngineComponents() {
    ComponentRegistry::Register<Transform>();
    ComponentRegistry::Register<RoutineHost>();
}

GameObject* TemplateLoader::Build(std::string_view json, std::string_view source, Scene& scene,
                                  std::string_view rootName) {
    RegisterEngineComponents();
    // Fields and references are filled in after the objects are created, so a scene that runs
    // callbacks could run them on half-loaded components.
    if (scene.runsLifecycle()) {
        Log::Errorf(
            "Template '{}': templates are built into a store scene without callbacks; "
            "refused",
            source);
        return nullptr;
    }
    Json j;
    try {
        // Parsing and the check of the top level finish before any object is created, so a failure
        // in either leaves the scene as it was.
        j = Json::parse(json.begin(), json.end());
    } catch (const Json::parse_error& e) {
        Log::Errorf("Template '{}': not valid JSON ({}); not loaded", source, e.what());
        return nullptr;
    }
    if (!j.is_object()) {
        Log::Errorf("Template '{}': the top level is not an object; not loaded", source);
        return nullptr;
    }
    return Builder(source, scene).Build(j, rootName);
}

}  // namespace eng
