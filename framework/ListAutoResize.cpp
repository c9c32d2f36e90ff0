/*
 * Polls the followed list on each update and resizes this background when the computed width
 * changes, so nothing has to report a change in the list.
 */
#include "framework/ListAutoResize.h"

#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace fw
{

void ListAutoResize::SetList(eng::RectTransform* list, float itemSize)
{
    m_holderList = list;
    m_itemSize = itemSize;
}

float ListAutoResize::Width(float listWidth, float minSize, float itemSize, float extra)
{
    // With a minimum of 450 and no extra, a 700 wide list of 100 wide items gives 600, a 500 wide
    // one 450.
    return std::max(minSize, listWidth - itemSize + extra);
}

void ListAutoResize::Awake()
{
    if (!m_rect)
        m_rect = GetComponent<eng::RectTransform>();
}

void ListAutoResize::Update() { Resize(); }

void ListAutoResize::Resize()
{
    eng::RectTransform* own = m_rect.Get();
    const eng::RectTransform* list = m_holderList.Get();
    if (!own || !list)
        return;
    const float w = Width(list->size().x, m_minWidth, m_itemSize, m_extra);
    if (own->size().x != w)
        own->SetSizeWithCurrentAnchors(eng::RectTransform::Axis::Horizontal, w);
}

} // namespace fw
