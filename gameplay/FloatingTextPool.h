// The pool that hands out floating texts.
#pragma once

#include "gameplay/FloatingText.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <string>
#include <vector>

namespace eng
{
class GameObject;
class Text;
} // namespace eng

namespace game
{

// A pool of floating texts, shown in turn.
class FloatingTextPool : public eng::Component
{
  public:
    std::vector<eng::Ref<FloatingText>> m_texts;

    // Takes the first idle floating text (else the first of the pool) and shows it at once.
    // Null when the pool is empty.
    FloatingText* ShowText(eng::Vector3 pos, const std::string& text, eng::Color c, float speed);
};

} // namespace game
