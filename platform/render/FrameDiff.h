// What changed between two recorded frames: each frame as drawing steps with the pixels they can
// touch, and the rectangles of the output where the new frame can differ from the last one
// (the steps both share are found as a longest common subsequence). Only platform/render's
// device sources include it.
#pragma once

#include "platform/render/FrameRecording.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng::device
{

// One drawing step of a frame as it lands on the output: the command, the pixels it can touch
// (within its clip rectangle and the output) and the clip rectangle it is drawn under.
struct Step
{
    size_t command = 0;
    SDL_Rect box{};
    SDL_Rect clip{};
    bool clipped = false;
    uint64_t hash = 0;
};

inline bool Intersect(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect& out)
{
    return SDL_IntersectRect(&a, &b, &out) == SDL_TRUE;
}

// The whole pixels a shape with these float bounds can touch: a pixel more on every side,
// whatever the rasteriser rounds; kept within a pixel of the output.
inline SDL_Rect PixelBox(float x0, float y0, float x1, float y1, int w, int h)
{
    const float lo = -1.0f, hiX = static_cast<float>(w) + 1, hiY = static_cast<float>(h) + 1;
    x0 = std::clamp(std::floor(x0) - 1, lo, hiX), y0 = std::clamp(std::floor(y0) - 1, lo, hiY);
    x1 = std::clamp(std::ceil(x1) + 1, lo, hiX), y1 = std::clamp(std::ceil(y1) + 1, lo, hiY);
    return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
}

inline int64_t AreaOf(const SDL_Rect& r) { return static_cast<int64_t>(r.w) * r.h; }

inline SDL_Rect UnionOf(const SDL_Rect& a, const SDL_Rect& b)
{
    SDL_Rect u;
    SDL_UnionRect(&a, &b, &u);
    return u;
}

// The drawing steps of a frame, in order; steps that can touch no pixel are left out. False when
// the frame does not begin by clearing the whole output (after setting the clip rectangle at
// most): what such a frame shows depends on what the output held before it.
bool StepsOf(const Frame& f, int w, int h, std::vector<Step>& steps);

// Whether a step replaces every pixel of `area`: drawn without blending over a rectangle that
// holds it, within its clip.
bool Hides(const Frame& f, const Step& s, const SDL_Rect& area);

// Whether the frame ends in a plain black veil over the whole output (a fade to or from black):
// its last drawing step, blended, black, covering every pixel. Then `at` is that step's command.
bool VeilOf(const Frame& f, const std::vector<Step>& steps, int w, int h, size_t& at);

// The last step of the frame (past its first) that covers the whole output in one colour, blended:
// a dimming panel under a popup, a fade's veil. Then `at` is that step's command.
bool CoverOf(const Frame& f, const std::vector<Step>& steps, int w, int h, size_t& at);

// Where frame `now` can differ from frame `before` on the output, as disjoint rectangles: a
// pixel outside them is touched by the same steps, in the same order, in both frames, so it
// keeps the colour `before` left. The steps both frames share are found as a longest common
// subsequence; the rest mark where they reach. False when the whole output may differ. `b` holds
// the steps of `now` (StepsOf), which begins by clearing the output.
bool ChangedRegion(const Frame& before, const Frame& now, const std::vector<Step>& b, int w, int h,
                   std::vector<SDL_Rect>& rects);

} // namespace eng::device
