/*
 * Moves a text to its target's world position once a frame, in the late update.
 */
#include "content/WorldLabel.h"

#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game
{

void WorldLabel::Follow(eng::Transform* target, eng::Text* text)
{
    m_target = target;
    m_text = text;
}

void WorldLabel::LateUpdate()
{
    eng::Transform* target = m_target.Get();
    eng::Text* text = m_text.Get();
    if (!text)
        return;
    // A destroyed target counts as hidden, so its label goes too instead of staying behind.
    const bool show = target && target->gameObject()->activeInHierarchy();
    text->SetEnabled(show);
    if (show)
        text->rectTransform()->PlaceAtWorldPoint(target->position());
}

} // namespace game
