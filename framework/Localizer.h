// The game's table of display texts by tag ("MB_YES" -> "Yes"). One object named
// "theLocalizer" holds it for the whole run; the first one made loads the English menu texts
// ("Text/Eng/Menu") and any later one removes itself. A text file that does not parse is
// reported in the log with its file and line and leaves the table as it was; an unknown tag
// reads as "".
// The texts of every page come from the text catalogue (framework/TextCatalog.h); the
// localiser's table also takes the chosen language's tags over the English ones.
#pragma once

#include "framework/GameContext.h"
#include "framework/TagFile.h"

#include "platform/core/Component.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fw
{

// A text read deferred: it waits for FlushDeferred before it goes into the table.
struct DeferredText
{
    std::string m_tag;
    std::string m_text;
};

class Localizer final : public eng::Component
{
  public:
    static constexpr const char* kMenuTexts = "Text/Eng/Menu";

    // The one localiser, or null before it is made.
    static Localizer* Find() { return fw::Game::FindCurrent<Localizer>(); }
    // Makes the object "theLocalizer" with its localiser unless there is one.
    static void Initialize();

    // Reads a tag text resource and takes every line directly inside its root section: the
    // line's name is the tag, its first argument the text ("" without one). Deferred texts go to
    // the deferred list instead of the table, until FlushDeferred. True when at least one line was
    // taken; false (and a log line naming the file and line) when the text does not parse.
    bool Add(std::string_view fileName, bool deferred = false);
    // The same for a text in memory; `source` names it in the log.
    bool AddFromData(std::string_view data, std::string_view source, bool deferred = false);
    // Stores a text, replacing an older one; "\n" written as backslash and n becomes a line break.
    void AddText(const std::string& tag, std::string_view text);
    // Moves the deferred texts into the table, in the order they were read.
    void FlushDeferred();
    // The text of a tag, or "" when the tag is unknown.
    std::string GetText(std::string_view tag) const;

    // Why the last Add failed, if it did.
    const std::optional<TagError>& lastError() const { return m_lastError; }

    // Every text by its tag.
    const std::map<std::string, std::string, std::less<>>& texts() const { return m_textsByTag; }
    // The texts read deferred and not flushed yet, in the order they were read.
    const std::vector<DeferredText>& deferredTexts() const { return m_deferred; }

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    bool Take(const TagFile& file, bool deferred);
    void Update() override;
    // Lays the current language's tags over the English ones.
    void TakeLanguage();
    unsigned m_language = ~0u;

    std::map<std::string, std::string, std::less<>> m_textsByTag;
    std::vector<DeferredText> m_deferred;

    std::optional<TagError> m_lastError;
};

// The stored setting that picks the language ("en", "ru", "pt-BR"...); empty or "auto" follows
// the system's locale.
inline constexpr const char* kLanguageKey = "language";
// The language the settings (or, without one, the system) ask for.
std::string LanguageSetting();
// Makes the text catalogue read in that language (once at start, and after the setting changed).
void ChooseLanguage();
// Stores a language choice and shows every text in it at once.
void SwitchLanguage(std::string_view code);

} // namespace fw
