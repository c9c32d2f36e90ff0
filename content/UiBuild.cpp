#include "content/UiBuild.h"

#include "content/Art.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiImage.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextEffects.h"

namespace game
{

eng::Canvas* MakeCanvas(const char* name, int sortingOrder)
{
    eng::GameObject* go = eng::GameObject::Create(name);
    auto* canvas = go->AddComponent<eng::Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    go->AddComponent<eng::CanvasScaler>(); // the 1080 x 1920 layout, always whole on screen
    return canvas;
}

eng::Text* MakeText(const TextDesc& s, eng::Transform* parent)
{
    eng::GameObject* go = eng::GameObject::Create(s.name, parent);
    auto* rt = go->AddComponent<eng::RectTransform>();
    rt->Set(s.anchor, s.anchor, {0.5f, 0.5f}, s.position, s.box);
    auto* text = go->AddComponent<eng::Text>();
    text->SetText(s.text);
    text->fontSize = s.size;
    text->fontStyle = s.bold ? eng::FontStyle::Bold : eng::FontStyle::Normal;
    text->alignment = eng::TextAnchor::MiddleCenter;
    text->color = s.color;
    text->raycastTarget = false;
    if (s.outline.a > 0)
    {
        auto* o = go->AddComponent<eng::Outline>();
        o->effectColor = s.outline;
        o->effectDistance = {4, -4};
    }
    go->SetActive(s.active);
    return text;
}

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

eng::Button* MakeButton(const char* name, const char* icon, const char* label, eng::Vector2 anchor,
                        eng::Vector2 position, eng::Vector2 size, eng::Transform* parent)
{
    eng::UiImage* bg = MakeImage({.name = name,
                                  .sprite = art::RoundedRect(),
                                  .color = kButtonColor,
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

} // namespace game
