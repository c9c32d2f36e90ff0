// Critically damped smoothing (the closed form of a critically damped spring, with the
// exponential decay approximated by a third-order polynomial).
#include "framework/SmoothDamp.h"

#include <algorithm>

namespace fw::Math
{

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed)
{
    if (!(deltaTime > 0))
        return current;
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    const float wanted = target;
    float change = current - target;
    const float maxChange = maxSpeed * smoothTime;
    change = std::clamp(change, -maxChange, maxChange);
    target = current - change;

    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;

    // Never overshoot: land on the target and rest there.
    if ((wanted - current > 0.0f) == (output > wanted))
    {
        output = wanted;
        velocity = 0.0f;
    }
    return output;
}

} // namespace fw::Math
