/*
 * Animates one popup through two timers: a delay during which the text stays hidden, then about a
 * second of rising and fading. ShowText resets both and activates the object, Update advances
 * them, and the object deactivates itself at the end, so it can be shown again.
 */
#include "gameplay/FloatingText.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace game
{

const eng::Text* FloatingText::text() const { return m_text.Get(); }
const eng::GameObject* FloatingText::textObject() const { return m_textObject.Get(); }

bool FloatingText::OnValidate()
{
    m_text = gameObject()->GetComponentInChildren<eng::Text>(true);
    m_textObject = m_text ? m_text->gameObject() : nullptr;
    return m_text.Get() != nullptr;
}

void FloatingText::Awake()
{
    m_originalPosition = transform()->position();
    if (!m_text)
        OnValidate();
}

void FloatingText::ShowText(eng::Vector3 pos, const std::string& text, eng::Color c, float speed, float delay)
{
    gameObject()->SetActive(true);
    m_delayTimer = delay;
    transform()->SetPosition(pos);
    m_color = c;
    if (eng::Text* t = m_text.Get())
    {
        t->SetText(text);
        t->color = c;
        m_textObject = t->gameObject();
    }
    m_stateTimer = 0;
    m_speed = speed;
    // An earlier target is dropped here, so Follow has to be called after ShowText and not before
    // it.
    m_follow = nullptr;
    // A text on the popup's own object cannot hide without stopping the popup.
    if (eng::GameObject* obj = m_textObject.Get(); obj && obj != gameObject())
        obj->SetActive(false);
}

void FloatingText::ShowText(const std::string& text, eng::Color c, float speed, float delay)
{
    ShowText(m_originalPosition, text, c, speed, delay);
    // Undoes the hiding done by the other overload, so the text is visible even while a delay
    // holds back its rise.
    if (eng::GameObject* obj = m_textObject.Get())
        obj->SetActive(true);
}

void FloatingText::Follow(eng::Transform* target)
{
    m_follow = target;
    // The offset comes from the present position, so the popup does not jump when it starts to
    // follow.
    if (target)
        m_followOffset = transform()->position() - target->position();
}

void FloatingText::Update()
{
    const float dt = eng::Time::deltaTime();
    // A negative delay, such as the pool's -1, lets the text appear on the first update.
    m_delayTimer -= dt;
    if (m_delayTimer > 0)
    {
        if (eng::Transform* target = m_follow.Get())
            transform()->SetPosition(target->position() + m_followOffset);
        return;
    }
    if (eng::GameObject* obj = m_textObject.Get(); obj && !obj->activeSelf())
        obj->SetActive(true);
    m_stateTimer += dt;
    // At 0.25 seconds the product is 1.5 and clamps to 1; at 0.75 it is 0.5. This value replaces
    // the alpha of the colour passed to ShowText.
    const float alpha = std::clamp((1 - m_stateTimer) * 2, 0.0f, 1.0f) - dt;
    if (eng::Text* t = m_text.Get())
        t->color = {m_color.r, m_color.g, m_color.b, std::max(alpha, 0.0f)};
    // Scaling by alpha slows the climb as the text fades. Over its whole life it rises roughly 1.9
    // times m_speed.
    const eng::Vector3 rise{0, m_speed * dt * alpha * 2.5f, 0};
    if (eng::Transform* target = m_follow.Get())
    {
        // The climb is stored in the offset, since the position is rebuilt from the target each
        // frame and would lose it.
        m_followOffset = m_followOffset + rise;
        transform()->SetPosition(target->position() + m_followOffset);
    }
    else
        transform()->SetPosition(transform()->position() + rise);
    if (alpha <= 0)
        gameObject()->SetActive(false);
}

} // namespace game
