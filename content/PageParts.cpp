/*
 * Makes the pieces that pages are put together from: images, buttons, windows, meters and the dark
 * backdrop, along with the touch areas that decide between overlapping controls. Most of them go
 * through MakeImage and then adjust the image it returns. Shadows and meter backs are made before
 * the piece they belong to, as its siblings, so that they lie behind it. Texts that could outgrow
 * their room are set to shrink, with their normal size as the upper limit.
 */
#include "content/PageParts.h"

#include "content/Art.h"
#include "framework/ScaleOnEnable.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

#include <algorithm>
#include <string>

namespace game::ui
{

// Each call adds another component, so call it once per element. The returned effect can be
// adjusted further.
fw::ScaleOnEnable* AddPopIn(eng::GameObject* element, float amplitude, float delay)
{
    auto* pop = element->AddComponent<fw::ScaleOnEnable>();
    pop->SetDelay(delay);
    pop->SetAmplitude(amplitude);
    return pop;
}

// Reuses the control's TouchRadius if it has one, so a second call replaces the reach of the first
// instead of adding a second component. The priority is left as it was.
TouchRadius* AddTouchReach(eng::GameObject* control, SideGrowth reach)
{
    auto* r = control->GetComponent<TouchRadius>();
    if (!r)
        r = control->AddComponent<TouchRadius>();
    r->m_overloadGlobalTouchRadius = true;
    r->m_touchRadiusLeft = reach.left;
    r->m_touchRadiusTop = reach.top;
    r->m_touchRadiusRight = reach.right;
    r->m_touchRadiusBottom = reach.bottom;
    return r;
}

// Replaces any reach the graphic was given before, since it goes through AddTouchReach with 0.
void YieldTouches(eng::Graphic* backdrop)
{
    // No reach of its own, and a lower priority than any control with a touch area: those win
    // wherever their areas reach over it.
    TouchRadius* r = AddTouchReach(backdrop->gameObject(), 0);
    r->m_priority = TouchRadius::Priority::Low;
}

// One anchor point serves as both corners, so the image keeps the given size whatever the
// parent's, and the pivot in the middle makes `position` its centre.
eng::UiImage* MakeImage(const ImageDesc& d, eng::Transform* parent)
{
    eng::RectTransform* rt = eng::CreateUiObject(d.name, parent, d.anchor, d.anchor, {0.5f, 0.5f}, d.position, d.size);
    auto* img = rt->gameObject()->AddComponent<eng::UiImage>();
    img->sprite = d.sprite;
    img->color = d.color;
    img->type = d.sliced ? eng::ImageType::Sliced : eng::ImageType::Simple;
    // A sliced sprite stretches to any shape, while a plain picture keeps its proportions within
    // the rect. Callers that need a plain one to fill its rect turn this off afterwards.
    img->preserveAspect = !d.sliced;
    img->raycastTarget = d.touches;
    rt->gameObject()->SetActive(d.active);
    return img;
}

// Icon and label are both optional. The shadow is a sibling of the button, so moving or hiding the
// returned button leaves the shadow behind; MakeHeldButton wraps the two for that case.
eng::Button* MakeButton(const ButtonDesc& d, eng::Transform* parent)
{
    const eng::SpritePtr shape = d.round ? art::Disc() : art::RoundedRect();
    // The shadow sits below the button, so the button looks raised.
    MakeImage({.name = "Shadow",
               .sprite = shape,
               .color = {0.35f, 0.12f, 0.04f, 0.28f},
               .anchor = d.anchor,
               .position = d.position + eng::Vector2{0, -12},
               .size = d.size,
               .sliced = !d.round},
              parent);
    eng::UiImage* bg = MakeImage({.name = d.name,
                                  .sprite = shape,
                                  .color = d.color,
                                  .anchor = d.anchor,
                                  .position = d.position,
                                  .size = d.size,
                                  .sliced = !d.round,
                                  .touches = true},
                                 parent);
    auto* button = bg->gameObject()->AddComponent<eng::Button>();
    if (d.touchReach > 0)
        AddTouchReach(bg->gameObject(), d.touchReach);
    const float h = d.size.y;
    const float iconSize = h * d.iconScale;
    const bool both = d.icon && d.label;
    // Alone, the icon sits in the middle. With a label, on a button of 440 by 120, its centre
    // moves to -220 + 66 = -154.
    const float iconX = both ? -d.size.x / 2 + h * 0.55f : 0;
    if (d.icon)
    {
        MakeImage(
            {.name = "Icon", .sprite = art::Icon(d.icon, 1), .position = {iconX, 0}, .size = {iconSize, iconSize}},
            bg->transform());
    }
    if (d.label)
    {
        // Beside an icon the label has the room from just right of the icon to the button's
        // right edge, so a long label shrinks there rather than running under the icon.
        const float left = both ? iconX + iconSize / 2 + h * 0.08f : -d.size.x / 2 + 20;
        // For 440 by 120 without an icon the label runs from -200 to 200. With an icon at a scale
        // of 0.6 it runs from -154 + 36 + 9.6 = -108.4 to 202, so it is 310.4 wide and centred at
        // 46.8.
        const float right = d.size.x / 2 - (both ? h * 0.15f : 20.0f);
        const float textX = (left + right) / 2, width = right - left;
        const float size = d.labelSize > 0 ? d.labelSize : h * 0.4f;
        // One line tall: a label too long for its room shrinks instead of breaking a word.
        auto* label = MakeText({.name = "Label",
                                .key = d.label,
                                .size = size,
                                .position = {textX, 0},
                                .box = {width, std::min(h, size * 1.4f)}},
                               bg->transform());
        label->resizeTextForBestFit = true;
        label->resizeTextMinSize = 20;
        label->resizeTextMaxSize = label->fontSize;
    }
    return button;
}

// The holder takes the place and size, and shadow and button both go inside it, so moving, scaling
// or hiding the holder affects them together.
eng::RectTransform* MakeHeldButton(const ButtonDesc& d, eng::Transform* parent)
{
    const std::string name = std::string(d.name) + "Holder";
    eng::RectTransform* holder =
        eng::CreateUiObject(name, parent, d.anchor, d.anchor, {0.5f, 0.5f}, d.position, d.size);
    ButtonDesc inside = d;
    // Centred in the holder: with the original anchor and position the offset would count twice.
    inside.anchor = {0.5f, 0.5f};
    inside.position = {};
    MakeButton(inside, holder->transform());
    return holder;
}

eng::Button* MakeButton(const char* name, const char* icon, const char* label, eng::Vector2 anchor,
                        eng::Vector2 position, eng::Vector2 size, eng::Transform* parent)
{
    return MakeButton(
        {.name = name, .icon = icon, .label = label, .anchor = anchor, .position = position, .size = size}, parent);
}

// Covers the page and takes the touches that miss the controls above it, so make it before them.
// With `asButton` a press on it can also be answered.
eng::UiImage* MakeDarkPanel(eng::Transform* page, bool asButton)
{
    eng::RectTransform* rt = eng::CreateUiObject("DarkPanel", page);
    rt->Stretch();
    auto* img = rt->gameObject()->AddComponent<eng::UiImage>();
    img->color = kBackdrop;
    img->raycastTarget = true;
    YieldTouches(img);
    if (asButton)
        rt->gameObject()->AddComponent<eng::Button>();
    return img;
}

// Returns the window's own rect as the parent for its content. `titleText` may be null, and it is
// written only when there is a title, so a caller should set its pointer to null beforehand.
eng::RectTransform* MakeWindow(const WindowDesc& d, eng::Transform* page, eng::Text** titleText)
{
    MakeImage({.name = "WindowShadow",
               .sprite = art::RoundedRect(),
               .color = {0.2f, 0.08f, 0.02f, 0.35f},
               .position = d.position + eng::Vector2{0, -18},
               .size = d.size + eng::Vector2{8, 8},
               .sliced = true},
              page);
    eng::UiImage* window = MakeImage({.name = "Window",
                                      .sprite = art::RoundedRect(),
                                      .color = kCream,
                                      .position = d.position,
                                      .size = d.size,
                                      .sliced = true,
                                      .touches = true}, // a press on the window is no press on the backdrop
                                     page);
    YieldTouches(window);
    eng::RectTransform* rt = window->GetComponent<eng::RectTransform>();
    if (d.title)
    {
        // Centred on the window's top edge, so half of its 150 stands above the window. A window
        // 800 wide gets a ribbon of 624 and a title box of 592.
        eng::UiImage* ribbon = MakeImage({.name = "Ribbon",
                                          .sprite = art::RoundedRect(),
                                          .color = d.ribbon,
                                          .anchor = {0.5f, 1},
                                          .position = {0, 0},
                                          .size = {d.size.x * 0.78f, 150},
                                          .sliced = true},
                                         rt->transform());
        // One line tall: a long title shrinks onto one line rather than wrapping onto two.
        eng::Text* t = MakeText({.name = "TitleText", .key = d.title, .size = 72, .box = {d.size.x * 0.74f, 100}},
                                ribbon->transform());
        t->resizeTextForBestFit = true;
        t->resizeTextMinSize = 30;
        t->resizeTextMaxSize = 72;
        if (titleText)
            *titleText = t;
    }
    return rt;
}

// Returns the fill, which is what shows the value; the back is a separate sibling and does not
// follow if the fill is moved.
eng::UiImage* MakeMeter(const char* name, eng::Color color, eng::Vector2 position, eng::Transform* parent)
{
    // The pill's own proportions (8 : 1), so its ends stay half circles.
    const eng::Vector2 size{416, 52};
    const std::string back = std::string(name) + "Back";
    MakeImage({.name = back.c_str(),
               .sprite = art::Pill(),
               .color = {0.36f, 0.2f, 0.12f, 0.2f},
               .position = position,
               .size = size},
              parent);
    eng::UiImage* fill =
        MakeImage({.name = name, .sprite = art::Pill(), .color = color, .position = position, .size = size}, parent);
    fill->type = eng::ImageType::Filled;
    fill->fillMethod = eng::FillMethod::Horizontal;
    fill->fillOrigin = eng::FillOriginLeft;
    fill->preserveAspect = false;
    return fill;
}

// Works on a copy and overwrites colour and outline whatever the caller put there; the other
// fields pass through. A different colour has to be set on the finished text.
TextDesc DarkText(TextDesc d)
{
    d.color = kBrown;
    d.outline = eng::Color::Clear();
    return d;
}

} // namespace game::ui
