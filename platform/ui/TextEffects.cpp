/*
 * Fills the front of the caller's array with offsets for extra text copies and returns how many
 * were written: one or eight.
 */
#include "platform/ui/TextEffects.h"

namespace eng
{

int Shadow::Offsets(Vector2 out[8]) const
{
    out[0] = effectDistance;
    return 1;
}

int Outline::Offsets(Vector2 out[8]) const
{
    const float x = effectDistance.x, y = effectDistance.y;
    const Vector2 o[8] = {{x, y}, {-x, y}, {x, -y}, {-x, -y}, {x, 0}, {-x, 0}, {0, y}, {0, -y}};
    for (int i = 0; i < 8; ++i)
        out[i] = o[i];
    return 8;
}

} // namespace eng
