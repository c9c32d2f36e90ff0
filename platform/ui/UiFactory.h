// Shorthands for building UI trees in code: a screen canvas ready to draw and take touches, and
// plain UI objects placed by anchors.
#pragma once

#include "platform/core/Math.h"

#include <string>

namespace eng
{

class Canvas;
class RectTransform;
class Transform;

// A root screen-space canvas with a CanvasScaler (1080 x 1920 reference) and a GraphicRaycaster.
Canvas* CreateCanvas(const std::string& name, int sortingOrder = 0, Transform* parent = nullptr);

// A UI object under parent, centred, 100 x 100.
RectTransform* CreateUiObject(const std::string& name, Transform* parent);
// A UI object placed by anchors, pivot, anchored position and size delta.
RectTransform* CreateUiObject(const std::string& name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax,
                              Vector2 pivot, Vector2 anchoredPosition, Vector2 sizeDelta);

} // namespace eng
