// The building blocks of the game's pages: a page object, pictures, buttons, the dark backdrop
// of a popup and its window, in the game's one look (warm orange buttons, cream panels, brown
// lettering).
#pragma once

#include "content/UiBuild.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "screens/RadiusPicker.h"

namespace fw
{
class ScaleOnEnable;
}

namespace eng
{
class Button;
class Graphic;
class Text;
class Transform;
class UiImage;
} // namespace eng

namespace game::ui
{

inline const eng::Color kOrange = eng::Color::Hex(0xFF8A3DFF);
inline const eng::Color kGreen = eng::Color::Hex(0x4FB86BFF);
inline const eng::Color kPurple = eng::Color::Hex(0x9B6BD6FF);
inline const eng::Color kGold = eng::Color::Hex(0xFFB020FF);
inline const eng::Color kRed = eng::Color::Hex(0xE5484DFF);
inline const eng::Color kGrey = eng::Color::Hex(0xB9A79BFF);
inline const eng::Color kBrown = eng::Color::Hex(0x5A3222FF);
inline const eng::Color kCream = eng::Color::Hex(0xFFF7EEFF);
inline const eng::Color kBackdrop = {0.12f, 0.06f, 0.04f, 0.62f};
// The warm gradient behind the menus, top to bottom.
inline const eng::Color kMenuBackdropTop = eng::Color::Hex(0xFFE2C7FF);
inline const eng::Color kMenuBackdropBottom = eng::Color::Hex(0xF29C80FF);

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

// How far beyond its edges a small control still takes a touch, in canvas units (1080 across the
// screen): about half a fingertip, so a press that lands just beside a round corner button, a
// close cross or a switch still presses it. Where the touch areas of two controls overlap, the
// nearer control takes the press; a press inside a control always goes to it.
inline constexpr float kFingerReach = 35;

// Makes an element pop in (grow past its size and settle) each time it is shown, after `delay`
// seconds; `amplitude` is how far past its size it grows.
fw::ScaleOnEnable* AddPopIn(eng::GameObject* element, float amplitude, float delay = 0);

// Gives a control a touch area beyond its edges (left, top, right, bottom, canvas units).
TouchRadius* AddTouchReach(eng::GameObject* control, SideGrowth reach);
inline TouchRadius* AddTouchReach(eng::GameObject* control, float reach)
{
    return AddTouchReach(control, {reach, reach, reach, reach});
}
// Makes a touch-catching backdrop (a popup's dark panel or window, a list's empty space) give way
// to the touch areas of the controls over it; it still takes every press that no control takes.
void YieldTouches(eng::Graphic* backdrop);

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
    bool active = true;
};
eng::UiImage* MakeImage(const ImageDesc& d, eng::Transform* parent);

struct ButtonDesc
{
    const char* name = "Button";
    const char* icon = nullptr;  // a UI icon's name
    const char* label = nullptr; // a text key: beside the icon (or alone, centred)
    eng::Vector2 anchor{0.5f, 0.5f};
    eng::Vector2 position;
    eng::Vector2 size{300, 160};
    eng::Color color = kOrange;
    float iconScale = 0.62f; // of the button's height
    float labelSize = 0;     // 0: in proportion to the height
    bool round = false;      // a disc instead of a rounded rectangle
    float touchReach = 0;    // how far beyond each side a press still takes it (see kFingerReach)
};
// A button with a drop shadow; its icon is the child "Icon", its label "Label".
eng::Button* MakeButton(const ButtonDesc& d, eng::Transform* parent);
// A button inside a holder of its own (the child of `parent` named "<name>Holder", at the
// button's place): hiding or moving the holder takes the shadow along. Returns the holder.
eng::RectTransform* MakeHeldButton(const ButtonDesc& d, eng::Transform* parent);
// The older short form: a rounded button with an icon and, when given, a label beside it.
eng::Button* MakeButton(const char* name, const char* icon, const char* label, eng::Vector2 anchor,
                        eng::Vector2 position, eng::Vector2 size, eng::Transform* parent);

// The dark backdrop of a popup, the page's direct child "DarkPanel": it catches touches (the
// page is modal) and, as a button, can close or answer the popup.
eng::UiImage* MakeDarkPanel(eng::Transform* page, bool asButton);

struct WindowDesc
{
    const char* title = nullptr; // a text key: on a ribbon across the top
    eng::Vector2 position;
    eng::Vector2 size{860, 800};
    eng::Color ribbon = kOrange;
};
// A popup's window: a cream card with a shadow, and a title ribbon when a title is given
// (its text is the child "TitleText" of the ribbon).
eng::RectTransform* MakeWindow(const WindowDesc& d, eng::Transform* page, eng::Text** titleText = nullptr);

// A progress meter: a faint pill with a coloured pill over it that fills from the left. Both
// are the same rounded shape in the same place, so a small fill is the start of the track cut
// off, never a cap of its own. Returns the fill (the child "<name>"; the track is "<name>Back").
eng::UiImage* MakeMeter(const char* name, eng::Color color, eng::Vector2 position, eng::Transform* parent);

// Brown lettering on a light panel.
TextDesc DarkText(TextDesc d);

} // namespace game::ui
