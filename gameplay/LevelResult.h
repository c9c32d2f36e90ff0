// A won level as the end-of-level page sees it.
#pragma once

#include "progress/LevelId.h"

namespace game
{

struct LevelResult
{
    LevelId level;
    float percentage = 0; // the smaller piece's shown share
    int stars = 0;        // 1 .. 3
    bool perfect = false; // a crown
};

} // namespace game
