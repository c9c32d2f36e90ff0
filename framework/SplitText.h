// A short text that changes often (a clock), drawn one character per child text, each where it
// sits in the whole line: a change redraws only the characters that changed, and each
// character's picture is one the font has already made. The child texts share one style (font,
// size, colour, outline), centred on one line; the line is centred on the holder.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <string>
#include <vector>

namespace eng
{
class Text;
}

namespace fw
{

class SplitText : public eng::Component
{
  public:
    // Adds the next character place, a child text right of the others; characters beyond the
    // places are not shown.
    void AddPlace(eng::Text* glyph);
    // The text of place i, or null.
    eng::Text* Place(size_t i) const;

    const std::string& text() const { return m_text; }
    // Places and shows the characters of `s` (one byte each); unchanged ones are left alone.
    void SetText(const std::string& s);

  private:
    std::vector<eng::Ref<eng::Text>> m_glyphs; // one per character place, left to right
    std::string m_text;
    bool m_placed = false;
};

} // namespace fw
