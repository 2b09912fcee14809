#pragma once
// Registers every interface component type under its template name ("RectTransform",
// "Canvas", "CanvasScaler", "Image", "Text", "Button", "ScrollRect", "VerticalLayoutGroup",
// "LayoutElement", "ContentSizeFitter", "RectMask2D", "CanvasGroup", "GraphicRaycaster"), the
// Camera and the BoxCollider. Called once at start-up; repeating it is harmless.
namespace eng {

void RegisterUiComponents();

}  // namespace eng
