/*
 * Picks the object's text widgets once, in validation, and sends every read and write through one
 * choice of target. Until OnValidate has found a widget, reads give their fallbacks and writes do
 * nothing.
 */
#include "framework/TextSetter.h"

#include "platform/core/GameObject.h"

namespace fw
{

bool TextSetter::OnValidate()
{
    // Cleared first, so that validating again does not keep an earlier pick.
    m_plainText = nullptr;
    m_richText = nullptr;
    for (eng::Text* t : gameObject()->GetComponents<eng::Text>())
    {
        eng::Ref<eng::Text>& slot = t->supportRichText ? m_richText : m_plainText;
        // The first widget of each kind wins.
        if (!slot)
            slot = t;
    }
    return true;
}

eng::Text* TextSetter::Target() const
{
    if (eng::Text* t = m_plainText.Get())
        return t;
    return m_richText.Get();
}

std::optional<std::string> TextSetter::text() const
{
    if (const eng::Text* t = Target())
        return t->text();
    return std::nullopt;
}

void TextSetter::SetText(std::string s)
{
    if (eng::Text* t = Target())
        t->SetText(std::move(s));
}

eng::Color TextSetter::GetColor() const
{
    const eng::Text* t = Target();
    return t ? t->color : eng::Color::White();
}

void TextSetter::SetColor(eng::Color c)
{
    if (eng::Text* t = Target())
        t->color = c;
}

} // namespace fw
