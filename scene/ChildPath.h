#pragma once
// Child lookups for the scene's views, which find the content's named children once when they
// are built. A child the content lacks is logged with its owner and path (a content fault the
// game survives: the view skips that part), never dereferenced.
#include <string_view>

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

// The child at the slash-separated `path` under `parent`, or null; a missing one logs the
// warning "<owner>: no child <path> under <parent name>". A null parent gives null silently
// (its own lookup was logged).
eng::Transform* FindChildLogged(eng::Transform* parent, std::string_view path,
                                std::string_view owner);
// The object of that child, or null.
eng::GameObject* FindChildObjectLogged(eng::Transform* parent, std::string_view path,
                                       std::string_view owner);
