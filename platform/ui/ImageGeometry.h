// The triangles of a UI image: plain, nine-sliced or partly filled (horizontal, vertical or
// radial). A pure function of the rectangle, the sprite's texture area and the settings, so the
// fill shapes can be checked without drawing.
#pragma once

#include "platform/core/Math.h"
#include "platform/render/Sprite.h"
#include "platform/ui/UiDraw.h"

#include <vector>

namespace eng
{

enum class ImageType
{
    Simple,
    Sliced,
    Filled,
};

enum class FillMethod
{
    Horizontal,
    Vertical,
    Radial360,
};

// fillOrigin values: Horizontal Left 0 / Right 1; Vertical Bottom 0 / Top 1;
// Radial360 Bottom 0 / Right 1 / Top 2 / Left 3 (where the fill starts).
enum FillOrigin
{
    FillOriginLeft = 0,
    FillOriginRight = 1,
    FillOriginBottom = 0,
    FillOriginTop = 1,
    Origin360Bottom = 0,
    Origin360Right = 1,
    Origin360Top = 2,
    Origin360Left = 3,
};

// What the geometry needs of a sprite. Without a sprite: the whole (white) texture.
struct ImageSource
{
    Vector2 uvMin{0, 0}, uvMax{1, 1}; // bottom-left origin
    Vector2 pixelSize{0, 0};          // the sprite rectangle in texture pixels (0: none)
    SpriteBorder border;              // nine-slice borders in texture pixels
    float pixelsPerUnit = 100;        // 100 = one texture pixel per canvas unit

    static ImageSource From(const Sprite* sprite);
};

struct ImageShape
{
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;
    bool fillCenter = true;      // Sliced: draw the middle
    bool preserveAspect = false; // Simple and Filled: keep the sprite's aspect inside the rect
    Vector2 pivot{0.5f, 0.5f};   // where a preserved-aspect picture sits in its rect
    Color color = Color::White();
};

// Appends the image's vertices and triangle indices for a rectangle in local units.
void BuildImageGeometry(const Rect& rect, const ImageSource& src, const ImageShape& shape,
                        std::vector<UiVertex>& vertices, std::vector<int>& indices);

// The total area of the triangles in a geometry (for checking fills).
float GeometryArea(const std::vector<UiVertex>& vertices, const std::vector<int>& indices);

} // namespace eng
