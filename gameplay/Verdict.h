// How a cut is judged: the smaller piece's shown share against three markers. 45 % wins with
// one star, 48 % gives two, 49.5 % a crown (three stars, a perfect cut).
#pragma once

namespace game
{

constexpr float kOneStarMarker = 45.0f;
constexpr float kTwoStarMarker = 48.0f;
constexpr float kSuperMarker = 49.5f;

// The stars of a cut whose smaller piece shows `percentage`: 0 (a loss) to 3.
constexpr int StarsFor(float percentage)
{
    return percentage >= kSuperMarker ? 3 : percentage >= kTwoStarMarker ? 2 : percentage >= kOneStarMarker ? 1 : 0;
}

} // namespace game
