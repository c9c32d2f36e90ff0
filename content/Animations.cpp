#include "content/Animations.h"

#include "content/Art.h"
#include "platform/core/GameObject.h"
#include "platform/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace game
{

using eng::AnimationClip;
using eng::Color;
using eng::Ease;
using eng::PartTrack;
using eng::SkeletonPart;
using eng::SpritePtr;
using eng::Vector2;

namespace
{

// A texture drawn by a function of (u, v) in 0..1, v = 0 at the bottom; colour and alpha 0..1.
eng::TexturePtr Paint(int w, int h, const char* name, const std::function<Color(float u, float v)>& fn)
{
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const Color c = fn((x + 0.5f) / w, 1 - (y + 0.5f) / h);
            uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = static_cast<uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255 + 0.5f);
            p[1] = static_cast<uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255 + 0.5f);
            p[2] = static_cast<uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255 + 0.5f);
            p[3] = static_cast<uint8_t>(std::clamp(c.a, 0.0f, 1.0f) * 255 + 0.5f);
        }
    return eng::Texture::Create(w, h, px.data(), name);
}

float Gauss(float x, float sigma) { return std::exp(-(x * x) / (2 * sigma * sigma)); }

// --- pictures ----------------------------------------------------------------------------------

// The hand icon with its pivot on the fingertip, about 1.2 units tall.
SpritePtr HandSprite()
{
    static SpritePtr sprite; // drawn once from fixed pixels, shared by every game of the process
    if (sprite)
        return sprite;
    eng::TexturePtr tex = eng::Texture::Load("ui/icons/hand.png");
    if (!tex)
        return nullptr;
    const float w = static_cast<float>(tex->width()), h = static_cast<float>(tex->height());
    // The fingertip of the icon sits 36 % from its left and 8 % below its top.
    sprite = eng::Sprite::Create(tex, {0, 0, w, h}, {0.36f, 0.9f}, h / 1.2f);
    return sprite;
}

// A soft streak one unit long below its pivot (top), bright at the far end and fading towards the
// pivot: the trail a finger leaves, drawn from where the swipe began.
SpritePtr TrailSprite()
{
    static SpritePtr sprite; // drawn once from fixed pixels, shared by every game of the process
    if (sprite)
        return sprite;
    auto tex = Paint(40, 96, "tutorial-trail",
                     [](float u, float v)
                     {
                         const float across = Gauss(u - 0.5f, 0.2f);
                         const float along = std::pow(1 - v, 0.9f) * std::clamp(v / 0.06f, 0.0f, 1.0f);
                         return Color{1, 1, 1, across * along};
                     });
    // 0.42 units wide and one unit long; the part is scaled in y to the trail's length.
    sprite = eng::Sprite::Create(tex, {0, 0, 40, 96}, {0.5f, 1}, 96);
    return sprite;
}

// A soft ring where the fingertip touches, one unit across.
SpritePtr TouchRingSprite()
{
    static SpritePtr sprite; // drawn once from fixed pixels, shared by every game of the process
    if (sprite)
        return sprite;
    auto tex = Paint(96, 96, "tutorial-ring",
                     [](float u, float v)
                     {
                         const float r = std::hypot(u - 0.5f, v - 0.5f) * 2;
                         const float ring = Gauss(r - 0.78f, 0.08f);
                         const float fill = 0.35f * std::clamp(1 - r / 0.8f, 0.0f, 1.0f);
                         return Color{1, 1, 1, std::max(ring, fill)};
                     });
    sprite = eng::Sprite::Create(tex, 96);
    return sprite;
}

// The blade of the slash: three units long below its pivot (top), a thin white core in a warm
// halo, tapering to points at both ends.
SpritePtr BladeSprite()
{
    static SpritePtr sprite; // drawn once from fixed pixels, shared by every game of the process
    if (sprite)
        return sprite;
    const Color warm = Color::Hex(0xFFB347FF);
    auto tex = Paint(48, 288, "cut-blade",
                     [warm](float u, float v)
                     {
                         const float taper = std::pow(std::sin(eng::kPi * v), 0.6f);
                         const float x = (u - 0.5f) / std::max(taper, 0.02f);
                         const float core = Gauss(x, 0.05f);
                         const float halo = Gauss(x, 0.16f) * 0.85f;
                         Color c = Color::Lerp(warm, Color::White(), std::clamp(core * 1.6f, 0.0f, 1.0f));
                         c.a = std::max(core, halo) * std::clamp(taper * 1.5f, 0.0f, 1.0f);
                         return c;
                     });
    sprite = eng::Sprite::Create(tex, {0, 0, 48, 288}, {0.5f, 1}, 96);
    return sprite;
}

// A four-pointed sparkle, one unit across, white at the heart.
SpritePtr SparkSprite()
{
    static SpritePtr sprite; // drawn once from fixed pixels, shared by every game of the process
    if (sprite)
        return sprite;
    auto tex = Paint(64, 64, "cut-spark",
                     [](float u, float v)
                     {
                         const float x = std::fabs(u - 0.5f) * 2, y = std::fabs(v - 0.5f) * 2;
                         const float arms = std::max(Gauss(y, 0.06f + 0.1f * (1 - x)) * (1 - x),
                                                     Gauss(x, 0.06f + 0.1f * (1 - y)) * (1 - y));
                         const float heart = Gauss(std::hypot(x, y), 0.18f);
                         const float a = std::clamp(std::max(arms, heart), 0.0f, 1.0f);
                         return Color{1, 1, 1, a};
                     });
    sprite = eng::Sprite::Create(tex, 64);
    return sprite;
}

// --- the tutorial hand -------------------------------------------------------------------------

constexpr float kSwipeFrom = 1.5f, kSwipeTo = -1.5f;
constexpr float kTutorialLoop = 1.6f; // one gesture
constexpr int kHandOrder = 20;

struct HandNames
{
    const char* finger; // the moving joint at the fingertip
    const char* hand;
    const char* ring;
    const char* trail;
};
constexpr HandNames kHandA{"finger", "hand", "ring", "trail"};
constexpr HandNames kHandB{"finger2", "hand2", "ring2", "trail2"};

// One gesture, from t0: the hand fades in hovering, presses, swipes from `from` to `to` along
// local y leaving a trail, lifts off and fades, then rests until t0 + kTutorialLoop.
std::vector<PartTrack> Swipe(const HandNames& n, float t0, float from, float to)
{
    const float appear = t0, press = t0 + 0.26f, move = t0 + 0.34f, arrive = t0 + 1.08f, gone = t0 + 1.34f;
    const float length = from - to; // the trail runs downward for a positive length
    return {
        {.part = n.finger,
         .position = {{.time = move, .value = {0, from}, .ease = Ease::QuadInOut}, {.time = arrive, .value = {0, to}}}},
        {.part = n.hand,
         .position = {{.time = appear, .value = {0.12f, -0.1f}, .ease = Ease::QuadOut},
                      {.time = press, .value = {0, 0}}},
         .scale = {{.time = appear, .value = {1.15f, 1.15f}, .ease = Ease::QuadOut},
                   {.time = press, .value = {0.9f, 0.9f}},
                   {.time = arrive, .value = {0.9f, 0.9f}, .ease = Ease::QuadOut},
                   {.time = gone, .value = {1.08f, 1.08f}}},
         .alpha = {{.time = appear, .value = 0, .ease = Ease::QuadOut},
                   {.time = appear + 0.2f, .value = 1},
                   {.time = arrive + 0.04f, .value = 1, .ease = Ease::QuadIn},
                   {.time = gone, .value = 0}}},
        {.part = n.ring,
         .scale = {{.time = press - 0.02f, .value = {0.2f, 0.2f}, .ease = Ease::BackOut},
                   {.time = move, .value = {0.55f, 0.55f}},
                   {.time = arrive, .value = {0.55f, 0.55f}, .ease = Ease::CubicOut},
                   {.time = gone, .value = {1.0f, 1.0f}}},
         .alpha = {{.time = press - 0.02f, .value = 0},
                   {.time = move, .value = 0.95f},
                   {.time = arrive, .value = 0.95f, .ease = Ease::QuadOut},
                   {.time = gone, .value = 0}}},
        {.part = n.trail,
         .position = {{.time = appear, .value = {0, from}}},
         .scale = {{.time = move, .value = {1, 0}, .ease = Ease::QuadInOut},
                   {.time = arrive, .value = {1, length}, .ease = Ease::QuadIn},
                   {.time = gone, .value = {0.6f, length}}},
         .alpha = {{.time = appear, .value = 0, .ease = Ease::Step},
                   {.time = move, .value = 0.9f},
                   {.time = arrive, .value = 0.9f, .ease = Ease::QuadOut},
                   {.time = gone, .value = 0}}},
    };
}

std::vector<SkeletonPart> HandParts(const HandNames& n, bool mirrored)
{
    return {
        {.name = n.trail,
         .alpha = 0,
         .sprite = TrailSprite(),
         .color = {1, 1, 1, 0.95f},
         .sortingLayer = "Foreground",
         .sortingOrder = kHandOrder},
        {.name = n.finger, .position = {0, mirrored ? kSwipeTo : kSwipeFrom}},
        {.name = n.ring,
         .parent = n.finger,
         .scale = {0.55f, 0.55f},
         .alpha = 0,
         .sprite = TouchRingSprite(),
         .sortingLayer = "Foreground",
         .sortingOrder = kHandOrder + 1},
        {.name = n.hand,
         .parent = n.finger,
         .alpha = 0,
         .sprite = HandSprite(),
         .flipX = mirrored,
         .sortingLayer = "Foreground",
         .sortingOrder = kHandOrder + 2},
    };
}

// --- the slash -----------------------------------------------------------------------------------

constexpr float kCutLength = 0.45f;
constexpr int kCutOrder = 10;

struct Spark
{
    float y;    // where along the cut it starts
    float side; // which way it flies, and how far
    float size;
};
constexpr Spark kSparks[] = {
    {1.05f, 0.75f, 0.5f}, {0.5f, -0.6f, 0.42f}, {0.0f, 0.9f, 0.56f}, {-0.45f, -0.8f, 0.48f}, {-1.0f, 0.55f, 0.4f},
};

std::vector<PartTrack> SlashTracks()
{
    const float grown = 0.11f, swept = 0.34f;
    std::vector<PartTrack> tracks = {
        // The blade grows down from the first crossing, then its tail chases the tip to the second.
        {.part = "blade",
         .position = {{.time = grown, .value = {0, 1.5f}, .ease = Ease::QuadIn}, {.time = swept, .value = {0, -1.5f}}},
         .scale = {{.time = 0, .value = {1, 0}, .ease = Ease::CubicOut},
                   {.time = grown, .value = {1, 1}, .ease = Ease::QuadIn},
                   {.time = swept, .value = {0.4f, 0}}},
         .alpha = {{.time = 0, .value = 1},
                   {.time = 0.2f, .value = 1, .ease = Ease::QuadIn},
                   {.time = swept, .value = 0}}},
        // A wide warm glow that grows with it and lingers a little.
        {.part = "glow",
         .scale = {{.time = 0, .value = {2.2f, 0}, .ease = Ease::CubicOut},
                   {.time = grown + 0.03f, .value = {2.8f, 1}, .ease = Ease::QuadOut},
                   {.time = kCutLength, .value = {3.6f, 1}}},
         .alpha = {{.time = 0, .value = 0, .ease = Ease::QuadOut},
                   {.time = 0.07f, .value = 0.75f, .ease = Ease::QuadIn},
                   {.time = kCutLength, .value = 0}}},
        // A flash where the object parts.
        {.part = "flash",
         .scale = {{.time = 0.04f, .value = {0.2f, 0.2f}, .ease = Ease::CubicOut},
                   {.time = 0.16f, .value = {1.5f, 1.5f}, .ease = Ease::QuadOut},
                   {.time = 0.34f, .value = {1.9f, 1.9f}}},
         .alpha = {{.time = 0.04f, .value = 0, .ease = Ease::QuadOut},
                   {.time = 0.09f, .value = 0.85f, .ease = Ease::QuadIn},
                   {.time = 0.34f, .value = 0}}},
    };
    for (size_t i = 0; i < std::size(kSparks); ++i)
    {
        const Spark& s = kSparks[i];
        // Each spark pops out as the blade's tip passes its place.
        const float t0 = 0.02f + grown * (1.5f - s.y) / 3.0f, t1 = t0 + 0.3f;
        const float dir = s.side > 0 ? 1.0f : -1.0f;
        tracks.push_back(
            {.part = "spark" + std::to_string(i),
             .position = {{.time = t0, .value = {0.05f * dir, s.y}, .ease = Ease::CubicOut},
                          {.time = t1, .value = {s.side, s.y - 0.2f}}},
             .rotation = {{.time = t0, .value = 0, .ease = Ease::QuadOut}, {.time = t1, .value = 110 * dir}},
             .scale = {{.time = t0, .value = {0, 0}, .ease = Ease::BackOut},
                       {.time = t0 + 0.08f, .value = {s.size, s.size}, .ease = Ease::QuadIn},
                       {.time = t1, .value = {0, 0}}},
             .alpha = {{.time = t0, .value = 1},
                       {.time = t0 + 0.15f, .value = 1, .ease = Ease::QuadIn},
                       {.time = t1, .value = 0}}});
    }
    return tracks;
}

} // namespace

eng::SkeletonData TutorialHandSkeleton()
{
    eng::SkeletonData d;
    d.parts = HandParts(kHandA, false);
    for (SkeletonPart& p : HandParts(kHandB, true))
        d.parts.push_back(std::move(p));

    AnimationClip one{.name = "Tut01", .duration = kTutorialLoop, .parts = Swipe(kHandA, 0, kSwipeFrom, kSwipeTo)};
    // Two hands taking turns: the first swipes down the line, the mirrored one swipes back up.
    AnimationClip two{.name = "Tut02", .duration = 2 * kTutorialLoop, .parts = Swipe(kHandA, 0, kSwipeFrom, kSwipeTo)};
    for (PartTrack& t : Swipe(kHandB, kTutorialLoop, kSwipeTo, kSwipeFrom))
        two.parts.push_back(std::move(t));
    d.clips = {std::move(one), std::move(two)};
    return d;
}

eng::SkeletonAnimation* BuildTutorialHand(eng::Transform* parent)
{
    auto* skel = eng::GameObject::Create("TutorialHand", parent)->AddComponent<eng::SkeletonAnimation>();
    skel->Setup(TutorialHandSkeleton());
    return skel;
}

eng::SkeletonData CutEffectSkeleton()
{
    eng::SkeletonData d;
    d.parts = {
        {.name = "glow",
         .position = {0, 1.5f},
         .alpha = 0,
         .sprite = BladeSprite(),
         .color = Color::Hex(0xFF8A2AFF),
         .sortingLayer = "Foreground",
         .sortingOrder = kCutOrder},
        {.name = "blade",
         .position = {0, 1.5f},
         .alpha = 0,
         .sprite = BladeSprite(),
         .sortingLayer = "Foreground",
         .sortingOrder = kCutOrder + 1},
        {.name = "flash",
         .alpha = 0,
         .sprite = art::SoftDot(),
         .color = Color::Hex(0xFFF4D6FF),
         .sortingLayer = "Foreground",
         .sortingOrder = kCutOrder + 2},
    };
    for (size_t i = 0; i < std::size(kSparks); ++i)
        d.parts.push_back({.name = "spark" + std::to_string(i),
                           .position = {0, kSparks[i].y},
                           .scale = {0, 0},
                           .alpha = 0,
                           .sprite = SparkSprite(),
                           .color = i % 2 ? Color::Hex(0xFFC24BFF) : Color::Hex(0xFFF1B0FF),
                           .sortingLayer = "Foreground",
                           .sortingOrder = kCutOrder + 3});
    d.clips = {{.name = "animation", .duration = kCutLength, .parts = SlashTracks()}};
    return d;
}

eng::SkeletonAnimation* BuildCutEffect(eng::Transform* parent)
{
    auto* skel = eng::GameObject::Create("CutEffect", parent)->AddComponent<eng::SkeletonAnimation>();
    skel->Setup(CutEffectSkeleton());
    return skel;
}

} // namespace game
