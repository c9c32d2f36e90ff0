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
    // Warnings about refused cuts, for developers: off, since every wrong swipe makes one.
    void LogRefusedCuts(bool on) { m_debugLogging = on; }
    // The materials of this scene's cut pieces, one per picture.
    const PieceMaterials& pieceMaterials() const { return m_pieceMaterials; }

    // True when at least one object was cut.
    bool Slice(eng::Vector3 startPos, eng::Vector3 endPos);

  private:
    std::vector<SliceInfo> m_slices; // what the cut being made cut, until it is done
    bool m_debugLogging = false;
    PieceMaterials m_pieceMaterials;
};

} // namespace game
