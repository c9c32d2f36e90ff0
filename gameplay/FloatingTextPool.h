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
    // One more text for the pool, by the builder.
    void Add(FloatingText* text) { m_texts.emplace_back(text); }
    int count() const { return static_cast<int>(m_texts.size()); }
    // Text i of the pool, in the order added (null when gone or out of range).
    FloatingText* at(int i) const;

    // Takes the first idle floating text (else the first of the pool) and shows it at once.
    // Null when the pool is empty.
    FloatingText* ShowText(eng::Vector3 pos, const std::string& text, eng::Color c, float speed);

  private:
    std::vector<eng::Ref<FloatingText>> m_texts;
};

} // namespace game
