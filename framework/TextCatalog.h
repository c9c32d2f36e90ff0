// Every text a player reads, by key, in the player's language. The texts of a language are a
// tag text resource, "Text/<folder>/Menu" (English in "Text/Eng/Menu"), one line per key:
//
//   Menu
//   {
//       HOME_LEVEL        "LEVEL {0}"               // {0}, {1}: arguments by position
//       LEVELS_LEFT-one   "({0} left)"              // a plural form: KEY-one, KEY-few, KEY-many,
//       LEVELS_LEFT-other "({0} left)"              //   KEY-other, chosen by the language's rules
//   }
//
// A key missing from a language reads in English, and one missing from English reads as the
// key itself. A language whose file does not parse is reported in the log and reads in English;
// nothing here ever throws. The catalogue lives for the process and needs no scene object.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fw
{

struct LanguageInfo
{
    const char* code;       // "en", "pt-BR", "zh-Hans": the stored setting's value
    const char* folder;     // below Text/: "Eng", "Por"
    const char* nativeName; // how the language names itself on the settings page
};

// The languages the game ships, English first.
const std::vector<LanguageInfo>& Languages();
const LanguageInfo* FindLanguage(std::string_view code);

// The shipped language for a locale name or a language code: "ru_RU.UTF-8" -> "ru",
// "pt_PT" -> "pt-BR", "zh_TW" -> "zh-Hans" (the nearest written Chinese shipped), "de-AT" ->
// "de", "C" / "POSIX" / an unknown language -> "" (no match).
std::string MatchLanguage(std::string_view locale);
// The desktop's language from LC_ALL, then LC_MESSAGES, then LANG (the first one set and not
// empty decides, as the C library does); English when it names no shipped language.
using EnvironmentReader = const char* (*)(const char*);
std::string SystemLanguage(EnvironmentReader getenvFunction = nullptr);

enum class PluralCategory
{
    One,
    Few,
    Many,
    Other,
};
const char* PluralSuffix(PluralCategory c); // "one", "few", "many", "other"
// The plural form a language uses for a whole count.
PluralCategory PluralFor(std::string_view language, long long n);

// Replaces {0}, {1}, ... with the arguments at those positions; "{{" and "}}" give braces. A
// placeholder without its argument, or a brace that opens no placeholder, stays as written.
std::string FormatText(std::string_view pattern, const std::vector<std::string>& args);

// An argument that is itself a text, looked up when the text is formatted (so it changes with
// the language): KeyArg("MODE_CLASSIC").
std::string KeyArg(std::string_view key);

class TextCatalog
{
  public:
    // The running game's texts.
    static TextCatalog& Get();

    // Parses a language's text into a table; the error (source and line) when it is malformed.
    static std::optional<std::string> Parse(std::string_view data, std::string_view source,
                                            std::map<std::string, std::string, std::less<>>& out);

    // Switches to a shipped language ("" or an unknown code: English), reading its resource;
    // every switch counts up version() so shown texts can follow. False when the language's file
    // is missing or malformed (logged; its texts then read in English).
    bool SetLanguage(std::string_view code);
    // The same from texts in memory (tests): `english` replaces the English table when given
    // (until the next SetLanguage, which reads the shipped English again).
    bool SetLanguageFromData(std::string_view code, std::optional<std::string_view> english, std::string_view data);
    const std::string& language() const { return m_language; }
    unsigned version() const { return m_version; }

    // The text of a key: the language's, else English, else the key.
    std::string Text(std::string_view key) const;
    // The text with its arguments put in.
    std::string Format(std::string_view key, const std::vector<std::string>& args) const;
    // The plural form for `count` (which is argument {0}; `args` follow as {1}, {2}, ...).
    std::string Plural(std::string_view key, long long count, const std::vector<std::string>& args = {}) const;
    // Whether the language or English has the key (plural keys: any of its forms).
    bool Has(std::string_view key) const;

    // Problems met while reading texts (a malformed file, a missing file), newest last.
    const std::vector<std::string>& problems() const { return m_problems; }
    // Every key of a table: the English one, or the current language's own.
    std::vector<std::string> Keys(bool english) const;

  private:
    friend class Game; // one per running game
    TextCatalog();
    using Table = std::map<std::string, std::string, std::less<>>;
    const std::string* Find(std::string_view key) const;
    const std::string* FindPlural(std::string_view key, long long count) const;
    void Problem(std::string message);
    bool LoadEnglish();

    Table m_english, m_current;
    bool m_englishLoaded = false, m_englishFromData = false;
    std::string m_language = "en";
    unsigned m_version = 0;
    std::vector<std::string> m_problems;
};

// Shorthands over the catalogue.
std::string Tr(std::string_view key);
std::string Tr(std::string_view key, const std::vector<std::string>& args);
std::string TrPlural(std::string_view key, long long count, const std::vector<std::string>& args = {});

} // namespace fw
