/*
 * Builds the hint button as a small tree: a holder pinned to the page's top-right corner, holding
 * a shadow and, drawn after it, the button's face. The bulb, the video icon and the number badge
 * hang from the face, so they move and hide with it. The finished pieces go to HintButtonIcon in a
 * single Assemble call at the end, after every object it is given exists.
 */
#include "content/HintButtonLayout.h"

#include "content/Art.h"
#include "content/PageParts.h"
#include "content/UiBuild.h"
#include "gameplay/HintButtonIcon.h"
#include "gameplay/HintIconWiggle.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiImage.h"

namespace game
{

namespace
{

const eng::Color kButton = eng::Color::Hex(0xFF8A3DFF);
const eng::Color kBadge = eng::Color::Hex(0x4FB86BFF);
const eng::Color kBadgeRim = eng::Color::Hex(0xFFF7EEFF);

// Anchors and pivot are all at the centre, so `position` runs from the parent's centre to the
// picture's own. A sliced picture stretches to `size`, while a simple one keeps its sprite's
// proportions inside it.
eng::UiImage* Picture(const char* name, eng::SpritePtr sprite, eng::Color color, eng::Vector2 position,
                      eng::Vector2 size, bool sliced, eng::Transform* parent)
{
    eng::RectTransform* rt =
        eng::CreateUiObject(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    auto* img = rt->gameObject()->AddComponent<eng::UiImage>();
    img->sprite = std::move(sprite);
    img->color = color;
    img->type = sliced ? eng::ImageType::Sliced : eng::ImageType::Simple;
    img->preserveAspect = !sliced;
    // Pictures take no presses by default, so those lying over the button let the press reach its
    // face. BuildHintButton turns this back on for the face alone.
    img->raycastTarget = false;
    return img;
}

} // namespace

void BuildHintButton(eng::Transform* page, eng::Vector2 position)
{
    constexpr float kSize = 170;
    eng::RectTransform* holder =
        eng::CreateUiObject(HintButtonIcon::kHolderName, page, {1, 1}, {1, 1}, {0.5f, 0.5f}, position, {kSize, kSize});
    // The shadow below, as the other buttons have; it steps aside with the holder.
    Picture("Shadow", art::RoundedRect(), {0.35f, 0.12f, 0.04f, 0.28f}, {0, -12}, {kSize, kSize}, true,
            holder->transform());
    // The state report looks the button up by this same constant, so both must keep using it.
    eng::UiImage* bg = Picture(HintButtonIcon::kButtonName, art::RoundedRect(), kButton, {0, 0}, {kSize, kSize}, true,
                               holder->transform());
    bg->raycastTarget = true;
    eng::GameObject* button = bg->gameObject();
    button->AddComponent<eng::Button>();
    ui::AddTouchReach(button, ui::kFingerReach); // a corner button, as the way out opposite
    auto* icons = button->AddComponent<HintButtonIcon>();

    eng::UiImage* bulb = Picture("Icon", art::Icon("light_bulb", 1), eng::Color::White(), {0, 0},
                                 {kSize * 0.64f, kSize * 0.64f}, false, button->transform());
    bulb->gameObject()->AddComponent<HintIconWiggle>();

    // The cost of the next hint, at the button's top-right corner.
    eng::UiImage* video =
        Picture("VideoIcon", art::Icon("video", 1), eng::Color::White(), {kSize * 0.36f, -kSize * 0.36f},
                {kSize * 0.46f, kSize * 0.46f}, false, button->transform());
    // The rim is 86 wide and the badge on it 74, which leaves a 6 unit border all round. Its
    // centre lies 0.4 * 170 = 68 units right of and above the button's centre, so it reaches 111,
    // past the face's edge at 85.
    eng::UiImage* rim = Picture("NumberIcon", art::RoundedRect(), kBadgeRim, {kSize * 0.4f, kSize * 0.4f}, {86, 86},
                                true, button->transform());
    Picture("Badge", art::RoundedRect(), kBadge, {0, 0}, {74, 74}, true, rim->transform());
    eng::Text* number = MakeText({.name = "NumberText", .text = "0", .size = 54, .box = {90, 80}}, rim->transform());

    // The rim stands for the whole badge: the fill and the number are its children, so switching
    // it off hides all three.
    icons->Assemble({.videoIcon = video->gameObject(), .numberIcon = rim->gameObject(), .numberText = number});
}

} // namespace game
