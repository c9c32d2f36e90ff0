// Text shaping: styled spans, a font's measures and a box in, positioned runs out. Breaks lines
// at spaces (and inside a word too long for a line), aligns them in the box at one of nine
// anchors, drops lines that do not fit when asked to, and can pick the largest size that fits.
// A pure function: tests give it fixed measures instead of a font.
#pragma once

#include "platform/core/Math.h"
#include "platform/ui/RichText.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng
{

enum class TextAnchor
{
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

enum class HorizontalWrapMode
{
    Wrap,     // break lines to the box width
    Overflow, // only explicit line breaks
};

enum class VerticalWrapMode
{
    Truncate, // drop lines that do not fit the box (the first line always stays)
    Overflow,
};

// A font's measures in the units the text is laid out in; sizes are em sizes in those units.
class TextMetrics
{
  public:
    virtual ~TextMetrics() = default;
    virtual float Advance(std::string_view utf8, float size, bool bold) const = 0;
    virtual float Ascent(float size, bool bold) const = 0;     // above the baseline
    virtual float Descent(float size, bool bold) const = 0;    // below the baseline, positive
    virtual float LineHeight(float size, bool bold) const = 0; // baseline to baseline
};

struct TextLayoutSettings
{
    Vector2 box{100, 100}; // width and height of the rectangle
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontal = HorizontalWrapMode::Wrap;
    VerticalWrapMode vertical = VerticalWrapMode::Truncate;
    float lineSpacing = 1;
    // Best fit: every size is scaled so the base size becomes the largest whole size in
    // minSize .. maxSize with which the text fits the box without breaking a word inside
    // (minSize when none does).
    bool bestFit = false;
    float baseSize = 40;
    float minSize = 10, maxSize = 40;
};

// One piece of a line: text of one style, or an inline icon. Positions are in the box with the
// origin at its bottom-left, y up; `baseline` is the baseline's height.
struct TextRun
{
    std::string text;
    int icon = -1;
    float x = 0, baseline = 0, width = 0;
    TextStyle style;
    int line = 0;
};

struct TextLine
{
    float x = 0, baseline = 0, width = 0, ascent = 0, descent = 0;
};

struct TextLayout
{
    std::vector<TextRun> runs;
    std::vector<TextLine> lines;
    float width = 0, height = 0; // the extent of the kept lines
    float scale = 1;             // best fit: used size / base size
    bool truncated = false;
    bool brokeWord = false; // a word too long for a line was broken inside (not for Japanese, Chinese)
};

// The box an inline icon of a given aspect takes at a text size: x from the run's x, y from its
// baseline.
Rect IconBox(const TextRun& run, float aspect);

// iconAspect gives an icon's width / height, or 0 for a missing icon (which is then left out).
TextLayout LayoutText(const std::vector<TextSpan>& spans, const TextMetrics& metrics,
                      const TextLayoutSettings& settings, const std::function<float(int)>& iconAspect = {});

// UTF-8 helper: the byte length of the code point starting at s[i] (1 for broken bytes).
size_t Utf8Length(std::string_view s, size_t i);

} // namespace eng
