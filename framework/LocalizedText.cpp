#include "framework/LocalizedText.h"

#include "framework/TextCatalog.h"

#include "platform/ui/Text.h"

namespace fw
{

void LocalizedText::Apply()
{
    eng::Text* t = GetComponent<eng::Text>();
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

void SetLocalized(eng::Text* text, std::string key, std::vector<std::string> args)
{
    if (!text)
        return;
    LocalizedText* l = Binding(text);
    l->m_key = std::move(key);
    l->m_args = std::move(args);
    l->m_count.reset();
    l->m_plain = false;
    l->Apply();
}

void SetLocalizedPlain(eng::Text* text, std::string key, std::vector<std::string> args)
{
    if (!text)
        return;
    LocalizedText* l = Binding(text);
    l->m_key = std::move(key);
    l->m_args = std::move(args);
    l->m_count.reset();
    l->m_plain = true;
    l->Apply();
}

void SetLocalizedPlural(eng::Text* text, std::string key, long long count, std::vector<std::string> args)
{
    if (!text)
        return;
    LocalizedText* l = Binding(text);
    l->m_key = std::move(key);
    l->m_args = std::move(args);
    l->m_count = count;
    l->m_plain = false;
    l->Apply();
}

void SetVerbatim(eng::Text* text, std::string value)
{
    if (!text)
        return;
    if (LocalizedText* l = text->GetComponent<LocalizedText>())
        l->m_key.clear();
    text->SetText(std::move(value));
}

} // namespace fw
