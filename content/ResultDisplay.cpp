/*
 * Builds the objects that present the result of a cut and returns pointers to them; the behaviour
 * lives in the components attached here. BuildResultDisplay works on a given information canvas or
 * makes one, then calls a builder for each piece of the display. The boxes and capsules are drawn
 * in code: a RoundArt goes through Rasterise into a texture, SlicedArt or PlainArt turns that into
 * a sprite, and MakeImage or MakeWorldBox puts it on an object. Parts are created from back to
 * front, collected, and handed to their component through Assemble, after which the object is
 * hidden or, for the star bar, shown.
 */
#include "content/ResultDisplay.h"

#include "content/Art.h"
#include "content/PageParts.h"
#include "content/UiBuild.h"
#include "gameplay/CuttableObject.h"
#include "gameplay/FloatingText.h"
#include "gameplay/FloatingTextPool.h"
#include "gameplay/InfoLayer.h"
#include "gameplay/LevelController.h"
#include "gameplay/PieceFillRect.h"
#include "gameplay/ResultStarRow.h"
#include "gameplay/StarBar.h"
#include "gameplay/WowPopup.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextEffects.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiImage.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace game
{

using eng::Color;
using eng::Vector2;

namespace
{

// ---------------------------------------------------------------------------------------------
// Pictures made in code: rounded boxes and capsules with a gradient, a rim, a gloss band, or a
// soft edge for shadows.

struct RoundArt
{
    // A shadow's fade has to fit inside these pixels, because Rasterise shrinks the box by soft on
    // each side. Keep the fields in this order: callers use designated initialisers, which C++
    // requires in declaration order.
    int w = 64, h = 64; // texture pixels
    // An upper limit: Rasterise lowers it to the shorter half side, so half the height gives a
    // capsule.
    float radius = 24;
    Color top = Color::White(), bottom = Color::White();
    // Has no effect while rimWidth is 0, whatever its alpha.
    Color rim{0, 0, 0, 0};
    float rimWidth = 0;
    float gloss = 0; // strength of a soft white band over the upper part
    float soft = 1;  // edge softness in pixels; large for shadows
    // Keeps the rim and clears the middle; it is looked at only when rimWidth is above 0.
    bool ringOnly = false;
};

// The clamp keeps a factor outside 0 to 1, such as a gloss strength above 1, from running past the
// end colours.
Color Mix(Color a, Color b, float t) { return Color::Lerp(a, b, std::clamp(t, 0.0f, 1.0f)); }

// Works out each pixel from its signed distance d to the outline of a rounded box: negative
// inside, zero on the outline, positive outside. Coverage, rim and gloss are all ramps over d,
// which is what makes their edges smooth. The size must be above zero, and a large soft must stay
// below half the shorter side or no box is left.
eng::TexturePtr Rasterise(const RoundArt& s)
{
    // The fade is soft pixels wide and centred on the outline, so pulling the outline in by soft
    // ends it before the texture does; otherwise a shadow would be cut off in a straight line.
    // With soft 14 and height 82, the half height is 41 - 14 = 27 and coverage reaches 0 just 7
    // pixels further out.
    const float margin = s.soft > 1 ? s.soft : 0;
    const float hx = s.w * 0.5f - margin, hy = s.h * 0.5f - margin;
    // A radius longer than either half side would make the corner arcs cross.
    const float r = std::min({s.radius, hx, hy});
    // The cast stands first so that the whole product is computed in size_t, not in int.
    std::vector<uint8_t> px(static_cast<size_t>(s.w) * s.h * 4);
    for (int y = 0; y < s.h; ++y) // row 0 is the top
        for (int x = 0; x < s.w; ++x)
        {
            // fabs folds the four quarters into one, and adding 0.5 samples the middle of the
            // pixel. qx and qy then count from the centre of the corner arc.
            const float qx = std::fabs(x + 0.5f - s.w * 0.5f) - (hx - r);
            const float qy = std::fabs(y + 0.5f - s.h * 0.5f) - (hy - r);
            // Past both arc centres the hypot measures to the corner; elsewhere the larger of qx
            // and qy decides. In a 64 pixel box with radius 22, hx - r is 10, so pixel (63, 32)
            // has qx = 21.5 and qy = -9.5, giving d = 21.5 - 22 = -0.5 and full coverage.
            const float d = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
            // A pixel centred on the outline is half covered. soft is a divisor here and must not
            // be 0.
            const float cover = std::clamp(0.5f - d / s.soft, 0.0f, 1.0f);
            // The max keeps a picture one row high from dividing by zero.
            const float t = static_cast<float>(y) / static_cast<float>(std::max(s.h - 1, 1));
            Color c = Mix(s.top, s.bottom, t);
            if (s.gloss > 0 && t < 0.5f)
            {
                // The gloss begins 3 pixels inside the rim and is full 4 pixels further in, so it
                // stays off the rim: with a rim of 9 it runs from d = -12 to d = -16.
                const float inside = std::clamp(-(d + s.rimWidth + 3) / 4, 0.0f, 1.0f);
                // The white takes the alpha of c, so the gloss changes colour but not opacity. It
                // weakens down to half height: at t = 0.25 half its strength is left.
                c = Mix(c, {1, 1, 1, c.a}, s.gloss * (1 - t / 0.5f) * inside);
            }
            float a = c.a;
            if (s.rimWidth > 0)
            {
                // For a rim of 5 this climbs from 0 at d = -5.5 to 1 at d = -4.5, and it stays 1
                // out to the edge, where cover takes over.
                const float onRim = std::clamp(d + s.rimWidth + 0.5f, 0.0f, 1.0f);
                if (s.ringOnly)
                {
                    // The clear middle gets the rim's colour too, so texture filtering along the
                    // ring's inner edge cannot blend in another tint.
                    c = s.rim;
                    a = s.rim.a * onRim;
                }
                else
                {
                    c = Mix(c, s.rim, onRim);
                    a = a + (s.rim.a - a) * onRim;
                }
            }
            uint8_t* p = &px[(static_cast<size_t>(y) * s.w + x) * 4];
            p[0] = static_cast<uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255 + 0.5f);
            p[1] = static_cast<uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255 + 0.5f);
            p[2] = static_cast<uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255 + 0.5f);
            // cover goes into alpha alone, so the colours are not premultiplied. Adding 0.5 before
            // the cast rounds to the nearest byte instead of cutting off.
            p[3] = static_cast<uint8_t>(std::clamp(a * cover, 0.0f, 1.0f) * 255 + 0.5f);
        }
    return eng::Texture::Create(s.w, s.h, px.data(), "result-art");
}

// A nine-slice sprite whose corners keep their round.
eng::SpritePtr SlicedArt(const RoundArt& s, float pixelsPerUnit = 100)
{
    // A corner cell has to hold the whole arc, the shadow's margin and one pixel more, yet two
    // borders may not exceed the texture. The popup badge gets min(73, 90, 100) = 73. The bar's
    // track gets min(28, 31, 27) = 27, which uses up its height of 54, so only its width can
    // stretch.
    const float b =
        std::min({s.radius + (s.soft > 1 ? s.soft : 0) + 1, std::floor(s.w * 0.5f), std::floor(s.h * 0.5f)});
    return eng::Sprite::Create(Rasterise(s), eng::Rect{0, 0, float(s.w), float(s.h)}, {0.5f, 0.5f}, pixelsPerUnit,
                               eng::SpriteBorder{b, b, b, b});
}

// Has no borders, so showing it at another size would stretch its corners as well.
eng::SpritePtr PlainArt(const RoundArt& s) { return eng::Sprite::Create(Rasterise(s), 100); }

// ---------------------------------------------------------------------------------------------
// Interface pieces

struct ImageSpec
{
    const char* name = "Image";
    // May stay null, as for the star bar's ticks, which need only a size and a colour.
    eng::SpritePtr sprite;
    Vector2 position;
    Vector2 size{100, 100};
    Color color = Color::White();
    // Sliced relies on a sprite with borders, which here means one from SlicedArt.
    eng::ImageType type = eng::ImageType::Simple;
    float angle = 0; // degrees
    bool active = true;
};

// Position counts from the parent's middle. The active state is set last, when the image already
// has all its values.
eng::UiImage* MakeImage(const ImageSpec& s, eng::Transform* parent)
{
    eng::RectTransform* rt =
        eng::CreateUiObject(s.name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, s.position, s.size);
    auto* img = rt->gameObject()->AddComponent<eng::UiImage>();
    img->sprite = s.sprite;
    img->color = s.color;
    img->type = s.type;
    // These pictures are decoration and must not catch touches meant for something beneath them.
    img->raycastTarget = false;
    if (s.angle != 0)
        rt->transform()->SetLocalEulerAngles({0, 0, s.angle});
    rt->gameObject()->SetActive(s.active);
    return img;
}

// The one anchor is passed for both corners, so the node keeps its given size when the parent's
// size changes. The pivot is the middle, so position places the node's centre.
eng::RectTransform* MakeNode(const char* name, eng::Transform* parent, Vector2 position, Vector2 size,
                             Vector2 anchor = {0.5f, 0.5f})
{
    return eng::CreateUiObject(name, parent, anchor, anchor, {0.5f, 0.5f}, position, size);
}

const Color kGoldDeep = Color::Hex(0xFF9F1CFF);
// Opaque as it stands; shadows, slots and outlines take its r, g and b and set an alpha of their
// own.
const Color kCocoa = Color::Hex(0x6B3423FF);

// ---------------------------------------------------------------------------------------------
// The star bar

constexpr float kFillW = 820, kFillH = 40, kTrackPad = 7, kStarSize = 72, kStarGap = 8;
// The stars' middles stand this far above the bar's middle: their lower points touch its rim.
constexpr float kStarLift = 58;

// Hangs the bar from the top centre of the layer. fromTop is a distance downwards to the bar's
// middle, which is why it is negated below.
StarBar* BuildStarBar(eng::Transform* layer, float fromTop)
{
    // Comes to 834 by 54: the pad leaves 7 units of track showing around the fill.
    const float trackW = kFillW + 2 * kTrackPad, trackH = kFillH + 2 * kTrackPad;
    eng::RectTransform* root = MakeNode("StarSlider", layer, {0, -fromTop}, {trackW, 220}, {0.5f, 1});
    root->gameObject()->SetActive(false); // lays itself out when shown, once its parts are there
    eng::Transform* t = root->transform();

    const float shadowPad = 14;
    // The texture is as high as the image, 54 + 28 = 82, so only the width stretches, from 120 to
    // 862. If the height of one changes, the other has to follow.
    MakeImage({.name = "Shadow",
               .sprite = SlicedArt({.w = 120,
                                    .h = int(trackH + 2 * shadowPad),
                                    .radius = trackH / 2,
                                    .top = {kCocoa.r, kCocoa.g, kCocoa.b, 0.35f},
                                    .bottom = {kCocoa.r, kCocoa.g, kCocoa.b, 0.35f},
                                    .soft = shadowPad}),
               .position = {0, -8},
               .size = {trackW + 2 * shadowPad, trackH + 2 * shadowPad},
               .type = eng::ImageType::Sliced},
              t);
    MakeImage({.name = "Track",
               .sprite = SlicedArt({.w = int(trackH) + 8,
                                    .h = int(trackH),
                                    .radius = trackH / 2,
                                    .top = Color::Hex(0xC98B73FF),
                                    .bottom = Color::Hex(0xDDA994FF),
                                    .rim = Color::White(),
                                    .rimWidth = 5}),
               .size = {trackW, trackH},
               .type = eng::ImageType::Sliced},
              t);
    // The fill is cut, not stretched, so its picture is made at the bar's own size.
    eng::UiImage* fill = MakeImage({.name = "Fill",
                                    .sprite = PlainArt({.w = int(kFillW),
                                                        .h = int(kFillH),
                                                        .radius = kFillH / 2,
                                                        .top = Color::Hex(0xFFE873FF),
                                                        .bottom = kGoldDeep,
                                                        .rim = Color::Hex(0xF08C00FF),
                                                        .rimWidth = 2,
                                                        .gloss = 0.55f}),
                                    .size = {kFillW, kFillH},
                                    .type = eng::ImageType::Filled},
                                   t);
    fill->fillMethod = eng::FillMethod::Horizontal;
    fill->fillOrigin = eng::FillOriginLeft;
    fill->SetFillAmount(0);

    auto* slider = root->gameObject()->AddComponent<StarBar>();
    // The markers stand at the ends of the fill, not of the track, so the stretch between them,
    // -410 to 410, is exactly the width that can be filled.
    StarBar::Parts parts{.fill = fill,
                         .startMarker = MakeNode("Start", t, {-kFillW / 2, 0}, {4, 4}),
                         .endMarker = MakeNode("End", t, {kFillW / 2, 0}, {4, 4})};

    const eng::SpritePtr star = art::Icon("star", 1);
    // Each star's anchor is the tick where the fill meets its threshold. The thresholds sit
    // close together at the full end, so the stars rest on the bar in one row, the last one
    // over its tick and each one before it moved left as far as it takes to stay clear.
    const float marks[3] = {LevelController::ONE_STAR_MARKER, LevelController::TWO_STAR_MARKER,
                            LevelController::SUPER_MARKER};
    // Worked from right to left, with right as the furthest a star's middle may stand. If the
    // marks were 45, 47 and 50, the ticks would be 328, 360.8 and 410. The last star stays at 410,
    // the next is held to 410 - 80 = 330 (shift -30.8) and the first to 250 (shift -78).
    float shift[3] = {}, right = kFillW;
    for (int k = 2; k >= 0; --k)
    {
        const float tick = kFillW * (marks[k] / 50.0f - 0.5f), x = std::min(tick, right);
        shift[k] = x - tick;
        right = x - kStarSize - kStarGap;
    }
    for (int k = 0; k < 3; ++k)
    {
        const std::string name = "Star" + std::to_string(k + 1);
        // The anchor starts at the left end of the fill, while the shifts were computed against
        // the ticks. The stars therefore keep their spacing only once each anchor stands at its
        // own tick.
        eng::RectTransform* anchor = MakeNode(name.c_str(), t, {-kFillW / 2, 0}, {8, 8});
        MakeImage({.name = "Tick", .size = {4, kFillH - 6}, .color = {1, 1, 1, 0.85f}}, anchor->transform());
        const Vector2 place{shift[k], kStarLift};
        MakeImage({.name = "Slot",
                   .sprite = star,
                   .position = place,
                   .size = {kStarSize, kStarSize},
                   .color = {kCocoa.r, kCocoa.g, kCocoa.b, 0.3f}},
                  anchor->transform());
        // Slightly larger than the slot, about 78 units against 72, so that the lit star covers it
        // right to the edge.
        eng::UiImage* lit = MakeImage(
            {.name = "Lit", .sprite = star, .position = place, .size = {kStarSize * 1.08f, kStarSize * 1.08f}},
            anchor->transform());
        ui::AddPopIn(lit->gameObject(), 0.5f);
        lit->gameObject()->SetActive(false);
        parts.stars[k] = anchor;
        // The label goes to the left of the first star, since the other stars take up the room on
        // its right.
        if (k == 0)
            parts.oneStarText = MakeText({.name = "OneStarText",
                                          .key = "PERCENT",
                                          .args = {"45"},
                                          .size = 44,
                                          .outline = {kCocoa.r, kCocoa.g, kCocoa.b, 0.9f},
                                          .position = {place.x - kStarSize - 14, place.y},
                                          .box = {130, 64}},
                                         anchor->transform());
    }
    // Must follow the loop, which fills in the stars and the label.
    slider->Assemble(parts);
    root->gameObject()->SetActive(true);
    return slider;
}

// ---------------------------------------------------------------------------------------------
// Result popups and the star row

struct PopupLook
{
    const char* name;
    // A text key handed to MakeText, not the words themselves.
    const char* text;
    Color light, base, dark;
    const char* icon;
};

// Returns the popup hidden with its pop-in attached, so activating the returned object shows all
// of it. The shadow is the widest layer: 700 + 36 = 736 units, or about 981 when a third larger.
eng::GameObject* BuildPopup(const PopupLook& look, eng::Transform* canvas, float y)
{
    // The badge pops in to a third above its size (the pop-in's overshoot): at its widest the
    // badge with its shadow, and the icon on its corner, still fit the 1080 units of the screen.
    const Vector2 badge{700, 200};
    eng::RectTransform* root = MakeNode(look.name, canvas, {0, y}, badge);
    eng::Transform* t = root->transform();
    const float pad = 18;
    MakeImage({.name = "Shadow",
               .sprite = SlicedArt({.w = 180,
                                    .h = 180,
                                    .radius = 70,
                                    .top = {look.dark.r, look.dark.g, look.dark.b, 0.4f},
                                    .bottom = {look.dark.r, look.dark.g, look.dark.b, 0.4f},
                                    .soft = pad}),
               .position = {0, -14},
               .size = {badge.x + 2 * pad, badge.y + 2 * pad},
               .type = eng::ImageType::Sliced},
              t);
    // The texture is 200 high like the badge, so the gradient and gloss run from top to bottom
    // without being stretched.
    MakeImage({.name = "Badge",
               .sprite = SlicedArt({.w = 180,
                                    .h = 200,
                                    .radius = 72,
                                    .top = look.light,
                                    .bottom = look.base,
                                    .rim = Color::White(),
                                    .rimWidth = 9,
                                    .gloss = 0.3f}),
               .size = badge,
               .type = eng::ImageType::Sliced},
              t);
    eng::Text* text = MakeText({.name = "Text",
                                .key = look.text,
                                .size = 124,
                                .outline = {look.dark.r, look.dark.g, look.dark.b, 1},
                                .box = {badge.x - 40, badge.y}},
                               t);
    text->resizeTextForBestFit = true; // one line, whatever the word
    text->resizeTextMinSize = 60;
    text->resizeTextMaxSize = 124;
    if (auto* o = text->gameObject()->GetComponent<eng::Outline>())
        o->effectDistance = {5, 5};
    auto* drop = text->gameObject()->AddComponent<eng::Shadow>();
    drop->effectColor = {look.dark.r, look.dark.g, look.dark.b, 0.6f};
    drop->effectDistance = {0, -9};
    // Sets the limit on the left side. The icon's centre is at -300 and its tilted square reaches
    // about 91 further, so -391 grows to about -521 at the overshoot, still within the half width
    // of 540.
    MakeImage({.name = "Icon",
               .sprite = art::Icon(look.icon, 1),
               .position = {-badge.x / 2 + 50, badge.y / 2 - 8},
               .size = {150, 150},
               .angle = 14},
              t);
    ui::AddPopIn(root->gameObject(), 0.45f);
    root->gameObject()->SetActive(false);
    return root->gameObject();
}

// Stacks dim slots and lit stars in one holder, and puts the text for a lost round beside that
// holder. The row is hidden only after Assemble has its parts.
ResultStarRow* BuildStarRow(eng::Transform* canvas, float y)
{
    eng::RectTransform* root = MakeNode("StarRow", canvas, {0, y}, {720, 280});
    auto* row = root->gameObject()->AddComponent<ResultStarRow>();
    eng::RectTransform* holder = MakeNode("Stars", root->transform(), {}, {720, 280});
    ResultStarRow::Parts parts{.starsHolder = holder->gameObject()};

    const eng::SpritePtr star = art::Icon("star", 1);
    struct Place
    {
        Vector2 pos;
        float size, angle;
    };
    // A shallow arch: the middle star is larger and stands 40 units higher, and the outer two tilt
    // in opposite directions.
    const Place places[3] = {{{-215, -18}, 170, 12}, {{0, 22}, 215, 0}, {{215, -18}, 170, -12}};
    // The slots are all made before the first lit star, so a star swollen by its pop-in lies over
    // its neighbour's slot and not under it.
    for (int i = 0; i < 3; ++i)
    {
        const Place& p = places[i];
        MakeImage({.name = "Slot",
                   .sprite = star,
                   .position = p.pos,
                   .size = {p.size, p.size},
                   .color = {kCocoa.r, kCocoa.g, kCocoa.b, 0.28f},
                   .angle = p.angle},
                  holder->transform());
    }
    for (int i = 0; i < 3; ++i)
    {
        const Place& p = places[i];
        eng::UiImage* lit = MakeImage({.name = "Star",
                                       .sprite = star,
                                       .position = p.pos,
                                       .size = {p.size * 1.06f, p.size * 1.06f},
                                       .angle = p.angle},
                                      holder->transform());
        // One after another, half a second apart: the result waits that long per star.
        ui::AddPopIn(lit->gameObject(), 0.55f, ResultStarRow::SECONDS_PER_STAR * static_cast<float>(i));
        // The list has to keep this order, because the pop-in delays grow with the index.
        parts.stars.push_back(lit->gameObject());
    }
    // Hangs on the root and not on the holder, so it can still be seen when the holder with the
    // stars is switched off.
    eng::Text* lose = MakeText({.name = "LoseText",
                                .key = "TRY_AGAIN",
                                .size = 112,
                                .color = Color::White(),
                                .outline = Color::Hex(0xB3261EFF),
                                .box = {900, 180},
                                .active = false},
                               root->transform());
    if (auto* o = lose->gameObject()->GetComponent<eng::Outline>())
        o->effectDistance = {5, 5};
    ui::AddPopIn(lose->gameObject(), 0.45f);
    parts.loseText = lose->gameObject();
    row->Assemble(parts);
    root->gameObject()->SetActive(false);
    return row;
}

// ---------------------------------------------------------------------------------------------
// Rectangles behind the pieces (world units; the object sits on the "Object" layer above them)

constexpr float kRectPixelsPerUnit = 120;

// The sprite needs borders, because the renderer draws it sliced: size then changes the box
// without changing its corners. The size of 1 by 1 is only a start.
eng::SpriteRenderer* MakeWorldBox(const char* name, eng::SpritePtr sprite, Color color, int order,
                                  eng::Transform* parent = nullptr)
{
    eng::GameObject* go = eng::GameObject::Create(name, parent);
    auto* sr = go->AddComponent<eng::SpriteRenderer>();
    sr->sprite = std::move(sprite);
    sr->color = color;
    sr->drawMode = eng::SpriteDrawMode::Sliced;
    sr->size = {1, 1};
    sr->SetSortingLayerName("Default");
    sr->SetSortingOrder(order);
    return sr;
}

// The fill is a child of the frame, so it moves and hides with it, and its order of -19 puts it
// just over the frame at -20. Both stay under the piece rectangles at 0 and 1.
PieceFillRect* BuildFillRect(const char* name, const eng::SpritePtr& box, Color fillColor)
{
    eng::SpriteRenderer* frame = MakeWorldBox(name, box, Color::Hex(0xFFF6EEFF), -20);
    eng::SpriteRenderer* inner = MakeWorldBox("Fill", box, fillColor, -19, frame->transform());
    // Nothing is filled yet.
    inner->size = {0, 0};
    auto* fr = frame->gameObject()->AddComponent<PieceFillRect>();
    fr->Assemble({.direction = -1, .frame = frame, .fill = inner}); // rises from the bottom
    frame->gameObject()->SetActive(false);
    return fr;
}

// ---------------------------------------------------------------------------------------------
// Star popups: floating texts over the object, each on a small canvas in the world.

FloatingText* BuildFloatingText(const char* name, int sortingOrder)
{
    eng::GameObject* go = eng::GameObject::Create(name);
    auto* canvas = go->AddComponent<eng::Canvas>();
    canvas->SetRenderMode(eng::RenderMode::WorldSpace);
    canvas->SetSortingOrder(sortingOrder);
    auto* rt = go->GetComponent<eng::RectTransform>();
    // The canvas may have brought a RectTransform along, so one is added only when none is found.
    if (!rt)
        rt = go->AddComponent<eng::RectTransform>();
    // Comes to 5 by 1.4 world units at the scale set below.
    rt->SetSizeDelta({500, 140});
    go->transform()->SetLocalScale({0.01f, 0.01f, 1}); // 100 canvas units per world unit
    eng::Text* text = MakeText({.name = "Text",
                                .key = "PERCENT",
                                .args = {"45"},
                                .size = 72,
                                .color = Color::Black(),
                                .outline = {1, 1, 1, 0.95f},
                                .box = {500, 140}},
                               go->transform());
    if (auto* o = text->gameObject()->GetComponent<eng::Outline>())
        o->effectDistance = {4, 4};
    ui::AddPopIn(text->gameObject(), 0.3f); // the text is shown when its delay has run out
    auto* popup = go->AddComponent<FloatingText>();
    popup->OnValidate();
    go->SetActive(false);
    return popup;
}

} // namespace

// The returned pointers own nothing: the objects belong to the scene, so the pointers must not be
// used once those objects are destroyed.
ResultDisplay BuildResultDisplay(const ResultDisplayOptions& desc)
{
    ResultDisplay out;

    eng::Canvas* info = desc.infoLayer ? desc.infoLayer : MakeCanvas("InfoCanvas", desc.infoSortingOrder);
    // Only a group added here is told to let touches through; one already on the given canvas
    // keeps its settings.
    if (!info->GetComponent<eng::CanvasGroup>())
        info->gameObject()->AddComponent<eng::CanvasGroup>()->blocksRaycasts = false;
    // Looked up first, so a canvas that already carries the component does not get a second one.
    out.infoLayer = info->GetComponent<InfoLayer>();
    if (!out.infoLayer)
        out.infoLayer = info->gameObject()->AddComponent<InfoLayer>();
    out.infoLayer->OnValidate();
    out.starBar = BuildStarBar(info->transform(), desc.barFromTop);

    out.resultCanvas = MakeCanvas("ResultCanvas", desc.resultSortingOrder);
    eng::Transform* rc = out.resultCanvas->transform();
    // The three verdict popups share one spot, so showing two together would make them overlap.
    out.perfectPopup = BuildPopup({"PerfectPopup", "VERDICT_PERFECT", Color::Hex(0xFFC93CFF), Color::Hex(0xFF8A00FF),
                                   Color::Hex(0xB8460BFF), "crown"},
                                  rc, desc.popupY);
    out.goodJobPopup = BuildPopup({"GoodJobPopup", "VERDICT_GOOD", Color::Hex(0x7EE08AFF), Color::Hex(0x2FB36BFF),
                                   Color::Hex(0x17653DFF), "check"},
                                  rc, desc.popupY);
    out.nopePopup = BuildPopup(
        {"NopePopup", "VERDICT_NOPE", Color::Hex(0xFF8A80FF), Color::Hex(0xE5484DFF), Color::Hex(0x8E1F24FF), "cross"},
        rc, desc.popupY);
    out.starRow = BuildStarRow(rc, desc.starRowY);

    // White, so the renderer's colour can tint it. At 120 pixels per unit the corners have a
    // radius of about 0.18 world units and the rim is about 0.04 thick, however large the
    // rectangle becomes.
    const eng::SpritePtr ring = SlicedArt(
        {.w = 64, .h = 64, .radius = 22, .rim = {1, 1, 1, 1}, .rimWidth = 5, .ringOnly = true}, kRectPixelsPerUnit);
    // Different orders give the two rings a fixed stacking where they overlap.
    out.rectRenderer01 = MakeWorldBox("PieceRect01", ring, Color::White(), 0);
    out.rectRenderer02 = MakeWorldBox("PieceRect02", ring, Color::White(), 1);
    out.rectRenderer01->gameObject()->SetActive(false);
    out.rectRenderer02->gameObject()->SetActive(false);
    // Plain white, so that one sprite can serve both frames and fills, each tinted by its own
    // renderer.
    const eng::SpritePtr box = SlicedArt(
        {.w = 64, .h = 64, .radius = 22, .top = Color::White(), .bottom = Color::White()}, kRectPixelsPerUnit);
    out.fillRect01 = BuildFillRect("FillRect01", box, Color::Hex(0xA6DBF6FF));
    out.fillRect02 = BuildFillRect("FillRect02", box, Color::Hex(0xFFC3ADFF));

    for (int k = 0; k < 3; ++k)
    {
        const std::string name = "StarTextPopup0" + std::to_string(k + 1);
        // The index is the number of stars less one.
        out.floatingTexts[k] = BuildFloatingText(name.c_str(), desc.resultSortingOrder + 10);
    }
    out.floatingTextPool = eng::GameObject::Create("FloatingTexts")->AddComponent<FloatingTextPool>();
    // The pool is given six texts of its own, apart from the three star texts above.
    for (int k = 0; k < 6; ++k)
    {
        const std::string name = "FloatingText0" + std::to_string(k + 1);
        FloatingText* t = BuildFloatingText(name.c_str(), desc.resultSortingOrder + 10);
        t->transform()->SetParent(out.floatingTextPool->transform(), true);
        out.floatingTextPool->Add(t);
    }
    // The badge lives in the world, so it can sit over the object where the cut was.
    eng::GameObject* wow = eng::GameObject::Create("WowBadge");
    auto* wowCanvas = wow->AddComponent<eng::Canvas>();
    wowCanvas->SetRenderMode(eng::RenderMode::WorldSpace);
    // One above the floating texts, so with the default options the badge is at 31 and they are at
    // 30.
    wowCanvas->SetSortingOrder(desc.resultSortingOrder + 11);
    if (!wow->GetComponent<eng::RectTransform>())
        wow->AddComponent<eng::RectTransform>();
    wow->GetComponent<eng::RectTransform>()->SetSizeDelta({800, 240});
    wow->transform()->SetLocalScale({0.008f, 0.008f, 1});
    // BuildPopup returns its object hidden, so it is activated here; the parent alone then decides
    // whether the badge shows. At a scale of 0.008 the 700 units of the badge are 5.6 world units
    // wide.
    BuildPopup({"Badge", "VERDICT_WOW", Color::Hex(0xD7A8FFFF), Color::Hex(0x9B6BD6FF), Color::Hex(0x4E2A84FF), "fire"},
               wow->transform(), 0)
        ->SetActive(true);
    out.wowBadge = wow->AddComponent<WowPopup>();
    wow->SetActive(false);
    return out;
}

} // namespace game
