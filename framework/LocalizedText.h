// A text widget's text by key: the component keeps the key and the arguments and writes the
// text in the current language, again whenever the language changes (at once on a shown page,
// and on a hidden one when it shows). Game code sets texts through SetLocalized.
#pragma once

#include "platform/core/Component.h"

#include <optional>
#include <string>
#include <vector>

namespace eng
{
class Text;
}

namespace fw
{

class LocalizedText final : public eng::Component
{
  public:
    // Shows the text of `key` with its arguments; a plural text has its count (argument {0});
    // a plain one is shown as written, markup and all (it holds a name). Writes it now.
    void Bind(std::string key, std::vector<std::string> args, std::optional<long long> count, bool plain);
    // Forgets the key: the text stays as something else wrote it.
    void Unbind() { m_key.clear(); }
    // The key shown; empty when none.
    const std::string& key() const { return m_key; }
    // Writes the text now.
    void Apply();

  protected:
    void OnEnable() override { Refresh(); }
    void Update() override { Refresh(); }

  private:
    void Refresh();

    std::string m_key;
    std::vector<std::string> m_args;
    std::optional<long long> m_count;
    bool m_plain = false;
    unsigned m_shownVersion = ~0u;
};

// Sets the widget's text from a key (and keeps it in the current language).
void SetLocalized(eng::Text* text, std::string key, std::vector<std::string> args = {});
// The same for a text that holds a name from outside: shown as written, never as markup.
void SetLocalizedPlain(eng::Text* text, std::string key, std::vector<std::string> args);
// The same with a plural text for `count`.
void SetLocalizedPlural(eng::Text* text, std::string key, long long count, std::vector<std::string> args = {});
// A text that is no text to translate (a number, a name): the widget shows it as it is and
// stops following the language.
void SetVerbatim(eng::Text* text, std::string value);

} // namespace fw
