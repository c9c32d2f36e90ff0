// Fast "what UI part is this component" checks for the per-frame walks over UI trees. A
// dynamic_cast that fails costs string compares of type names; here each component type is
// classified once and then found by the address of its type information.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

#include <cstdint>

namespace eng
{

enum UiKind : uint32_t
{
    kUiGraphic = 1u << 0,
    kUiCanvasGroup = 1u << 1,
    kUiRectMask = 1u << 2,
    kUiCanvas = 1u << 3,
    kUiRectTransform = 1u << 4,
    kUiTextEffect = 1u << 5,
};

// The UiKind bits of a component's type.
uint32_t UiKindOf(const Component& c);

// The first component of that kind on the object (T must be the type the bit stands for, or a
// base of it). Disabled components count too; check enabled() where it matters.
template <class T> T* FindUi(const GameObject& go, uint32_t kind)
{
    for (const auto& c : go.components())
        if (UiKindOf(*c) & kind)
            return static_cast<T*>(c.get());
    return nullptr;
}

} // namespace eng
