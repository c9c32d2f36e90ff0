// The UI event system: each frame it reads the touch list, finds the control under each touch
// (through the raycasters, or a picker that decides instead), and sends pointer down / up /
// click and drag events to the handlers. It keeps the selected object: the control a touch last
// went down on, cleared by a touch that goes down on anything else. Game code asks it whether a
// touch belongs to the UI before treating the touch as a swipe.
//
// Hits are ordered: raycasters of a higher sort-order priority first (screen canvases: drawn
// later), then higher render order, then the canvas's higher sorting layer and order, then
// greater drawing depth, then nearer, then the order found.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/EventData.h"

#include <functional>
#include <map>
#include <vector>

namespace eng
{

struct Touch;

class EventSystem final : public Component
{
  public:
    using Picker = std::function<GameObject*(Vector2 screen)>;

    // The event system that handles touches: the one enabled last. Null when there is none.
    static EventSystem* current();

    // Pixels a finger must move before a drag starts (a press that drags is no click).
    float pixelDragThreshold = 10;

    GameObject* currentSelectedGameObject() const;
    void SetSelectedGameObject(GameObject* go);
    // Whether the touch of that finger (still down, or lifted this frame) went down on a UI
    // graphic that takes touches. fingerId -1 asks about any finger.
    bool IsPointerOverUI(int fingerId = -1) const;
    // What that finger's touch is over now, and what it pressed; null when nothing or no touch.
    GameObject* objectUnderPointer(int fingerId) const;
    GameObject* pressedObject(int fingerId) const;

    // A picker, when set, decides what a touch hits instead of the raycasters.
    void SetPicker(Picker p) { m_picker = std::move(p); }
    void ClearPicker() { m_picker = nullptr; }
    bool hasPicker() const { return static_cast<bool>(m_picker); }

    // Every hit of the raycasters at that point, best first.
    void RaycastAll(const PointerEventData& e, std::vector<RaycastResult>& out) const;
    // The winning hit at a screen point (the picker's when set).
    GameObject* Pick(Vector2 screen) const;

    // One frame of touch handling; UiSystem::Update calls it for the current event system.
    void Process();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Press(PointerEventData& e);
    void Drag(PointerEventData& e);
    void Release(PointerEventData& e, bool completed);
    RaycastResult Hit(const PointerEventData& e) const;
    const EventSystem* active() const;

    Ref<GameObject> m_selected;
    std::map<int, PointerEventData> m_pointers;
    std::map<int, bool> m_overUI;         // fingers down now: went down on the UI
    std::map<int, bool> m_overUIReleased; // fingers lifted this frame
    Picker m_picker;
    mutable std::vector<RaycastResult> m_scratch;
};

} // namespace eng
