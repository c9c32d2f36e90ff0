// A sideways list that goes round: its items (marked CircularScrollItem, each with a SnapItem)
// sit one `m_spacing` apart, and after the last comes the first again. It is dragged with a
// finger, flicked, turned with a mouse wheel or stepped from code, and always comes to rest
// with one item at its centre: the current item, drawn full size while its neighbours are
// drawn smaller.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/UiEvent.h"

#include <vector>

namespace eng
{
class RectTransform;
class UiImage;
} // namespace eng

namespace game
{

class SnapItem;

class CircularScrollList final : public eng::Component,
                                 public eng::IInitializePotentialDragHandler,
                                 public eng::IBeginDragHandler,
                                 public eng::IDragHandler,
                                 public eng::IEndDragHandler,
                                 public eng::IScrollHandler
{
  public:
    // Told the new current item's index when another item comes to the centre.
    eng::UiEvent<int> onCurrentChanged;

    // The holder of the items (the viewport is this object's rectangle).
    void SetContent(eng::RectTransform* content);
    // List units between two items' centres.
    void SetSpacing(float spacing) { m_spacing = spacing; }
    // The next dot under the list, one per item: the current item's dot is lit.
    void AddDot(eng::UiImage* dot);
    // Collects the marked children of the content again, in child order.
    void GatherItems();
    int ItemCount() const { return static_cast<int>(m_items.size()); }
    // The item at the centre, or at the place the list is settling on; -1 without items.
    int Current() const;
    // Glides (or jumps) so that item `index` comes to the centre, the short way round.
    void SnapTo(int index, bool instantly = false);
    // The next item (+1) or the one before (-1).
    void Step(int direction);
    // Where the list is: item units, fractional while it moves.
    float Position() const { return m_pos; }
    // x wrapped into [-n/2, n/2): an item's distance from the centre, in items.
    static float Wrap(float x, int n);

    void OnInitializePotentialDrag(eng::PointerEventData& e) override;
    void OnBeginDrag(eng::PointerEventData& e) override;
    void OnDrag(eng::PointerEventData& e) override;
    void OnEndDrag(eng::PointerEventData& e) override;
    void OnScroll(eng::PointerEventData& e) override;

  protected:
    void Awake() override;
    void LateUpdate() override;

  private:
    bool LocalX(eng::Vector2 screen, float& x) const;

    float m_spacing = 1080;     // list units between two items' centres
    float m_smoothTime = 0.16f; // seconds to settle on an item
    float m_sideScale = 0.86f;  // the size of an item one place away from the centre
    std::vector<eng::Ref<eng::UiImage>> m_dots;
    eng::Color m_dotOn = eng::Color::White(), m_dotOff = {1, 1, 1, 0.4f};
    void Layout();
    int IndexAt(float pos) const;

    eng::Ref<eng::RectTransform> m_content;
    std::vector<eng::Ref<SnapItem>> m_items;
    float m_pos = 0, m_target = 0, m_speed = 0;
    bool m_dragging = false;
    float m_dragStartX = 0, m_dragStartPos = 0;
    float m_dragVelocity = 0; // items per second while dragging
    float m_lastDragX = 0;
    int m_current = -1;
};

} // namespace game
