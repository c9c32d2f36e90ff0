#include "framework/SplitText.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Font.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace fw
{

void SplitText::AddPlace(eng::Text* glyph) { m_glyphs.emplace_back(glyph); }

eng::Text* SplitText::Place(size_t i) const { return i < m_glyphs.size() ? m_glyphs[i].Get() : nullptr; }

void SplitText::SetText(const std::string& s)
{
    if (m_placed && s == m_text)
        return;
    m_text = s;
    const eng::Text* first = m_glyphs.empty() ? nullptr : m_glyphs.front().Get();
    const eng::Font* font = first ? first->activeFont() : nullptr;
    m_placed = font != nullptr; // without a font nothing can be placed yet
    if (!font)
        return;
    const float size = first->fontSize;
    const bool bold = first->fontStyle == eng::FontStyle::Bold;
    // Each character where the whole line puts it: its place is the advance of the characters
    // before it (kerning included), its width what it adds to them.
    const float left = -font->Advance(s, size, bold) / 2;
    float before = 0;
    for (size_t i = 0; i < m_glyphs.size(); ++i)
    {
        eng::Text* glyph = m_glyphs[i].Get();
        if (!glyph)
            continue;
        const bool shown = i < s.size();
        if (glyph->gameObject()->activeSelf() != shown)
            glyph->gameObject()->SetActive(shown);
        if (!shown)
            continue;
        const float after = font->Advance(std::string_view(s).substr(0, i + 1), size, bold);
        const std::string ch = s.substr(i, 1);
        if (glyph->text() != ch)
            glyph->SetText(ch);
        eng::RectTransform* rt = glyph->rectTransform();
        const eng::Vector2 at{left + (before + after) / 2, rt->anchoredPosition().y};
        if (rt->anchoredPosition() != at)
            rt->SetAnchoredPosition(at);
        before = after;
    }
}

} // namespace fw
