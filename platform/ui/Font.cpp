/*
 * Loads fonts through SDL_ttf, measures text and renders runs of text into cached textures. A Face
 * keeps one font file in memory and opens it once for measuring and once per pixel size drawn. The
 * metrics are scaled from the measuring size, while RenderRun draws at the exact size asked for.
 * Advance and RenderRun build their lookups in one shared key string, so calls on the same font
 * must not overlap between threads.
 */
#include "platform/ui/Font.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/io/FileSystem.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <unordered_map>
#include <vector>

namespace eng
{

namespace
{
// Measures come from a large size so rounding to whole pixels stays small.
constexpr int kMeasureSize = 128;
// Trim does nothing below this many runs; from there on, runs unused for more than kKeepFrames
// frames go first.
constexpr size_t kCacheSoftLimit = 768;
constexpr uint64_t kKeepFrames = 240;
// Widths measured so far: a text that changes every frame (a clock) measures the same few
// strings over and over, and the font library lays out and hints each anew.
constexpr size_t kMeasuresKept = 4096;

bool EnsureTtf()
{
    // Runs once: a failure is logged a single time and remembered, not tried again.
    static bool ok = []
    {
        if (TTF_WasInit() || TTF_Init() == 0)
            return true;
        LogError(std::string("ui: cannot start the font library: ") + TTF_GetError());
        return false;
    }();
    return ok;
}

struct Face
{
    // The open fonts read directly from this memory, so it must stay unchanged for as long as they
    // are open.
    std::vector<uint8_t> bytes;
    bool synthBold = false;
    TTF_Font* measure = nullptr;
    std::map<int, TTF_Font*> bySize;

    ~Face()
    {
        // A font held in a static, as in Default(), can be destroyed after the library has shut
        // down, when its handles must no longer be closed.
        if (!TTF_WasInit())
            return;
        if (measure)
            TTF_CloseFont(measure);
        for (auto& [_, f] : bySize)
            TTF_CloseFont(f);
    }

    TTF_Font* Open(int size) const
    {
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        // The 1 hands rw over to SDL_ttf, which frees it with the font or when opening fails.
        TTF_Font* f = rw ? TTF_OpenFontRW(rw, 1, size) : nullptr;
        if (f && synthBold)
            TTF_SetFontStyle(f, TTF_STYLE_BOLD);
        return f;
    }

    TTF_Font* AtSize(int size)
    {
        auto it = bySize.find(size);
        if (it != bySize.end())
            return it->second;
        TTF_Font* f = Open(size);
        // A failed open is not stored, so the next request tries again.
        if (f)
            bySize.emplace(size, f);
        return f;
    }
};

struct CacheEntry
{
    TexturePtr texture;
    uint64_t lastUsed = 0;
};
} // namespace

struct Font::Impl
{
    std::unique_ptr<Face> regular, bold;
    mutable std::unordered_map<std::string, CacheEntry> cache;
    mutable std::string key;
    mutable std::unordered_map<std::string, int> widths; // "r"/"b" + text -> width at kMeasureSize

    // Uses the regular face when bold did not load; regular must exist, which Load ensures before
    // returning a font.
    Face& FaceFor(bool b) const { return b && bold ? *bold : *regular; }

    void Trim() const
    {
        if (cache.size() < kCacheSoftLimit)
            return;
        const uint64_t now = Time::frameCount();
        // A run last used in frame 100 stays through frame 340 and can go from 341.
        for (auto it = cache.begin(); it != cache.end();)
            if (now - it->second.lastUsed > kKeepFrames || now < it->second.lastUsed)
                it = cache.erase(it);
            else
                ++it;
        // Still full: everything but this frame's runs goes.
        if (cache.size() >= kCacheSoftLimit)
            for (auto it = cache.begin(); it != cache.end();)
                it = it->second.lastUsed != now ? cache.erase(it) : std::next(it);
    }
};

Font::Font() : m_impl(std::make_unique<Impl>()) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& regularAsset, const std::string& boldAsset)
{
    if (!EnsureTtf())
        return nullptr;
    auto load = [](const std::string& asset, bool synthBold) -> std::unique_ptr<Face>
    {
        auto face = std::make_unique<Face>();
        const IoResult r = ReadBytes(AssetPath(asset), face->bytes);
        if (!r.ok || face->bytes.empty())
        {
            LogError("ui: cannot read the font " + asset + (r.error.empty() ? "" : ": " + r.error));
            return nullptr;
        }
        face->synthBold = synthBold;
        face->measure = face->Open(kMeasureSize);
        if (!face->measure)
        {
            LogError("ui: " + asset + " is not a usable font: " + TTF_GetError());
            return nullptr;
        }
        return face;
    };
    std::shared_ptr<Font> font(new Font());
    font->m_name = regularAsset;
    font->m_impl->regular = load(regularAsset, false);
    if (!font->m_impl->regular)
        return nullptr;
    // Without a bold file, the regular one is loaded again with a synthetic bold style. A failure
    // here still returns a usable font.
    font->m_impl->bold = load(boldAsset.empty() ? regularAsset : boldAsset, boldAsset.empty());
    return font;
}

const std::shared_ptr<Font>& Font::Default()
{
    static const std::shared_ptr<Font> f = Load("fonts/Comfortaa-Regular.ttf", "fonts/Comfortaa-Bold.ttf");
    return f;
}

float Font::Advance(std::string_view utf8, float size, bool bold) const
{
    if (utf8.empty())
        return 0;
    std::string& key = m_impl->key;
    key.assign(bold ? "b" : "r");
    key.append(utf8);
    auto it = m_impl->widths.find(key);
    if (it == m_impl->widths.end())
    {
        int w = 0, h = 0;
        // Skips the weight letter; the key also supplies the terminating zero that a string_view
        // lacks.
        if (TTF_SizeUTF8(m_impl->FaceFor(bold).measure, key.c_str() + 1, &w, &h) != 0)
            return 0; // not kept: a failure is not a width
        if (m_impl->widths.size() >= kMeasuresKept)
            m_impl->widths.clear();
        it = m_impl->widths.emplace(key, w).first;
    }
    // A width of 640 at the measuring size of 128 becomes 160 at size 32.
    return static_cast<float>(it->second) * size / kMeasureSize;
}

float Font::Ascent(float size, bool bold) const
{
    return static_cast<float>(TTF_FontAscent(m_impl->FaceFor(bold).measure)) * size / kMeasureSize;
}

float Font::Descent(float size, bool bold) const
{
    // SDL_ttf reports the descent as a negative number; the result is the positive distance below
    // the baseline.
    return static_cast<float>(-TTF_FontDescent(m_impl->FaceFor(bold).measure)) * size / kMeasureSize;
}

float Font::LineHeight(float size, bool bold) const
{
    return static_cast<float>(TTF_FontLineSkip(m_impl->FaceFor(bold).measure)) * size / kMeasureSize;
}

int Font::QuantizePixelSize(float px)
{
    static constexpr std::array<int, 26> kSteps{6,  8,  10, 12, 14, 16, 18, 20, 22,  24,  28,  32,  36,
                                                40, 44, 48, 56, 64, 72, 80, 96, 112, 128, 160, 192, 256};
    // Written as a negation so that NaN ends up here too.
    if (!(px > 0))
        return kSteps.front();
    // Takes the first step that is at most a quarter pixel too small: 20.2 gives 20, but 20.3
    // gives 22.
    for (int s : kSteps)
        if (static_cast<float>(s) >= px - 0.25f)
            return s;
    // Past the table, sizes round up to multiples of 64, capped at 512: 300 gives 320.
    return std::min(512, static_cast<int>(std::ceil(px / 64.0f)) * 64);
}

TexturePtr Font::RenderRun(std::string_view utf8, int pixelSize, bool bold) const
{
    if (utf8.empty() || pixelSize <= 0)
        return nullptr;
    std::string& key = m_impl->key;
    key.assign(bold ? "b" : "r");
    key += std::to_string(pixelSize);
    // Ends the digits, so size 1 with text "2a" and size 12 with text "a" get different keys.
    key += '\x1f';
    key.append(utf8);
    const uint64_t now = Time::frameCount();
    if (auto it = m_impl->cache.find(key); it != m_impl->cache.end())
    {
        it->second.lastUsed = now;
        return it->second.texture;
    }
    m_impl->Trim();

    TTF_Font* f = m_impl->FaceFor(bold).AtSize(pixelSize);
    if (!f)
        return nullptr;
    const std::string text(utf8);
    // Always white, with the glyph coverage in alpha, as the key holds no colour.
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s)
        return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba)
        return nullptr;
    std::vector<uint8_t> pixels(static_cast<size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    // Copied row by row because a surface's pitch can be larger than its width times 4.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&pixels[static_cast<size_t>(y) * rgba->w * 4],
                    static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch, static_cast<size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    TexturePtr tex = Texture::Create(rgba->w, rgba->h, pixels.data(), "text:" + text);
    SDL_FreeSurface(rgba);
    if (tex)
        m_impl->cache[key] = {tex, now};
    return tex;
}

size_t Font::cachedRuns() const { return m_impl->cache.size(); }

} // namespace eng
