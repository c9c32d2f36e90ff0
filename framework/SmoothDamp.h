// Critically damped smoothing towards a target: the spring that menu slides and followers use
// to ease in without overshooting, stepped once a frame.
#pragma once

#include <limits>

namespace fw::Math
{

// Moves `current` towards `target` and returns the new value; `velocity` is the spring's state
// and must be kept between calls. smoothTime is roughly the time to reach the target (values
// below 0.0001 s count as 0.0001); maxSpeed caps the speed. A step of zero or negative time
// leaves value and velocity alone.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = std::numeric_limits<float>::infinity());

} // namespace fw::Math
