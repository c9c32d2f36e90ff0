// Legibility effects for text over pictures: a drop shadow and an outline, drawn under the text
// in their own colour. Put them on the object that carries the Text; they draw in the order
// they were added.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace eng
{

class TextEffect : public Component
{
  public:
    Color effectColor{0, 0, 0, 0.5f};
    // In canvas units; the shadow's offset, or the outline's reach on each axis.
    Vector2 effectDistance{3, -3};
    // The text's own alpha (and its groups') also fades the effect.
    bool useGraphicAlpha = true;

    // The offsets at which the text is drawn again in the effect colour.
    virtual int Offsets(Vector2 out[8]) const = 0;
};

class Shadow final : public TextEffect
{
  public:
    Shadow() { effectDistance = {4, -4}; }
    int Offsets(Vector2 out[8]) const override;
};

// Eight copies around the text (sides and corners), so even thin strokes get a full rim.
class Outline final : public TextEffect
{
  public:
    Outline() { effectDistance = {3, 3}; }
    int Offsets(Vector2 out[8]) const override;
};

} // namespace eng
