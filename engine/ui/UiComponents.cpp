/*
 * Hands each component class to ComponentRegistry as a template argument, so the set is fixed at
 * compile time and a further type needs both its header included here and a Register line of its
 * own.
 */
#include "engine/ui/UiComponents.h"

#include "engine/camera/Camera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace eng {

void RegisterUiComponents() {
    ComponentRegistry::Register<RectTransform>();
    ComponentRegistry::Register<Canvas>();
    ComponentRegistry::Register<CanvasScaler>();
    ComponentRegistry::Register<CanvasGroup>();
    ComponentRegistry::Register<RectMask2D>();
    ComponentRegistry::Register<GraphicRaycaster>();
    ComponentRegistry::Register<Image>();
    ComponentRegistry::Register<Text>();
    ComponentRegistry::Register<Button>();
    ComponentRegistry::Register<ScrollRect>();
    ComponentRegistry::Register<VerticalLayoutGroup>();
    // LayoutElement has no include named after it above; its declaration arrives through one of
    // the other headers, so removing an include that looks redundant can break this line.
    ComponentRegistry::Register<LayoutElement>();
    ComponentRegistry::Register<ContentSizeFitter>();
    ComponentRegistry::Register<Camera>();
    ComponentRegistry::Register<BoxCollider>();
}

}  // namespace eng
