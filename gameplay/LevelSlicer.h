// The level's cut: one cut per swipe, and the two pieces launched apart.
#pragma once

#include "gameplay/PieceMaterials.h"
#include "gameplay/SliceEngine.h"
#include "gameplay/SliceInfo.h"
#include "platform/core/Component.h"

#include <vector>

namespace game
{

class LevelSlicer : public eng::Component
{
  public:
    struct MousePosition
    {
        eng::Vector3 m_WorldPosition;
        float m_Time = 0;
    };

    std::vector<SliceInfo> m_SlicedSpriteInfo;
    std::vector<MousePosition> m_MousePositions;
    // Warnings about refused cuts, for developers: off, since every wrong swipe makes one.
    bool m_debugLogging = false;
    // The materials of this scene's cut pieces, one per picture.
    PieceMaterials m_pieceMaterials;

    // True when at least one object was cut.
    bool Slice(eng::Vector3 startPos, eng::Vector3 endPos);
};

} // namespace game
