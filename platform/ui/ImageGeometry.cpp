/*
 * Turns a rectangle, a texture area and shape settings into triangles appended to the caller's
 * lists. BuildImageGeometry picks the path: sliced images with borders go to BuildSliced, filled
 * ones to BuildFilled, which passes partial radial fills on to BuildRadial, and the rest become
 * one quad. The lists are not cleared, so indices count on from the vertices already there and
 * several images can share one pair of lists.
 */
#include "platform/ui/ImageGeometry.h"

#include <algorithm>
#include <cmath>

namespace eng
{

namespace
{
// Maps a point of the rectangle to the matching point of the texture area.
struct UvMap
{
    Rect rect;
    Vector2 uvMin, uvMax;
    Vector2 operator()(Vector2 p) const
    {
        // A rectangle without width or height maps to uvMin on that axis instead of dividing by
        // zero.
        const float tx = rect.width != 0 ? (p.x - rect.x) / rect.width : 0;
        const float ty = rect.height != 0 ? (p.y - rect.y) / rect.height : 0;
        return {uvMin.x + (uvMax.x - uvMin.x) * tx, uvMin.y + (uvMax.y - uvMin.y) * ty};
    }
};

// p0 is the lower-left corner and p1 the upper-right. Quads without area are dropped, so callers
// can pass collapsed slices without checking them first.
void AddQuad(std::vector<UiVertex>& v, std::vector<int>& idx, Vector2 p0, Vector2 p1, Vector2 uv0, Vector2 uv1, Color c)
{
    if (p1.x - p0.x <= 0 || p1.y - p0.y <= 0)
        return;
    const int b = static_cast<int>(v.size());
    v.push_back({{p0.x, p0.y}, {uv0.x, uv0.y}, c});
    v.push_back({{p0.x, p1.y}, {uv0.x, uv1.y}, c});
    v.push_back({{p1.x, p1.y}, {uv1.x, uv1.y}, c});
    v.push_back({{p1.x, p0.y}, {uv1.x, uv0.y}, c});
    idx.insert(idx.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
}

Rect PreserveAspect(Rect r, const ImageSource& src, Vector2 pivot)
{
    if (src.pixelSize.x <= 0 || src.pixelSize.y <= 0 || r.width <= 0 || r.height <= 0)
        return r;
    // Shrinks the side that is too long and shares out the free space by the pivot. A square
    // sprite in a 200 x 100 rectangle has ratio 1 against 2, so the width becomes 100, and a pivot
    // of 0.5 moves x by 50.
    const float spriteRatio = src.pixelSize.x / src.pixelSize.y;
    const float rectRatio = r.width / r.height;
    if (spriteRatio > rectRatio)
    {
        const float oldH = r.height;
        r.height = r.width / spriteRatio;
        r.y += (oldH - r.height) * pivot.y;
    }
    else
    {
        const float oldW = r.width;
        r.width = r.height * spriteRatio;
        r.x += (oldW - r.width) * pivot.x;
    }
    return r;
}

void BuildSliced(const Rect& r, const ImageSource& src, const ImageShape& shape, std::vector<UiVertex>& v,
                 std::vector<int>& idx)
{
    // Borders come in texture pixels. At 200 pixels per unit the factor is 0.5, so a 20-pixel
    // border takes 10 units.
    const float unitsPerPixel = src.pixelsPerUnit > 0 ? 100.0f / src.pixelsPerUnit : 1.0f;
    float l = src.border.left * unitsPerPixel, rt = src.border.right * unitsPerPixel;
    float b = src.border.bottom * unitsPerPixel, t = src.border.top * unitsPerPixel;
    // A rectangle smaller than its borders shrinks them in proportion.
    if (l + rt > r.width && l + rt > 0)
    {
        // Borders of 30 and 10 in a width of 20 give k = 0.5, so they become 15 and 5 and the
        // middle column has no width left.
        const float k = r.width / (l + rt);
        l *= k;
        rt *= k;
    }
    if (b + t > r.height && b + t > 0)
    {
        const float k = r.height / (b + t);
        b *= k;
        t *= k;
    }
    const float xs[4] = {r.x, r.x + l, r.xMax() - rt, r.xMax()};
    const float ys[4] = {r.y, r.y + b, r.yMax() - t, r.yMax()};
    const Vector2 du = src.uvMax - src.uvMin;
    const float sx = src.pixelSize.x > 0 ? du.x / src.pixelSize.x : 0;
    const float sy = src.pixelSize.y > 0 ? du.y / src.pixelSize.y : 0;
    // The texture cuts use the unshrunk borders, so a squeezed corner still shows its whole
    // picture.
    const float us[4] = {src.uvMin.x, src.uvMin.x + src.border.left * sx, src.uvMax.x - src.border.right * sx,
                         src.uvMax.x};
    const float vs[4] = {src.uvMin.y, src.uvMin.y + src.border.bottom * sy, src.uvMax.y - src.border.top * sy,
                         src.uvMax.y};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
        {
            if (x == 1 && y == 1 && !shape.fillCenter)
                continue;
            AddQuad(v, idx, {xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, {us[x], vs[y]}, {us[x + 1], vs[y + 1]},
                    shape.color);
        }
}

// The point where a ray from the centre at angle a (radians) leaves the rectangle.
Vector2 RayToEdge(const Rect& r, float a)
{
    const Vector2 c = r.center();
    const float hw = r.width * 0.5f, hh = r.height * 0.5f;
    const float dx = std::cos(a), dy = std::sin(a);
    // The ray meets a vertical side at hw / |dx| and a horizontal one at hh / |dy|; the nearer of
    // the two is where it leaves. A direction component near zero is skipped because the ray runs
    // along those sides and would divide by almost nothing.
    float t = 1e30f;
    if (std::fabs(dx) > 1e-7f)
        t = std::min(t, hw / std::fabs(dx));
    if (std::fabs(dy) > 1e-7f)
        t = std::min(t, hh / std::fabs(dy));
    return {c.x + dx * t, c.y + dy * t};
}

// Builds a fan of triangles around the centre. For a square filled 0.25 clockwise from the top,
// the start is pi/2 and the sweep -pi/2; the corner at pi/4 lies between them, so the outer points
// are top middle, top right and right middle, giving two triangles. Expects a fill amount already
// clamped to 0..1.
void BuildRadial(const Rect& r, const ImageShape& shape, const UvMap& uv, std::vector<UiVertex>& v,
                 std::vector<int>& idx)
{
    static constexpr float kStart[4] = {-0.5f * kPi, 0.0f, 0.5f * kPi, kPi}; // bottom, right, top, left
    const float start = kStart[std::clamp(shape.fillOrigin, 0, 3)];
    // Angles grow counter-clockwise, so a clockwise fill has a negative sweep.
    const float sweep = 2.0f * kPi * shape.fillAmount * (shape.fillClockwise ? -1.0f : 1.0f);

    // The corners the sweep passes, in sweep order, between its two edge points.
    std::vector<float> angles{start};
    const float hw = r.width * 0.5f, hh = r.height * 0.5f;
    const float cornerAngles[4] = {std::atan2(hh, hw), std::atan2(hh, -hw), std::atan2(-hh, -hw), std::atan2(-hh, hw)};
    std::vector<float> passed;
    for (float ca : cornerAngles)
    {
        // Distance from start to the corner in the sweep's direction, 0 .. 2 pi.
        float d = shape.fillClockwise ? start - ca : ca - start;
        // fmod keeps the sign of its input, so negative distances still need a full turn added.
        d = std::fmod(d, 2.0f * kPi);
        if (d < 0)
            d += 2.0f * kPi;
        // Corners that coincide with either end of the sweep are left out, since the end points
        // are added on their own.
        if (d > 1e-6f && d < std::fabs(sweep))
            passed.push_back(d);
    }
    // The corners are listed counter-clockwise from the right, not from the start angle; unsorted,
    // the fan would fold over itself.
    std::sort(passed.begin(), passed.end());
    for (float d : passed)
        angles.push_back(shape.fillClockwise ? start - d : start + d);
    angles.push_back(start + sweep);

    const Vector2 c = r.center();
    const int centre = static_cast<int>(v.size());
    v.push_back({c, uv(c), shape.color});
    for (size_t i = 0; i < angles.size(); ++i)
    {
        const Vector2 p = RayToEdge(r, angles[i]);
        v.push_back({p, uv(p), shape.color});
        // Outer point i sits at centre + 1 + i, so this triangle joins point i - 1 to point i.
        if (i > 0)
            idx.insert(idx.end(), {centre, centre + static_cast<int>(i), centre + static_cast<int>(i) + 1});
    }
}

void BuildFilled(const Rect& r, const ImageShape& shape, const UvMap& uv, std::vector<UiVertex>& v,
                 std::vector<int>& idx)
{
    const float a = std::clamp(shape.fillAmount, 0.0f, 1.0f);
    if (a <= 0 || r.width <= 0 || r.height <= 0)
        return;
    // Straight fills move one edge and take the texture coordinates at the moved corners, so the
    // picture is cropped, not squeezed. A rectangle from x 0 to 100 filled 0.25 from the right
    // starts at x = 75.
    Vector2 p0{r.x, r.y}, p1{r.xMax(), r.yMax()};
    switch (shape.fillMethod)
    {
    case FillMethod::Horizontal:
        if (shape.fillOrigin == FillOriginRight)
            p0.x = r.xMax() - r.width * a;
        else
            p1.x = r.x + r.width * a;
        break;
    case FillMethod::Vertical:
        if (shape.fillOrigin == FillOriginTop)
            p0.y = r.yMax() - r.height * a;
        else
            p1.y = r.y + r.height * a;
        break;
    case FillMethod::Radial360:
        // A full circle covers the whole rectangle, so it falls through to the plain quad.
        if (a < 1)
        {
            // The copy carries the clamped amount, which BuildRadial relies on.
            ImageShape s = shape;
            s.fillAmount = a;
            BuildRadial(r, s, uv, v, idx);
            return;
        }
        break;
    }
    AddQuad(v, idx, p0, p1, uv(p0), uv(p1), shape.color);
}
} // namespace

ImageSource ImageSource::From(const Sprite* sprite)
{
    ImageSource s;
    // The defaults returned here have a zero pixel size, which also turns off slicing and aspect
    // keeping.
    if (!sprite || !sprite->texture())
        return s;
    s.uvMin = sprite->uvMin();
    s.uvMax = sprite->uvMax();
    s.pixelSize = {sprite->rect().width, sprite->rect().height};
    s.border = sprite->border();
    s.pixelsPerUnit = sprite->pixelsPerUnit();
    return s;
}

void BuildImageGeometry(const Rect& rect, const ImageSource& src, const ImageShape& shape,
                        std::vector<UiVertex>& vertices, std::vector<int>& indices)
{
    // NaN passes the <= 0 comparisons, so the isfinite checks are needed to stop it.
    if (rect.width <= 0 || rect.height <= 0 || !std::isfinite(rect.width) || !std::isfinite(rect.height))
        return;
    if (shape.type == ImageType::Sliced && !src.border.IsZero() && src.pixelSize.x > 0 && src.pixelSize.y > 0)
    {
        BuildSliced(rect, src, shape, vertices, indices);
        return;
    }
    Rect r = rect;
    if (shape.preserveAspect && shape.type != ImageType::Sliced)
        r = PreserveAspect(r, src, shape.pivot);
    // The map spans the fitted rectangle, so a preserved-aspect picture still shows its full
    // texture area.
    const UvMap uv{r, src.uvMin, src.uvMax};
    if (shape.type == ImageType::Filled)
        BuildFilled(r, shape, uv, vertices, indices);
    else
        AddQuad(vertices, indices, {r.x, r.y}, {r.xMax(), r.yMax()}, src.uvMin, src.uvMax, shape.color);
}

float GeometryArea(const std::vector<UiVertex>& v, const std::vector<int>& idx)
{
    float area = 0;
    for (size_t i = 0; i + 2 < idx.size(); i += 3)
    {
        const Vector2 a = v[idx[i]].pos, b = v[idx[i + 1]].pos, c = v[idx[i + 2]].pos;
        // Half the cross product of two edges. The absolute value makes the winding irrelevant,
        // and overlapping triangles count twice.
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

} // namespace eng
