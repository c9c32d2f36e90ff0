/*
 * Finds the border pixels of a texture's opaque area and turns them into a polygon collider.
 * TraceBorderPoints scans by column and then by row for changes of alpha, drops duplicates and
 * sorts the rest; GenerateColliderFromTexture paints those pixels and adds the collider.
 * OnValidate runs this once per request on a copy of the pixels and writes the copy back. Points
 * count y from the bottom while image rows start at the top, so y is flipped on each pixel access.
 */
#include "gameplay/TextureColliderMaker.h"

#include "gameplay/ClockwiseComparer.h"
#include "platform/core/GameObject.h"
#include "platform/image/Image.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace game
{

namespace
{
// A pixel with exactly this alpha never opens a run; it closes an open one at the pixel before it.
constexpr uint8_t kMarkerAlpha = 205;

// Pixel (x, y) with y counted from the bottom row.
uint8_t AlphaAt(const eng::Image& img, int x, int y) { return img.Alpha(x, img.h - 1 - y); }
} // namespace

std::vector<eng::Vector2> TextureColliderMaker::TraceBorderPoints(const eng::Image& tex)
{
    std::vector<eng::Vector2> pts;
    if (!tex.Valid())
        return pts;
    const int W = tex.w, H = tex.h;
    // Column pass. "Previous pixel" runs through the pass in visiting order.
    int prevX = -1, prevY = -1;
    for (int x = 0; x < W; ++x)
    {
        // Starting outside in each column means a marker can close a run only after an earlier
        // pixel of the same column, so the previous pixel never belongs to the column before.
        bool inside = false;
        for (int y = 0; y < H; ++y)
        {
            const uint8_t a = AlphaAt(tex, x, y);
            if (a == kMarkerAlpha)
            {
                if (inside && prevX >= 0)
                {
                    pts.push_back({float(prevX), float(prevY)});
                    inside = false;
                }
            }
            else if ((!inside && a > 0) || y == 0 || (inside && a == 0) || y == H - 1)
            {
                // The first and last pixel of a column are recorded whatever their alpha, the
                // marker alpha aside, and flip the flag too: alphas 0, 0, 255, 255, 0 give y 0, 1,
                // 2 and 4.
                pts.push_back({float(x), float(y)});
                inside = !inside;
            }
            prevX = x;
            prevY = y;
        }
    }
    // Row pass: no rule for the first and last pixel of a row.
    prevX = prevY = -1;
    for (int y = 0; y < H; ++y)
    {
        bool inside = false;
        for (int x = 0; x < W; ++x)
        {
            const uint8_t a = AlphaAt(tex, x, y);
            if (a == kMarkerAlpha)
            {
                if (inside && prevX >= 0)
                {
                    pts.push_back({float(prevX), float(prevY)});
                    inside = false;
                }
            }
            else if ((!inside && a > 0) || (inside && a == 0))
            {
                // A run is recorded at its first opaque pixel and at the first clear one after it:
                // alphas 0, 255, 255, 0 give x 1 and 3. A run that reaches the end of the row gets
                // no closing point here.
                pts.push_back({float(x), float(y)});
                inside = !inside;
            }
            prevX = x;
            prevY = y;
        }
    }
    // Remove duplicates, first occurrence kept.
    std::vector<eng::Vector2> unique;
    unique.reserve(pts.size());
    std::unordered_set<long long> seen;
    for (eng::Vector2 p : pts)
    {
        // Both passes can find the same pixel. Coordinates are whole and not negative, so x in the
        // upper 32 bits and y in the lower ones give each pixel its own key.
        const long long key = (static_cast<long long>(p.x) << 32) ^ static_cast<long long>(p.y);
        if (seen.insert(key).second)
            unique.push_back(p);
    }
    const ClockwiseComparer cmp({0, 0});
    // Points that compare equal keep their scan order, so the same image gives the same path.
    std::stable_sort(unique.begin(), unique.end(),
                     [&](eng::Vector2 a, eng::Vector2 b) { return cmp.Compare(a, b) < 0; });
    return unique;
}

void TextureColliderMaker::GenerateColliderFromTexture(eng::Image& texture)
{
    std::vector<eng::Vector2> pts = TraceBorderPoints(texture);
    for (eng::Vector2 p : pts)
    {
        uint8_t* px = texture.At(static_cast<int>(p.x), texture.h - 1 - static_cast<int>(p.y));
        // Alpha is set as well, so a clear pixel that was recorded becomes opaque and a later
        // trace of this image sees a changed shape.
        px[0] = px[1] = px[2] = px[3] = 255;
    }
    if (!pts.empty())
        pts.push_back(pts.front()); // the path is closed explicitly
    // Each call adds another collider, with an empty path when nothing was traced.
    auto* collider = gameObject()->AddComponent<eng::PolygonCollider2D>();
    collider->SetPath(0, pts);
}

bool TextureColliderMaker::OnValidate()
{
    if (!m_validate)
        return false;
    // Cleared before the checks, so a request that cannot be met is not tried again. True means
    // the request was taken, not that a collider was made.
    m_validate = false;
    auto* sr = GetComponent<eng::SpriteRenderer>();
    if (!sr || !sr->sprite || !sr->sprite->texture())
        return true;
    eng::Texture& tex = *sr->sprite->texture();
    // Tracing reads four bytes per pixel, so a buffer of another size must not get past this
    // point.
    if (tex.pixels().size() != static_cast<size_t>(tex.width()) * tex.height() * 4)
        return true; // not a readable texture
    eng::Image img(tex.width(), tex.height());
    img.rgba = tex.pixels();
    GenerateColliderFromTexture(img);
    tex.SetPixels(img.w, img.h, img.rgba.data()); // the traced points show white on the texture
    return true;
}

} // namespace game
