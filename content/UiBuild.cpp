#include "content/UiBuild.h"

#include "framework/LocalizedText.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextEffects.h"

#include <algorithm>
#include <cmath>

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
    // A text that does not fit its box in some language shrinks, down to a floor, and wraps
    // where the box has room for more lines.
    text->resizeTextForBestFit = true;
    text->resizeTextMaxSize = s.size;
    text->resizeTextMinSize = std::max(14.0f, std::floor(s.size * 0.55f));
    if (!s.key.empty())
        fw::SetLocalized(text, s.key, s.args);
    go->SetActive(s.active);
    return text;
}

} // namespace game
