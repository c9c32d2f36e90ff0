/*
 * Builds UI objects in code: each helper creates a GameObject under the given parent, adds a
 * RectTransform before any other component, and returns a component rather than the object. A
 * canvas also gets its sorting order, scaler and raycaster here.
 */
#include "platform/ui/UiFactory.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Raycaster.h"
#include "platform/ui/RectTransform.h"

namespace eng
{

Canvas* CreateCanvas(const std::string& name, int sortingOrder, Transform* parent)
{
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<RectTransform>();
    auto* canvas = go->AddComponent<Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    go->AddComponent<CanvasScaler>();
    go->AddComponent<GraphicRaycaster>();
    return canvas;
}

RectTransform* CreateUiObject(const std::string& name, Transform* parent)
{
    GameObject* go = GameObject::Create(name, parent);
    return go->AddComponent<RectTransform>();
}

// Builds on the shorter overload, then applies all five layout values in one Set call once the
// object has its parent.
RectTransform* CreateUiObject(const std::string& name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax,
                              Vector2 pivot, Vector2 anchoredPosition, Vector2 sizeDelta)
{
    RectTransform* rt = CreateUiObject(name, parent);
    rt->Set(anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta);
    return rt;
}

} // namespace eng
