// How a cuttable object reports its cut to whoever placed it (the level controller): the
// count-up of the two shares after the pieces have glided apart. The object knows nothing of
// the level around it; every callback may be left empty.
#pragma once

#include <functional>
#include <string>

namespace game
{

struct CutReport
{
    // The pieces are apart: the count-up is about to begin.
    std::function<void()> countStarted;
    // Three frames later, as the count-up begins: time for its sound.
    std::function<void()> countSound;
    // A piece's fill rectangle (piece 0 or 1) is at `fill` of its size (0 .. 1).
    std::function<void(int piece, float fill)> fill;
    // A piece's share label reads `text` ("12.34%" while counting, "50%" at the end).
    std::function<void(int piece, const std::string& text)> label;
    // The smaller piece's share has counted up to `fraction` (0 .. 0.5): it drives the star bar.
    std::function<void(float fraction)> smallerShare;
    // Whether the count-up runs all at once (the timed modes) instead of over one second.
    std::function<bool()> countAtOnce;
};

} // namespace game
