/*
 * Shows a full-screen advert made of animated picture shots, with a countdown ring, a progress bar
 * and a store button. Open builds the whole object tree on its own canvas and ends by drawing the
 * first moment; from then on SetTime redraws everything from the elapsed seconds it is given,
 * passing the shot's own share of the time to ShowShot. No clock runs here, so the caller has to
 * keep feeding the time. ShowRewardEarned switches the shared m_earned flag, which changes what
 * SetTime draws, and Close removes the tree. The buttons merely report through callbacks, and
 * InstallAdVideoPage hands the service the advert's content and a factory for pages.
 */
#include "content/AdVideoPage.h"

#include "content/Art.h"
#include "content/PageParts.h"
#include "content/UiBuild.h"
#include "framework/LocalizedText.h"
#include "framework/Math.h"
#include "platform/ads/DesktopAdService.h"
#include "platform/core/GameObject.h"
#include "platform/io/Settings.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiImage.h"
#include "services/StorePage.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

namespace game
{
namespace
{

const eng::Color kBackTop = eng::Color::Hex(0x3D2A44FF);
const eng::Color kBackBottom = eng::Color::Hex(0x1E1422FF);
const eng::Color kPanel = eng::Color::Hex(0xFDE6D6FF);
const eng::Color kBrown = {0.35f, 0.16f, 0.1f, 0.85f};

// The half masks and the slash's length follow from this size, but the shares at height 330 and
// the cheer at -340 are fixed numbers chosen to clear the picture's edge at 260, so a larger
// picture needs them moved too.
constexpr float kPicture = 520;      // a shot's picture, canvas units
constexpr float kPart = 2.0f;        // a shot of the clip lasts this long at most
// For a shot of 2 s the slash starts at 0.6 s and is fully drawn at 1.0 s; what remains is for the
// halves to part.
constexpr float kSlashStart = 0.30f; // a shot's phases, as fractions of its time
constexpr float kSlashEnd = 0.50f;

// A filled disc for the countdown ring.
eng::SpritePtr Disc()
{
    static eng::SpritePtr sprite; // drawn once from fixed pixels, shared by every game of the process
    if (sprite)
        return sprite;
    const int n = 128;
    // Four bytes a pixel: the colour stays white and the shape is in the alpha alone, so the
    // image's own colour decides how the disc looks.
    std::vector<uint8_t> px(n * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
        {
            // Distance from the pixel's centre to the disc's centre. Alpha falls from 1 to 0 over
            // the last pixel before radius 64, which smooths the rim: at x = 127, y = 64 the
            // distance is about 63.5, giving an alpha of about 0.5.
            const float d = std::hypot(x + 0.5f - n / 2.0f, y + 0.5f - n / 2.0f);
            const float a = std::clamp(n / 2.0f - d, 0.0f, 1.0f);
            uint8_t* p = &px[(y * n + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(a * 255);
        }
    sprite = eng::Sprite::Create(eng::Texture::Create(n, n, px.data(), "ad-disc"), 100.0f);
    return sprite;
}

// What MakeBox needs for one image, with defaults so that a call names just what differs. The
// calls use designated initializers, which must follow the order of declaration, so reordering
// these fields breaks them.
struct Box
{
    const char* name = "Image";
    eng::SpritePtr sprite;
    eng::Color color = eng::Color::White();
    eng::Vector2 anchor{0.5f, 0.5f};
    eng::Vector2 position;
    eng::Vector2 size{100, 100};
    bool sliced = false;
    // Off by default, so that decoration lying over a button does not take the touch meant for it.
    bool touches = false;
};

// The one anchor serves as both minimum and maximum, so the box keeps its given size whatever the
// parent's, and position runs from that anchor to the box's centre. The close button, 140 wide at
// x = 110 from the left edge, therefore spans 40 to 180.
eng::UiImage* MakeBox(const Box& d, eng::Transform* parent)
{
    eng::RectTransform* rt = eng::CreateUiObject(d.name, parent, d.anchor, d.anchor, {0.5f, 0.5f}, d.position, d.size);
    auto* img = rt->gameObject()->AddComponent<eng::UiImage>();
    img->sprite = d.sprite;
    img->color = d.color;
    img->type = d.sliced ? eng::ImageType::Sliced : eng::ImageType::Simple;
    // A sliced image has to fill its box, and without a sprite there is no aspect to keep.
    img->preserveAspect = !d.sliced && d.sprite;
    img->raycastTarget = d.touches;
    return img;
}

// The background image is the part that takes touches; icons added on top through MakeBox leave
// them to it.
eng::Button* MakeButton(const char* name, eng::Color color, eng::Vector2 anchor, eng::Vector2 position,
                        eng::Vector2 size, eng::Transform* parent)
{
    eng::UiImage* bg = MakeBox({.name = name,
                                .sprite = art::RoundedRect(),
                                .color = color,
                                .anchor = anchor,
                                .position = position,
                                .size = size,
                                .sliced = true,
                                .touches = true},
                               parent);
    return bg->gameObject()->AddComponent<eng::Button>();
}

// 0 -> 1 with a little overshoot, for things that pop in.
float Pop(float t)
{
    // Clamping lets callers pass times before the start or past the end: they get 0 and 1. In
    // between the curve peaks at about 1.1 near t = 0.58 and then settles back to 1.
    t = std::clamp(t, 0.0f, 1.0f);
    const float c = 1.70158f, u = t - 1;
    return 1 + (c + 1) * u * u * u + c * u * u;
}

} // namespace

// The build order matters: the stage has to exist before its shots, and later pieces are meant to
// lie over earlier ones. The clip is kept because the builders, SetTime and ShowRewardEarned all
// read it afterwards.
void AdVideoPage::Open(const eng::AdClip& clip)
{
    m_clip = clip;
    m_earned = false;
    eng::Canvas* canvas = MakeCanvas(kName, INT_MAX);
    canvas->SetSortingLayerName("UI");
    canvas->gameObject()->AddComponent<RadiusPicker>(); // as every page: small targets are enlarged
    eng::GameObject* root = canvas->gameObject();
    // A scene load leaves the page standing, so it has to be taken down through Close.
    eng::DontDestroyOnLoad(root);
    m_root = root;
    eng::Transform* t = root->transform();

    BuildBackground(t);
    BuildClip(t);
    BuildCloseButton(t);
    BuildBadge(t);
    BuildCountdown(t);
    BuildPlayButton(t);
    BuildProgress(t);
    // Needs all parts in place. It brings up the first shot and fills in the countdown and reward
    // texts, which are built empty.
    SetTime(0);
}

void AdVideoPage::BuildBackground(eng::Transform* t)
{
    // The video covers the game and takes every touch.
    eng::UiImage* back =
        MakeBox({.name = "AdBackground", .sprite = art::Gradient(kBackTop, kBackBottom), .touches = true}, t);
    // MakeBox keeps the aspect of a plain sprite; the gradient has to stretch over the whole
    // screen instead.
    back->preserveAspect = false;
    ui::YieldTouches(back);
    back->GetComponent<eng::RectTransform>()->Stretch();
}

void AdVideoPage::BuildClip(eng::Transform* t)
{
    // The clip: the game's objects, one after another, cut into two fair halves.
    eng::UiImage* panel = MakeBox({.name = "AdClip",
                                   .sprite = art::RoundedRect(),
                                   .color = kPanel,
                                   .position = {0, 90},
                                   .size = {940, 1160},
                                   .sliced = true},
                                  t);
    MakeBox({.name = "Glow",
             .sprite = art::SoftDot(),
             .color = {1, 1, 1, 0.85f},
             .position = {0, 120},
             .size = {820, 820},
             .sliced = true},
            panel->transform());
    // The shots, the slash and the cheer are all children of this square and are placed from its
    // centre, so moving the stage moves the whole animation.
    m_stage = eng::CreateUiObject("Stage", panel->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 120},
                                  {kPicture, kPicture});
    // Comes before the slash and the cheer so that both are created over the pictures.
    BuildShots();
    // Starts with no height; ShowShot sets its length and place as the cut proceeds.
    m_slash = MakeBox(
        {.name = "Slash", .sprite = art::RoundedRect(), .color = {1, 1, 1, 0.95f}, .size = {26, 0}, .sliced = true},
        m_stage.Get()->transform());
    m_cheer = MakeText({.name = "Cheer",
                        .key = "VERDICT_PERFECT",
                        .size = 96,
                        .outline = kBrown,
                        .position = {0, -340},
                        .box = {800, 140}},
                       m_stage.Get()->transform());
    MakeText({.name = "AdTitle",
              .key = "GAME_NAME",
              .size = 130,
              .outline = kBrown,
              .position = {0, -430},
              .box = {900, 170}},
             panel->transform());
    MakeText({.name = "AdTagline",
              .key = "TAGLINE",
              .size = 54,
              .color = eng::Color::Hex(0x8A4B3AFF),
              .outline = eng::Color::Clear(),
              .bold = false,
              .position = {0, -545}, // clear of the name's descent
              .box = {900, 90}},
             panel->transform());
}

// A shot of each picture of the clip on the stage, hidden until its turn.
void AdVideoPage::BuildShots()
{
    for (std::size_t i = 0; i < m_clip.pictures.size(); ++i)
    {
        eng::TexturePtr tex = eng::Texture::Load(m_clip.pictures[i]);
        // A picture that cannot be loaded still gets its shot, with no sprite, so the division of
        // the time does not depend on loading.
        eng::SpritePtr sprite = tex ? eng::Sprite::Create(tex, 100.0f) : nullptr;
        Shot shot;
        for (int side = 0; side < 2; ++side)
        {
            // The left mask is centred at -130 and covers -260 to 0. The picture inside is shifted
            // by +130, which puts its centre back at the stage's centre, so the two halves join
            // into one whole picture until they part.
            const float dir = side == 0 ? -1.0f : 1.0f;
            // A half: a mask as wide as half the picture, the whole picture inside it.
            eng::RectTransform* half =
                eng::CreateUiObject(side == 0 ? "LeftHalf" : "RightHalf", m_stage.Get()->transform(), {0.5f, 0.5f},
                                    {0.5f, 0.5f}, {0.5f, 0.5f}, {dir * kPicture / 4, 0}, {kPicture / 2, kPicture});
            half->gameObject()->AddComponent<eng::RectMask2D>();
            MakeBox({.name = "Picture",
                     .sprite = sprite,
                     .position = {-dir * kPicture / 4, 0},
                     .size = {kPicture, kPicture}},
                    half->transform());
            // The share is fixed text, the same on both sides; nothing is measured. It hangs on
            // the stage rather than in the half, where the mask would clip it.
            eng::Text* share = MakeText({.name = "Share",
                                         .key = "PERCENT",
                                         .args = {"50"},
                                         .size = 84,
                                         .outline = kBrown,
                                         .position = {dir * 170, 330},
                                         .box = {300, 120},
                                         .active = false},
                                        m_stage.Get()->transform());
            (side == 0 ? shot.left : shot.right) = half;
            (side == 0 ? shot.leftShare : shot.rightShare) = share;
        }
        // The shares are created inactive already; the halves have to be hidden by hand.
        shot.left.Get()->gameObject()->SetActive(false);
        shot.right.Get()->gameObject()->SetActive(false);
        m_shots.push_back(shot);
    }
}

void AdVideoPage::BuildCloseButton(eng::Transform* t)
{
    // The close button, top left: it ends the video early, without the reward.
    eng::Button* close = MakeButton("AdCloseButton", {1, 1, 1, 0.16f}, {0, 1}, {110, -110}, {140, 140}, t);
    MakeBox({.name = "Icon", .sprite = art::Icon("cross", 1), .size = {80, 80}}, close->transform());
    ui::AddTouchReach(close->gameObject(), ui::kFingerReach);
    // The listener keeps a plain pointer to the page, so the page object must live as long as the
    // button can be pressed. It reports the tap and leaves closing to the handler; with no handler
    // set, nothing happens.
    close->onClick.AddListener(
        [this]
        {
            if (onClose)
                onClose();
        });
}

void AdVideoPage::BuildBadge(eng::Transform* t)
{
    // The advert's badge.
    eng::UiImage* badge = MakeBox({.name = "AdBadge",
                                   .sprite = art::RoundedRect(),
                                   .color = {1, 1, 1, 0.16f},
                                   .anchor = {0.5f, 1},
                                   .position = {0, -110},
                                   .size = {m_clip.test ? 300.0f : 140.0f, 84},
                                   .sliced = true},
                                  t);
    MakeText({.name = "Label",
              .key = m_clip.test ? "AD_TEST_LABEL" : "AD_LABEL",
              .size = 46,
              .outline = eng::Color::Clear(),
              .box = {300, 84}},
             badge->transform());
}

void AdVideoPage::BuildCountdown(eng::Transform* t)
{
    // The countdown to the reward, top right.
    MakeBox({.name = "AdRingBack",
             .sprite = Disc(),
             .color = {1, 1, 1, 0.16f},
             .anchor = {1, 1},
             .position = {-110, -110},
             .size = {150, 150}},
            t);
    // The ring is made of stacked discs: this one, 150 wide, is filled by the time left, and a
    // hole 114 wide covers its middle, leaving a band 18 wide.
    m_ring = MakeBox({.name = "AdRing",
                      .sprite = Disc(),
                      .color = ui::kOrange,
                      .anchor = {1, 1},
                      .position = {-110, -110},
                      .size = {150, 150}},
                     t);
    // Set after MakeBox, which would otherwise leave the type at Simple. SetTime then drives the
    // fill amount.
    m_ring.Get()->type = eng::ImageType::Filled;
    m_ring.Get()->fillMethod = eng::FillMethod::Radial360;
    m_ring.Get()->fillOrigin = 2; // from the top
    // Painted in the background's top colour so that it passes for a gap; if that colour changes,
    // the hole has to follow, which the shared constant takes care of.
    MakeBox({.name = "AdRingHole",
             .sprite = Disc(),
             .color = kBackTop,
             .anchor = {1, 1},
             .position = {-110, -110},
             .size = {114, 114}},
            t);
    m_ringText = MakeText({.name = "AdCountdown",
                           .text = "",
                           .size = 64,
                           .outline = eng::Color::Clear(),
                           .anchor = {1, 1},
                           .position = {-110, -110},
                           .box = {140, 140}},
                          t);
    eng::UiImage* check = MakeBox({.name = "AdRewardCheck",
                                   .sprite = art::Icon("check", 1),
                                   .anchor = {1, 1},
                                   .position = {-110, -110},
                                   .size = {90, 90}},
                                  t);
    // Stays hidden until ShowRewardEarned, which shows it where the number stood.
    m_ringCheck = check->gameObject();
    check->gameObject()->SetActive(false);
}

void AdVideoPage::BuildPlayButton(eng::Transform* t)
{
    // Following the advert: the game's store page.
    eng::Button* play = MakeButton("AdPlayButton", ui::kOrange, {0.5f, 0}, {0, 330}, {620, 170}, t);
    MakeBox({.name = "Icon", .sprite = art::Icon("play", 1), .position = {-220, 0}, .size = {100, 100}},
            play->transform());
    MakeText({.name = "Label", .key = "AD_PLAY_FREE", .size = 72, .position = {45, 0}, .box = {480, 170}},
             play->transform());
    play->onClick.AddListener(
        [this]
        {
            if (onClickThrough)
                onClickThrough();
        });
}

void AdVideoPage::BuildProgress(eng::Transform* t)
{
    // How far the video is, and what it pays.
    MakeBox({.name = "AdProgressTrack",
             .sprite = art::RoundedRect(),
             .color = {1, 1, 1, 0.18f},
             .anchor = {0.5f, 0},
             .position = {0, 110},
             .size = {900, 22},
             .sliced = true},
            t);
    m_progress = MakeBox(
        {.name = "AdProgress", .color = ui::kOrange, .anchor = {0.5f, 0}, .position = {0, 110}, .size = {900, 22}}, t);
    // Fills with the time played, while the ring empties with the time left.
    m_progress.Get()->type = eng::ImageType::Filled;
    m_progress.Get()->fillMethod = eng::FillMethod::Horizontal;
    m_rewardText = MakeText({.name = "AdRewardText",
                             .text = "",
                             .size = 52,
                             .outline = eng::Color::Clear(),
                             .bold = false,
                             .anchor = {0.5f, 0},
                             .position = {0, 185},
                             .box = {900, 80}},
                            t);
}

// Draws one moment of shot index, with t from 0 to 1 over that shot. Everything is worked out from
// these two values and nothing is remembered between calls, so time may skip or run backwards. An
// index outside the list hides all shots, the slash and the cheer.
void AdVideoPage::ShowShot(int index, float t)
{
    for (int i = 0; i < static_cast<int>(m_shots.size()); ++i)
    {
        const Shot& s = m_shots[i];
        const bool on = i == index;
        for (eng::RectTransform* half : {s.left.Get(), s.right.Get()})
            if (half)
                half->gameObject()->SetActive(on);
        // The current shot's shares are left alone here, since how far the halves have parted
        // decides about them below.
        if (!on)
            for (eng::Text* share : {s.leftShare.Get(), s.rightShare.Get()})
                if (share)
                    share->gameObject()->SetActive(false);
    }
    eng::UiImage* slash = m_slash.Get();
    eng::Text* cheer = m_cheer.Get();
    if (index < 0 || index >= static_cast<int>(m_shots.size()))
    {
        if (slash)
            slash->gameObject()->SetActive(false);
        if (cheer)
            cheer->gameObject()->SetActive(false);
        return;
    }
    // The phases follow from t: the pop ends at 0.3, the cut runs from 0.3 to 0.5, and the parting
    // starts at 0.5. The factor 1.6 finishes the parting early, at t = 0.5 + 0.5 / 1.6, about
    // 0.81, so the result stands still for the rest of the shot.
    const Shot& s = m_shots[index];
    // In: the object pops up whole.
    const float in = Pop(t / kSlashStart);
    // Cut: the line sweeps down through its middle.
    const float cut = std::clamp((t - kSlashStart) / (kSlashEnd - kSlashStart), 0.0f, 1.0f);
    // Apart: the halves part and lean away, their shares show.
    const float apart = fw::Math::SmoothStep(std::clamp((t - kSlashEnd) / (1 - kSlashEnd) * 1.6f, 0.0f, 1.0f));
    for (int side = 0; side < 2; ++side)
    {
        eng::RectTransform* half = (side == 0 ? s.left : s.right).Get();
        if (!half)
            continue;
        const float dir = side == 0 ? -1.0f : 1.0f;
        // Fully parted, the halves are centred at -200 and 200 instead of -130 and 130, and 30
        // lower.
        half->SetAnchoredPosition({dir * (kPicture / 4 + 70 * apart), -30 * apart});
        half->transform()->SetLocalScale({in, in, 1});
        if (eng::Text* share = (side == 0 ? s.leftShare : s.rightShare).Get())
        {
            share->gameObject()->SetActive(apart > 0.05f);
            const float k = Pop(apart * 1.4f);
            share->transform()->SetLocalScale({k, k, 1});
        }
    }
    if (slash)
    {
        // The line lingers a little after the cut is complete, overlapping the first movement of
        // the halves.
        const bool sweeping = cut > 0 && t < kSlashEnd + 0.12f;
        slash->gameObject()->SetActive(sweeping);
        auto* rt = slash->GetComponent<eng::RectTransform>();
        const float length = (kPicture + 160) * cut;
        rt->SetSizeDelta({26, length});
        // The centre moves as the line grows so that its top stays at 340. At t = 0.4 the cut is
        // half done: length 340, centre at 170, bottom at 0, the middle of the picture.
        rt->SetAnchoredPosition({0, (kPicture + 160) / 2 - length / 2});
    }
    if (cheer)
    {
        // Waits until the halves have visibly parted, and its pop counts from that same threshold
        // so that it grows from nothing.
        cheer->gameObject()->SetActive(apart > 0.3f);
        const float k = Pop((apart - 0.3f) * 2);
        cheer->transform()->SetLocalScale({k, k, 1});
    }
}

// Redraws the page for a time in seconds since the start. Times outside the clip are clamped, and
// calls before Open or after Close do nothing.
void AdVideoPage::SetTime(float elapsed)
{
    if (!IsOpen())
        return;
    // The lower limit keeps the divisions below from dividing by zero for a clip with no length.
    const float length = std::max(m_clip.seconds, 0.01f);
    const float e = std::clamp(elapsed, 0.0f, length);
    // The clip's shots share its length; each is at most kPart long, the last one holds.
    const int n = static_cast<int>(m_shots.size());
    if (n > 0)
    {
        // With 3 shots in 9 s each gets min(2, 3) = 2 s. At 7 s the quotient is 3, held to the
        // last index 2, and its time (7 - 4) / 2 = 1.5 is held to 1, so the last shot stays in its
        // final pose.
        const float part = std::min(kPart, length / n);
        const int index = std::min(n - 1, static_cast<int>(e / part));
        ShowShot(index, std::min(1.0f, (e - index * part) / part));
    }
    else
        ShowShot(-1, 0);
    const float left = length - e;
    if (eng::UiImage* ring = m_ring.Get())
        ring->SetFillAmount(m_earned ? 1 : left / length);
    if (eng::UiImage* bar = m_progress.Get())
        bar->SetFillAmount(e / length);
    // Rounded up, so 2.3 s left reads 3 and 0 appears just at the end. The small subtraction keeps
    // a rounding error such as 3.00005 from showing 4.
    if (eng::Text* number = m_ringText.Get())
        number->SetText(m_earned ? "" : std::to_string(static_cast<int>(std::ceil(left - 1e-4f))));
    // Once the reward is earned its message must stay, so the countdown text no longer overwrites
    // it.
    if (eng::Text* reward = m_rewardText.Get(); reward && !m_earned)
    {
        const int s = static_cast<int>(std::ceil(left - 1e-4f));
        fw::SetLocalizedPlural(reward, "AD_REWARD_IN", s);
    }
}

// The flag has to be set before SetTime runs: it makes the ring full, blanks the number and
// protects the message set here. Passing the clip's full length also moves the bar and the shots
// to their end.
void AdVideoPage::ShowRewardEarned()
{
    m_earned = true;
    if (eng::GameObject* check = m_ringCheck.Get())
        check->SetActive(true);
    if (eng::Text* reward = m_rewardText.Get())
        fw::SetLocalized(reward, "AD_REWARD_EARNED");
    SetTime(m_clip.seconds);
}

void AdVideoPage::Close()
{
    if (eng::GameObject* root = m_root.Get())
    {
        root->SetActive(false); // no touch reaches it before it is gone
        eng::Destroy(root);
    }
    // Cleared at once, so IsOpen is false from here on and a later SetTime returns early.
    m_root = nullptr;
}

// Destroyed objects can linger until they are flushed, so a root that is still reachable but
// marked for destruction counts as closed too.
bool AdVideoPage::IsOpen() const
{
    const eng::GameObject* root = m_root.Get();
    return root && !root->IsBeingDestroyed();
}

// Has to run before the service is asked for a page. The store address is read from the settings
// once, here, so the settings must already hold it and later changes are not picked up.
void InstallAdVideoPage()
{
    // Objects the player knows from the levels, one from every kind of block.
    static const char* const kObjects[] = {"apple",   "avocado", "banana", "bagel",  "butterfly", "bee",
                                           "balloon", "boot",    "bell",   "bucket", "broccoli",  "bread"};
    eng::AdCreative creative;
    for (const char* o : kObjects)
        creative.pictures.push_back(std::string("levels/textures/") + o + ".png");
    creative.clickUrl = eng::Settings::Get().GetString(StorePage::URL_SETTING);
    eng::DesktopAdService& service = eng::DesktopAdService::Get();
    service.SetCreative(std::move(creative));
    // Makes a new page at each call and passes its ownership to the caller.
    service.SetPageFactory([] { return std::make_unique<AdVideoPage>(); });
}

} // namespace game
