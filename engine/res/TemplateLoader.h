#pragma once
// Builds an object hierarchy from template JSON:
//   { "name": "Cashier", "position": [0,0,0], "rotation": [0,0,0] (Euler degrees),
//     "scale": [1,1,1], "active": true, "layer": 0,
//     "rect": { "anchorMin": [0,0], ... },          interface objects only
//     "components": [ { "type": "NavMeshAgent", "radius": 0.3, "target": "waiter/hand" } ],
//     "children": [ { "name": "waiter" } ] }
// Component types and their fields come from ComponentRegistry and each type's Reflect.
// Objects carrying "rect" get the transform type registered as "RectTransform" (its fields
// are read from the "rect" object). Field values: numbers, booleans, strings, [x, y(, z, w)]
// vectors, colours as "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)], enums by name or number,
// lists as arrays, references as paths from the template root ("" is the root itself),
// resolved once the whole tree exists.
// Problems never stop the build: unknown types, unknown fields and bad values are logged
// (with the template name and the object's path) and skipped. Only unparsable JSON or a
// root that is not an object fails the whole template (logged, null).
#include <string_view>

namespace eng {

class GameObject;
class Scene;

class TemplateLoader {
public:
    // Builds the tree into `scene` as a root; `source` names the template in log lines;
    // `rootName` (when not empty) replaces the root's "name".
    static GameObject* Build(std::string_view json, std::string_view source, Scene& scene,
                             std::string_view rootName = {});
    // Registers the engine's own component types (idempotent; Build calls it).
    static void RegisterEngineComponents();
};

}  // namespace eng
