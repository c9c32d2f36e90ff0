// GPU textures: made from RGBA pixels or loaded from a PNG under assets/ (cached by path).
// The pictures are held once, not twice: a texture lets its pixels go once the renderer holds
// them. A texture loaded from a file reads the file again when they are asked for or a new
// device needs them; a texture made in code reads them back from the renderer when they are
// asked for, and before the device closes (window <-> headless), to upload them to the next.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng
{

struct Image;

enum class FilterMode
{
    Point,
    Bilinear,
};

class Texture : public std::enable_shared_from_this<Texture>
{
  public:
    // Pixels are RGBA, four bytes each, top row first. Null (and a log line) for bad sizes.
    static std::shared_ptr<Texture> Create(int w, int h, const uint8_t* rgba, std::string name = {});
    static std::shared_ptr<Texture> FromImage(const Image& image, std::string name = {});
    // A texture from a file below assets/ ("Textures/star.png"), loaded once and cached by path.
    // Null (and a log line) when the file is missing or unreadable.
    static std::shared_ptr<Texture> Load(const std::string& assetPath);
    // Drops the cache's references (textures still in use stay alive).
    static void ClearCache();
    // A plain white 1x1 texture, for untextured drawing through the textured path.
    static const std::shared_ptr<Texture>& White();
    // Bytes of decoded pixels (four a pixel) of every texture alive now, and the most there
    // ever were at once: what the textures need wherever they are held.
    static size_t LiveBytes();
    static size_t PeakBytes();

    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return m_w; }
    int height() const { return m_h; }
    const std::string& name() const { return m_name; }
    // The asset path it was loaded from; empty for textures made in code.
    const std::string& path() const { return m_path; }

    FilterMode filterMode() const { return m_filter; }
    void SetFilterMode(FilterMode f);
    // Replaces the pixels (same layout as Create); the size may change. False for bad sizes.
    bool SetPixels(int w, int h, const uint8_t* rgba);
    // RGBA, top row first (read from the file again if they were let go; empty when that
    // fails).
    const std::vector<uint8_t>& pixels() const;
    // Whether the pixels are held in memory now (besides the renderer's copy).
    bool holdsPixels() const { return !m_pixels.empty(); }
    // Textures made in code whose pixels only the renderer holds read them back, before the
    // render device closes (it calls this).
    static void HoldPixelsOfClosingDevice();

    // Every pixel fully opaque: drawn over anything it hides it wholly.
    bool opaque() const { return m_opaque; }
    // Every pixel the same colour (then `plainColour` holds it, RGBA).
    bool plain() const { return m_plain; }
    const uint8_t* plainColour() const { return m_plainColour; }
    // The smallest rectangle of texels that holds every one not wholly transparent: columns x0 to
    // x1 and rows y0 to y1 (top row 0), ends excluded; empty (x1 <= x0) when every texel is.
    struct TexelBox
    {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    const TexelBox& visibleBox() const { return m_visible; }
    // The visible box cut into its runs of columns that show, a few texels apart at least (the
    // glyphs of a text), each with the rows it shows in; empty when it is one run.
    const std::vector<TexelBox>& visibleSpans() const { return m_spans; }
    // A rectangle of texels around the middle that are all one colour (`evenColour`, RGBA), as
    // the middle of a nine-sliced panel often is (all of a plain one); empty when the middle
    // texel's neighbours differ.
    const TexelBox& evenBox() const { return m_even; }
    const uint8_t* evenColour() const { return m_evenColour; }

    // Changes whenever the pixels or the filter change; never the same for two textures.
    uint64_t version() const { return m_version; }

    // The renderer's handle (an SDL_Texture*) for the current device, uploaded on demand in the
    // renderer's own pixel format; null when no device is open. For platform/render only.
    void* NativeHandle() const;

  private:
    Texture() = default;
    void ReleaseNative() const;
    bool Upload(void* native) const;
    // Reads the pixels from the texture's file again; false (and a log line) when it cannot.
    bool Reload() const;
    // Reads the pixels back from the renderer's copy; false (and a log line) when it cannot.
    bool ReadBack() const;

    int m_w = 0, m_h = 0;
    std::string m_name, m_path;
    mutable std::vector<uint8_t> m_pixels;
    bool m_fromFile = false;           // the pixels are the file's: they can be let go and read again
    mutable bool m_onRenderer = false; // made in code, its pixels let go: only the renderer has them
    bool m_opaque = false;
    bool m_plain = false;
    uint8_t m_plainColour[4] = {};
    TexelBox m_visible;
    std::vector<TexelBox> m_spans;
    TexelBox m_even;
    uint8_t m_evenColour[4] = {};
    FilterMode m_filter = FilterMode::Bilinear;
    mutable void* m_native = nullptr;
    mutable uint64_t m_deviceGeneration = 0;
    uint64_t m_version = 0;
};

using TexturePtr = std::shared_ptr<Texture>;

} // namespace eng
