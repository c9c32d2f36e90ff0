// A background that grows with the list it holds: every frame its width becomes the list's
// width less one item plus an extra margin, and never less than a minimum.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace eng
{
class RectTransform;
}

namespace fw
{

class ListAutoResize final : public eng::Component
{
  public:
    // The list it follows, and the width each of its items takes.
    void SetList(eng::RectTransform* list, float itemSize);
    static float Width(float listWidth, float minSize, float itemSize, float extra);
    void Resize();

  protected:
    void Awake() override;
    void Update() override;

  private:
    eng::Ref<eng::RectTransform> m_holderList; // the list
    eng::Ref<eng::RectTransform> m_rect;       // this background (its own rectangle by default)
    float m_minWidth = 450;
    float m_itemSize = 0;
    float m_extra = 0;
};

} // namespace fw
