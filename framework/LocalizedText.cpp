/*
 * Keeps a widget's text in step with the language through a component attached beside it. The Set
 * functions find or add that component and bind it, which writes the text at once. After that,
 * enabling and each update compare the catalogue's version with the one last written, and rewrite
 * only when they differ.
 */
#include "framework/LocalizedText.h"

#include "framework/TextCatalog.h"

#include "platform/ui/Text.h"

namespace fw
{

void LocalizedText::Apply()
{
    eng::Text* t = GetComponent<eng::Text>();
    // Recorded before the early return, so a component without a key or a widget does not run
    // Apply again on every frame.
    m_shownVersion = TextCatalog::Get().version();
    if (!t || m_key.empty())
        return;
    std::string shown = m_count ? TrPlural(m_key, *m_count, m_args) : Tr(m_key, m_args);
    if (m_plain)
        t->SetPlainText(std::move(shown));
    else
        t->SetText(std::move(shown));
}

void LocalizedText::Refresh()
{
    if (m_shownVersion != TextCatalog::Get().version())
        Apply();
}

namespace
{
LocalizedText* Binding(eng::Text* text)
{
    LocalizedText* l = text->GetComponent<LocalizedText>();
    return l ? l : text->gameObject()->AddComponent<LocalizedText>();
}
} // namespace

void LocalizedText::Bind(std::string key, std::vector<std::string> args, std::optional<long long> count, bool plain)
{
    m_key = std::move(key);
    m_args = std::move(args);
    m_count = count;
    m_plain = plain;
    Apply();
}

void SetLocalized(eng::Text* text, std::string key, std::vector<std::string> args)
{
    if (!text)
        return;
    Binding(text)->Bind(std::move(key), std::move(args), std::nullopt, false);
}

void SetLocalizedPlain(eng::Text* text, std::string key, std::vector<std::string> args)
{
    if (!text)
        return;
    Binding(text)->Bind(std::move(key), std::move(args), std::nullopt, true);
}

void SetLocalizedPlural(eng::Text* text, std::string key, long long count, std::vector<std::string> args)
{
    if (!text)
        return;
    Binding(text)->Bind(std::move(key), std::move(args), count, false);
}

void SetVerbatim(eng::Text* text, std::string value)
{
    if (!text)
        return;
    // The key goes first, or the next language change would overwrite the value; the component
    // stays and can be bound again.
    if (LocalizedText* l = text->GetComponent<LocalizedText>())
        l->Unbind();
    text->SetText(std::move(value));
}

} // namespace fw
