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

// One code point from UTF-8 at s[i], moving i past it; broken bytes read as U+FFFD.
char32_t NextCodePoint(std::string_view s, size_t& i)
{
    const auto b = static_cast<unsigned char>(s[i]);
    const size_t n = Utf8Length(s, i);
    char32_t cp = 0xFFFD;
    if (n == 1)
        cp = b < 0x80 ? b : 0xFFFD;
    else if (i + n <= s.size())
    {
        cp = b & (0xFF >> (n + 1));
        for (size_t k = 1; k < n; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    }
    i += n;
    return cp;
}

// Characters that take the face of the text around them: spaces, ASCII punctuation and digits,
// so that "3 つ" or "(1/3)" do not split a run for a space.
bool Neutral(char32_t cp) { return cp < 0x80 && !((cp | 0x20) >= 'a' && (cp | 0x20) <= 'z'); }

struct Segment
{
    size_t begin = 0, end = 0;
    int face = 0; // 0 the font's own face, 1.. its fallbacks
};
} // namespace
struct Font::Impl
{
    std::unique_ptr<Face> regular, bold;
    // Faces for the scripts the font has no glyphs of, tried in order, per glyph.
    std::vector<std::unique_ptr<Face>> fallbackRegular, fallbackBold;
    std::vector<int> order; // the fallbacks (1..) in the order they are tried
    mutable std::unordered_map<std::string, CacheEntry> cache;
    mutable std::string key;
    mutable std::unordered_map<std::string, int> widths; // "r"/"b" + text -> width at kMeasureSize

    Face& FaceFor(bool b) const { return b && bold ? *bold : *regular; }
    Face& FaceFor(bool b, int index) const
    {
        if (index <= 0)
            return FaceFor(b);
        const auto& list = b && !fallbackBold.empty() ? fallbackBold : fallbackRegular;
        return *list[static_cast<size_t>(index - 1)];
    }
    int FaceCount() const { return 1 + static_cast<int>(fallbackRegular.size()); }
    bool Provides(bool b, int index, char32_t cp) const
    {
        return TTF_GlyphIsProvided32(FaceFor(b, index).measure, static_cast<Uint32>(cp)) != 0;
    }
    // The face of each glyph: the font's own when it has the glyph, else the first fallback
    // that has it, else the font's own (which draws its missing-glyph box).
    int FaceOf(bool b, char32_t cp, int current) const
    {
        if (Neutral(cp) && Provides(b, current, cp))
            return current;
        if (Provides(b, 0, cp))
            return 0;
        for (int f : order)
            if (Provides(b, f, cp))
                return f;
        return 0;
    }
    // Splits a text into runs of one face each; one run when it needs no fallback.
    void Split(std::string_view utf8, bool b, std::vector<Segment>& out) const
    {
        out.clear();
        bool ascii = true;
        for (char c : utf8)
            ascii = ascii && static_cast<unsigned char>(c) < 0x80;
        if (ascii || fallbackRegular.empty())
        {
            out.push_back({0, utf8.size(), 0});
            return;
        }
        size_t i = 0;
        int face = 0;
        while (i < utf8.size())
        {
            const size_t at = i;
            const char32_t cp = NextCodePoint(utf8, i);
            const int f = FaceOf(b, cp, face);
            if (out.empty() || f != out.back().face)
                out.push_back({at, i, f});
            else
                out.back().end = i;
            face = f;
        }
    }
    mutable std::vector<Segment> segments;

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

namespace
{
// One face read from the game's data and opened at the measuring size; none (said in the log)
// when the file cannot be read or is no font.
std::unique_ptr<Face> LoadFace(const std::string& asset, bool synthBold)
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
}
} // namespace

Font::Font() : m_impl(std::make_unique<Impl>()) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& regularAsset, const std::string& boldAsset)
{
    if (!EnsureTtf())
        return nullptr;
    std::shared_ptr<Font> font(new Font());
    font->m_name = regularAsset;
    font->m_impl->regular = LoadFace(regularAsset, false);
    if (!font->m_impl->regular)
        return nullptr;
    font->m_impl->bold = LoadFace(boldAsset.empty() ? regularAsset : boldAsset, boldAsset.empty());
    return font;
}

bool Font::AddFallback(const std::string& regularAsset, const std::string& boldAsset)
{
    if (!EnsureTtf())
        return false;
    auto regular = LoadFace(regularAsset, false);
    if (!regular)
        return false;
    auto bold = LoadFace(boldAsset.empty() ? regularAsset : boldAsset, boldAsset.empty());
    m_impl->fallbackRegular.push_back(std::move(regular));
    m_impl->order.push_back(static_cast<int>(m_impl->fallbackRegular.size()));
    if (bold)
        m_impl->fallbackBold.push_back(std::move(bold));
    if (m_impl->fallbackBold.size() != m_impl->fallbackRegular.size())
        m_impl->fallbackBold.clear(); // bold texts then use the regular fallbacks
    m_impl->widths.clear();
    m_impl->cache.clear();
    return true;
}

std::vector<char32_t> Font::MissingGlyphs(std::string_view utf8, bool bold) const
{
    std::vector<char32_t> missing;
    size_t i = 0;
    while (i < utf8.size())
    {
        const char32_t cp = NextCodePoint(utf8, i);
        if (cp < 0x20 || cp == 0x200B || cp == 0xFE0F)
            continue; // controls and invisible marks draw nothing
        bool found = false;
        for (int f = 0; f < m_impl->FaceCount() && !found; ++f)
            found = m_impl->Provides(bold, f, cp);
        if (!found && std::find(missing.begin(), missing.end(), cp) == missing.end())
            missing.push_back(cp);
    }
    return missing;
}

size_t Font::FaceCount() const { return static_cast<size_t>(m_impl->FaceCount()); }

int Font::FaceOfGlyph(char32_t c, bool bold) const { return m_impl->FaceOf(bold, c, 0); }

void Font::PreferFallback(size_t index)
{
    const int face = static_cast<int>(index) + 1;
    auto& order = m_impl->order;
    const auto it = std::find(order.begin(), order.end(), face);
    if (it == order.end() || it == order.begin())
        return;
    order.erase(it);
    order.insert(order.begin(), face);
    m_impl->widths.clear();
    m_impl->cache.clear();
}

const std::shared_ptr<Font>& Font::Default()
{
    static const std::shared_ptr<Font> f = []
    {
        std::shared_ptr<Font> font = Load("fonts/Comfortaa-Regular.ttf", "fonts/Comfortaa-Bold.ttf");
        // Japanese, Korean and Chinese: faces cut down to the characters the game's texts use,
        // the Chinese one (which has kana and hangul too) and the Japanese one.
        if (font)
        {
            font->AddFallback("fonts/NotoSansCJK-Regular-Subset.otf", "fonts/NotoSansCJK-Bold-Subset.otf");
            font->AddFallback("fonts/NotoSansCJKjp-Regular-Subset.otf", "fonts/NotoSansCJKjp-Bold-Subset.otf");
        }
        return font;
    }();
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
        int w = 0;
        m_impl->Split(utf8, bold, m_impl->segments);
        std::string part;
        for (const Segment& seg : m_impl->segments)
        {
            part.assign(utf8.substr(seg.begin, seg.end - seg.begin));
            int sw = 0, sh = 0;
            if (TTF_SizeUTF8(m_impl->FaceFor(bold, seg.face).measure, part.c_str(), &sw, &sh) != 0)
                return 0; // not kept: a failure is not a width
            w += sw;
        }
        if (m_impl->widths.size() >= kMeasuresKept)
            m_impl->widths.clear();
        it = m_impl->widths.emplace(key, w).first;
    }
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
    SDL_Surface* s = nullptr;
    m_impl->Split(utf8, bold, m_impl->segments);
    if (m_impl->segments.size() <= 1 && (m_impl->segments.empty() || m_impl->segments[0].face == 0))
        s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
    else
    {
        // Runs of several faces: each drawn by its face and put side by side on the font's
        // baseline; the picture keeps the font's own ascent line at its top.
        const int ascent = TTF_FontAscent(f);
        const int height = TTF_FontHeight(f);
        std::vector<SDL_Surface*> parts;
        std::vector<int> tops;
        int width = 0;
        for (const Segment& seg : m_impl->segments)
        {
            TTF_Font* sf = m_impl->FaceFor(bold, seg.face).AtSize(pixelSize);
            const std::string part(utf8.substr(seg.begin, seg.end - seg.begin));
            SDL_Surface* ps = sf ? TTF_RenderUTF8_Blended(sf, part.c_str(), SDL_Color{255, 255, 255, 255}) : nullptr;
            parts.push_back(ps);
            tops.push_back(sf ? ascent - TTF_FontAscent(sf) : 0);
            width += ps ? ps->w : 0;
        }
        s = width > 0 ? SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32) : nullptr;
        int x = 0;
        for (size_t k = 0; k < parts.size(); ++k)
        {
            if (!parts[k])
                continue;
            if (s)
            {
                SDL_SetSurfaceBlendMode(parts[k], SDL_BLENDMODE_NONE);
                SDL_Rect from{0, 0, parts[k]->w, parts[k]->h};
                SDL_Rect to{x, tops[k], parts[k]->w, parts[k]->h};
                if (to.y < 0)
                {
                    from.y = -to.y;
                    from.h += to.y;
                    to.y = 0;
                }
                SDL_BlitSurface(parts[k], &from, s, &to);
            }
            x += parts[k]->w;
            SDL_FreeSurface(parts[k]);
        }
    }
    if (!s)
        return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba)
        return nullptr;
    std::vector<uint8_t> pixels(static_cast<size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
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
