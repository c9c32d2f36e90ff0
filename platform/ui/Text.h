// A UI text: wrapped and aligned in its rectangle, with the game's rich-text markup, best fit,
// and shadow / outline effects from sibling components.
#pragma once

#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiMath.h"

#include <string>
#include <vector>

namespace eng
{

enum class FontStyle
{
    Normal,
    Bold,
};

class Text : public Graphic
{
  public:
    Text();

    const std::string& text() const { return m_text; }
    // Text with the game's markup (when supportRichText is on).
    void SetText(std::string t)
    {
        m_text = std::move(t);
        m_plain = false;
    }
    // Text shown exactly as written, whatever supportRichText says: every string from outside
    // the game (a player's name, anything downloaded) is set this way, so none of it is markup.
    void SetPlainText(std::string t)
    {
        m_text = std::move(t);
        m_plain = true;
    }
    bool plain() const { return m_plain; }

    FontPtr font;        // the default font when null
    float fontSize = 40; // canvas units
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1;
    bool supportRichText = true;
    bool resizeTextForBestFit = false;
    float resizeTextMinSize = 10, resizeTextMaxSize = 40;

    // The layout for the current rectangle and settings (recomputed only when they change).
    const TextLayout& layout() const;
    // The size the text needs at most `width` wide (unbounded when width <= 0).
    Vector2 PreferredSize(float width = 0) const;
    // The font in use (the default when none is set); may be null when no font file exists.
    const Font* activeFont() const;

    void Draw(UiDrawContext& ctx) override;

    // Where a run's rendered glyphs are drawn, in the run's own layout units with the origin at
    // the text rectangle's bottom-left: `bitmap` is the size in pixels of the run rendered at
    // `pixelSize`, `ascent` the font's ascent at the run's size.
    static Rect GlyphBox(const TextRun& run, Vector2 bitmap, int pixelSize, float ascent);

  private:
    struct Key
    {
        std::string text;
        const Font* font = nullptr;
        float size = 0;
        FontStyle style = FontStyle::Normal;
        Color color;
        TextAnchor alignment = TextAnchor::UpperLeft;
        HorizontalWrapMode horizontal = HorizontalWrapMode::Wrap;
        VerticalWrapMode vertical = VerticalWrapMode::Truncate;
        float spacing = 1;
        bool rich = true, plain = false, bestFit = false;
        float minSize = 0, maxSize = 0;
        Vector2 box;
        size_t icons = 0;
        bool operator==(const Key&) const = default;
    };
    Key MakeKey(Vector2 box) const;
    TextLayout Compute(const Key& key) const;
    void DrawRuns(UiDrawContext& ctx, const Affine2& m, const Vector2* offsets, int count, const Color* effect,
                  float alpha);

    std::string m_text;
    bool m_plain = false;
    mutable Key m_key;
    mutable bool m_hasLayout = false;
    mutable TextLayout m_layout;
};

} // namespace eng
