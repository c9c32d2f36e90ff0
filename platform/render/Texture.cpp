// Textures: an SDL_Texture (re)made for the open device, and the pixels it is made from, kept
// in memory for textures made in code and read from the file again for loaded ones.
#include "platform/render/Texture.h"

#include "platform/core/Log.h"
#include "platform/image/Image.h"
#include "platform/io/FileSystem.h"
#include "platform/render/RenderDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

namespace eng
{

namespace
{

// Moves a texture's pixels between memory, its file and the renderer so that they need not stay in
// memory once uploaded. The first request for a native handle uploads them and frees the memory
// copy; asking for the pixels later reads the file again or reads the renderer back. A device
// generation stored with the handle tells whether it still belongs to the open device. Setting
// pixels also works out which parts are opaque, visible or of one colour, while the data is at
// hand. Pixels held only by a renderer must be fetched before it closes.
std::unordered_map<std::string, std::shared_ptr<Texture>>& Cache()
{
    static auto* cache = new std::unordered_map<std::string, std::shared_ptr<Texture>>;
    return *cache;
}

// The upper limit keeps the largest RGBA buffer at 16384 * 16384 * 4 = 1 GiB, which still fits a
// 32-bit size.
bool SizeOk(int w, int h) { return w > 0 && h > 0 && w <= 16384 && h <= 16384; }

// Every texture alive, for reading pixels back before a device closes.
std::unordered_set<const Texture*>& Live()
{
    // Left allocated at exit, so a texture destroyed during static destruction can still erase
    // itself from the set.
    static auto* live = new std::unordered_set<const Texture*>;
    return *live;
}

size_t g_liveBytes = 0, g_peakBytes = 0;
// Shared by all textures, so a version number given to one is not given to another.
uint64_t g_nextVersion = 1;

// Counts four bytes per texel of the texture's size, whether or not the pixels are in memory now.
// Going from 64x64 to 128x128 takes off 16384 bytes and adds 65536.
void Account(int oldW, int oldH, int w, int h)
{
    g_liveBytes -= static_cast<size_t>(oldW) * oldH * 4;
    g_liveBytes += static_cast<size_t>(w) * h * 4;
    g_peakBytes = std::max(g_peakBytes, g_liveBytes);
}

} // namespace

std::shared_ptr<Texture> Texture::Create(int w, int h, const uint8_t* rgba, std::string name)
{
    if (!SizeOk(w, h) || !rgba)
    {
        LogError("cannot make texture '" + name + "' of " + std::to_string(w) + "x" + std::to_string(h) +
                 (rgba ? " pixels" : " pixels without pixel data"));
        return nullptr;
    }
    std::shared_ptr<Texture> t(new Texture);
    t->m_name = std::move(name);
    t->SetPixels(w, h, rgba);
    Live().insert(t.get());
    return t;
}

std::shared_ptr<Texture> Texture::FromImage(const Image& image, std::string name)
{
    if (!image.Valid())
    {
        LogError("cannot make texture '" + name + "': the image is empty or has the wrong pixel count");
        return nullptr;
    }
    return Create(image.w, image.h, image.rgba.data(), std::move(name));
}

std::shared_ptr<Texture> Texture::Load(const std::string& assetPath)
{
    auto& cache = Cache();
    // The key is the path exactly as given, so two spellings of one file make two textures. A
    // failed load is not remembered and is tried again on the next call.
    if (auto it = cache.find(assetPath); it != cache.end())
        return it->second;
    std::string error;
    auto image = LoadImage(AssetPath(assetPath), &error);
    if (!image)
    {
        LogError("cannot load texture '" + assetPath + "': " + error);
        return nullptr;
    }
    std::string name = assetPath;
    if (auto slash = name.find_last_of('/'); slash != std::string::npos)
        name = name.substr(slash + 1);
    // Only the last extension goes: "hero.idle.png" becomes "hero.idle". A name whose only dot
    // comes first is kept whole.
    if (auto dot = name.find_last_of('.'); dot != std::string::npos && dot > 0)
        name = name.substr(0, dot);
    auto t = FromImage(*image, name);
    if (!t)
        return nullptr;
    // Set after FromImage, because SetPixels marks the texture as not coming from a file.
    t->m_path = assetPath;
    t->m_fromFile = true;
    cache[assetPath] = t;
    return t;
}

// Drops only the cache's own references. A texture still held elsewhere lives on, and loading its
// path again makes a second one.
void Texture::ClearCache() { Cache().clear(); }

const std::shared_ptr<Texture>& Texture::White()
{
    static const uint8_t px[4] = {255, 255, 255, 255};
    static auto* white = new std::shared_ptr<Texture>(Create(1, 1, px, "White"));
    return *white;
}

size_t Texture::LiveBytes() { return g_liveBytes; }

size_t Texture::PeakBytes() { return g_peakBytes; }

Texture::~Texture()
{
    Live().erase(this);
    Account(m_w, m_h, 0, 0);
    ReleaseNative();
}

void Texture::ReleaseNative() const
{
    auto& dev = RenderDevice::Get();
    // A texture made for an earlier device went with that device's renderer.
    if (m_native && dev.IsOpen() && dev.generation() == m_deviceGeneration)
        SDL_DestroyTexture(static_cast<SDL_Texture*>(m_native));
    m_native = nullptr;
}

void Texture::SetFilterMode(FilterMode f)
{
    if (f != m_filter)
        m_version = g_nextVersion++;
    m_filter = f;
    // Without a current native texture there is nothing to update; NativeHandle applies the filter
    // when it makes one.
    if (m_native && RenderDevice::Get().generation() == m_deviceGeneration)
        SDL_SetTextureScaleMode(static_cast<SDL_Texture*>(m_native),
                                f == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
}

// Replaces the pixels and everything derived from them; bad input leaves the texture as it was.
// rgba must hold w * h * 4 bytes and must not point into this texture's own pixels, since
// assigning to the vector may free them.
bool Texture::SetPixels(int w, int h, const uint8_t* rgba)
{
    if (!SizeOk(w, h) || !rgba)
    {
        LogError("cannot set the pixels of texture '" + m_name + "': bad size or no data");
        return false;
    }
    m_pixels.assign(rgba, rgba + static_cast<size_t>(w) * h * 4);
    m_opaque = m_plain = true;
    std::memcpy(m_plainColour, rgba, 4);
    for (size_t i = 0; i < m_pixels.size() && (m_opaque || m_plain); i += 4)
    {
        m_opaque = m_opaque && m_pixels[i + 3] == 255;
        m_plain = m_plain && std::memcmp(&m_pixels[i], m_plainColour, 4) == 0;
    }
    // Starts inside out so that min and max can grow it. The far edges are exclusive: showing
    // columns 2 to 5 give x0 = 2 and x1 = 6.
    m_visible = {w, h, 0, 0};
    if (m_opaque)
        m_visible = {0, 0, w, h};
    else
        for (int y = 0; y < h; ++y)
        {
            const uint8_t* row = m_pixels.data() + static_cast<size_t>(y) * w * 4;
            int x0 = 0;
            while (x0 < w && row[x0 * 4 + 3] == 0)
                ++x0;
            if (x0 == w)
                continue;
            int x1 = w;
            // Needs no lower bound, as the scan from the left has already found a showing texel in
            // this row.
            while (row[(x1 - 1) * 4 + 3] == 0)
                --x1;
            m_visible.x0 = std::min(m_visible.x0, x0), m_visible.x1 = std::max(m_visible.x1, x1);
            m_visible.y0 = std::min(m_visible.y0, y), m_visible.y1 = y + 1;
        }
    // A wholly transparent picture leaves x0 = w and x1 = 0, which becomes the empty box.
    if (m_visible.x1 <= m_visible.x0)
        m_visible = {};
    // Runs of columns that show, parted by at least three see-through ones (so that, with a
    // texel to spare on each side, their rectangles stay apart), at most eight.
    m_spans.clear();
    if (!m_opaque && m_visible.x1 > m_visible.x0)
    {
        for (int x = m_visible.x0; x < m_visible.x1; ++x)
        {
            int y0 = h, y1 = 0;
            for (int y = m_visible.y0; y < m_visible.y1; ++y)
                if (m_pixels[(static_cast<size_t>(y) * w + x) * 4 + 3] != 0)
                    y0 = std::min(y0, y), y1 = y + 1;
            if (y1 <= y0)
                continue;
            // x1 is one past the run's last column, so the difference is the number of see-through
            // columns between. After a run ending at column 4 (x1 = 5), column 7 joins it with a
            // gap of 2, and column 8 starts a new run with a gap of 3.
            if (!m_spans.empty() && x - m_spans.back().x1 < 3)
            {
                TexelBox& s = m_spans.back();
                s.x1 = x + 1, s.y0 = std::min(s.y0, y0), s.y1 = std::max(s.y1, y1);
            }
            else
                m_spans.push_back({x, y0, x + 1, y1});
        }
        // Each pass joins the two neighbours with the narrowest gap, the leftmost pair on a tie,
        // so the fewest see-through columns are taken in.
        while (m_spans.size() > 8)
        {
            size_t best = 0;
            for (size_t i = 1; i + 1 < m_spans.size(); ++i)
                if (m_spans[i + 1].x0 - m_spans[i].x1 < m_spans[best + 1].x0 - m_spans[best].x1)
                    best = i;
            TexelBox& s = m_spans[best];
            const TexelBox& n = m_spans[best + 1];
            s.x1 = n.x1, s.y0 = std::min(s.y0, n.y0), s.y1 = std::max(s.y1, n.y1);
            m_spans.erase(m_spans.begin() + static_cast<std::ptrdiff_t>(best) + 1);
        }
        // A single run is the same box as m_visible, so an empty list stands for it.
        if (m_spans.size() < 2)
            m_spans.clear();
    }
    // The even middle: the middle row's run of the middle texel's colour, then the rows above
    // and below that hold the same run.
    m_even = {};
    if (w >= 3 && h >= 3)
    {
        const auto at = [&](int x, int y) { return m_pixels.data() + (static_cast<size_t>(y) * w + x) * 4; };
        const int cx = w / 2, cy = h / 2;
        std::memcpy(m_evenColour, at(cx, cy), 4);
        const auto same = [&](int x, int y) { return std::memcmp(at(x, y), m_evenColour, 4) == 0; };
        // The run's width is fixed by the middle row before other rows are tried. In a 10x10
        // picture with a 2-pixel frame around an even inside, the search starts at 5 and ends with
        // x and y both from 2 to 8.
        int x0 = cx, x1 = cx + 1;
        while (x0 > 0 && same(x0 - 1, cy))
            --x0;
        while (x1 < w && same(x1, cy))
            ++x1;
        const auto rowSame = [&](int y)
        {
            for (int x = x0; x < x1; ++x)
                if (!same(x, y))
                    return false;
            return true;
        };
        int y0 = cy, y1 = cy + 1;
        while (y0 > 0 && rowSame(y0 - 1))
            --y0;
        while (y1 < h && rowSame(y1))
            ++y1;
        if (x1 - x0 >= 3 && y1 - y0 >= 3)
            m_even = {x0, y0, x1, y1};
    }
    // One colour throughout makes the whole texture even, including sizes below the 3-texel
    // minimum above.
    if (m_plain)
    {
        m_even = {0, 0, w, h};
        std::memcpy(m_evenColour, m_plainColour, 4);
    }
    m_fromFile = false; // the pixels are the caller's now; only memory holds them
    m_onRenderer = false;
    m_version = g_nextVersion++;
    const bool small = w < 4 || h < 4;
    if (w != m_w || h != m_h || small)
        ReleaseNative(); // uploaded again on next use
    // Must run before m_w and m_h change, as it takes the old size off the total.
    Account(m_w, m_h, w, h);
    m_w = w;
    m_h = h;
    // Upload works from m_w and m_h, so the new size has to be in place. If the update fails, the
    // native texture is dropped and the next NativeHandle makes a fresh one from the pixels still
    // in memory.
    if (m_native && RenderDevice::Get().generation() == m_deviceGeneration && !Upload(m_native))
        ReleaseNative();
    return true;
}

// The result is empty when the pixels cannot be fetched again. The reference is to the member
// itself, which a later NativeHandle may empty after uploading.
const std::vector<uint8_t>& Texture::pixels() const
{
    if (m_pixels.empty() && m_fromFile)
        Reload();
    else if (m_pixels.empty() && m_onRenderer)
        ReadBack();
    return m_pixels;
}

bool Texture::ReadBack() const
{
    auto& dev = RenderDevice::Get();
    if (!m_native || m_deviceGeneration != dev.generation())
    {
        LogError("cannot read texture '" + m_name + "' back: the renderer that held it is gone");
        return false;
    }
    int uw = 0, uh = 0;
    SDL_QueryTexture(static_cast<SDL_Texture*>(m_native), nullptr, nullptr, &uw, &uh);
    std::vector<uint8_t> read;
    if (!dev.ReadTexture(m_native, uw, uh, read))
        return false;
    // Small textures went up with every pixel repeated (see NativeHandle).
    const int kx = uw / m_w, ky = uh / m_h;
    // Takes the first texel of each repeated block: a 1-pixel-wide texture stored 4 wide has kx =
    // 4, and its pixel comes from column 0.
    m_pixels.resize(static_cast<size_t>(m_w) * m_h * 4);
    for (int y = 0; y < m_h; ++y)
        for (int x = 0; x < m_w; ++x)
            std::memcpy(&m_pixels[(static_cast<size_t>(y) * m_w + x) * 4],
                        &read[(static_cast<size_t>(y * ky) * uw + static_cast<size_t>(x * kx)) * 4], 4);
    m_onRenderer = false;
    return true;
}

// Has to be called while the old renderer is alive and the generation unchanged, or ReadBack
// refuses. Textures loaded from a file are passed over, since they can be read from it again.
void Texture::HoldPixelsOfClosingDevice()
{
    for (const Texture* t : Live())
        if (t->m_onRenderer && t->m_pixels.empty())
            t->ReadBack();
}

bool Texture::Reload() const
{
    std::string error;
    auto image = LoadImage(AssetPath(m_path), &error);
    // The size must match because the upload and the UVs of sprites rely on the stored one.
    if (!image || image->w != m_w || image->h != m_h)
    {
        LogError("cannot read texture '" + m_path +
                 "' again: " + (image ? std::string("the file changed size") : error));
        return false;
    }
    m_pixels = std::move(image->rgba);
    return true;
}

// Copies the pixels into the renderer's texture, converting them to its format when that is
// not RGBA. Small textures go up with every pixel repeated (see NativeHandle).
bool Texture::Upload(void* native) const
{
    if (m_pixels.empty() && !(m_fromFile && Reload()))
        return false;
    auto* t = static_cast<SDL_Texture*>(native);
    Uint32 format = 0;
    int uw = 0, uh = 0;
    SDL_QueryTexture(t, &format, nullptr, &uw, &uh);
    // The repeat factor comes from the native texture's real size, so this agrees with whatever
    // NativeHandle created.
    const int kx = uw / m_w, ky = uh / m_h;
    const uint8_t* src = m_pixels.data();
    std::vector<uint8_t> big;
    if (kx != 1 || ky != 1)
    {
        big.resize(static_cast<size_t>(uw) * uh * 4);
        // Integer division repeats the source: with kx = 2, columns 0 to 5 read 0, 0, 1, 1, 2, 2.
        for (int y = 0; y < uh; ++y)
            for (int x = 0; x < uw; ++x)
                std::memcpy(&big[(static_cast<size_t>(y) * uw + x) * 4],
                            &m_pixels[(static_cast<size_t>(y / ky) * m_w + x / kx) * 4], 4);
        src = big.data();
    }
    if (format == SDL_PIXELFORMAT_RGBA32)
        return SDL_UpdateTexture(t, nullptr, src, uw * 4) == 0;
    // The buffer and its pitch assume a renderer format of four bytes per pixel.
    std::vector<uint8_t> converted(static_cast<size_t>(uw) * uh * 4);
    return SDL_ConvertPixels(uw, uh, SDL_PIXELFORMAT_RGBA32, src, uw * 4, format, converted.data(), uw * 4) == 0 &&
           SDL_UpdateTexture(t, nullptr, converted.data(), uw * 4) == 0;
}

// The texture keeps ownership of the handle. It should be asked for again at each use, since a new
// device or a changed size replaces it.
void* Texture::NativeHandle() const
{
    auto& dev = RenderDevice::Get();
    if (!dev.IsOpen())
        return nullptr;
    if (m_native && m_deviceGeneration == dev.generation())
        return m_native;
    m_native = nullptr; // an earlier device's texture, already freed with its renderer
    auto* renderer = static_cast<SDL_Renderer*>(dev.NativeRenderer());
    // The software rasteriser samples textures only one or two pixels across wrongly; such a
    // texture is uploaded with every pixel repeated, which looks the same under normalised UVs.
    const bool repeat = dev.IsSoftware();
    // Rounds 4 / size up, so the result is at least 4 across: 1 becomes 4, 2 becomes 4 and 3
    // becomes 6.
    const int kx = repeat && m_w < 4 ? (4 + m_w - 1) / m_w : 1, ky = repeat && m_h < 4 ? (4 + m_h - 1) / m_h : 1;
    SDL_Texture* t =
        SDL_CreateTexture(renderer, dev.NativeTextureFormat(), SDL_TEXTUREACCESS_STATIC, m_w * kx, m_h * ky);
    if (!t)
    {
        LogError("cannot upload texture '" + m_name + "': " + SDL_GetError());
        return nullptr;
    }
    if (!Upload(t))
    {
        LogError("cannot upload texture '" + m_name + "': " + SDL_GetError());
        SDL_DestroyTexture(t);
        return nullptr;
    }
    SDL_SetTextureScaleMode(t, m_filter == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    m_native = t;
    m_deviceGeneration = dev.generation();
    // The renderer has them; the file has them too, or they can be read back.
    std::vector<uint8_t>().swap(m_pixels);
    // Tells pixels() to read the renderer back when there is no file to load from. The swap above
    // releases the vector's memory, which clear() would keep.
    m_onRenderer = !m_fromFile;
    return t;
}

} // namespace eng
