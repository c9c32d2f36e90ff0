// The markup the game's texts use, parsed into styled spans:
//   <b>...</b>                  bold
//   <size=N%>...</size>         N per cent of the text's own size (also <size=N> in units)
//   <color=#RRGGBB[AA]>...</color>
//   <sprite=N>                  icon N of the icon sheet, inline
//   a line feed (or <br>)       a line break
// Tag names ignore letter case. A tag the game does not know, or one with a broken value, is
// shown as it was written; a closing tag without its opening one is dropped.
#pragma once

#include "platform/core/Math.h"
#include "platform/render/Sprite.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng
{

struct TextStyle
{
    float size = 40;
    bool bold = false;
    Color color = Color::White();
    constexpr bool operator==(const TextStyle&) const = default;
};

struct TextSpan
{
    std::string text; // UTF-8, no line feeds
    TextStyle style;
    int icon = -1; // >= 0: an inline icon instead of text
    bool lineBreak = false;
};

// Without rich text only line feeds are special.
std::vector<TextSpan> ParseRichText(std::string_view text, const TextStyle& base, bool richText = true);
// Text shown exactly as written, for strings from outside the game (a player's name): no tag
// means anything and no character breaks the line; control characters show as spaces.
std::vector<TextSpan> PlainTextSpans(std::string_view text, const TextStyle& base);

class RichText
{
  public:
    // The icons <sprite=N> refers to, registered once at start-up.
    static void SetIconSheet(std::vector<std::shared_ptr<Sprite>> icons);
    static const std::vector<std::shared_ptr<Sprite>>& iconSheet();
    // The icon's width / height, or 0 when there is no such icon.
    static float IconAspect(int index);
    static const Sprite* Icon(int index);
};

} // namespace eng
