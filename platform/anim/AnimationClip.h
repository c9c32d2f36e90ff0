// Animation clips as plain data: per part, keyed position, rotation, scale and opacity over time,
// and the sampling of those keys. Content authors clips in code with designated initialisers.
#pragma once

#include "platform/core/Math.h"

#include <string>
#include <vector>

namespace eng
{

// The shape of the way from one key to the next (the ease of the earlier key is used).
enum class Ease
{
    Linear,
    Step, // hold the earlier key's value until the next key
    QuadIn,
    QuadOut,
    QuadInOut,
    CubicOut,
    BackOut, // overshoots a little and settles
    SineInOut,
};

// Maps progress t in 0..1 through the ease (t is clamped first).
float EaseValue(Ease ease, float t);

template <class T> struct Key
{
    float time = 0; // seconds from the clip's start
    T value{};
    Ease ease = Ease::Linear; // towards the next key
};

using FloatKey = Key<float>;
using Vector2Key = Key<Vector2>;

// The keys of one part in one clip. An empty list leaves that value at the part's set-up pose.
// Values are absolute local values: position and scale in the parent part's space, rotation in
// degrees about z (interpolated as plain numbers, so 350 -> 10 turns the long way), alpha 0..1
// multiplying the part's colour.
struct PartTrack
{
    std::string part;
    std::vector<Vector2Key> position;
    std::vector<FloatKey> rotation;
    std::vector<Vector2Key> scale;
    std::vector<FloatKey> alpha;
};

struct AnimationClip
{
    std::string name;
    float duration = 1; // seconds at time scale 1
    std::vector<PartTrack> parts;
};

// The value of time-sorted keys at time t: the first key's value before it, the last key's value
// after it, eased in between. fallback when there are no keys.
float SampleKeys(const std::vector<FloatKey>& keys, float t, float fallback);
Vector2 SampleKeys(const std::vector<Vector2Key>& keys, float t, Vector2 fallback);

} // namespace eng
