// A typeface for UI text (regular and bold), measured for layout and rendered by runs: each run
// of text at a pixel size becomes a texture of white glyphs, cached, and tinted when drawn.
// Glyphs the face lacks (Japanese, Korean, Chinese) come from fallback faces, chosen per glyph.
#pragma once

#include "platform/render/Texture.h"
#include "platform/ui/TextLayout.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng
{

class Font final : public TextMetrics
{
  public:
    // Faces from files below assets/ ("fonts/Comfortaa-Regular.ttf"). Without a bold file the
    // regular face is emboldened. Null (and a log line) when the regular face cannot be read.
    static std::shared_ptr<Font> Load(const std::string& regularAsset, const std::string& boldAsset = {});
    // The game's rounded face; null (logged once) when its files are missing.
    static const std::shared_ptr<Font>& Default();

    // Adds faces for the glyphs this font lacks (another script): each glyph of a text is drawn
    // by the first face that has it. False (and a log line) when the files cannot be read.
    bool AddFallback(const std::string& regularAsset, const std::string& boldAsset = {});
    // The characters of a text that no face has (each once, in order): they would be drawn as
    // the missing-glyph box.
    std::vector<char32_t> MissingGlyphs(std::string_view utf8, bool bold) const;
    // The font's own face and its fallbacks.
    size_t FaceCount() const;
    // Tries the fallback added as number `index` (from 0) before the others: the same character
    // is drawn differently in Japanese and in Chinese.
    void PreferFallback(size_t index);
    // The face that draws a character: 0 the font's own, 1.. the fallbacks in the order added.
    int FaceOfGlyph(char32_t c, bool bold) const;
    // The fallbacks of the default font.
    static constexpr size_t kChineseFallback = 0, kJapaneseFallback = 1;

    ~Font() override;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& name() const { return m_name; }

    float Advance(std::string_view utf8, float size, bool bold) const override;
    float Ascent(float size, bool bold) const override;
    float Descent(float size, bool bold) const override;
    float LineHeight(float size, bool bold) const override;

    // The run as white glyphs on transparent pixels at that em size in pixels; the texture's top
    // edge is the font's ascent line. Null for empty text or when rendering fails.
    TexturePtr RenderRun(std::string_view utf8, int pixelSize, bool bold) const;
    // Pixel sizes are rounded up to a few steps so animated scales reuse textures.
    static int QuantizePixelSize(float pixels);
    // How many run textures the cache holds (tests and diagnostics).
    size_t cachedRuns() const;

  private:
    Font();
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    std::string m_name;
};

using FontPtr = std::shared_ptr<Font>;

} // namespace eng
