#include "content/UiRoot.h"

#include "content/Art.h"
#include "content/UiBuild.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Raycaster.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiImage.h"
#include "progress/LevelEntry.h"
#include "screens/BackToHomePage.h"
#include "screens/HomePage.h"
#include "screens/PageHandler.h"
#include "screens/RadiusPicker.h"

namespace game
{

namespace
{

const eng::Color kButton = eng::Color::Hex(0xFF8A3DFF);
const eng::Color kPanel = eng::Color::Hex(0xFFFFFFFF);

// One page: a full-screen element with its own canvas (its drawing order), a canvas group (its
// fade and whether it takes touches) and its own touch picker, which enlarges small targets.
template <class P> P* MakePage(const char* name, eng::Transform* root)
{
    eng::RectTransform* rt = eng::CreateUiObject(name, root);
    rt->Stretch();
    eng::GameObject* go = rt->gameObject();
    auto* canvas = go->AddComponent<eng::Canvas>();
    canvas->SetSortingLayerName("UI");
    go->AddComponent<eng::CanvasGroup>();
    go->AddComponent<RadiusPicker>();
    return go->AddComponent<P>();
}

struct ImageDesc
{
    const char* name = "Image";
    eng::SpritePtr sprite;
    eng::Color color = eng::Color::White();
    eng::Vector2 anchor{0.5f, 0.5f};
    eng::Vector2 position;
    eng::Vector2 size{100, 100};
    bool sliced = false;
    bool touches = false;
};

eng::UiImage* MakeImage(const ImageDesc& d, eng::Transform* parent)
{
    eng::RectTransform* rt = eng::CreateUiObject(d.name, parent, d.anchor, d.anchor, {0.5f, 0.5f}, d.position, d.size);
    auto* img = rt->gameObject()->AddComponent<eng::UiImage>();
    img->sprite = d.sprite;
    img->color = d.color;
    img->type = d.sliced ? eng::ImageType::Sliced : eng::ImageType::Simple;
    img->preserveAspect = !d.sliced;
    img->raycastTarget = d.touches;
    return img;
}

// A rounded button with an icon and, when given, a label beside it.
eng::Button* MakeButton(const char* name, const char* icon, const char* label, eng::Vector2 anchor,
                        eng::Vector2 position, eng::Vector2 size, eng::Transform* parent)
{
    eng::UiImage* bg = MakeImage({.name = name,
                                  .sprite = art::RoundedRect(),
                                  .color = kButton,
                                  .anchor = anchor,
                                  .position = position,
                                  .size = size,
                                  .sliced = true,
                                  .touches = true},
                                 parent);
    auto* button = bg->gameObject()->AddComponent<eng::Button>();
    const float iconSize = size.y * 0.62f;
    const float iconX = label ? -size.x / 2 + size.y * 0.6f : 0;
    MakeImage({.name = "Icon", .sprite = art::Icon(icon, 1), .position = {iconX, 0}, .size = {iconSize, iconSize}},
              bg->transform());
    if (label)
        MakeText({.name = "Label",
                  .text = label,
                  .size = size.y * 0.42f,
                  .position = {size.y * 0.3f, 0},
                  .box = {size.x - size.y, size.y}},
                 bg->transform());
    return button;
}

void BuildHomePage(eng::Transform* root)
{
    HomePage* page = MakePage<HomePage>("HomePage", root);
    eng::Transform* t = page->transform();
    MakeText({.name = "TitleText",
              .text = "TOVARA",
              .size = 190,
              .anchor = {0.5f, 1},
              .position = {0, -300},
              .box = {1000, 260}},
             t);
    MakeText({.name = "TaglineText",
              .text = "Cut it into two equal halves",
              .size = 58,
              .bold = false,
              .anchor = {0.5f, 1},
              .position = {0, -450},
              .box = {1000, 100}},
             t);
    MakeImage({.name = "Plate",
               .sprite = art::SoftDot(),
               .color = {1, 1, 1, 0.6f},
               .position = {0, 150},
               .size = {760, 760},
               .sliced = true},
              t);
    page->m_picture = MakeImage({.name = "Picture", .position = {0, 150}, .size = {560, 560}}, t);
    page->m_levelText = MakeText(
        {.name = "LevelNumberText", .text = "LEVEL 1", .size = 84, .position = {0, -230}, .box = {800, 130}}, t);
    // The totals: a star and a crown, each with its count.
    eng::UiImage* bar = MakeImage({.name = "TotalsPanel",
                                   .sprite = art::RoundedRect(),
                                   .color = {1, 1, 1, 0.35f},
                                   .position = {0, -400},
                                   .size = {640, 140},
                                   .sliced = true},
                                  t);
    MakeImage({.name = "StarIcon", .sprite = art::Icon("star", 1), .position = {-230, 0}, .size = {96, 96}},
              bar->transform());
    page->m_starText = MakeText({.name = "StarText", .text = "0", .size = 72, .position = {-110, 0}, .box = {150, 120}},
                                bar->transform());
    MakeImage({.name = "CrownIcon", .sprite = art::Icon("crown", 1), .position = {70, 0}, .size = {96, 96}},
              bar->transform());
    page->m_crownText = MakeText(
        {.name = "CrownText", .text = "0", .size = 72, .position = {190, 0}, .box = {150, 120}}, bar->transform());
    MakeButton("PlayLevelButton", "play", "PLAY", {0.5f, 0}, {0, 310}, {620, 200}, t);
    page->m_levelPicture = [](const LevelEntry& e) -> eng::SpritePtr
    {
        eng::TexturePtr tex = eng::Texture::Load("levels/textures/" + e.object + ".png");
        return tex ? eng::Sprite::Create(tex, 100.0f) : nullptr;
    };
}

void BuildBackToHomePage(eng::Transform* root)
{
    BackToHomePage* page = MakePage<BackToHomePage>("BackToHomePage", root);
    MakeButton("HomeButton", "house", nullptr, {0, 1}, {120, -120}, {170, 170}, page->transform());
}

} // namespace

eng::GameObject* BuildUiRoot()
{
    eng::GameObject* root = eng::GameObject::CreateInactive("UIRoot");
    root->AddComponent<eng::RectTransform>();
    auto* canvas = root->AddComponent<eng::Canvas>();
    canvas->SetSortingLayerName("UI");
    root->AddComponent<eng::CanvasScaler>();
    auto* click = root->AddComponent<eng::AudioSource>();
    click->SetClip(eng::AudioClip::Load("sounds/click_menu.wav"));
    BuildHomePage(root->transform());
    BuildBackToHomePage(root->transform());
    root->AddComponent<PageHandler>();
    root->SetActive(true);
    return root;
}

} // namespace game
