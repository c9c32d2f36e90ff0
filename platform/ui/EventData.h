// What the event system knows about a touch: where it is, what it hit, what it pressed and
// drags; and one hit record of a raycast.
#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace eng
{

class BaseRaycaster;

struct RaycastResult
{
    Ref<GameObject> gameObject;
    BaseRaycaster* module = nullptr; // the raycaster that found it (valid during the frame)
    float distance = 0;
    int index = 0;        // order in which it was found
    int depth = 0;        // drawing depth in its canvas (larger is on top)
    int sortingLayer = 0; // its canvas's layer in the drawing order
    int sortingOrder = 0; // its canvas's sorting order
    Vector2 screenPosition;

    GameObject* object() const { return gameObject.Get(); }
    bool isValid() const { return object() != nullptr; }
};

struct PointerEventData
{
    int pointerId = -1;    // the finger id
    Vector2 position;      // pixels from the bottom-left
    Vector2 delta;         // since the previous frame
    Vector2 pressPosition; // where the finger went down
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Ref<GameObject> pointerPress;    // what takes the press and the click
    Ref<GameObject> rawPointerPress; // what the finger went down on
    Ref<GameObject> pointerDrag;     // what takes the drag
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    Vector2 scrollDelta; // wheel notches of a scroll event
};

} // namespace eng
