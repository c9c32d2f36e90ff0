// Small builders for the scenes' interface: canvases, texts, images, buttons and pages.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "screens/RadiusPicker.h"

#include <string>

namespace eng
{
class Button;
class Text;
class Transform;
class UiImage;
} // namespace eng

namespace game
{

struct TextDesc
{
    const char* name = "Text";
    std::string text;
    float size = 64;
    eng::Color color = eng::Color::White();
    eng::Color outline = {0.35f, 0.16f, 0.1f, 0.85f};
    bool bold = true;
    eng::Vector2 anchor{0.5f, 0.5f}; // where on the parent it sits
    eng::Vector2 position;           // offset from the anchor, canvas units
    eng::Vector2 box{900, 200};
    bool active = true;
};

// A screen-space canvas on the 1080 x 1920 reference resolution.
eng::Canvas* MakeCanvas(const char* name, int sortingOrder);
eng::Text* MakeText(const TextDesc& desc, eng::Transform* parent);

// The colour of the game's buttons.
inline const eng::Color kButtonColor = eng::Color::Hex(0xFF8A3DFF);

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

eng::UiImage* MakeImage(const ImageDesc& d, eng::Transform* parent);

// A rounded button with an icon and, when given, a label beside it.
eng::Button* MakeButton(const char* name, const char* icon, const char* label, eng::Vector2 anchor,
                        eng::Vector2 position, eng::Vector2 size, eng::Transform* parent);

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

} // namespace game
