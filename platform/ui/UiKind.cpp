/*
 * Classifies a component by its dynamic type and remembers the answer for the life of the program.
 * The first component of a type pays for the dynamic casts; later ones of that type are found in
 * the list by type address.
 */
#include "platform/ui/UiKind.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextEffects.h"

#include <typeinfo>
#include <utility>
#include <vector>

namespace eng
{

uint32_t UiKindOf(const Component& c)
{
    // A handful of component types exist; a short list searched by address beats hashing names.
    static std::vector<std::pair<const std::type_info*, uint32_t>> known;
    const std::type_info* t = &typeid(c);
    for (const auto& [type, kind] : known)
        if (type == t)
            return kind;
    // The tests are independent, so a type can carry several bits, and a type derived from Graphic
    // gets the Graphic bit too.
    uint32_t kind = 0;
    if (dynamic_cast<const Graphic*>(&c))
        kind |= kUiGraphic;
    if (dynamic_cast<const CanvasGroup*>(&c))
        kind |= kUiCanvasGroup;
    if (dynamic_cast<const RectMask2D*>(&c))
        kind |= kUiRectMask;
    if (dynamic_cast<const Canvas*>(&c))
        kind |= kUiCanvas;
    if (dynamic_cast<const RectTransform*>(&c))
        kind |= kUiRectTransform;
    if (dynamic_cast<const TextEffect*>(&c))
        kind |= kUiTextEffect;
    // A kind of 0 is stored as well, so components that are no UI part also skip the casts next
    // time.
    known.emplace_back(t, kind);
    return kind;
}

} // namespace eng
