/*
 * Looks up the game's texts by key in the chosen language, falls back to English and then to the
 * key itself, and fills in arguments and plural forms. SetLanguage reads tag files into two
 * tables, m_english and m_current, and the lookups try m_current first. English is loaded on first
 * need, so texts work before a language is set. Load errors are logged and kept in a short list
 * instead of stopping the game. Tr and TrPlural are shortcuts to the current game's catalogue.
 */
#include "framework/TextCatalog.h"

#include "framework/GameContext.h"

#include "framework/TagFile.h"
#include "framework/TagLine.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace fw
{

namespace
{
// First character of an argument made by KeyArg; FormatText takes the rest of such an argument as
// a key to look up.
constexpr char kKeyArgMark = '\x1b';

std::string Lower(std::string_view s)
{
    std::string r(s);
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which bytes of UTF-8 text can be where char is signed.
    for (char& c : r)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

// "\n" written as backslash and n becomes a line break.
std::string Unescape(std::string_view s)
{
    std::string text;
    text.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i)
    {
        // Just this pair is replaced. A backslash before another character, or at the very end, is
        // copied as it is.
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n')
        {
            text += '\n';
            ++i;
        }
        else
            text += s[i];
    }
    return text;
}
} // namespace

// English must stay first, because SetLanguage falls back to the front entry. The folder is the
// part of the resource path between "Text/" and "/Menu". The list is static, so pointers from
// FindLanguage stay valid.
const std::vector<LanguageInfo>& Languages()
{
    static const std::vector<LanguageInfo> list{
        {"en", "Eng", "English"},  {"es", "Spa", "Español"},          {"pt-BR", "Por", "Português (Brasil)"},
        {"fr", "Fre", "Français"}, {"de", "Ger", "Deutsch"},          {"ru", "Rus", "Русский"},
        {"tr", "Tur", "Türkçe"},   {"id", "Ind", "Bahasa Indonesia"}, {"ja", "Jpn", "日本語"},
        {"ko", "Kor", "한국어"},   {"zh-Hans", "Chs", "简体中文"},
    };
    return list;
}

// Compares whole codes without regard to case: "PT-br" finds "pt-BR", but plain "pt" finds
// nothing.
const LanguageInfo* FindLanguage(std::string_view code)
{
    for (const LanguageInfo& l : Languages())
        if (Lower(l.code) == Lower(code))
            return &l;
    return nullptr;
}

// Tries the whole name first, then the language without its region. "es_MX.UTF-8" becomes "es-mx",
// which is not listed, and then "es", which is. An empty result means no shipped language fits.
std::string MatchLanguage(std::string_view locale)
{
    // "de_AT.UTF-8@euro" -> language "de", region "at"
    const size_t end = locale.find_first_of(".@");
    std::string name = Lower(locale.substr(0, end));
    std::replace(name.begin(), name.end(), '_', '-');
    // Returns the code as the list spells it, so "pt_BR" gives "pt-BR" and not the lowered name.
    if (const LanguageInfo* exact = FindLanguage(name))
        return exact->code;
    const std::string language = name.substr(0, name.find('-'));
    if (language.empty() || language == "c" || language == "posix")
        return {};
    // Portuguese of every region reads the Brazilian texts; Chinese of every script and region
    // the simplified ones (the only Chinese shipped), Norwegian Bokmål and such find nothing.
    if (language == "pt")
        return "pt-BR";
    if (language == "zh")
        return "zh-Hans";
    if (const LanguageInfo* l = FindLanguage(language))
        return l->code;
    return {};
}

std::string SystemLanguage(EnvironmentReader getenvFunction)
{
    if (!getenvFunction)
        getenvFunction = [](const char* name) -> const char* { return std::getenv(name); };
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    {
        const char* v = getenvFunction(name);
        if (v && *v)
        {
            // The first variable that is set and not empty decides, even when it matches nothing:
            // LC_ALL=C gives "en" although LANG may be de_DE.
            const std::string match = MatchLanguage(v);
            return match.empty() ? "en" : match;
        }
    }
    return "en";
}

// These words are the ends of plural keys, as in "key-few", so changing one means renaming keys in
// the text files.
const char* PluralSuffix(PluralCategory c)
{
    switch (c)
    {
    case PluralCategory::One:
        return "one";
    case PluralCategory::Few:
        return "few";
    case PluralCategory::Many:
        return "many";
    case PluralCategory::Other:
        break;
    }
    return "other";
}

PluralCategory PluralFor(std::string_view language, long long n)
{
    const std::string code = Lower(language);
    // Negating as unsigned keeps the lowest long long from overflowing; -1 is then treated like 1.
    const unsigned long long a = n < 0 ? 0ull - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
    if (code == "ru")
    {
        // The last digit picks the form, except that 11 to 14 take Many: 1 and 21 are One, 3 and
        // 22 are Few, while 0, 5, 11 and 12 are Many.
        const unsigned long long d = a % 10, h = a % 100;
        if (d == 1 && h != 11)
            return PluralCategory::One;
        if (d >= 2 && d <= 4 && (h < 12 || h > 14))
            return PluralCategory::Few;
        return PluralCategory::Many;
    }
    if (code == "id" || code == "ja" || code == "ko" || code == "zh-hans")
        return PluralCategory::Other;
    // French and Brazilian Portuguese count 0 as singular too.
    if (code == "fr" || code == "pt-br")
        return a <= 1 ? PluralCategory::One : PluralCategory::Other;
    return a == 1 ? PluralCategory::One : PluralCategory::Other;
}

// Replaces {0}, {1} and so on with the arguments and turns doubled braces into single ones, so
// "{{0}}" gives "{0}". Inserted arguments are not scanned again, so braces inside them stay as
// they are.
std::string FormatText(std::string_view pattern, const std::vector<std::string>& args)
{
    std::string out;
    out.reserve(pattern.size() + 16);
    for (size_t i = 0; i < pattern.size(); ++i)
    {
        const char c = pattern[i];
        if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c)
        {
            out += c;
            ++i;
            continue;
        }
        if (c == '{')
        {
            size_t j = i + 1;
            size_t index = 0;
            // Reads at most three digits, which also keeps the index from overflowing.
            while (j < pattern.size() && j - i <= 3 && std::isdigit(static_cast<unsigned char>(pattern[j])))
                index = index * 10 + static_cast<size_t>(pattern[j++] - '0');
            // When the number is missing, too long, unclosed or beyond the arguments, the brace is
            // copied as plain text: "{5}" with two arguments stays "{5}".
            if (j > i + 1 && j < pattern.size() && pattern[j] == '}' && index < args.size())
            {
                const std::string& a = args[index];
                if (!a.empty() && a[0] == kKeyArgMark)
                    out += TextCatalog::Get().Text(std::string_view(a).substr(1));
                else
                    out += a;
                i = j;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// The key is looked up when the text is formatted, not here, so the argument follows the language
// in use at that moment.
std::string KeyArg(std::string_view key) { return kKeyArgMark + std::string(key); }

TextCatalog& TextCatalog::Get() { return Game::Current().Part<TextCatalog>(); }

TextCatalog::TextCatalog() = default;

// Reads the lines directly in the root section; nested sections are skipped. On a parse error out
// is left untouched. A repeated key keeps its last text, and a line without an argument gives an
// empty one.
std::optional<std::string> TextCatalog::Parse(std::string_view data, std::string_view source, Table& out)
{
    TagFile file;
    if (auto error = file.LoadFromData(data, source))
        return error->ToString();
    for (const TagLine* line : file.m_root.m_lines)
    {
        std::string text;
        line->GetArgString(0, text);
        out[line->m_name] = Unescape(text);
    }
    return std::nullopt;
}

void TextCatalog::Problem(std::string message)
{
    eng::LogError("texts: " + message);
    m_problems.push_back(std::move(message));
    // Keeps the 32 latest messages by dropping the oldest.
    if (m_problems.size() > 32)
        m_problems.erase(m_problems.begin());
}

bool TextCatalog::LoadEnglish()
{
    if (m_englishLoaded)
        return true;
    // Set before reading, so a file that fails is reported once and not read again at each lookup.
    m_englishLoaded = true;
    TagFile file;
    const std::string source = "Text/Eng/Menu";
    if (auto error = file.ResourceLoad(source))
    {
        Problem(error->ToString() + " (texts show their keys)");
        return false;
    }
    for (const TagLine* line : file.m_root.m_lines)
    {
        std::string text;
        line->GetArgString(0, text);
        m_english[line->m_name] = Unescape(text);
    }
    return true;
}

// An empty code means English and is no error. An unknown one also selects English, but is
// recorded as a problem and returns false.
bool TextCatalog::SetLanguage(std::string_view code)
{
    if (m_englishFromData)
    {
        // English given in memory (tests) gives way to the shipped file again.
        m_english.clear();
        m_englishLoaded = m_englishFromData = false;
    }
    LoadEnglish();
    const LanguageInfo* info = FindLanguage(code);
    const bool known = info || code.empty();
    if (!info)
    {
        if (!code.empty())
            Problem("no texts for the language \"" + std::string(code) + "\"; English is shown");
        info = &Languages().front();
    }
    m_language = info->code;
    // Emptied before the new file is read, so if that fails no text of the previous language
    // remains and lookups fall through to English. The version has gone up by then in either case.
    m_current.clear();
    ++m_version;
    // English needs no second table, since Find reaches m_english when m_current is empty.
    if (m_language == "en")
        return known;
    const std::string source = std::string("Text/") + info->folder + "/Menu";
    TagFile file;
    if (auto error = file.ResourceLoad(source))
    {
        Problem(error->ToString() + " (English is shown instead)");
        return false;
    }
    for (const TagLine* line : file.m_root.m_lines)
    {
        std::string text;
        line->GetArgString(0, text);
        m_current[line->m_name] = Unescape(text);
    }
    return true;
}

bool TextCatalog::SetLanguageFromData(std::string_view code, std::optional<std::string_view> english,
                                      std::string_view data)
{
    if (english)
    {
        // Parsed into a table of its own, so malformed English is reported and leaves the earlier
        // texts in place.
        Table table;
        if (auto error = Parse(*english, "Text/Eng/Menu", table))
            Problem(*error);
        else
            m_english = std::move(table);
        // The first flag stops LoadEnglish from reading the file over this data; the second makes
        // the next SetLanguage drop it.
        m_englishLoaded = m_englishFromData = true;
    }
    else
        LoadEnglish();
    // An unknown code becomes "en" without a recorded problem, unlike in SetLanguage.
    const LanguageInfo* info = FindLanguage(code);
    m_language = info ? info->code : "en";
    m_current.clear();
    ++m_version;
    Table table;
    if (auto error = Parse(data, std::string("Text/") + (info ? info->folder : "Eng") + "/Menu", table))
    {
        Problem(*error + " (English is shown instead)");
        return false;
    }
    m_current = std::move(table);
    return true;
}

// A key that is present with an empty text still counts as found, so it does not fall back to
// English.
const std::string* TextCatalog::Find(std::string_view key) const
{
    if (auto it = m_current.find(key); it != m_current.end())
        return &it->second;
    if (auto it = m_english.find(key); it != m_english.end())
        return &it->second;
    return nullptr;
}

// Each table is tried with the plural rule of its own language. For "coins" and 3 in Russian the
// order is "coins-few" and "coins-other" in m_current, "coins-other" in m_english, and last the
// plain "coins" through Find.
const std::string* TextCatalog::FindPlural(std::string_view key, long long count) const
{
    const auto form = [&](const Table& t, PluralCategory c) -> const std::string*
    {
        std::string k(key);
        k += '-';
        k += PluralSuffix(c);
        auto it = t.find(k);
        return it == t.end() ? nullptr : &it->second;
    };
    if (const std::string* s = form(m_current, PluralFor(m_language, count)))
        return s;
    if (const std::string* s = form(m_current, PluralCategory::Other))
        return s;
    if (const std::string* s = form(m_english, PluralFor("en", count)))
        return s;
    if (const std::string* s = form(m_english, PluralCategory::Other))
        return s;
    return Find(key);
}

std::string TextCatalog::Text(std::string_view key) const
{
    const_cast<TextCatalog*>(this)->LoadEnglish();
    const std::string* s = Find(key);
    return s ? *s : std::string(key);
}

std::string TextCatalog::Format(std::string_view key, const std::vector<std::string>& args) const
{
    return FormatText(Text(key), args);
}

std::string TextCatalog::Plural(std::string_view key, long long count, const std::vector<std::string>& args) const
{
    const_cast<TextCatalog*>(this)->LoadEnglish();
    std::vector<std::string> all;
    all.reserve(args.size() + 1);
    // The count becomes {0}, so the caller's own arguments start at {1}.
    all.push_back(std::to_string(count));
    all.insert(all.end(), args.begin(), args.end());
    const std::string* s = FindPlural(key, count);
    return FormatText(s ? std::string_view(*s) : key, all);
}

bool TextCatalog::Has(std::string_view key) const
{
    const_cast<TextCatalog*>(this)->LoadEnglish();
    if (Find(key))
        return true;
    // Of the plural forms just "other" is checked, so a key that exists solely as "key-one" is
    // reported as missing.
    const std::string other = std::string(key) + "-other";
    return Find(other) != nullptr;
}

// After SetLanguage has chosen English, the list for the current language is empty, because its
// texts are in m_english.
std::vector<std::string> TextCatalog::Keys(bool english) const
{
    const_cast<TextCatalog*>(this)->LoadEnglish();
    std::vector<std::string> keys;
    for (const auto& [k, _] : english ? m_english : m_current)
        keys.push_back(k);
    return keys;
}

// Returns the text unformatted, so placeholders and doubled braces stay as written; the overload
// with arguments resolves them.
std::string Tr(std::string_view key) { return TextCatalog::Get().Text(key); }
std::string Tr(std::string_view key, const std::vector<std::string>& args)
{
    return TextCatalog::Get().Format(key, args);
}
std::string TrPlural(std::string_view key, long long count, const std::vector<std::string>& args)
{
    return TextCatalog::Get().Plural(key, count, args);
}

} // namespace fw
