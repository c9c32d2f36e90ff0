/*
 * Lays out a string in the component's rectangle and draws each run of it as a textured quad.
 * Everything the layout depends on is gathered into a key, and the cached layout is rebuilt when
 * that key changes, so the public fields can be set without any notification. Drawing refreshes
 * the cache first, then paints the effect copies and finally the text over them, all through one
 * routine that reads the cached layout directly. Measuring a preferred size runs the same
 * computation on an altered key and leaves the cache alone.
 */
#include "platform/ui/Text.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextEffects.h"
#include "platform/ui/UiDraw.h"
#include "platform/ui/UiKind.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng
{

namespace
{
// Rough measures for when no font file can be found: the text still lays out and never crashes.
class FallbackMetrics final : public TextMetrics
{
  public:
    // Counts characters, not bytes, at 0.55 of the size each: three characters at size 40 measure
    // 66. Bold makes no difference.
    float Advance(std::string_view s, float size, bool) const override
    {
        size_t n = 0;
        for (size_t i = 0; i < s.size(); i += Utf8Length(s, i))
            ++n;
        return static_cast<float>(n) * size * 0.55f;
    }
    float Ascent(float size, bool) const override { return size * 0.8f; }
    float Descent(float size, bool) const override { return size * 0.2f; }
    float LineHeight(float size, bool) const override { return size * 1.15f; }
};
const FallbackMetrics g_fallback;
} // namespace

Text::Text() { raycastTarget = false; }

const Font* Text::activeFont() const { return font ? font.get() : Font::Default().get(); }

// Any setting that Compute reads must be copied here, otherwise changing it would leave the old
// layout in use. Colour belongs too, because the runs carry their own.
Text::Key Text::MakeKey(Vector2 box) const
{
    Key k;
    k.text = m_text;
    k.font = activeFont();
    k.size = fontSize;
    k.style = fontStyle;
    k.color = color;
    k.alignment = alignment;
    k.horizontal = horizontalOverflow;
    k.vertical = verticalOverflow;
    k.spacing = lineSpacing;
    k.rich = supportRichText;
    k.plain = m_plain;
    k.bestFit = resizeTextForBestFit;
    k.minSize = resizeTextMinSize;
    k.maxSize = resizeTextMaxSize;
    k.box = box;
    // Icon widths come from the sheet, so a text laid out before the icons were registered is laid
    // out again afterwards.
    k.icons = RichText::iconSheet().size();
    return k;
}

TextLayout Text::Compute(const Key& k) const
{
    TextStyle base;
    // A zero, negative, NaN or infinite size becomes 1.
    base.size = k.size > 0 && std::isfinite(k.size) ? k.size : 1.0f;
    base.bold = k.style == FontStyle::Bold;
    base.color = k.color;
    const auto spans = k.plain ? PlainTextSpans(k.text, base) : ParseRichText(k.text, base, k.rich);
    TextLayoutSettings s;
    s.box = k.box;
    s.alignment = k.alignment;
    s.horizontal = k.horizontal;
    s.vertical = k.vertical;
    s.lineSpacing = k.spacing;
    s.bestFit = k.bestFit;
    s.baseSize = base.size;
    s.minSize = k.minSize;
    s.maxSize = k.maxSize;
    // The cast gives both branches a common type; the two classes are otherwise unrelated to the
    // conditional operator.
    const TextMetrics& m = k.font ? static_cast<const TextMetrics&>(*k.font) : g_fallback;
    return LayoutText(spans, m, s, [](int i) { return RichText::IconAspect(i); });
}

// The returned reference is to the cache, whose contents are replaced when a later call finds a
// changed key.
const TextLayout& Text::layout() const
{
    const Rect r = rectTransform()->rect();
    Key k = MakeKey({r.width, r.height});
    if (!m_hasLayout || !(k == m_key))
    {
        m_layout = Compute(k);
        m_key = std::move(k);
        m_hasLayout = true;
    }
    return m_layout;
}

Vector2 Text::PreferredSize(float width) const
{
    // A quarter of the largest float acts as unbounded while leaving room for sums that would
    // otherwise overflow to infinity. Vertical overflow keeps the box from cutting lines, and best
    // fit is off so the text is measured at fontSize.
    Key k = MakeKey({width > 0 ? width : std::numeric_limits<float>::max() / 4, std::numeric_limits<float>::max() / 4});
    k.vertical = VerticalWrapMode::Overflow;
    k.bestFit = false;
    if (width <= 0)
        k.horizontal = HorizontalWrapMode::Overflow;
    const TextLayout l = Compute(k);
    return {l.width, l.height};
}

Rect Text::GlyphBox(const TextRun& run, Vector2 bitmap, int pixelSize, float ascent)
{
    // Layout units per bitmap pixel: a run of size 40 rendered at 80 pixels gives 0.5, so a bitmap
    // 60 pixels high covers 30 units. With the baseline at 100 and an ascent of 32, it hangs from
    // 132 down to 102.
    const float upp = run.style.size / static_cast<float>(std::max(pixelSize, 1));
    const float top = run.baseline + ascent;
    // The glyphs fill the run's laid-out width: hinted at a small pixel size they come out a few
    // percent wider than measured, and drawn at their own width they would cover the space
    // before the next run.
    const float width = run.width > 0 ? run.width : bitmap.x * upp;
    return {run.x, top - bitmap.y * upp, width, bitmap.y * upp};
}

// Draws every run once per offset. It uses m_layout as it stands, so layout() must have been
// called first. A non-null effect colour replaces both the run's colour and the tint.
void Text::DrawRuns(UiDrawContext& ctx, const Affine2& m, const Vector2* offsets, int count, const Color* effect,
                    float alpha)
{
    const Font* f = activeFont();
    const Rect r = rectTransform()->rect();
    const float pixelScale = m.Scale();
    static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
    const Color tintC = tint();
    for (const TextRun& run : m_layout.runs)
    {
        Color c = effect ? *effect
                         : Color{run.style.color.r * tintC.r, run.style.color.g * tintC.g, run.style.color.b * tintC.b,
                                 run.style.color.a * tintC.a};
        c.a *= alpha;
        if (c.a <= 0)
            continue;
        const Texture* tex = nullptr;
        TexturePtr hold; // the font cache keeps it too
        Vector2 p0, p1, uv0{0, 0}, uv1{1, 1};
        if (run.icon >= 0)
        {
            if (effect)
                continue; // icons keep their own look
            const Sprite* icon = RichText::Icon(run.icon);
            if (!icon || !icon->texture())
                continue;
            const Rect box = IconBox(run, RichText::IconAspect(run.icon));
            p0 = {r.x + box.x, r.y + box.y};
            p1 = {p0.x + box.width, p0.y + box.height};
            uv0 = icon->uvMin();
            uv1 = icon->uvMax();
            // Icons ignore the text colour and take only the tint's and the groups' alpha.
            c = {1, 1, 1, tintC.a * alpha};
            tex = icon->texture().get();
        }
        else
        {
            if (!f)
                continue;
            // Glyphs are rendered for their size on screen, so a scaled-up element gets a larger
            // bitmap instead of a stretched one.
            const int px = Font::QuantizePixelSize(run.style.size * pixelScale);
            hold = f->RenderRun(run.text, px, run.style.bold);
            if (!hold)
                continue;
            const Rect box = GlyphBox(run, {static_cast<float>(hold->width()), static_cast<float>(hold->height())}, px,
                                      f->Ascent(run.style.size, run.style.bold));
            // Boxes are measured from the rectangle's bottom-left, but the matrix expects the
            // pivot as origin. In a 200-wide rectangle with a centred pivot r.x is -100, so a run
            // at 10 starts at -90.
            p0 = {r.x + box.x, r.y + box.y};
            p1 = {p0.x + box.width, p0.y + box.height};
            tex = hold.get();
        }
        // The font's cache keeps this frame's textures alive until the batch is sent.
        for (int i = 0; i < count; ++i)
        {
            // Offsets are added before the matrix, so they scale and turn with the element: 4
            // units at a screen scale of 2 become 8 pixels.
            const Vector2 a = p0 + offsets[i], b = p1 + offsets[i];
            const UiVertex quad[4] = {{{a.x, a.y}, {uv0.x, uv0.y}, c},
                                      {{a.x, b.y}, {uv0.x, uv1.y}, c},
                                      {{b.x, b.y}, {uv1.x, uv1.y}, c},
                                      {{b.x, a.y}, {uv1.x, uv0.y}, c}};
            ctx.Draw(tex, quad, 4, kQuad, 6, m);
        }
    }
}

void Text::Draw(UiDrawContext& ctx)
{
    if (m_text.empty())
        return;
    const float alpha = groupAlpha();
    // At zero alpha nothing is drawn, including effects that ignore the graphic's alpha and runs
    // with a colour tag.
    if (alpha * color.a * tint().a <= 0)
        return;
    // Called only to refresh m_layout for the passes below.
    layout();
    const Affine2 m = localToScreen();
    for (const auto& comp : gameObject()->components())
    {
        // The kind bit is what makes the static_cast below valid, so test it first.
        if (!(UiKindOf(*comp) & kUiTextEffect) || !comp->enabled())
            continue;
        const auto* fx = static_cast<const TextEffect*>(comp.get());
        Vector2 offsets[8];
        const int n = fx->Offsets(offsets);
        const Color c = fx->effectColor;
        // Multiplied later by the effect colour's own alpha: group 0.5, text 0.8 and tint 1 give
        // 0.4, and an effect alpha of 0.5 brings that to 0.2.
        const float a = fx->useGraphicAlpha ? alpha * color.a * tint().a : 1.0f;
        DrawRuns(ctx, m, offsets, n, &c, a);
    }
    // One zero offset sends the text itself through the same routine, last so that it covers its
    // effects.
    const Vector2 none[1] = {};
    DrawRuns(ctx, m, none, 1, nullptr, alpha);
}

} // namespace eng
