/*
 * Picks the game's language and fills a table of texts by tag. The choice runs from the stored
 * setting, or the system's language, into the text catalogue, whose version number tells the
 * localiser's update that other tags must be laid over the table. Files and in-memory data take
 * the same path: parse, then store each root line at once or put it on the deferred list.
 */
#include "framework/Localizer.h"

#include "framework/GameContext.h"
#include "framework/TagLine.h"
#include "framework/TextCatalog.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/io/Settings.h"
#include "platform/ui/Font.h"

namespace fw
{

void Localizer::Initialize()
{
    // Comes before the object is made, because Awake reads the catalogue's language to pick the
    // second tag file.
    ChooseLanguage();
    if (Find())
        return;
    eng::GameObject::Create("theLocalizer")->AddComponent<Localizer>();
}

void Localizer::Awake()
{
    if (Find() && Find() != this)
    {
        eng::Destroy(gameObject());
        // Leaves before Put, so the first localiser stays the registered one.
        return;
    }
    fw::Game::Current().Put(this);
    eng::DontDestroyOnLoad(gameObject());
    // English goes in first, so at start a tag the chosen language lacks still has a text.
    Add(kMenuTexts, false);
    TakeLanguage();
}

void Localizer::Update()
{
    if (m_language != TextCatalog::Get().version())
        TakeLanguage();
}

void Localizer::TakeLanguage()
{
    TextCatalog& c = TextCatalog::Get();
    // Noted before the file is read, so a missing or broken one is not tried again on every frame.
    m_language = c.version();
    const LanguageInfo* info = FindLanguage(c.language());
    if (!info || std::string_view(info->folder) == "Eng")
        return;
    // The tags of the language over the English ones; a broken file leaves the English.
    Add(std::string("Text/") + info->folder + "/Menu", false);
}

std::string LanguageSetting()
{
    std::string chosen = eng::Settings::Get().GetString(kLanguageKey);
    if (chosen.empty() || chosen == "auto")
        return SystemLanguage();
    const std::string match = MatchLanguage(chosen);
    if (match.empty())
    {
        eng::LogError("texts: the language setting \"" + chosen + "\" names no language of the game; " +
                      "the system's is used");
        return SystemLanguage();
    }
    return match;
}

void ChooseLanguage()
{
    const std::string code = LanguageSetting();
    TextCatalog& c = TextCatalog::Get();
    // An unchanged language is not set again, except while the version is still 0.
    if (c.version() == 0 || c.language() != code)
        c.SetLanguage(code);
    // Han characters in the Japanese way for Japanese, else in the simplified Chinese way.
    if (const auto& font = eng::Font::Default())
        font->PreferFallback(c.language() == "ja" ? eng::Font::kJapaneseFallback : eng::Font::kChineseFallback);
}

void SwitchLanguage(std::string_view code)
{
    // Must be stored first: ChooseLanguage reads the code back from the settings.
    eng::Settings::Get().SetString(kLanguageKey, code);
    ChooseLanguage();
}

void Localizer::OnDestroy() { fw::Game::Leave(this); }

bool Localizer::Add(std::string_view fileName, bool deferred)
{
    TagFile file;
    // Assigned on success too, which clears the error of an earlier load.
    m_lastError = file.ResourceLoad(fileName);
    if (m_lastError)
    {
        eng::LogError("Localizer: " + m_lastError->ToString());
        return false;
    }
    return Take(file, deferred);
}

bool Localizer::AddFromData(std::string_view data, std::string_view source, bool deferred)
{
    TagFile file;
    m_lastError = file.LoadFromData(data, source);
    if (m_lastError)
    {
        eng::LogError("Localizer: " + m_lastError->ToString());
        return false;
    }
    return Take(file, deferred);
}

bool Localizer::Take(const TagFile& file, bool deferred)
{
    bool any = false;
    for (const TagLine* line : file.m_root.m_lines)
    {
        std::string text;
        line->GetArgString(0, text);
        if (deferred)
            m_deferred.push_back({line->m_name, std::move(text)});
        else
            AddText(line->m_name, text);
        any = true;
    }
    return any;
}

void Localizer::AddText(const std::string& tag, std::string_view raw)
{
    std::string text;
    text.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i)
    {
        // Only a backslash followed by n is turned: a, backslash, n, b becomes a, line break, b.
        // Any other backslash stays, including one that ends the text.
        if (raw[i] == '\\' && i + 1 < raw.size() && raw[i + 1] == 'n')
        {
            text += '\n';
            ++i;
        }
        else
            text += raw[i];
    }
    m_textsByTag[tag] = std::move(text);
}

void Localizer::FlushDeferred()
{
    std::vector<DeferredText> list = std::move(m_deferred);
    m_deferred.clear();
    // Deferred texts are still raw, so their line breaks are turned here; of two with the same tag
    // the later wins.
    for (const DeferredText& t : list)
        AddText(t.m_tag, t.m_text);
}

std::string Localizer::GetText(std::string_view tag) const
{
    const auto it = m_textsByTag.find(tag);
    return it == m_textsByTag.end() ? std::string() : it->second;
}

} // namespace fw
